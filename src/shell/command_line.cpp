#include "shell/command_line.h"

#include <string_view>

#include "shell/form.h"

#ifndef KESSARINE_VERSION
#define KESSARINE_VERSION "unknown"
#endif

namespace {

std::string BaseName(const char* path) {
  const std::string p = path && *path ? path : "brovak-kessarine";
  return p.substr(p.find_last_of('/') + 1);
}

TCommandLine Fail(const std::string& program, const std::string& what) {
  TCommandLine line;
  line.What = TCommandLine::Action::Error;
  line.Message = program + ": " + what + "\nTry '" + program + " --help' for more information.\n";
  return line;
}

}  // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  const std::string program = BaseName(argc > 0 ? argv[0] : nullptr);
  TCommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      return Fail(program, "unexpected argument '" + std::string(arg) + "'");
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help") {
      line.What = TCommandLine::Action::Help;
      return line;
    } else if (arg == "--version") {
      line.What = TCommandLine::Action::Version;
      return line;
    } else if (arg == "--windowed") {
      line.Fullscreen = false;
    } else if (arg == "--fullscreen") {
      line.Fullscreen = true;
    } else if (arg == "--host" || arg == "--join") {
      if (i + 1 >= argc) return Fail(program, "option '" + std::string(arg) + "' requires an argument");
      (arg == "--host" ? line.Host : line.Join) = argv[++i];
    } else if (arg.starts_with("--")) {
      return Fail(program, "unrecognized option '" + std::string(arg) + "'");
    } else {
      return Fail(program, "invalid option -- '" + std::string(arg.substr(1, 1)) + "'");
    }
  }
  return line;
}

std::string HelpText(const std::string& program) {
  return "Usage: " + program + " [OPTION]...\n" + std::string(texts::kTitle) +
         ": a strategy game for two on a map of hexagonal tiles.\n"
         "\n"
         "  --fullscreen   fill the screen (the default)\n"
         "  --windowed     play in a resizable window\n"
         "  --host FILE    host an online game of a level (.gjl) or saved game (.kgs)\n"
         "  --join CODE    join the online game a host's code names\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "F11 or Alt+Enter switches between full screen and a window at any time;\n"
         "the choice, the players and the music volume are kept in\n"
         "$XDG_CONFIG_HOME/brovak-kessarine/settings.ini (O on the menu opens them).\n"
         "N on the menu plays online.\n";
}

std::string VersionText() {
  return std::string(texts::kTitle) + " " + KESSARINE_VERSION + "\n";
}
