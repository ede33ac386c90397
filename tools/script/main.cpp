// kessarine-script: runs the game headless from a script file (or standard
// input) in the current folder and prints JSON lines.
//
// kessarine-script review FILE.kgs: Hard's review of a saved game instead,
// one JSON line per turn and a summary line.
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "game/saved_game.h"
#include "review/review.h"
#include "runner.h"

namespace {

int Review(const char* path) {
  game::SavedGame saved;
  game::Match current;
  if (const game::LoadError e = game::ReadSavedGameFile(path, saved, current); e != game::LoadError::None) {
    std::cerr << "kessarine-script: " << path << ": " << game::Describe(e) << "\n";
    return 2;
  }
  const std::vector<review::TurnReview> turns = review::ReviewGame(saved.Record);
  for (const review::TurnReview& t : turns) std::cout << review::TurnJson(t) << "\n";
  std::cout << review::SummaryJson(turns, current.Over ? current.Winner : 0) << std::endl;
  return std::cout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << "usage: kessarine-script [SCRIPT]\n"
                 "       kessarine-script review FILE.kgs\n"
                 "Runs the game headless from SCRIPT (or standard input), one command a line, and prints\n"
                 "JSON lines; the commands are listed at the top of tools/script/runner.h. review prints\n"
                 "Hard's judgement of every turn of a saved game as JSON lines.\n";
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "review") == 0) return Review(argv[2]);
  if (argc > 2) {
    std::cerr << "usage: kessarine-script [SCRIPT]\n       kessarine-script review FILE.kgs\n";
    return 2;
  }
  std::ifstream file;
  if (argc == 2) {
    file.open(argv[1]);
    if (!file) {
      std::cerr << "kessarine-script: cannot read " << argv[1] << "\n";
      return 2;
    }
  }
  ScriptRunner runner(std::cout);
  if (!runner.Start()) return ScriptRunner::kStartFailed;
  return runner.Run(argc == 2 ? static_cast<std::istream&>(file) : std::cin);
}
