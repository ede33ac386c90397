#include "shell/form.h"

void TForm1::FrameTimerTimer() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth();
  const int H = ScreenHeight();
  // The menu, the tutorial and the credits move only when the player acts:
  // while what they show and the window are as this frame last left them,
  // drawing them again would give the same pixels.
  const bool still = Game.ScreenMode >= 1 && Game.ScreenMode <= 3;
  TStillScreen screen{Game.ScreenMode, Game.MenuHover, Game.TutorialPage, W, H, ClientVersion()};
  if (still && LastStillScreen == screen) return;
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = tk::clBlack;
  // A map view begins with its kept layer, which covers the whole frame.
  if (Game.ScreenMode != 4 || MapLayerKeptOff) canvas.FillRect(tk::Rect{0, 0, W, H});
  switch (Game.ScreenMode) {
    case 1:
      DrawMenu();
      break;
    case 2:
      DrawTutorial();
      break;
    case 3:
      DrawCredits();
      break;
    case 4:
      DrawMapView();
      DrawViewer();
      DrawOnlineStatus();
      break;
    case online::kScreenMode:
      DrawOnlineScreen();
      break;
    case options::kScreenMode:
      DrawOptions();
      break;
    default:
      break;
  }
  CopyToWindow(0, 0, canvas, tk::Rect{0, 0, W, H});
  screen.ClientVersion = ClientVersion();
  LastStillScreen = still ? std::optional(screen) : std::nullopt;
}

void TForm1::CopyBackground(int index) {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const tk::Bitmap& back = *Assets.BackgroundBmp[index];
  canvas.CopyRect(0, 0, back.GetCanvas(),
                  tk::Rect{0, 0, Assets.BackBuffer->Width(), Assets.BackBuffer->Height()});
}
