// kessarine-script: runs the game headless from a script file (or standard
// input) in the current folder and prints JSON lines.
#include <fstream>
#include <iostream>
#include <string>

#include "runner.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << "usage: kessarine-script [SCRIPT]\n"
                 "Runs the game headless from SCRIPT (or standard input), one command a line, and prints\n"
                 "JSON lines; the commands are listed at the top of tools/script/runner.h.\n";
    return 0;
  }
  if (argc > 2) {
    std::cerr << "usage: kessarine-script [SCRIPT]\n";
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
