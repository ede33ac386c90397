// The player's mouse actions in a game: selecting, exchanging, attacking,
// picking snakes up and setting them down, on a board laid out by hand.
#include <string>
#include <vector>

#include "play_fixture.h"

namespace {

// Cells of the board every test here starts from (6 columns, 4 rows, player 1 to move).
struct Cell {
  int x, y;
};
constexpr Cell kSource{1, 1};        // own, element 0, 12 snakes
constexpr Cell kNeutral{2, 1};       // neutral neighbour of the source, element 1, 5 snakes
constexpr Cell kForeign{1, 2};       // player 2's neighbour of the source, element 0, 4 snakes
constexpr Cell kFarForeign{3, 2};    // player 2's, two cells from the source
constexpr Cell kFarOwn{5, 3};        // own, element 1, at the far side of the map
constexpr Cell kSameElement{4, 0};   // own, element 0 like the source, not a neighbour
constexpr Cell kOtherElement{0, 3};  // own, element 2
constexpr Cell kFarNeutral{3, 3};    // neutral, not a neighbour of the source
constexpr Cell kHole{3, 0};

class ActionsTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame(6, 4);
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 4; ++y) Put(x, y, 0, 2, 3);
    Put(kSource, 1, 0, 12);
    Put(kNeutral, 0, 1, 5);
    Put(kForeign, 2, 0, 4);
    Put(kFarForeign, 2, 1, 3);
    Put(kFarOwn, 1, 1, 5);
    At(kFarOwn).Terrain = 7;  // another kind and life, which an exchange must leave in place
    At(kFarOwn).Life = 2;
    Put(kSameElement, 1, 0, 5);
    Put(kOtherElement, 1, 2, 7);
    // Own tiles where a wrong pointer mapping would land: the first tile of odd
    // row 1, right of the strip that has no cell, and its last tile, whose right
    // half lies beyond the last column.
    Put(0, 1, 1, 1, 6);
    Put(5, 1, 1, 1, 6);
    At(kHole).Terrain = 0;
    At(kHole).Owner = 1;  // leftovers in a hole mean nothing
    Form().ResBerechnen();
  }

  TCell& At(Cell c) { return PlayTest::At(c.x, c.y); }
  using PlayTest::At;
  void Put(Cell c, uint8_t owner, uint8_t element, uint8_t units) {
    PlayTest::Put(c.x, c.y, owner, element, units);
  }
  using PlayTest::Put;
  void Click(Cell c, const std::string& button = "left") { PlayTest::Click(c.x, c.y, button); }
  void ExpectSelected(Cell c) {
    EXPECT_TRUE(Game().Selected);
    EXPECT_EQ(Game().SelX, c.x);
    EXPECT_EQ(Game().SelY, c.y);
    EXPECT_TRUE(Form().PfeilTimer.Enabled());
  }
  void ExpectNoSelection() {
    EXPECT_FALSE(Game().Selected);
    EXPECT_FALSE(Form().PfeilTimer.Enabled());
  }
  void ExpectCarry(int element, int units, Cell from) {
    EXPECT_EQ(Game().CarryElement, element);
    EXPECT_EQ(Game().CarryUnits, units);
    EXPECT_EQ(Game().CarryFromX, from.x);
    EXPECT_EQ(Game().CarryFromY, from.y);
  }
};

// Clicks that must change nothing at all, after the steps that lead to them.
struct Step {
  const char* button;
  Cell cell;
};
struct NoEffectCase {
  const char* name;
  bool attackUsed, regroupUsed;
  std::vector<Step> before;
  Step click;
  TPixel pixel{};  // used instead of the click's cell when set
};

void PrintTo(const NoEffectCase& c, std::ostream* os) {
  *os << c.name;
}

class NoEffectClick : public ActionsTest, public ::testing::WithParamInterface<NoEffectCase> {};

TEST_P(NoEffectClick, LeavesEveryFieldAsItWas) {
  const NoEffectCase& c = GetParam();
  Game().MoveAvailable = !c.attackUsed;
  Game().SwapAvailable = !c.regroupUsed;
  for (const Step& s : c.before) Click(s.cell, s.button);
  if (c.pixel.X || c.pixel.Y) {
    MoveTo(c.pixel.X, c.pixel.Y);
  } else {
    const TPixel p = Centre(c.click.cell.x, c.click.cell.y);
    MoveTo(p.X, p.Y);
  }
  // Compare with the pointer already recorded, so only the press is judged.
  const std::string expected = Runner().DumpJson();
  Script(std::string("press ") + c.click.button + "\n");
  EXPECT_EQ(Runner().DumpJson(), expected);
}

const NoEffectCase kNoEffectCases[] = {
    {"LeftOnHole", false, false, {}, {"left", kHole}},
    {"RightOnHole", false, false, {}, {"right", kHole}},
    {"SelectedThenHole", false, false, {{"left", kSource}}, {"left", kHole}},
    // Column 6 does not exist; on the odd row the pixel lies over the right half of tile (5, 1).
    {"RightOfLastColumn", false, false, {}, {"left", {}}, {6 * 64 + 8, 192 + 48 + 24}},
    {"BelowLastRow", false, false, {}, {"left", {}}, {100, 192 + 4 * 48 + 8}},
    // x 0..31 on an odd row is left of its first tile, although (0, 1) is an own tile.
    {"OddRowStrip", false, false, {}, {"left", {}}, {31, 192 + 48 + 24}},
    {"LeftOnNeutralWithoutSelection", false, false, {}, {"left", kNeutral}},
    {"LeftOnForeignWithoutSelection", false, false, {}, {"left", kForeign}},
    {"RightOnNeutral", false, false, {}, {"right", kNeutral}},
    {"RightOnForeign", false, false, {}, {"right", kForeign}},
    {"LeftOnOwnWithBothActionsUsed", true, true, {}, {"left", kSource}},
    {"SelectedThenForeignTwoCellsAway", false, false, {{"left", kSource}}, {"left", kFarForeign}},
    {"SelectedThenNeutralNotNeighbour", false, false, {{"left", kSource}}, {"left", kFarNeutral}},
    {"SelectedThenOwnAfterRegrouping", false, true, {{"left", kSource}}, {"left", kFarOwn}},
    {"SelectedThenOwnNeighbourAfterRegrouping", false, true, {{"left", kSource}}, {"left", {0, 1}}},
    {"SelectedThenNeighbourAfterAttack", true, false, {{"left", kSource}}, {"left", kForeign}},
    {"SelectedThenMiddleOnNeighbour", false, false, {{"left", kSource}}, {"middle", kNeutral}},
    {"MiddleOnOwn", false, false, {}, {"middle", kSource}},
    {"RightOnOwnAfterRegrouping", false, true, {}, {"right", kSource}},
    {"CarryingThenOtherElement", false, false, {{"right", kSource}}, {"right", kOtherElement}},
    {"CarryingThenRightOnNeutral", false, false, {{"right", kSource}}, {"right", kNeutral}},
    // Only a selection of an own tile puts carried snakes back.
    {"CarryingThenLeftOnForeign", false, false, {{"right", kSource}}, {"left", kForeign}},
    {"CarryingThenLeftOnHole", false, false, {{"right", kSource}}, {"left", kHole}},
};
INSTANTIATE_TEST_SUITE_P(Actions, NoEffectClick, ::testing::ValuesIn(kNoEffectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, LeftClickSelectsAndTheSameTileDeselects) {
  // A stale carry record from an earlier regrouping must not be put back.
  Game().CarryUnits = 99;
  Game().CarryFromX = uint16_t(kSource.x);
  Game().CarryFromY = uint16_t(kSource.y);
  Click(kSource);
  ExpectSelected(kSource);
  EXPECT_EQ(Game().ArrowPhase, 0);
  EXPECT_EQ(At(kSource).Units, 12);

  Script("wait 200\n");  // the arrow bobs
  EXPECT_NE(Game().ArrowPhase, 0);
  Click(kSource);
  ExpectNoSelection();
  EXPECT_TRUE(Game().MoveAvailable);
  EXPECT_TRUE(Game().SwapAvailable);

  Click(kSameElement);  // a new selection starts the arrow again from the top
  ExpectSelected(kSameElement);
  EXPECT_EQ(Game().ArrowPhase, 0);
}

TEST_F(ActionsTest, PressActsOnTheRecordedPointerNotOnItsOwnPosition) {
  const TPixel source = Centre(kSource.x, kSource.y), other = Centre(kSameElement.x, kSameElement.y);
  MoveTo(source.X, source.Y);
  tk::Event press;
  press.Type = tk::Event::Kind::MouseDown;
  press.Button = tk::MouseButton::Left;
  press.X = other.X;
  press.Y = other.Y;
  App().Dispatch(press);
  ExpectSelected(kSource);
}

TEST_F(ActionsTest, PointerOverTheTopPanelActsOnTheViewsTopRow) {
  Put(1, 0, 1, 0, 8);
  ClickAt(64 + 40, 100);  // y < 192: the band of row 0
  ExpectSelected({1, 0});
}

TEST_F(ActionsTest, ExchangeAcrossTheMapSwapsElementAndSnakesOnly) {
  Click(kSource);
  Click(kFarOwn);
  const TCell source = At(kSource), far = At(kFarOwn);
  EXPECT_EQ((std::vector<int>{source.Terrain, source.Element, source.Life, source.Owner, source.Units}),
            (std::vector<int>{1, 1, 6, 1, 5}));
  EXPECT_EQ((std::vector<int>{far.Terrain, far.Element, far.Life, far.Owner, far.Units}),
            (std::vector<int>{7, 0, 2, 1, 12}));
  ExpectNoSelection();
  EXPECT_FALSE(Game().SwapAvailable);
  EXPECT_TRUE(Game().MoveAvailable);
}

// The attack goes from the selected tile to the clicked one, for the player to move.
struct AttackCase {
  const char* name;
  int player;
  Cell from, to;
  int fromUnits, toUnits, toOwner;
};
void PrintTo(const AttackCase& c, std::ostream* os) {
  *os << c.name;
}

class Attack : public ActionsTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(Attack, IsResolvedAndUsesUpTheAttack) {
  const AttackCase& c = GetParam();
  Put(0, 2, 0, 1, 2);  // a weak neutral beside player 2's tile
  if (c.player == 2) Script("key 13\n");
  ASSERT_EQ(Game().CurrentPlayer, c.player);
  const TCell target = At(c.to);
  Click(c.from);
  Click(c.to);
  EXPECT_EQ(At(c.from).Units, c.fromUnits);
  EXPECT_EQ(At(c.to).Units, c.toUnits);
  EXPECT_EQ(At(c.to).Owner, c.toOwner);
  EXPECT_EQ(At(c.to).Element, target.Element);
  EXPECT_EQ(At(c.to).Life, target.Life);
  EXPECT_EQ(At(c.from).Owner, c.player);
  ExpectNoSelection();
  EXPECT_FALSE(Game().MoveAvailable);
  EXPECT_TRUE(Game().SwapAvailable);
  // The totals follow the fight at once.
  const auto resources = Game().Resources;
  Form().ResBerechnen();
  for (int e = 0; e < 3; ++e)
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(resources[e][p], Game().Resources[e][p]) << e << " " << p;
}

const AttackCase kAttackCases[] = {
    // 12 of element 0 against 5 of element 1: strength 24 : 5, the attacker loses 5 div 2.
    {"NeutralNeighbourTaken", 1, kSource, kNeutral, 10, 0, 1},
    {"ForeignNeighbourTaken", 1, kSource, kForeign, 8, 0, 1},
    // Player 2 attacks: 4 against 12 of the same element, the defence holds.
    {"DefenceHolds", 2, kForeign, kSource, 0, 8, 1},
    {"PlayerTwoTakesANeutral", 2, kForeign, {0, 2}, 3, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(Actions, Attack, ::testing::ValuesIn(kAttackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, EachActionOncePerTurn) {
  Click(kSource);
  Click(kFarOwn);  // exchange: the source now holds 5 of element 1
  Click(kSource);
  Click(kNeutral);  // 5 : 5 of element 1, equal strengths go to the attacker
  EXPECT_EQ(At(kNeutral).Owner, 1);
  EXPECT_FALSE(Game().MoveAvailable);
  EXPECT_FALSE(Game().SwapAvailable);

  const TPixel own = Centre(kSameElement.x, kSameElement.y);
  MoveTo(own.X, own.Y);
  const std::string spent = Runner().DumpJson();
  Script("press left\npress right\n");  // no selection and no pick-up once both actions are used
  EXPECT_EQ(Runner().DumpJson(), spent);

  Script("key 13\nkey 13\n");  // a new turn of player 1 brings both back
  Click(kSameElement);
  ExpectSelected(kSameElement);
}

TEST_F(ActionsTest, PickUpAndDropOnAFarTileOfTheSameElement) {
  Click(kSource);  // a pick-up ends the selection
  Click(kSource, "right");
  ExpectNoSelection();
  EXPECT_EQ(At(kSource).Units, 0);
  ExpectCarry(0, 12, kSource);

  Click(kSameElement, "right");
  EXPECT_EQ(At(kSameElement).Units, 17);
  EXPECT_EQ(Game().CarryElement, -1);
  EXPECT_FALSE(Game().SwapAvailable);
  EXPECT_TRUE(Game().MoveAvailable);

  // One right click never drops and picks up again, and later selections move no snakes.
  Click(kSameElement, "right");
  Click(kSource);
  Click(kSource);
  Click(kSameElement);
  EXPECT_EQ(At(kSameElement).Units, 17);
  EXPECT_EQ(At(kSource).Units, 0);
  EXPECT_EQ(Game().CarryElement, -1);
}

TEST_F(ActionsTest, DropOnTheSourceReturnsTheSnakesAndUsesTheRegrouping) {
  Click(kSource, "right");
  Click(kSource, "right");
  EXPECT_EQ(At(kSource).Units, 12);
  EXPECT_EQ(Game().CarryElement, -1);
  EXPECT_FALSE(Game().SwapAvailable);
}

TEST_F(ActionsTest, SelectionWhileCarryingPutsTheSnakesBack) {
  Click(kSource, "right");
  Click(kSameElement);
  EXPECT_EQ(At(kSource).Units, 12);
  EXPECT_EQ(At(kSameElement).Units, 5);
  EXPECT_EQ(Game().CarryElement, -1);
  ExpectSelected(kSameElement);
  EXPECT_TRUE(Game().SwapAvailable);
}

TEST_F(ActionsTest, EmptyTilePickedUpAfterTheAttack) {
  At(kSource).Units = 0;
  Game().MoveAvailable = false;
  Click(kSource, "right");
  ExpectCarry(0, 0, kSource);
  Click(kSameElement, "right");
  EXPECT_EQ(At(kSameElement).Units, 5);
  EXPECT_FALSE(Game().SwapAvailable);
}

// A drop that would pass 255 snakes is refused; the carry goes on.
TEST_F(ActionsTest, DropPastTheByteLimitIsRefused) {
  for (const int there : {55, 56}) {
    SCOPED_TRACE(there);
    At(kSource).Units = 200;
    At(kSameElement).Units = uint8_t(there);
    Game().SwapAvailable = true;
    Click(kSource, "right");
    Click(kSameElement, "right");
    if (there == 55) {
      EXPECT_EQ(At(kSameElement).Units, 255);
      EXPECT_EQ(Game().CarryElement, -1);
      EXPECT_FALSE(Game().SwapAvailable);
    } else {
      EXPECT_EQ(At(kSameElement).Units, 56);
      ExpectCarry(0, 200, kSource);
      EXPECT_TRUE(Game().SwapAvailable);
      Click(kSource, "right");  // and the snakes can still be set down where they fit
      EXPECT_EQ(At(kSource).Units, 200);
      EXPECT_EQ(Game().CarryElement, -1);
    }
  }
}

// A press before the pointer has moved in the new game's map view acts on the
// position recorded in the earlier game.
TEST_F(ActionsTest, FirstPressOfANewGameUsesThePositionRecordedBefore) {
  const TPixel source = Centre(kSource.x, kSource.y);
  MoveTo(source.X, source.Y);
  Script("box yes\nkey 27\n");  // abandon the game
  ASSERT_EQ(Game().ScreenMode, 1);
  Script("move 512 260\n");  // the menu records no map position
  EXPECT_EQ(Game().MouseX, source.X);
  StartGame(6, 4);
  Put(kSource, 1, 0, 12);
  Script("press left\n");
  ExpectSelected(kSource);
}

}  // namespace
