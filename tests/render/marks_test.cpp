// Marks over the map that must not hide what they tell of: the turn report's
// words and rings leave every count, element and sign as it was, a hover text
// stands clear of the target and the selected tile, Hard's advice stays inside
// its hexagon, and the result's charts keep equal lines visible.
#include "render/marks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "render/frame_fixture.h"
#include "render/overlays.h"
#include "toolkit/app.h"

namespace {

class MarksTest : public FrameTest {
 protected:
  // Every cell owned, in its last round, with a two-digit count, the warning at its largest.
  void FillBoard(int columns, int rows) {
    StartGame(columns, rows);
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y)
        Put(x, y, TCell{uint8_t(1 + (x + y) % 9), uint8_t((x + 2 * y) % 3), 1, uint8_t(1 + (x + y) % 2), 88});
    Game().WarnPhase = 1;
  }

  // Which pixels of the map area show a count, an element icon, the last-round sign or the warning.
  std::vector<bool> Protected(int columns, int rows) {
    Scene s(kMapArea);
    tk::Bitmap blank;
    blank.SetSize(W, H);
    blank.GetCanvas().Brush.Colour = kUntouched;
    blank.GetCanvas().FillRect(kScreen);
    s.Copy(blank, 0, 0);
    for (int x = 0; x < columns; ++x) {
      for (int y = 0; y < rows; ++y) {
        const TCell& c = Game().Map[x][y];
        if (c.Terrain == 0) continue;
        const TPixel p = Form().TileOrigin(x, y);
        s.Text(std::to_string(c.Units), 14, p.X + (y % 2 ? 22 : 24), p.Y + 4, tk::clWhite, false);
        s.Draw(*Art().ElementBmp[c.Element], p.X + 12, p.Y + 32);
        s.Draw(*overlay::MakeLastRoundSign(), p.X + overlay::kLastRoundSignAt.X,
               p.Y + overlay::kLastRoundSignAt.Y);
        s.Draw(*Art().WarnBmp[3 - Game().WarnPhase], p.X + 16, p.Y + 8);
      }
    }
    std::vector<bool> mask(size_t(W) * H);
    for (int y = kMapArea.Top; y < kMapArea.Bottom; ++y)
      for (int x = 0; x < W; ++x) mask[size_t(y) * W + x] = s.At(x, y) != kUntouched;
    return mask;
  }

  static std::vector<tk::Color> Pixels(const tk::Canvas& c) {
    std::vector<tk::Color> out(size_t(W) * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) out[size_t(y) * W + x] = c.Pixel(x, y);
    return out;
  }

  static constexpr tk::Color kUntouched{1, 2, 3};
};

game::Event Act(game::EventKind kind, TCellPos a, TCellPos b, uint32_t count = 0) {
  game::Event e{kind, a, b};
  e.Count = count;
  return e;
}

// The report at its most crowded, in the frame where it opens while the warning blinks at its largest:
// every tile aged and grew, some were taken, swapped, carried from and onto, one vanished.
TEST_F(MarksTest, TheTurnReportCoversNoCountIconOrSign) {
  constexpr int kColumns = 8, kRows = 6;
  FillBoard(kColumns, kRows);
  Put(5, 4, TCell{});  // the one that vanished
  game::TurnReport& r = Form().Overlays.Report;
  r = {};
  r.Player = 2;
  r.Actions = {Act(game::EventKind::TileTaken, {1, 1}, {2, 1}),
               Act(game::EventKind::Exchanged, {3, 1}, {3, 2}), Act(game::EventKind::PickedUp, {1, 3}, {}, 5),
               Act(game::EventKind::Dropped, {2, 3}, {}, 5),
               Act(game::EventKind::AttackLost, {4, 3}, {5, 3})};
  r.Before.assign(r.Actions.size(), {TCell{1, 0, 3, 2, 9}, TCell{1, 0, 3, 1, 4}});
  r.RoundEnd =
      game::Event{game::EventKind::RoundEnded, {}, {}, 0, 3, kColumns * kRows, kColumns * kRows - 1, 1};
  for (uint16_t x = 0; x < kColumns; ++x)
    for (uint16_t y = 0; y < kRows; ++y) {
      const bool gone = x == 5 && y == 4;
      r.Tiles.push_back({{x, y}, 2, uint8_t(gone ? 0 : 3), 80, uint8_t(gone ? 0 : 88)});
    }
  const std::vector<bool> mask = Protected(kColumns, kRows);
  Form().Overlays.ReportOpen = false;
  const std::vector<tk::Color> closed = Pixels(Frame());
  Form().Overlays.ReportOpen = true;
  Form().Overlays.ReportSince = Form().App().Now();
  const std::vector<tk::Color> open = Pixels(Frame());
  int covered = 0, marked = 0;
  for (int y = kMapArea.Top; y < kMapArea.Bottom; ++y) {
    for (int x = 0; x < W; ++x) {
      const size_t i = size_t(y) * W + x;
      if (open[i] == closed[i]) continue;
      ++marked;
      if (mask[i] && ++covered <= 5)
        ADD_FAILURE() << "a mark covers (" << x << ", " << y << "): " << int(open[i].R) << ","
                      << int(open[i].G) << "," << int(open[i].B) << " over " << int(closed[i].R) << ","
                      << int(closed[i].G) << "," << int(closed[i].B);
    }
  }
  EXPECT_EQ(covered, 0);
  EXPECT_GT(marked, 1000) << "the report drew almost nothing";
}

// Six neighbours of a target, and targets at the top, bottom and sides of the screen.
TEST(HoverLabel, StandsClearOfTheTargetAndTheSelectedTile) {
  const tk::Point size{190, 34}, screen{1024, 768};
  auto overlaps = [&](tk::Point label, tk::Point tile) {
    return label.X < tile.X + 64 && tile.X < label.X + size.X && label.Y < tile.Y + 64 &&
           tile.Y < label.Y + size.Y;
  };
  struct Case {
    tk::Point target;
    std::optional<tk::Point> selected;
  };
  std::vector<Case> cases;
  for (tk::Point t : {tk::Point{480, 384}, tk::Point{0, 192}, tk::Point{960, 192}, tk::Point{480, 672},
                      tk::Point{32, 672}, tk::Point{480, 216}}) {
    cases.push_back({t, std::nullopt});
    for (tk::Point d : {tk::Point{-64, 0}, tk::Point{64, 0}, tk::Point{-32, -48}, tk::Point{32, -48},
                        tk::Point{-32, 48}, tk::Point{32, 48}})
      cases.push_back({t, tk::Point{t.X + d.X, t.Y + d.Y}});
  }
  for (const Case& c : cases) {
    const tk::Point at = overlay::HoverLabelAt(c.target, c.selected, size, screen, 0);
    SCOPED_TRACE(
        "target " + std::to_string(c.target.X) + ", " + std::to_string(c.target.Y) + " selected " +
        (c.selected ? std::to_string(c.selected->X) + ", " + std::to_string(c.selected->Y) : "none"));
    EXPECT_FALSE(overlaps(at, c.target));
    // A selected tile inside the screen is never hidden.
    if (c.selected && c.selected->Y >= 0 && c.selected->Y + 64 <= screen.Y) {
      EXPECT_FALSE(overlaps(at, *c.selected));
    }
    EXPECT_TRUE(at.X >= 0 && at.Y >= 0 && at.X + size.X <= screen.X && at.Y + size.Y <= screen.Y);
  }
}

// Three words on one tile, the most a turn gives it: every pixel they change lies inside the hexagon.
TEST_F(MarksTest, AdviceWordsStayInsideTheirHexagon) {
  StartGame(5, 4);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 4; ++y) Put(x, y, TCell{2, 1, 5, 1, 120});
  const std::vector<tk::Color> without = Pixels(Frame());
  using K = game::CommandKind;
  Form().Advice = {{{2, 1}, K::Attack, false}, {{2, 1}, K::PickUp, false}, {{2, 1}, K::Exchange, true}};
  const std::vector<tk::Color> with = Pixels(Frame());
  const TPixel o = Form().TileOrigin(2, 1);
  int changed = 0;
  for (int y = kMapArea.Top; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const size_t i = size_t(y) * W + x;
      if (with[i] == without[i]) continue;
      const int dx = x - o.X, dy = y - o.Y;
      // The arrow over the tile a turn starts from is the selection's own.
      if (dx >= 24 && dx < 24 + Art().ArrowBmp->Width() && dy >= 0 && dy < Art().ArrowBmp->Height()) continue;
      ++changed;
      const double hx = std::abs(dx + 0.5 - 32.0), hy = std::abs(dy + 0.5 - 32.0);
      EXPECT_TRUE(hx <= 32 && hy + hx / 2 <= 32.25)
          << "advice drawn at (" << dx << ", " << dy << ") of its tile";
    }
  }
  EXPECT_GT(changed, 300);
}

// Both players passed every turn on a level that is the same from both sides: their lines are equal,
// and both colours still show in each plot, besides the legend above it.
TEST_F(MarksTest, EqualLinesOnTheResultsChartsBothShow) {
  Script("seed 3\n");
  MakeLevel(4, 1, 1, {0, 0}, {3, 0});
  const std::string path = ::testing::TempDir() + "marks_" + std::to_string(getpid()) + ".gjl";
  Form().Levelspeichern(path);
  Script("dialog " + path + "\n");
  Form().LevelStart();
  std::filesystem::remove(path);
  for (int i = 0; i < 4; ++i) Script("key 13\n");
  const tk::BoxPicture picture = Form().ResultsPicture();
  tk::Bitmap b;
  b.SetSize(picture.Width, picture.Height);
  tk::Canvas& c = b.GetCanvas();
  c.Brush.Colour = tk::clBlack;
  c.FillRect(tk::Rect{0, 0, picture.Width, picture.Height});
  picture.Paint(c, tk::Rect{0, 0, picture.Width, picture.Height});
  const int half = picture.Width / 2;
  for (int chart = 0; chart < 2; ++chart) {
    for (int row = 0; row < 2; ++row) {  // 0 the legend's line, 1 the plot
      int seen[3] = {};
      const int top = row == 0 ? 0 : 22, bottom = row == 0 ? 20 : 200;
      for (int y = top; y < bottom; ++y)
        for (int x = chart * half; x < (chart + 1) * half; ++x)
          for (int p = 1; p <= 2; ++p) seen[p] += c.Pixel(x, y) == overlay::kPlayer[p];
      EXPECT_GT(seen[1], 10) << "chart " << chart << (row ? " plot" : " legend");
      EXPECT_GT(seen[2], 10) << "chart " << chart << (row ? " plot" : " legend");
    }
  }
}

}  // namespace
