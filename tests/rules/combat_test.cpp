// One attack: element factors, strengths, who holds the target, what is left.
#include <string>

#include "rules/rules_fixture.h"

namespace {

using CombatTest = RulesTest;

struct Fight {
  uint8_t UnitsA, ElementA, UnitsB, ElementB;
  bool Taken;
  uint8_t AfterA, AfterB;
};

const Fight kFights[] = {
    // equal elements, equal numbers: a tie goes to the attacker, both emptied
    {10, 0, 10, 0, true, 0, 0},
    // 0 beats 1: attacker doubled
    {10, 0, 10, 1, true, 5, 0},
    // 0 beats 1: defender doubled
    {10, 1, 10, 0, false, 0, 5},
    {3, 2, 20, 2, false, 0, 17},
    {20, 2, 3, 2, true, 17, 0},
    // 2 beats 0, 14 against 15
    {7, 2, 15, 0, false, 0, 1},
    {8, 2, 15, 0, true, 1, 0},
    // 2 beats 0 in defence: 6 against 6 is still the attacker's
    {6, 0, 3, 2, true, 0, 0},
    {5, 0, 3, 2, false, 0, 1},
    // nothing against nothing
    {0, 0, 0, 0, true, 0, 0},
    {0, 1, 0, 0, true, 0, 0},
    // an empty attacker takes an empty target of any element
    {0, 2, 0, 1, true, 0, 0},
    // one snake of the beating element holds against one and keeps itself
    {1, 0, 1, 2, false, 0, 1},
    {1, 1, 1, 0, false, 0, 1},
    // 1 beats 2 at the top of the byte: strengths beyond 255
    {255, 1, 200, 2, true, 155, 0},
    {200, 1, 255, 2, true, 73, 0},
    {255, 2, 128, 1, false, 0, 1},
    {255, 2, 200, 1, false, 0, 73},
    {255, 0, 255, 0, true, 0, 0},
};

TEST_F(CombatTest, WorkedOutcomes) {
  StartGame();
  for (const Fight& f : kFights) {
    for (uint8_t defender : {0, 2}) {
      SCOPED_TRACE(std::to_string(f.UnitsA) + " (" + std::to_string(f.ElementA) + ") against " +
                   std::to_string(f.UnitsB) + " (" + std::to_string(f.ElementB) + ") of owner " +
                   std::to_string(defender));
      Put(1, 1, TCell{4, f.ElementA, 3, 1, f.UnitsA});
      Put(2, 1, TCell{8, f.ElementB, 1, defender, f.UnitsB});

      Form().Kampfberechnen(1, 1, 2, 1, 1);

      const TCell& a = Cell(1, 1);
      const TCell& b = Cell(2, 1);
      EXPECT_EQ(a.Units, f.AfterA);
      EXPECT_EQ(b.Units, f.AfterB);
      EXPECT_EQ(b.Owner, f.Taken ? 1 : defender);
      // Only snakes and the target's owner change.
      EXPECT_EQ(a.Owner, 1);
      EXPECT_EQ(a.Terrain, 4);
      EXPECT_EQ(a.Element, f.ElementA);
      EXPECT_EQ(a.Life, 3);
      EXPECT_EQ(b.Terrain, 8);
      EXPECT_EQ(b.Element, f.ElementB);
      EXPECT_EQ(b.Life, 1);
      // The totals show the fight at once.
      EXPECT_EQ(Game().Resources[f.ElementA][1], f.AfterA);
      if (defender == 2) {
        EXPECT_EQ(Game().Resources[f.ElementB][2], f.Taken ? 0 : f.AfterB);
      }
    }
  }
}

TEST_F(CombatTest, PlayerTwoTakesForItself) {
  StartGame();
  Put(1, 1, TCell{1, 0, 6, 2, 10});
  Put(1, 2, TCell{1, 1, 6, 1, 9});
  Form().Kampfberechnen(1, 1, 1, 2, 2);
  EXPECT_EQ(Cell(1, 2).Owner, 2);
  EXPECT_EQ(Cell(1, 1).Units, 6);  // 9 snakes at factor 1 cost 4 of a doubled side
  EXPECT_EQ(Game().Resources[0][2], 6);
  EXPECT_EQ(Game().Resources[1][2], 0);
  EXPECT_EQ(Game().Resources[1][1], 0);
}

// Taking the other player's last tile decides the game only when the taker
// ends the turn, and a taken tile with one round left vanishes at that round's end.
TEST_F(CombatTest, TakenTileKeepsItsLifeAndTheGameEndsAtTheTurnChange) {
  StartGame();
  Put(1, 1, TCell{1, 0, 6, 2, 10});
  Put(2, 1, TCell{8, 1, 1, 1, 3});  // player 1's last tile, one round left
  Game().CurrentPlayer = 2;
  RecordBoxes();
  Form().Kampfberechnen(1, 1, 2, 1, 2);
  EXPECT_EQ(Cell(2, 1).Owner, 2);
  EXPECT_EQ(Cell(2, 1).Life, 1);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Game().ScreenMode, 4);

  Form().NextPlayer();
  EXPECT_EQ(Cell(2, 1).Terrain, 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].Text, "Player 2 wins!");
}

}  // namespace
