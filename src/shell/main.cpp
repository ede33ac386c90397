#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "shell/data_dir.h"
#include "shell/form.h"
#include "toolkit/platform.h"
#include "toolkit/sdl_backend.h"

int main() {
  // A save that hits a file-size limit must fail cleanly, not end the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // The game reads its files from its data folder, from wherever it is started.
  const std::string program = tk::ProgramPath();
  const std::string data = FindDataDir(program);
  if (!data.empty() && chdir(data.c_str()) != 0) {
    std::fprintf(stderr, "The data folder %s cannot be opened.\n", data.c_str());
    return 1;
  }
  if (data + "/" != program.substr(0, program.find_last_of('/') + 1))
    tk::OverrideProgramPath(data + "/kessarine");
  try {
    tk::SdlBackend backend(texts::kTitle);
    tk::Application app(backend);
    TForm1 form(app);
    app.SetMainForm(&form);
    Form1 = &form;
    try {
      form.FormCreate();
    } catch (const tk::Error& error) {
      // Start-up stopped: say which file, then end without drawing a frame.
      std::fprintf(stderr, "%s\n", error.what());
      form.SetBounds(0, 0, form.ScreenWidth(), form.ScreenHeight());
      app.MessageBox(error.what(), texts::kError, tk::Buttons::Ok);
      form.FormDestroy();
      return 1;
    }
    app.Run();
    form.FormClose();
    form.FormDestroy();
    return 0;
  } catch (const tk::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
