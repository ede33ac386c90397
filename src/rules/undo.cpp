#include "shell/form.h"

// Undo and redo steps are commands of the turn in progress; the selection and
// its arrow are not steps and simply end.
void TForm1::UndoStep() {
  std::optional<game::Match> before = GameRecord.Undo();
  if (!before) {
    ShowToast(Tr("Nothing to undo"));
    return;
  }
  EndMotion();
  ShowMatch(std::move(*before));
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);
  ResBerechnen();
}

void TForm1::RedoStep() {
  const std::optional<game::Command> command = GameRecord.TakeRedo();
  if (!command) return;
  PlayCommand(*command, true);
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);
  ResBerechnen();
}
