#include <string>

#include "game/rules.h"
#include "shell/form.h"

void TForm1::NextPlayer() {
  // The rules core puts carried snakes back, hands over the turn, ends the
  // round after player 2 and decides the game; the window shows it.
  const game::Command endTurn = game::Command::EndTurn();
  const uint8_t mover = Game.CurrentPlayer;
  const auto events = PlayCommand(endTurn);
  if (!events) return;
  // Online, our turn goes out whole before anything is shown (the game-over
  // box included); the other side's turn, once shown, must leave the match
  // both sides agreed on.
  if (Online && Online->Session().Known()) {
    if (mover == Online->Side()) {
      SendOwnTurn();
    } else if (RemoteTurn.empty() && !(MatchFromGame() == Online->Session().Match())) {
      ResumeGame(Online->Session().Game(), Online->Session().Match());
      return;
    }
  }
  ShowCommand(endTurn, *events);
}

void TForm1::EndTurnShown(const game::Events& events) {
  OpenTurnReport();
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);
  ShowRoundEvents(events);

  for (int p = 1; p <= 2; ++p) {
    Game.SnakeAnim[p].Frame = 0;
    Game.SnakeAnim[p].Step = +1;
  }
  Game.SnakeAnim[1].Kind = Game.CurrentPlayer == 1 ? 1 : 0;
  Game.SnakeAnim[2].Kind = Game.CurrentPlayer == 2 ? 1 : 0;

  ResBerechnen();

  for (const game::Event& e : events) {
    if (e.Kind == game::EventKind::GameOver) Gewonnen(e.Player);
  }
  StartSeatTurn();
}

void TForm1::Rundenende() {
  game::Match m = MatchFromGame();
  game::Events events;
  game::EndRound(m, &events);
  ShowMatch(std::move(m));
  ShowRoundEvents(events);
}

void TForm1::ResBerechnen() {
  for (auto& row : Game.Resources)
    for (auto& r : row) r = 0;
  for (int x = 0; x <= Game.MaxX; ++x) {
    for (int y = 0; y <= Game.MaxY; ++y) {
      const TCell& c = Game.Map[x][y];
      if (c.Terrain > 0 && c.Owner > 0 && c.Owner <= 2 && c.Element <= 2) {
        Game.Resources[c.Element][c.Owner] = uint16_t(Game.Resources[c.Element][c.Owner] + c.Units);
      }
    }
  }
}

void TForm1::Gewonnen(uint8_t Winner) {
  Game.Winner = Winner;
  switch (Winner) {
    case 0:
      Game.SnakeAnim[1].Kind = 3;
      Game.SnakeAnim[2].Kind = 3;
      break;
    case 1:
      Game.SnakeAnim[1].Kind = 2;
      Game.SnakeAnim[2].Kind = 3;
      break;
    default:
      Game.SnakeAnim[1].Kind = 3;
      Game.SnakeAnim[2].Kind = 2;
      break;
  }
  const std::string text =
      Winner == 0 ? std::string(Tr(texts::kNobodyWins)) : i18n::Format(Tr("Player %d wins!"), int(Winner));
  // Watch (W) shows the game just played again, from its deal.
  if (Ask(text, texts::kGameOver, tk::Buttons::Ok, false, WithReviewLines(ResultsPicture()),
          {Tr(texts::kWatch), 'W'}) == tk::ModalResult::Extra) {
    WatchJustPlayed();
    return;
  }
  BackToMenue();
}
