#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "shell/command_line.h"
#include "shell/form.h"
#include "shell/paths.h"
#include "toolkit/platform.h"
#include "toolkit/sdl_backend.h"

namespace {
// The help and the command line's complaints in the player's language, as the game would speak.
void SpeakThePlayersLanguage() {
  const std::string dir = paths::LocaleDir(paths::DataDir());
  i18n::Use(dir, i18n::Resolve(LoadSettings(paths::SettingsFile()).Language, i18n::Catalogues(dir)));
}
}  // namespace

int main(int argc, char** argv) {
  SpeakThePlayersLanguage();
  const TCommandLine options = ParseCommandLine(argc, argv);
  switch (options.What) {
    case TCommandLine::Action::Help: {
      const std::string program = argc > 0 && argv[0] ? argv[0] : "brovak-kessarine";
      std::fputs(HelpText(program.substr(program.find_last_of('/') + 1)).c_str(), stdout);
      return 0;
    }
    case TCommandLine::Action::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case TCommandLine::Action::Error:
      std::fputs(options.Message.c_str(), stderr);
      return 2;
    case TCommandLine::Action::Run:
      break;
  }
  // A save that hits a file-size limit must fail cleanly, not end the game.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    tk::SdlBackend backend(texts::kTitle);
    tk::Application app(backend);
    TForm1 form(app);
    form.FullscreenOverride = options.Fullscreen;
    app.SetMainForm(&form);
    Form1 = &form;
    try {
      form.FormCreate();
    } catch (const tk::Error& error) {
      // Start-up stopped: say which file, then end without drawing a frame.
      std::fprintf(stderr, "%s\n", error.what());
      form.SetBounds(0, 0, form.ScreenWidth(), form.ScreenHeight());
      app.MessageBox(error.what(), Tr(texts::kError), tk::Buttons::Ok);
      form.FormDestroy();
      return 1;
    }
    // Online from the command line: the game opens hosting or joining.
    if (!options.Host.empty() || !options.Join.empty()) {
      std::string error;
      const bool started =
          options.Host.empty() ? form.JoinGame(options.Join, error) : form.HostGame(options.Host, error);
      if (!started) {
        std::fprintf(stderr, "%s\n", error.c_str());
        app.MessageBox(Tr(error), Tr(texts::kError), tk::Buttons::Ok);
      } else if (!options.Join.empty()) {
        form.OpenOnlineScreen();
        form.OnlineView.Status = i18n::Format(Tr("Connecting to %s..."), form.Online->Address().c_str());
      }
    }
    form.WatchOnlineGames();  // broker games that waited: fetched while the menu shows
    try {
      app.Run();
    } catch (const tk::Error& error) {
      form.StopForBrokenFile(error.what());
      form.FormDestroy();
      return 1;
    }
    form.FormClose();
    form.FormDestroy();
    return 0;
  } catch (const tk::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
