// Any bytes as a saved game, read by the rules core. Either they are refused
// and nothing the caller holds has changed, or they are a sound game: written
// back they read as the same game, and every command listed as legal at its
// end is legal there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/saved_game.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "saved_game_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::SavedGame saved;
  saved.LevelName = "untouched";
  game::Match current;
  current.Round = 4321;
  if (game::ReadSavedGame(text, saved, current) != game::LoadError::None) {
    if (saved.LevelName != "untouched" || current.Round != 4321) Broken("a refused file changed the game");
    return 0;
  }
  game::SavedGame again;
  game::Match reread;
  if (game::ReadSavedGame(game::WriteSavedGame(saved), again, reread) != game::LoadError::None) {
    Broken("a game written back is refused");
  }
  if (!(reread == current) || !(again.Record.Commands() == saved.Record.Commands())) {
    Broken("a game written back reads as another game");
  }
  for (const game::Command& c : game::LegalCommands(current)) {
    if (game::Legal(current, c) != game::Reason::Ok) Broken("a listed command is not legal");
  }
  return 0;
}
