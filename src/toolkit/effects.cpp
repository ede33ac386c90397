/*
 * Keeps one loaded chunk per effect name and plays chunks by index on mixer channels. Open fills
 * names_ and chunks_ in parallel, so an index given to Play means the same effect in both. Close
 * undoes exactly what Open managed to set up, with audioOpen_ telling the other methods whether
 * the mixer may be called.
 */
#include "toolkit/effects.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "toolkit/backend.h"
#include "toolkit/regular_file.h"

namespace tk {

bool EffectsDevice::Open(const std::string& folder, const std::vector<std::string>& names, int channels) {
  Close();
  // Filled before the audio checks, so that Play can log names and index chunks_ even when this
  // returns false.
  names_ = names;
  chunks_.assign(names.size(), nullptr);
  if (!backend_.AudioAllowed()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // The mixer counts its openings: the music's device and this one share it.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  audioOpen_ = true;
  // An argument of -1 only asks for the count. The pool is shared, so it is raised but not
  // lowered.
  if (Mix_AllocateChannels(-1) < channels) Mix_AllocateChannels(channels);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = folder + "/" + names[i] + ".wav";
    SDL_RWops* stream = OpenRegularFileRW(path);
    chunks_[i] = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunks_[i]) std::fprintf(stderr, "Sound effect %s could not be loaded.\n", path.c_str());
  }
  SetVolume(volume_);
  return true;
}

void EffectsDevice::Close() {
  // Channels stop before their chunks are freed, and chunks are freed before the mixer closes.
  if (audioOpen_) Mix_HaltChannel(-1);
  for (void*& chunk : chunks_) {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    chunk = nullptr;
  }
  if (audioOpen_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen_ = false;
  }
}

void EffectsDevice::Play(size_t index, int channel) {
  if (index >= names_.size()) return;
  // Only tests read the log; a long game without them keeps just the latest.
  if (played_.size() >= kLogLimit) played_.erase(played_.begin());
  played_.push_back(names_[index]);
  if (!audioOpen_ || !chunks_[index] || volume_ == 0) return;
  Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunks_[index]), 0);
}

void EffectsDevice::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  if (!audioOpen_) return;
  for (void* chunk : chunks_) {
    // The mixer's full volume is 128, so 50 percent gives 64.
    if (chunk) Mix_VolumeChunk(static_cast<Mix_Chunk*>(chunk), MIX_MAX_VOLUME * volume_ / 100);
  }
}

std::vector<std::string> EffectsDevice::TakePlayed() {
  std::vector<std::string> out;
  out.swap(played_);
  return out;
}

}  // namespace tk
