// Computer players in the window: a computer's turn plays itself one command
// per tick of ComputerTimer, showing each as a person's would look (the
// selection arrow, then the attack or exchange; the pick-up, then the drop).
#include "ai/opponent.h"
#include "shell/form.h"

std::optional<ai::Strength> TForm1::ComputerFor(uint8_t player) const {
  if (player < 1 || player > 2) return std::nullopt;
  // A strength set on the form (tests, tools) wins; otherwise the options screen's choice.
  if (ComputerKinds[player]) return ComputerKinds[player];
  switch (Settings.Players[player - 1]) {
    case PlayerKind::Easy:
      return ai::Strength::Easy;
    case PlayerKind::Normal:
      return ai::Strength::Normal;
    case PlayerKind::Hard:
      return ai::Strength::Hard;
    case PlayerKind::Human:
      break;
  }
  return std::nullopt;
}

bool TForm1::ComputerToMove() const {
  return InGame() && ComputerFor(Game.CurrentPlayer).has_value();
}

void TForm1::StartComputerTurn() {
  ComputerPending.reset();
  if (!ComputerToMove()) {
    ComputerTimer.SetEnabled(false);
    return;
  }
  const uint8_t p = Game.CurrentPlayer;
  const ai::Strength kind = *ComputerFor(p);
  // Seeded from the deal, so the same game is played the same way.
  if (!Computers[p] || Computers[p]->Kind() != kind) Computers[p].emplace(kind, GameSeed * 2u + p);
  ComputerTimer.SetEnabled(true);
}

void TForm1::ComputerTimerTimer() {
  // Off while this command is shown: a turn change may open the game-over
  // box, behind which timers keep running.
  ComputerTimer.SetEnabled(false);
  if (!ComputerToMove()) return;
  const uint8_t p = Game.CurrentPlayer;
  if (!Computers[p]) {
    StartComputerTurn();
    return;
  }
  if (ComputerPending) {
    const game::Command command = *ComputerPending;
    ComputerPending.reset();
    Game.Selected = false;
    PfeilTimer.SetEnabled(false);
    if (const auto events = PlayCommand(command)) ShowCommand(command, *events);
  } else {
    const game::Command command = Computers[p]->Next(MatchFromGame());
    switch (command.Kind) {
      case game::CommandKind::Attack:
      case game::CommandKind::Exchange:
        // First the selection, as a click would show it; the command follows.
        Game.SelX = command.A.X;
        Game.SelY = command.A.Y;
        Game.Selected = true;
        Game.ArrowPhase = 0;
        PfeilTimer.SetEnabled(true);
        ComputerPending = command;
        break;
      case game::CommandKind::EndTurn:
        NextPlayer();  // hands over, and starts the next computer's turn if there is one
        return;
      default:
        if (const auto events = PlayCommand(command)) ShowCommand(command, *events);
        break;
    }
  }
  if (ComputerToMove() && Game.CurrentPlayer == p) ComputerTimer.SetEnabled(true);
}

void TForm1::ShowAdvice() {
  // Its own generator: asking for advice must not change the game's draws.
  TRandom random;
  random.Seed(GameSeed);
  MarkAdvice(ai::ChooseTurn(MatchFromGame(), ai::Strength::Hard, random));
}

void TForm1::MarkAdvice(const ai::Plan& plan) {
  Advice.clear();
  for (const game::Command& c : plan) {
    switch (c.Kind) {
      case game::CommandKind::Attack:
      case game::CommandKind::Exchange:
        Advice.push_back({c.A, c.Kind, false});
        Advice.push_back({c.B, c.Kind, true});
        break;
      case game::CommandKind::PickUp:
        Advice.push_back({c.A, c.Kind, false});
        break;
      case game::CommandKind::Drop:
        Advice.push_back({c.A, c.Kind, true});
        break;
      default:
        break;
    }
  }
}
