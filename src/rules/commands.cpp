// The window's side of the rules core: the match is read from and written back
// to the game record, so everything drawn and dumped keeps reading one place.
#include "game/rules.h"
#include "shell/form.h"

game::Match TForm1::MatchFromGame() const {
  game::Match m;
  m.Board = Game.Map;
  m.Player = Game.CurrentPlayer;
  m.Round = Game.Round;
  m.MoveAvailable = Game.MoveAvailable;
  m.SwapAvailable = Game.SwapAvailable;
  m.Carrying = game::Carry{Game.CarryElement, Game.CarryUnits, Game.CarryFromX, Game.CarryFromY};
  return m;
}

void TForm1::ShowMatch(game::Match m) {
  Game.Map = std::move(m.Board);
  Game.CurrentPlayer = m.Player;
  Game.Round = m.Round;
  Game.MoveAvailable = m.MoveAvailable;
  Game.SwapAvailable = m.SwapAvailable;
  Game.CarryElement = m.Carrying.Element;
  // What a finished carry left behind stays as it was: only a carry in
  // progress has a count and an origin of its own.
  if (m.Carrying.Active()) {
    Game.CarryUnits = m.Carrying.Units;
    Game.CarryFromX = m.Carrying.FromX;
    Game.CarryFromY = m.Carrying.FromY;
  }
}

std::optional<game::Events> TForm1::PlayCommand(const game::Command& command, bool isRedo) {
  game::Match m = MatchFromGame();
  if (game::Legal(m, command) != game::Reason::Ok) return std::nullopt;
  // Each command of a turn is an undo step; a turn change is the wall and
  // keeps none, so it copies no board.
  game::Match before;
  if (command.Kind == game::CommandKind::EndTurn) {
    before.Player = m.Player;
  } else {
    before = m;
  }
  // The round end's animations need the board as it was (the tiles that vanish).
  std::optional<game::Match> wasBoard;
  if (command.Kind == game::CommandKind::EndTurn) wasBoard = m;
  game::Events events;
  game::Apply(m, command, &events);
  for (const sfx::Effect effect : sfx::ForCommand(before, command, events, PeopleSides())) PlayEffect(effect);
  StartMotion(wasBoard ? *wasBoard : before, m, command, events);
  GameRecord.Record(std::move(before), command, isRedo);
  ShowMatch(std::move(m));
  return events;
}

void TForm1::ShowRoundEvents(const game::Events& events) {
  for (const game::Event& e : events) {
    // The first tile down to its last round starts the blink, unless one runs.
    if (e.Kind == game::EventKind::WarningStarts && Game.WarnPhase == 0) {
      Game.WarnPhase = 3;
      WarnTimer.SetEnabled(true);
    }
  }
}

void TForm1::ShowCommand(const game::Command& command, const game::Events& events) {
  if (command.Kind == game::CommandKind::EndTurn) {
    EndTurnShown(events);
  } else if (command.Kind == game::CommandKind::Attack) {
    // The totals show the fight's result at once; regrouping leaves them to the turn change.
    ResBerechnen();
  }
}
