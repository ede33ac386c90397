/*
 * Checks the level tool from text to played games: source parsing, hex distance and neighbours,
 * symmetries, the strict rules, and the fairness figures. Levels are written as source text and go
 * through Parse, which fails the test on any source error, so a typing slip in a case is not
 * mistaken for a broken rule. Many tests run a table of cases, each under a SCOPED_TRACE that
 * names the failing one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "ai/headless_game.h"
#include "fairness.h"
#include "level_rules.h"
#include "level_source.h"

namespace leveltool {
namespace {

// ADD_FAILURE is used because the ASSERT macros need a function that returns void. The test is
// marked as failed but goes on with whatever level was parsed.
level::LevelData Parse(const std::string& text) {
  const LevelSource source = ParseLevelSource(text);
  for (const SourceError& e : source.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
  return source.level;
}

// The text mixes a comment, blank lines, a CRLF ending and an indented row, so the line numbers
// checked at the end prove that skipped lines are counted too.
TEST(LevelSource, ReadsHeaderAndGridColumnByColumn) {
  const LevelSource source = ParseLevelSource(
      "# a comment\n"
      "name: Tiny\n"
      "\n"
      "idea: two strongholds and a trap\n"
      "start1: 0 1\n"
      "start2: 2 0\r\n"
      "1 . 3\n"
      " 4 5 9\n"
      "\n");
  // Stops here on an error, since the level would not have been filled in. The message is built
  // only on failure, so front() is not called on an empty list.
  ASSERT_TRUE(source.ok()) << source.errors.front().message;
  EXPECT_EQ(source.name, "Tiny");
  EXPECT_EQ(source.idea, "two strongholds and a trap");
  const level::LevelData& level = source.level;
  EXPECT_EQ(level.MaxX, 2);
  EXPECT_EQ(level.MaxY, 1);
  EXPECT_EQ(level.Start1X, 0);
  EXPECT_EQ(level.Start1Y, 1);
  EXPECT_EQ(level.Start2X, 2);
  EXPECT_EQ(level.Start2Y, 0);
  // Column 0 holds 1 and 4, column 1 the hole and 5, column 2 holds 3 and 9.
  EXPECT_EQ(level.Terrain, (std::vector<uint8_t>{1, 4, 0, 5, 3, 9}));
  EXPECT_EQ(source.start1Line, 5);
  EXPECT_EQ(source.start2Line, 6);
  EXPECT_EQ(source.rowLines, (std::vector<int>{7, 8}));
}

// Only the first error is compared. Some cases give more: the start "0 -1" is reported at its line
// and again, without a line, as missing or unreadable.
TEST(LevelSource, NamesTheLineOfEachMistake) {
  const std::string header = "name: N\nidea: I\nstart1: 0 0\nstart2: 1 0\n";  // lines 1..4
  struct Case {
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {header + "1 1\n1 x\n", 6, "'x' is no cell"},
      {header + "1 1\n1 0\n", 6, "'0' is no cell"},
      {header + "1 1 1\n1 1\n", 6, "row 1 has 2 cells; row 0 has 3"},
      {header + "1 1\n\n1 1\n", 6, "blank line inside the grid"},
      {header + "name: again\n1 1\n", 5, "given twice"},
      {"name: N\nidea: I\nstart1: 0 0\nstart2: 2 0\n1 1\n", 4, "outside the grid"},
      {"name: N\nidea: I\nstart1: 0 -1\nstart2: 1 0\n1 1\n", 3, "two whole numbers"},
      {"name: N\nidea: I\nstart1: 0 0\nstart2: 1 0 7\n1 1\n", 4, "two whole numbers"},
      {"name: N\nidea: I\nsize: 3\nstart1: 0 0\nstart2: 1 0\n1 1\n", 3, "unknown key 'size'"},
      {"name:\nidea: I\nstart1: 0 0\nstart2: 1 0\n1 1\n", 1, "has no value"},
      {"idea: I\nstart1: 0 0\nstart2: 1 0\n1 1\n", 0, "missing 'name:'"},
      {header, 0, "no grid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LevelSource source = ParseLevelSource(c.text);
    // Has to stop the case, because front() below needs at least one error.
    ASSERT_FALSE(source.ok());
    EXPECT_EQ(source.errors.front().line, c.line);
    EXPECT_NE(source.errors.front().message.find(c.says), std::string::npos) << source.errors.front().message;
  }
}

TEST(LevelRules, NeighboursFollowTheShiftedRows) {
  // Ten by ten cells, all tiles, so that only the border can take neighbours away. The starts play
  // no part.
  const level::LevelData grid{9, 9, 0, 0, 0, 0, std::vector<uint8_t>(100, 1)};
  const auto touching = [&](Cell a, Cell b) {
    for (Cell n : Neighbours(grid, a)) {
      if (n == b) return true;
    }
    return false;
  };
  EXPECT_TRUE(touching({3, 4}, {2, 5}));   // even row, lower left
  EXPECT_TRUE(touching({4, 5}, {4, 4}));   // odd row, upper left
  EXPECT_TRUE(touching({3, 5}, {4, 4}));   // odd row, upper right
  EXPECT_FALSE(touching({3, 4}, {4, 5}));  // even rows lean left
  EXPECT_FALSE(touching({3, 5}, {2, 4}));  // odd rows lean right
  // The corner keeps its right and lower right neighbours, (1, 0) and (0, 1).
  EXPECT_EQ(Neighbours(grid, {0, 0}).size(), 2u);
  EXPECT_EQ(Neighbours(grid, {9, 1}).size(), 3u);  // shifted row's last cell: the row above has no x + 1
  EXPECT_EQ(Neighbours(grid, {5, 5}).size(), 6u);
}

// Checks the formula against a plain search. From (0, 0) to (7, 7), for instance, seven steps down
// to the right reach column 3 and four more go right: 11 in all.
TEST(LevelRules, HexDistanceIsTheNumberOfStepsOnAnOpenGrid) {
  const level::LevelData grid{7, 8, 0, 0, 0, 0, std::vector<uint8_t>(8 * 9, 1)};
  // Two of these cells lie in even rows and two in odd ones, as the row shift makes the formula
  // depend on the parity.
  for (Cell from : {Cell{0, 0}, Cell{3, 4}, Cell{7, 7}, Cell{2, 1}}) {
    // Breadth-first steps from `from` must equal the closed formula everywhere.
    std::vector<int> steps(grid.Terrain.size(), -1);
    std::deque<Cell> queue{from};
    steps[static_cast<size_t>(from.x * 9 + from.y)] = 0;
    while (!queue.empty()) {
      const Cell c = queue.front();
      queue.pop_front();
      for (Cell n : Neighbours(grid, c)) {
        int& s = steps[static_cast<size_t>(n.x * 9 + n.y)];
        // The queue hands out cells in order of distance, so the first visit is the shortest way
        // and later ones are ignored.
        if (s >= 0) continue;
        s = steps[static_cast<size_t>(c.x * 9 + c.y)] + 1;
        queue.push_back(n);
      }
    }
    for (int x = 0; x <= 7; ++x) {
      for (int y = 0; y <= 8; ++y) {
        ASSERT_EQ(HexDistance(from, {x, y}), steps[static_cast<size_t>(x * 9 + y)])
            << "from (" << from.x << ", " << from.y << ") to (" << x << ", " << y << ")";
      }
    }
  }
}

const std::string kHeader = "name: N\nidea: I\n";

TEST(LevelRules, FindsPointAndMirrorSymmetriesOfTheShiftedGrid) {
  struct Case {
    const char* name;
    std::string text;
    Symmetry expected;
  } cases[] = {
      // An even number of rows: turning half round maps (x, y) to (MaxX - x, MaxY - y).
      {"half turn", kHeader + "start1: 0 0\nstart2: 3 3\n1 2 3 .\n 5 6 . 4\n4 . 6 5\n . 3 2 1\n",
       Symmetry::Point},
      // Mirrored left to right, a shifted row loses its last cell to the axis.
      {"mirror left-right", kHeader + "start1: 0 1\nstart2: 2 1\n1 2 2 1\n 3 5 3 .\n4 . . 4\n",
       Symmetry::MirrorLeftRight},
      {"mirror top-bottom", kHeader + "start1: 1 0\nstart2: 1 2\n1 2 3\n 4 5 .\n1 2 3\n",
       Symmetry::MirrorTopBottom},
      // Each row reversed as text looks mirrored but is not on hex tiles: the shifted rows slide.
      {"text mirror only", kHeader + "start1: 0 1\nstart2: 3 1\n1 2 2 1\n 3 5 5 3\n4 . . 4\n",
       Symmetry::None},
      {"one cell differs", kHeader + "start1: 0 0\nstart2: 3 3\n1 2 3 .\n 5 6 . 4\n4 . 6 5\n . 3 1 1\n",
       Symmetry::None},
      // Same terrain, but the starts are not each other's image.
      {"starts off centre", kHeader + "start1: 0 0\nstart2: 2 3\n1 1 1 1\n 1 1 1 1\n1 1 1 1\n 1 1 1 1\n",
       Symmetry::None},
  };
  // In "text mirror only" the starts put the axis at 2 tiles, so (0, 0) would map to (4, 0),
  // outside the grid, and its tile has no partner.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindSymmetry(Parse(c.text)), c.expected);
  }
  // A level can have several: starts side by side in this small hexagon swap by a half turn and by a mirror.
  EXPECT_EQ(FindSymmetries(Parse(kHeader + "start1: 0 1\nstart2: 1 1\n. 1 .\n 1 1 .\n. 1 .\n")),
            (std::vector<Symmetry>{Symmetry::Point, Symmetry::MirrorLeftRight}));
}

// Only the first problem is compared, so the order inside CheckStrict matters: playability,
// fairness, screen edge, symmetry. The "unfair" level is asymmetric as well, yet fairness speaks
// first: the tile of terrain 2 is one step from start 1 and two from start 2.
TEST(LevelRules, StrictCheckNamesWhatIsWrong) {
  struct Case {
    const char* name;
    std::string text;
    std::string says;  // empty: the level passes
    int start;
  } cases[] = {
      {"fair and joined", kHeader + "start1: 0 0\nstart2: 3 3\n1 2 3 .\n 5 6 . 4\n4 . 6 5\n . 3 2 1\n", "",
       0},
      {"start on a hole", kHeader + "start1: 0 0\nstart2: 1 0\n. .\n", "start 1 (0, 0) is on a hole", 1},
      {"one start cell", kHeader + "start1: 1 1\nstart2: 1 1\n1 1 1\n 1 1 1\n", "same cell", 2},
      {"cut in two", kHeader + "start1: 0 0\nstart2: 3 0\n1 . . 1\n . 1 . 1\n1 . 1 .\n", "no path of tiles",
       2},
      {"unfair", kHeader + "start1: 0 0\nstart2: 2 0\n1 1 1\n 2 . .\n",
       "unfair: player 1 has 1 more tile(s) of terrain 2 at distance 1", 0},
      // As wide as the screen, an odd row's last tile sticks out past its right edge.
      {"odd row past the screen",
       kHeader + "start1: 0 0\nstart2: 15 1\n" + std::string(16, '1') + "\n" + std::string(16, '1') + "\n",
       "tile (15, 1) can never be shown whole", 0},
      {"odd row ends in a hole",
       kHeader + "start1: 1 0\nstart2: 14 1\n." + std::string(15, '1') + "\n" + std::string(15, '1') + ".\n",
       "", 0},
      {"narrower than the screen",
       kHeader + "start1: 0 0\nstart2: 14 1\n" + std::string(15, '1') + "\n" + std::string(15, '1') + "\n",
       "", 0},
  };
  // In "odd row ends in a hole" the hole at (15, 1) needs a second one at (0, 0), its image under
  // the half turn, or the level would fail the symmetry rule instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problems = CheckStrict(Parse(c.text));
    if (c.says.empty()) {
      EXPECT_TRUE(problems.empty()) << problems.front().message;
      continue;
    }
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().message.find(c.says), std::string::npos) << problems.front().message;
    EXPECT_EQ(problems.front().start, c.start);
  }
}

// One changed cell counts as two breaks, since it disagrees with its image and the image with it.
// Columns are scanned first, so (1, 0) is met before (2, 3).
TEST(LevelRules, AnAsymmetricLevelIsReportedAtItsFirstBrokenCell) {
  // The half turn of the fair example above, with cell (2, 3) changed from 2 to 1.
  const auto problems =
      CheckStrict(Parse(kHeader + "start1: 0 0\nstart2: 3 3\n1 2 3 .\n 5 6 . 4\n4 . 6 5\n . 3 1 1\n"));
  // Searched for, not taken from the front: the change also upsets the terrain balance, and that
  // problem is listed earlier.
  const auto it = std::find_if(problems.begin(), problems.end(), [](const Problem& p) {
    return p.message.find("not symmetric") != std::string::npos;
  });
  ASSERT_NE(it, problems.end());
  EXPECT_NE(it->message.find("point symmetry, the nearest, breaks at 2 cell(s), first (1, 0)"),
            std::string::npos)
      << it->message;
  ASSERT_TRUE(it->cell.has_value());
  EXPECT_EQ(*it->cell, (Cell{1, 0}));
}

// The expected values have four decimals, hence the tolerance of half a unit in the last. With no
// success in 10 trials the upper end is z² / (10 + z²) = 3.8415 / 13.8415 = 0.2775.
TEST(Fairness, WilsonIntervalMatchesWorkedValues) {
  struct Case {
    double successes;
    int trials;
    double low, high;
  } cases[] = {
      {50, 100, 0.4038, 0.5962},  {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0},
      {200, 400, 0.4512, 0.5488}, {0, 0, 0.0, 1.0},  // no games: nothing known
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.successes) + " of " + std::to_string(c.trials));
    const Interval i = WilsonInterval(c.successes, c.trials);
    EXPECT_NEAR(i.low, c.low, 5e-5);
    EXPECT_NEAR(i.high, c.high, 5e-5);
  }
}

// The cases sit right at the edges of the band: 168 of 400 is 42 % and 232 is 58 %, while 231 wins
// and 3 draws make 58.1 %. With no games a level is not fair.
TEST(Fairness, DrawsCountHalfAndTheBandIncludesItsEnds) {
  struct Case {
    int p1Wins, draws, games;
    bool fair;
  } cases[] = {
      {168, 0, 400, true}, {167, 0, 400, false}, {167, 2, 400, true},   // 167 + 2 / 2 = 168, 42 %
      {232, 0, 400, true}, {233, 0, 400, false}, {231, 3, 400, false},  // 232.5
      {0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p1Wins) + " wins, " + std::to_string(c.draws) + " draws");
    FairnessResult r;
    // Player 2 gets the remaining games, so wins and draws add up to the total.
    r.games = c.games, r.p1Wins = c.p1Wins, r.draws = c.draws, r.p2Wins = c.games - c.p1Wins - c.draws;
    EXPECT_EQ(r.Fair(), c.fair) << r.Share();
  }
}

// The half turn of "fair and joined" above: (x, y) and (3 - x, 3 - y) hold the same terrain.
const std::string kSmallFairLevel =
    kHeader + "start1: 0 0\nstart2: 3 3\n1 2 3 .\n 5 6 . 4\n4 . 6 5\n . 3 2 1\n";

TEST(Fairness, TheMirroredDealGivesEachSeatTheOthersLand) {
  const level::LevelData level = Parse(kSmallFairLevel);
  const std::optional<level::HexMapping> mirror = FindSymmetryMapping(level);
  ASSERT_TRUE(mirror.has_value());
  TRandom random;
  // A fixed seed gives the same deal on every run.
  random.Seed(7);
  const game::Match dealt = game::SetUp(level, random);
  const game::Match mirrored = MirroredDeal(dealt, *mirror);
  for (int x = 0; x <= level.MaxX; ++x) {
    for (int y = 0; y <= level.MaxY; ++y) {
      const TCell& from = dealt.Board[x][y];
      if (from.Terrain == 0) continue;
      const TCell& to = mirrored.Board[3 - x][3 - y];
      SCOPED_TRACE("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
      EXPECT_EQ(to.Element, from.Element);
      EXPECT_EQ(to.Units, from.Units);
      EXPECT_EQ(to.Terrain, from.Terrain);
      // Compared at the same cell, not at the image: only the land changes seats.
      EXPECT_EQ(mirrored.Board[x][y].Owner, from.Owner);  // each start stays its player's
    }
  }
  // A half turn undoes itself, so mirroring twice must give back the whole match, not only the
  // fields checked above.
  EXPECT_EQ(MirroredDeal(mirrored, *mirror), dealt);
}

// Real games are played, so the counts are kept small. Six games are three pairs, and with three
// threads the work is shared out differently than with one.
TEST(Fairness, ResultsAddUpAndDoNotDependOnThreads) {
  const level::LevelData level = Parse(kSmallFairLevel);
  const FairnessResult one = MeasureFairness(level, 6, 11, 1), three = MeasureFairness(level, 6, 11, 3);
  EXPECT_EQ(one.games, 6);
  EXPECT_EQ(one.p1Wins + one.p2Wins + one.draws, 6);
  // Ties compare all four totals at once; the rounds would differ even where the winners happened
  // to agree.
  EXPECT_EQ(std::tie(one.p1Wins, one.p2Wins, one.draws, one.rounds),
            std::tie(three.p1Wins, three.p2Wins, three.draws, three.rounds));
  // The first game of a pair is the arena's game for its seed.
  const ai::GameResult first = ai::PlayGame(level, ai::Strength::Hard, ai::Strength::Hard, 11);
  const FairnessResult single = MeasureFairness(level, 1, 11, 1);
  EXPECT_EQ(single.rounds, first.Rounds);
  EXPECT_EQ(single.p1Wins, first.Winner == 1 ? 1 : 0);
  // rfind from position 0 tests whether the line begins with this text.
  EXPECT_EQ(DescribeFairness("tiny", single).rfind("tiny: player 1 ", 0), 0u);
}

}  // namespace
}  // namespace leveltool
