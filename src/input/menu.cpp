/*
 * Turns the pointer's place into one of five stacked menu buttons and carries out the chosen
 * entry. The hover index left by the last move is what a later press hands over as the choice.
 */
#include "shell/form.h"

void TForm1::MenuMouseMove(int X, int Y) {
  const int W = ScreenWidth();
  const int w0 = Assets.ButtonBmp[0][0]->Width();
  const int h0 = Assets.ButtonBmp[0][0]->Height();
  const int h4 = Assets.ButtonBmp[4][0]->Height();
  if (Y < 250 || Y > h4 + 650 || X < W / 2 - w0 / 2 || X > W / 2 + w0 / 2) {
    Game.MenuHover = -1;
    return;
  }
  // Y is at least 250 here, so the unsigned value cannot wrap. Y = 470 gives 220: entry 2, unless
  // the remainder 20 exceeds the button's height.
  Game.MouseY = uint16_t(Y - 250);
  if (Game.MouseY % 100 > h0) {
    Game.MenuHover = -1;  // in the gap between two buttons
  } else {
    Game.MenuHover = int8_t(Game.MouseY / 100);
  }
}

void TForm1::MenueAuswahl(uint8_t Index) {
  PlayEffect(sfx::Effect::Button);
  switch (Index) {
    case 0:
      LevelStart();
      break;
    case 1:
      Game.EditMode = true;
      UpDown1.Visible = true;
      UpDown2.Visible = true;
      NewLevel();
      // A fresh editor: nothing to take back, no file yet.
      History.Clear();
      Game.LevelFileName.clear();
      CheckMarks.clear();
      Game.ScreenMode = 4;
      break;
    case 2:
      Game.TutorialPage = 0;
      Game.ScreenMode = 2;
      break;
    case 3:
      Game.ScreenMode = 3;
      break;
    case 4:
      if (Ask(texts::kExitProgram, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes) Close();
      break;
    default:
      break;
  }
}
