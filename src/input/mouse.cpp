#include "shell/form.h"

void TForm1::FormMouseMove(tk::ShiftState Shift, int X, int Y) {
  // The pointer takes over from the cursor.
  Cursor.Active = false;
  Device = TDevice::Mouse;
  if (Viewer) {
    ViewerMouseMove(X, Y, Shift);
    return;
  }
  if (Game.ScreenMode == 1) {
    MenuKeyFocus = false;
    MenuMouseMove(X, Y);
    const bool gear = options::GearRect(ScreenWidth(), ScreenHeight()).Contains(X, Y);
    const bool globe = online::GlobeRect(ScreenWidth(), ScreenHeight()).Contains(X, Y);
    // The menu is a still screen: a hover that changes is drawn again.
    if (gear != Options.GearHover || globe != OnlineView.GlobeHover) ComposeStillScreenAgain();
    Options.GearHover = gear;
    OnlineView.GlobeHover = globe;
  } else if (Game.ScreenMode == 4) {
    MapMouseMove(X, Y);
    if (Game.EditMode && stroke_.Active) {
      // A release the editor did not see (it went to a box) ends the stroke here.
      if (Shift.Left || Shift.Right || Shift.Middle) {
        StrokeTo(X, Y);
      } else {
        EndStroke();
      }
    }
  } else if (Game.ScreenMode == options::kScreenMode) {
    OptionsMouseMove(X, Y);
  } else if (Game.ScreenMode == online::kScreenMode) {
    OnlineScreenMouseMove(X, Y);
  }
}

void TForm1::FormMouseDown(tk::MouseButton Button, tk::ShiftState, int, int) {
  Cursor.Active = false;
  Device = TDevice::Mouse;
  Advice.clear();  // advice shows until the next click or key
  EndMotion();
  if (Viewer) {
    ViewerMouseDown(Button, Game.MouseX, Game.MouseY);
    return;
  }
  // A press acts on the last recorded pointer position, never on its own.
  switch (Game.ScreenMode) {
    case 1:
      if (Game.MenuHover >= 0) {
        MenueAuswahl(uint8_t(Game.MenuHover));
      } else if (Options.GearHover && Button == tk::MouseButton::Left) {
        OpenOptions();
      } else if (OnlineView.GlobeHover && Button == tk::MouseButton::Left) {
        OpenOnlineScreen();
      }
      break;
    case 2:
      if (Game.TutorialPage < 7) {
        ++Game.TutorialPage;
      } else {
        Game.ScreenMode = 1;
      }
      break;
    case 3:
      Game.ScreenMode = 1;
      break;
    case 4:
      if (Game.EditMode) {
        EditorMouseDown(Button);
      } else {
        GameMouseDown(Button);
      }
      break;
    case options::kScreenMode:
      OptionsMouseDown(Button);
      break;
    default:
      break;
  }
}
