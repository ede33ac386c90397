/* Plays a music file looped through SDL2_mixer, exactly as the game does,
 * for a given number of milliseconds. Run it with SDL_AUDIODRIVER=disk to
 * capture what the game would send to the sound card (see check_sdl_loop.sh). */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MUSIC_FILE MILLISECONDS\n", argv[0]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "Mix_OpenAudio: %s\n", Mix_GetError());
    return 1;
  }
  Mix_Music* music = Mix_LoadMUS(argv[1]);
  if (!music) {
    std::fprintf(stderr, "Mix_LoadMUS: %s\n", Mix_GetError());
    return 1;
  }
  Mix_PlayMusic(music, -1);
  SDL_Delay(static_cast<Uint32>(std::atoi(argv[2])));
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
  return 0;
}
