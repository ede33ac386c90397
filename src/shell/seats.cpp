// Seats: who plays each side. A person at this window plays by clicks and
// keys; any other seat plays itself one command per tick of SeatTimer, shown
// as a person's would look (the selection arrow, then the attack or
// exchange; the pick-up, then the drop). The computer plans its turn on a
// worker thread (shell/thinking.cpp), so the window never freezes.
#include "ai/opponent.h"
#include "shell/form.h"
#include "shell/online_games.h"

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

TSeat TForm1::SeatFor(uint8_t player) const {
  // Online, the other side is the person over the network; ours is a
  // person here or the computer, as the options say.
  if (Online && Online->Session().Known() && player != Online->Side()) return {SeatKind::Remote, {}};
  if (const auto strength = ComputerFor(player)) return {SeatKind::Computer, *strength};
  return {SeatKind::Person, {}};
}

bool TForm1::SeatToMove() const {
  // Nobody plays an online game until both sides are there.
  if (Online && InGame() && !Online->Playing()) return true;
  return InGame() && SeatFor(Game.CurrentPlayer).Kind != SeatKind::Person;
}

void TForm1::StartSeatTurn() {
  SeatPending.reset();
  SeatWaiting = false;
  if (!SeatToMove()) {
    SeatTimer.SetEnabled(false);
    return;
  }
  // The computer starts thinking at once, on its own thread; the first
  // command shows at the next tick or when the plan is made, whichever is later.
  if (SeatFor(Game.CurrentPlayer).Kind == SeatKind::Computer) {
    ai::Opponent& computer = ComputerOf(Game.CurrentPlayer);
    const game::Match match = MatchFromGame();
    if (!match.Over && computer.NeedsPlan(match) && !Thinking.For(match)) Thinking.Start(computer, match);
  }
  SeatTimer.SetEnabled(true);
}

ai::Opponent& TForm1::ComputerOf(uint8_t player) {
  const ai::Strength kind = *ComputerFor(player);
  // Seeded from the deal, so the same game is played the same way.
  if (!Computers[player] || Computers[player]->Kind() != kind)
    Computers[player].emplace(kind, GameSeed * 2u + player);
  return *Computers[player];
}

std::optional<game::Command> TForm1::NextSeatCommand() {
  const uint8_t p = Game.CurrentPlayer;
  const TSeat seat = SeatFor(p);
  if (seat.Kind == SeatKind::Remote) {
    // What arrived is shown even when the connection has dropped since.
    if (RemoteTurn.empty()) return std::nullopt;
    const game::Command command = RemoteTurn.front();
    RemoteTurn.pop_front();
    return command;
  }
  if (Online && !Online->Playing()) return std::nullopt;  // nobody here plays until both are back
  if (seat.Kind != SeatKind::Computer) return std::nullopt;
  ai::Opponent& computer = ComputerOf(p);
  const game::Match match = MatchFromGame();
  if (computer.NeedsPlan(match)) {
    if (!Thinking.For(match)) Thinking.Start(computer, match);
    // On a virtual clock (tests, the script driver) the plan is awaited, so a
    // game plays the same on any machine; a real window goes on drawing.
    auto thought = Thinking.Take(App().GetBackend().VirtualClock());
    if (!thought) return std::nullopt;
    computer.Adopt(std::move(*thought), match);
  }
  return computer.Next(match);
}

void TForm1::SeatTimerTimer() {
  // Off while this command is shown: a turn change may open the game-over
  // box, behind which timers keep running.
  SeatTimer.SetEnabled(false);
  SeatWaiting = false;
  if (!SeatToMove()) return;
  const uint8_t p = Game.CurrentPlayer;
  if (SeatPending) {
    const game::Command command = *SeatPending;
    SeatPending.reset();
    Game.Selected = false;
    PfeilTimer.SetEnabled(false);
    if (const auto events = PlayCommand(command)) ShowCommand(command, *events);
  } else {
    const std::optional<game::Command> next = NextSeatCommand();
    if (!next) {
      // Still thinking, or nothing has come over the network yet: PollTimer looks again.
      SeatWaiting = true;
      PollTimer.SetEnabled(true);
      return;
    }
    const game::Command command = *next;
    switch (command.Kind) {
      case game::CommandKind::Attack:
      case game::CommandKind::Exchange:
        // First the selection, as a click would show it; the command follows.
        Game.SelX = command.A.X;
        Game.SelY = command.A.Y;
        Game.Selected = true;
        Game.ArrowPhase = 0;
        PfeilTimer.SetEnabled(true);
        SeatPending = command;
        break;
      case game::CommandKind::EndTurn:
        NextPlayer();  // hands over, and starts the next seat's turn if it plays itself
        return;
      default:
        if (const auto events = PlayCommand(command)) ShowCommand(command, *events);
        break;
    }
  }
  if (SeatToMove() && Game.CurrentPlayer == p) SeatTimer.SetEnabled(true);
}

void TForm1::PollTimerTimer() {
  if (Online) ServiceOnline();
  PollLanSearch();
  if (OnlineWatch && !OnlineWatch->Done()) WatchOnlineGames();
  if (SeatWaiting && SeatToMove() && !SeatTimer.Enabled()) {
    const bool ready =
        SeatFor(Game.CurrentPlayer).Kind == SeatKind::Computer ? Thinking.Ready() : !RemoteTurn.empty();
    if (ready) SeatTimerTimer();
  }
  PollTimer.SetEnabled(Online != nullptr || SeatWaiting || LanSearch != nullptr ||
                       (OnlineWatch && !OnlineWatch->Done()));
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
