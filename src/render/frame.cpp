#include "shell/form.h"

void TForm1::FrameTimerTimer() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth();
  const int H = ScreenHeight();
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = tk::clBlack;
  canvas.FillRect(tk::Rect{0, 0, W, H});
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
      break;
    default:
      break;
  }
  CopyToWindow(0, 0, canvas, tk::Rect{0, 0, W, H});
}

void TForm1::CopyBackground(int index) {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const tk::Bitmap& back = *Assets.BackgroundBmp[index];
  canvas.CopyRect(0, 0, back.GetCanvas(),
                  tk::Rect{0, 0, Assets.BackBuffer->Width(), Assets.BackBuffer->Height()});
}
