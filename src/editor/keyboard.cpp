#include "shell/form.h"
#include "toolkit/platform.h"

namespace {
constexpr uint16_t kKeyH = 72, kKeyN = 78, kKeyS = 83, kKeyL = 76, kKeyY = 89, kKeyZ = 90;
}  // namespace

void TForm1::FormKeyDown(uint16_t& Key, tk::ShiftState Shift) {
  Advice.clear();  // advice shows until the next click or key
  if (Game.ScreenMode == options::kScreenMode) {
    OptionsKey(Key);
    return;
  }
  if (Game.ScreenMode == 1 && Key == options::kKeyO && !Shift.Ctrl && !Shift.Alt) {
    OpenOptions();
    return;
  }
  if (Key == tk::vk::Escape) EscapeKey();
  // Esc may just have left the editor.
  if (Game.EditMode) {
    EditorKey(Key, Shift);
  } else if (Key == tk::vk::Return && Game.ScreenMode == 4) {
    // The computer ends its own turns.
    if (!ComputerToMove()) NextPlayer();
  } else if (InGame() && Shift.Ctrl && !Shift.Alt) {
    // Taking back is for a person's own turn; the computer's plan stands.
    if (ComputerToMove() && Key != kKeyS) return;
    if (Key == kKeyZ && !Shift.Shift) UndoStep();
    if (Key == kKeyY || (Key == kKeyZ && Shift.Shift)) RedoStep();
    if (Key == kKeyS) {
      // The computer waits while the dialog is open.
      const bool playing = ComputerTimer.Enabled();
      ComputerTimer.SetEnabled(false);
      SaveGameAs();
      if (playing && ComputerToMove()) ComputerTimer.SetEnabled(true);
    }
  } else if (InGame() && Key == kKeyH && !Shift.Ctrl && !Shift.Alt && !ComputerToMove()) {
    ShowAdvice();
  }
}

void TForm1::EscapeKey() {
  switch (Game.ScreenMode) {
    case 1:
      if (Ask(texts::kExitProgram, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes) Close();
      break;
    case 2:
    case 3:
      BackToMenue();
      break;
    case 4:
      if (!Game.EditMode) {
        // A computer playing its turn waits while the question is open.
        const bool playing = ComputerTimer.Enabled();
        ComputerTimer.SetEnabled(false);
        if (Ask(texts::kExitGame, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes) {
          AutoSave(false);
          BackToMenue();
        } else if (playing && ComputerToMove()) {
          ComputerTimer.SetEnabled(true);
        }
      } else if (!Game.LevelChanged ||
                 Ask(texts::kUnsaved, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes) {
        BackToMenue();
      }
      break;
    default:
      break;
  }
}

void TForm1::EditorKey(uint16_t Key, tk::ShiftState Shift) {
  auto unsavedOk = [this] {
    return !Game.LevelChanged ||
           Ask(texts::kUnsaved, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes;
  };
  if (Key == kKeyN && Shift.Ctrl) {
    if (unsavedOk()) NewLevel();
  }
  if (Key == kKeyS && Shift.Ctrl) {
    if (!Game.Start1Set || !Game.Start2Set) {
      Ask(texts::kStartsNotSet, texts::kContinue, tk::Buttons::Ok);
    } else if (PrepareLevelDialogs(), SaveLevel.Execute()) {
      // Mended: any existing name is asked about (a link, a folder, a FIFO), not only a regular file.
      if (!tk::NameExists(SaveLevel.FileName) ||
          Ask(texts::kOverwrite, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes) {
        Levelspeichern(SaveLevel.FileName);
      }
    }
  }
  if (Key == kKeyL && Shift.Ctrl) {
    if (unsavedOk()) {
      PrepareLevelDialogs();
      if (OpenLevel.Execute()) Levelladen(OpenLevel.FileName);
    }
  }
  switch (Key) {
    case '1':
    case '2':
    case '3':
      Game.EditorTool = uint8_t(Key - '0');
      break;
    case '8':
      Game.EditorTool = 4;
      break;
    case '9':
      Game.EditorTool = 5;
      break;
    case 'Q':
      Game.TerrainClass = 0;
      break;
    case 'W':
      Game.TerrainClass = 1;
      break;
    case 'E':
      Game.TerrainClass = 2;
      break;
    default:
      break;
  }
}
