#include "game/rules.h"
#include "shell/form.h"

// Clicks become commands of the rules core; the selection and its arrow are
// the window's own and never part of the match.
void TForm1::GameMouseDown(tk::MouseButton Button) {
  // The report of the other player's turn takes no click: the first one acts
  // as always and closes it.
  CloseTurnReport();
  if (OverviewClick(Game.MouseX, Game.MouseY)) return;
  // The map is the computer's while it plays its turn.
  if (SeatToMove()) return;
  const std::optional<TCellPos> hit = CellAtPointer();
  if (!hit) return;
  const TCellPos cell = *hit;
  if (Game.Map[cell.X][cell.Y].Terrain == 0) return;
  const bool own = Game.Map[cell.X][cell.Y].Owner == Game.CurrentPlayer;
  auto deselect = [this] {
    Game.Selected = false;
    PfeilTimer.SetEnabled(false);
  };

  if (Button == tk::MouseButton::Left) {
    if (!Game.MoveAvailable && !Game.SwapAvailable) return;
    if (!Game.Selected) {
      if (!own) {
        PlayEffect(sfx::Effect::Refused);
        return;
      }
      // A new selection puts carried snakes back without using the regrouping.
      if (Game.CarryElement >= 0) PlayCommand(game::Command::PutBack());
      Game.SelX = cell.X;
      Game.SelY = cell.Y;
      Game.Selected = true;
      Game.ArrowPhase = 0;
      PfeilTimer.SetEnabled(true);
      PlayEffect(sfx::Effect::Select);
      return;
    }
    const TCellPos selected{Game.SelX, Game.SelY};
    if (cell == selected) {
      deselect();
      return;
    }
    // Another own tile is an exchange, anything else an attack.
    const game::Command command =
        own ? game::Command::Exchange(selected, cell) : game::Command::Attack(selected, cell);
    if (const auto events = PlayCommand(command)) {
      deselect();
      ShowCommand(command, *events);
    } else {
      PlayEffect(sfx::Effect::Refused);
    }
    return;
  }

  if (Button == tk::MouseButton::Right) {
    if (!own) return;
    if (Game.CarryElement >= 0) {
      // A drop that would pass 255 snakes, or onto another element, is
      // refused: the carry goes on.
      if (!PlayCommand(game::Command::Drop(cell))) PlayEffect(sfx::Effect::Refused);
      return;
    }
    if (!Game.SwapAvailable) {
      PlayEffect(sfx::Effect::Refused);
      return;
    }
    deselect();
    PlayCommand(game::Command::PickUp(cell));
  }
}
