#include <csignal>
#include <cstdio>

#include "shell/form.h"
#include "toolkit/sdl_backend.h"

int main() {
  // A save that hits a file-size limit must fail cleanly, not end the game.
  std::signal(SIGXFSZ, SIG_IGN);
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
