/*
 * Loads one track through SDL_mixer and loops it. music_ and audioOpen_ record how far Open got,
 * so Close can undo a partial start as well as a full one.
 */
#include "toolkit/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "toolkit/backend.h"
#include "toolkit/regular_file.h"

namespace tk {

bool MusicDevice::Open(const std::string& path) {
  Close();
  if (!backend_.AudioAllowed()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    // audioOpen_ is still false, so Close would not give this subsystem back.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  audioOpen_ = true;
  // Mended: only a regular file is opened, without blocking, so a FIFO cannot hang start-up.
  SDL_RWops* stream = OpenRegularFileRW(path);
  // The 1 hands the stream to the mixer, which closes it.
  music_ = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
  if (!music_) {
    Close();
    return false;
  }
  // Applies a volume set while no device was open.
  SetVolume(volume_);
  return true;
}

void MusicDevice::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  // 50 percent gives 128 * 50 / 100 = 64.
  if (audioOpen_) Mix_VolumeMusic(MIX_MAX_VOLUME * volume_ / 100);
}

bool MusicDevice::PlayLooping() {
  if (!music_) return false;
  return Mix_PlayMusic(static_cast<Mix_Music*>(music_), -1) == 0;
}

void MusicDevice::Close() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
  }
  if (audioOpen_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen_ = false;
  }
}

}  // namespace tk
