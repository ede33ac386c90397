/*
 * Turns the arguments into one TCommandLine and builds the help and version texts. Parsing goes
 * left to right and stops at the first error, --help or --version, so what follows is never
 * checked. Nothing is printed here: the outcome is in What, and an error's text in Message.
 */
#include "shell/command_line.h"

#include <string_view>

#include "shell/form.h"

#ifndef KESSARINE_VERSION
#define KESSARINE_VERSION "unknown"
#endif

namespace {

// Without a '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
std::string BaseName(const char* path) {
  const std::string p = path && *path ? path : "brovak-kessarine";
  return p.substr(p.find_last_of('/') + 1);
}

// Starts from a fresh TCommandLine, so options read before the error are dropped.
TCommandLine Fail(const std::string& program, const std::string& what) {
  TCommandLine line;
  line.What = TCommandLine::Action::Error;
  line.Message = program + ": " + what + "\n" +
                 i18n::Format(Tr("Try '%s --help' for more information.\n"), program.c_str());
  return line;
}

}  // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  const std::string program = BaseName(argc > 0 ? argv[0] : nullptr);
  TCommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    // No plain arguments are taken: a lone "-", an empty string and whatever follows "--" are
    // errors. The empty test must come before arg[0] is read.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      return Fail(program, i18n::Format(Tr("unexpected argument '%s'"), std::string(arg).c_str()));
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
      // The next argument is the value whatever it looks like: "--host --windowed" hosts
      // "--windowed". The ++i keeps the loop from parsing it again.
      if (i + 1 >= argc)
        return Fail(program, i18n::Format(Tr("option '%s' requires an argument"), std::string(arg).c_str()));
      (arg == "--host" ? line.Host : line.Join) = argv[++i];
    } else if (arg.starts_with("--")) {
      return Fail(program, i18n::Format(Tr("unrecognized option '%s'"), std::string(arg).c_str()));
    } else {
      // Only the first letter is named: "-xyz" reports 'x'.
      return Fail(program, i18n::Format(Tr("invalid option -- '%s'"), std::string(arg.substr(1, 1)).c_str()));
    }
  }
  return line;
}

std::string HelpText(const std::string& program) {
  // TRANSLATORS: keep the options' names and the path; align the descriptions in one column.
  return i18n::Format(Tr("Usage: %s [OPTION]...\n"), program.c_str()) +
         i18n::Format(Tr("%s: a strategy game for two on a map of hexagonal tiles.\n"), texts::kTitle) +
         Tr("\n"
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
            "N on the menu plays online.\n");
}

std::string VersionText() {
  return std::string(texts::kTitle) + " " + KESSARINE_VERSION + "\n";
}
