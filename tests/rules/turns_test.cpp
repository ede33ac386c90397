// Turns, round ends, tile life and the end of a game.
#include <string>
#include <vector>

#include "rules/rules_fixture.h"

namespace {

using TurnsTest = RulesTest;

// An owned tile from every start terrain through its round ends: the terrain
// after each round end (0 once removed) and its snakes after each round end it
// survives, counted from 0.
struct Schedule {
  uint8_t Terrain;
  uint8_t Life;  // as set-up gives it for this terrain
  std::vector<int> Terrains;
  std::vector<int> Units;
};
const Schedule kSchedules[] = {
    {1, 6, {1, 4, 4, 7, 7, 0}, {2, 4, 6, 8, 10}},
    {2, 3, {5, 8, 0}, {3, 6}},
    {3, 6, {3, 3, 6, 6, 6, 0}, {1, 2, 3, 4, 5}},
    {4, 4, {4, 7, 7, 0}, {2, 4, 6}},
    {5, 2, {8, 0}, {3}},
    {6, 3, {6, 6, 0}, {1, 2}},
    {7, 2, {7, 0}, {2}},
    {8, 1, {0}, {}},
    {9, 0, {0}, {}},
};

TEST_F(TurnsTest, OwnedTileFollowsItsScheduleAndWarnsAtItsLastRound) {
  StartGame();
  for (const Schedule& s : kSchedules) {
    for (uint8_t owner : {1, 2}) {
      SCOPED_TRACE("terrain " + std::to_string(s.Terrain) + ", owner " + std::to_string(owner));
      Put(2, 1, TCell{s.Terrain, 2, s.Life, owner, 0});
      for (size_t end = 0; end < s.Terrains.size(); ++end) {
        SCOPED_TRACE("round end " + std::to_string(end + 1));
        Game().WarnPhase = 0;
        Form().WarnTimer.SetEnabled(false);
        Form().Rundenende();
        const TCell& c = Cell(2, 1);
        const int life = s.Life > end ? int(s.Life - end - 1) : 0;
        EXPECT_EQ(c.Terrain, s.Terrains[end]);
        EXPECT_EQ(c.Life, life);
        EXPECT_EQ(c.Owner, owner);
        EXPECT_EQ(c.Element, 2);
        // A removed tile keeps its last snakes in the cell, unused.
        EXPECT_EQ(c.Units, end < s.Units.size() ? s.Units[end] : (s.Units.empty() ? 0 : s.Units.back()));
        EXPECT_EQ(Game().WarnPhase, life == 1 ? 3 : 0);
        EXPECT_EQ(Form().WarnTimer.Enabled(), life == 1);
      }
    }
  }
}

TEST_F(TurnsTest, GrowthStopsAt255) {
  struct Case {
    uint8_t Terrain, Life, Units;
    int After1, After2;
  };
  const Case cases[] = {
      {2, 3, 254, 255, 255},                         // +3 from 254
      {2, 3, 252, 255, 255},                         // +3 lands exactly on the cap
      {1, 6, 254, 255, 255},                         // +2
      {1, 6, 253, 255, 255}, {3, 6, 255, 255, 255},  // +1 at the cap
      {3, 6, 253, 254, 255},
  };
  StartGame();
  for (const Case& k : cases) {
    SCOPED_TRACE("terrain " + std::to_string(k.Terrain) + " with " + std::to_string(k.Units));
    Put(3, 2, TCell{k.Terrain, 0, k.Life, 1, k.Units});
    Form().Rundenende();
    EXPECT_EQ(Cell(3, 2).Units, k.After1);
    Form().Rundenende();
    EXPECT_EQ(Cell(3, 2).Units, k.After2);
  }
}

TEST_F(TurnsTest, NeutralTilesAndHolesAreUntouched) {
  StartGame(5, 2);
  // Neutral tiles of every class, two of them about to vanish, and holes that
  // still hold bytes of an owner and a life.
  const TCell before[5][2] = {
      {{1, 0, 6, 0, 5}, {8, 1, 1, 0, 0}},  {{9, 2, 0, 0, 7}, {5, 0, 2, 0, 255}},
      {{0, 1, 1, 1, 9}, {0, 0, 0, 2, 3}},  {{6, 2, 3, 0, 12}, {7, 1, 2, 0, 1}},
      {{3, 0, 6, 0, 29}, {4, 2, 4, 0, 3}},
  };
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 2; ++y) Put(x, y, before[x][y]);
  for (int end = 0; end < 3; ++end) Form().Rundenende();
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 2; ++y) {
      SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
      const TCell& c = Cell(x, y);
      const TCell& b = before[x][y];
      EXPECT_EQ(c.Terrain, b.Terrain);
      EXPECT_EQ(c.Element, b.Element);
      EXPECT_EQ(c.Life, b.Life);
      EXPECT_EQ(c.Owner, b.Owner);
      EXPECT_EQ(c.Units, b.Units);
    }
  }
  EXPECT_EQ(Game().WarnPhase, 0);
  EXPECT_FALSE(Form().WarnTimer.Enabled());
}

TEST_F(TurnsTest, OneBlinkAtATimeWhateverTilesReachTheirLastRound) {
  StartGame();
  // Two tiles of both players reach Life 1 at the same round end.
  Put(0, 0, TCell{5, 0, 2, 1, 4});
  Put(3, 2, TCell{5, 0, 2, 2, 4});
  Form().Rundenende();
  EXPECT_EQ(Game().WarnPhase, 3);
  EXPECT_TRUE(Form().WarnTimer.Enabled());
  App().AdvanceBy(300);
  ASSERT_EQ(Game().WarnPhase, 2);

  // A round end during the blink brings another tile to Life 1: the running
  // blink goes on unchanged.
  Put(1, 1, TCell{4, 0, 2, 1, 4});
  Form().Rundenende();
  EXPECT_EQ(Game().WarnPhase, 2);
  App().AdvanceBy(899);
  EXPECT_EQ(Game().WarnPhase, 3);
  App().AdvanceBy(1);
  EXPECT_EQ(Game().WarnPhase, 0);
  EXPECT_FALSE(Form().WarnTimer.Enabled());
  EXPECT_FALSE(Form().WarnTimer2.Enabled());

  // The next round end that brings a tile to its last round blinks again.
  Put(2, 2, TCell{5, 0, 2, 1, 4});
  Form().Rundenende();
  EXPECT_EQ(Game().WarnPhase, 3);
  EXPECT_TRUE(Form().WarnTimer.Enabled());
}

TEST_F(TurnsTest, TurnChangeGivesBothActionsBackAndRoundEndFollowsPlayerTwo) {
  StartGame();
  for (uint8_t ending : {1, 2}) {
    SCOPED_TRACE("player " + std::to_string(ending) + " ends the turn");
    Game().CurrentPlayer = ending;
    Game().Round = 7;
    Game().MoveAvailable = false;
    Game().SwapAvailable = false;
    Game().Selected = true;
    Form().PfeilTimer.SetEnabled(true);
    Game().SnakeAnim[1] = TSnakeAnim{1, 1, -1};
    Game().SnakeAnim[2] = TSnakeAnim{0, 2, -1};
    Put(0, 0, TCell{1, 1, 6, 1, 10});
    Put(1, 0, TCell{3, 2, 6, 2, 20});
    Put(1, 1, TCell{2, 1, 3, 0, 8});  // neutral
    Game().Resources[0][1] = 999;     // stale totals

    Form().NextPlayer();

    EXPECT_TRUE(Game().MoveAvailable);
    EXPECT_TRUE(Game().SwapAvailable);
    EXPECT_FALSE(Game().Selected);
    EXPECT_FALSE(Form().PfeilTimer.Enabled());
    const uint8_t next = ending == 1 ? 2 : 1;
    EXPECT_EQ(Game().CurrentPlayer, next);
    EXPECT_EQ(Game().Round, ending == 1 ? 7 : 8);
    for (int p = 1; p <= 2; ++p) {
      EXPECT_EQ(Game().SnakeAnim[p].Kind, p == next ? 1 : 0);
      EXPECT_EQ(Game().SnakeAnim[p].Frame, 0);
      EXPECT_EQ(Game().SnakeAnim[p].Step, 1);
    }
    // Tiles wear and grow only at the round end, neutral ones never.
    const bool roundEnd = ending == 2;
    EXPECT_EQ(Cell(0, 0).Life, roundEnd ? 5 : 6);
    EXPECT_EQ(Cell(0, 0).Units, roundEnd ? 12 : 10);
    EXPECT_EQ(Cell(1, 0).Life, roundEnd ? 5 : 6);
    EXPECT_EQ(Cell(1, 0).Units, roundEnd ? 21 : 20);
    EXPECT_EQ(Cell(1, 1).Life, 3);
    EXPECT_EQ(Cell(1, 1).Units, 8);
    EXPECT_EQ(Game().Resources[0][1], 0);
    EXPECT_EQ(Game().Resources[1][1], roundEnd ? 12 : 10);
    EXPECT_EQ(Game().Resources[2][2], roundEnd ? 21 : 20);
    EXPECT_EQ(Game().ScreenMode, 4);
  }
}

TEST_F(TurnsTest, TotalsCountOwnedTilesOnlyInSixteenBits) {
  StartGame(4, 3);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) Cell(x, y) = TCell{1, uint8_t((x + y) % 3), 6, uint8_t(x % 3), 255};
  Cell(3, 2) = TCell{0, 0, 6, 1, 200};  // a hole that still names an owner
  Form().ResBerechnen();
  // Columns 1 and 2 are owned; the hole at (3, 2) counts for nobody.
  // Player 1 (x 1): elements 1, 2, 0; player 2 (x 2): elements 2, 0, 1.
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(Game().Resources[e][1], 255);
    EXPECT_EQ(Game().Resources[e][2], 255);
  }
  Cell(0, 0).Owner = 1;  // element 0
  Cell(0, 1).Owner = 1;  // element 1
  Form().ResBerechnen();
  EXPECT_EQ(Game().Resources[0][1], 510);
  EXPECT_EQ(Game().Resources[1][1], 510);
}

// Who is left with tiles at a turn change, and what the game says then.
struct Decision {
  const char* Name;
  uint8_t Ending;  // the player who presses Enter
  std::vector<std::pair<TCellPos, TCell>> Tiles;
  const char* Text;  // nullptr: the game goes on
  uint8_t Winner;
  uint8_t Kind1, Kind2;
};

const Decision kDecisions[] = {
    {"both keep a tile", 1, {{{0, 0}, {1, 0, 6, 1, 5}}, {{1, 0}, {1, 0, 6, 2, 5}}}, nullptr, 0, 0, 1},
    {"player 2 tileless when player 1 ends", 1, {{{0, 0}, {1, 0, 6, 1, 5}}}, "Player 1 wins!", 1, 2, 3},
    {"player 1 tileless when player 2 ends", 2, {{{1, 0}, {1, 0, 6, 2, 5}}}, "Player 2 wins!", 2, 3, 2},
    {"player 1 tileless at the end of its own turn",
     1,
     {{{1, 0}, {1, 0, 6, 2, 5}}},
     "Player 2 wins!",
     2,
     3,
     2},
    {"an empty tile keeps player 1 in",
     1,
     {{{0, 0}, {1, 0, 6, 1, 0}}, {{1, 0}, {1, 0, 6, 2, 5}}},
     nullptr,
     0,
     0,
     1},
    {"an empty tile keeps player 2 in",
     2,
     {{{0, 0}, {1, 0, 6, 1, 5}}, {{1, 0}, {5, 0, 2, 2, 0}}},
     nullptr,
     0,
     1,
     0},
    {"both last tiles vanish at once",
     2,
     {{{0, 0}, {8, 0, 1, 1, 5}}, {{1, 0}, {9, 0, 0, 2, 5}}},
     "Nobody wins!",
     0,
     3,
     3},
    {"player 2's last tile vanishes",
     2,
     {{{0, 0}, {1, 0, 6, 1, 5}}, {{2, 1}, {8, 0, 1, 2, 5}}},
     "Player 1 wins!",
     1,
     2,
     3},
    {"a hole keeps nobody in",
     1,
     {{{0, 0}, {0, 0, 6, 1, 5}}, {{1, 0}, {1, 0, 6, 2, 5}}},
     "Player 2 wins!",
     2,
     3,
     2},
    {"nobody owns a tile", 1, {}, "Nobody wins!", 0, 3, 3},
};

TEST_F(TurnsTest, TileCountDecidesTheGameAtTheTurnChange) {
  for (const Decision& d : kDecisions) {
    SCOPED_TRACE(d.Name);
    StartGame();
    Game().Winner = 9;
    for (const auto& [pos, cell] : d.Tiles) Put(pos.X, pos.Y, cell);
    Game().CurrentPlayer = d.Ending;
    boxes_.clear();
    RecordBoxes();

    Form().NextPlayer();

    if (!d.Text) {
      EXPECT_TRUE(boxes_.empty());
      EXPECT_EQ(Game().ScreenMode, 4);
      EXPECT_TRUE(Form().SchlangenTimer1.Enabled());
      EXPECT_EQ(Game().Winner, 9);
    } else {
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].Text, d.Text);
      EXPECT_EQ(boxes_[0].Caption, "Game over");
      EXPECT_EQ(boxes_[0].ButtonSet, tk::Buttons::Ok);
      // The map view is still shown behind the box, with the final portraits.
      EXPECT_EQ(boxes_[0].ScreenMode, 4);
      EXPECT_EQ(boxes_[0].Kinds[1], d.Kind1);
      EXPECT_EQ(boxes_[0].Kinds[2], d.Kind2);
      EXPECT_EQ(Game().Winner, d.Winner);
      EXPECT_EQ(Game().ScreenMode, 1);
      EXPECT_FALSE(Game().EditMode);
      EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
    }
    EXPECT_EQ(Game().SnakeAnim[1].Kind, d.Kind1);
    EXPECT_EQ(Game().SnakeAnim[2].Kind, d.Kind2);
  }
}

TEST_F(TurnsTest, PortraitsSwingBehindTheGameOverBox) {
  StartGame();
  Put(1, 0, TCell{1, 0, 6, 2, 5});
  Cell(0, 0).Owner = 0;
  Game().CurrentPlayer = 2;
  std::vector<std::pair<int, int>> frames;
  RecordBoxes(tk::ModalResult::Ok, [&] {
    for (int tick = 0; tick < 4; ++tick) {
      App().AdvanceBy(40);
      frames.emplace_back(Game().SnakeAnim[1].Frame, Game().SnakeAnim[2].Frame);
    }
  });
  Form().NextPlayer();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].Text, "Player 2 wins!");
  const std::vector<std::pair<int, int>> swing{{1, 1}, {0, 0}, {1, 1}, {0, 0}};
  EXPECT_EQ(frames, swing);
  // Back on the menu the portraits stop where they were.
  App().AdvanceBy(200);
  EXPECT_EQ(Game().SnakeAnim[1].Frame, 0);
}

// A carry still under way at a turn change goes back to its own tile.
TEST_F(TurnsTest, CarriedSnakesGoBackAtTheTurnChange) {
  for (uint8_t carrier : {1, 2}) {
    SCOPED_TRACE("player " + std::to_string(carrier) + " carries");
    StartGame();
    const uint8_t other = carrier == 1 ? 2 : 1;
    Put(0, 0, TCell{1, 1, 6, carrier, 12});
    Put(2, 1, TCell{1, 1, 6, other, 5});  // same element, the other player's
    Game().CurrentPlayer = carrier;
    Click(0, 0, "right");
    ASSERT_EQ(Game().CarryElement, 1);
    ASSERT_EQ(Cell(0, 0).Units, 0);

    Script("key 13\n");

    EXPECT_EQ(Game().CarryElement, -1);
    EXPECT_TRUE(Game().SwapAvailable);
    EXPECT_EQ(Game().CurrentPlayer, other);
    // Player 2's turn ends the round: the snakes are back before the tile grows.
    EXPECT_EQ(Cell(0, 0).Units, carrier == 1 ? 12 : 14);
    EXPECT_EQ(Cell(0, 0).Owner, carrier);
    EXPECT_EQ(Game().Resources[1][carrier], Cell(0, 0).Units);

    // The next player's right click on their own tile of that element is a
    // pick-up of their own snakes, never a drop of the other player's.
    const int own = Cell(2, 1).Units;
    Click(2, 1, "right");
    EXPECT_EQ(Game().CarryElement, 1);
    EXPECT_EQ(Game().CarryUnits, own);
    EXPECT_EQ(Cell(2, 1).Units, 0);
    EXPECT_EQ(Cell(0, 0).Units, carrier == 1 ? 12 : 14);
  }
}

}  // namespace
