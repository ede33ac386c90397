// The program's command line, in the GNU manner: --help and --version answer
// and end the program; an option the game does not know ends it with status 2.
#pragma once
#include <optional>
#include <string>

struct TCommandLine {
  enum class Action { Run, Help, Version, Error };
  Action What = Action::Run;
  std::optional<bool> Fullscreen;  // --fullscreen or --windowed, the last one given
  std::string Host;                // --host FILE: host an online game of this level or saved game
  std::string Join;                // --join CODE: join the online game the code names
  std::string Message;             // for Error: what was wrong, for the user
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);
// The text of --help and of --version for a program started as `program`.
std::string HelpText(const std::string& program);
std::string VersionText();
