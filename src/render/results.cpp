// The result of a game under "Game over": each player's tiles and snakes after
// every round as two small charts, and the key numbers, all from the game's
// record played again through the rules core.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/stats.h"
#include "render/overlays.h"
#include "shell/form.h"
#include "toolkit/ui_style.h"

namespace {

constexpr int kChartWidth = 300, kChartHeight = 200, kGap = 40, kTableHeight = 150;
// Player 2's line is dashed: kDashOn dots of every kDashPeriod.
constexpr int kDashPeriod = 10, kDashOn = 6;

void Fill(tk::Canvas& c, const tk::Rect& r, tk::Color colour) {
  c.Brush.Style = tk::BrushStyle::Solid;
  c.Brush.Colour = colour;
  c.FillRect(r);
}

// A line of square dots `thick` pixels wide. With `dash`, a dashed line whose phase runs on in *dash
// from one segment to the next: drawn over a solid line, equal values still show both colours.
void Line(tk::Canvas& c, int x0, int y0, int x1, int y1, tk::Color colour, int thick, int* dash = nullptr) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  c.Brush.Style = tk::BrushStyle::Solid;
  c.Brush.Colour = colour;
  for (;;) {
    if (!dash || (*dash)++ % kDashPeriod < kDashOn)
      c.FillRect(tk::Rect{x0 - thick / 2, y0 - thick / 2, x0 - thick / 2 + thick, y0 - thick / 2 + thick});
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Chart(tk::Canvas& c, const tk::Rect& area, const game::GameStats& s, bool snakes) {
  const char* title = snakes ? Tr("Snakes") : Tr("Tiles");
  tk::style::Text(c, area.Left, area.Top, title, tk::style::kSmall, tk::style::kBorder);
  // The plot inside its axes: room on the left for the values, below for the rounds.
  const tk::Rect plot{area.Left + 40, area.Top + 22, area.Right - 8, area.Bottom - 34};
  int top = 1;
  for (const game::RoundFigures& f : s.Rounds)
    for (int p = 1; p <= 2; ++p) top = std::max(top, snakes ? f.Snakes[p] : f.Tiles[p]);
  Fill(c, tk::Rect{plot.Left - 2, plot.Top, plot.Left, plot.Bottom + 2}, tk::style::kText);
  Fill(c, tk::Rect{plot.Left - 2, plot.Bottom, plot.Right, plot.Bottom + 2}, tk::style::kText);
  c.Font.Name = tk::style::kFace;
  c.Font.Size = tk::style::kSmall;
  const std::string topText = std::to_string(top);
  tk::style::Text(c, plot.Left - 6 - c.TextWidth(topText), plot.Top - 4, topText, tk::style::kSmall);
  tk::style::Text(c, plot.Left - 6 - c.TextWidth("0"), plot.Bottom - 10, "0", tk::style::kSmall);
  const int n = int(s.Rounds.size());
  // Mended: a pixel times a count passed int for big boards (a billion snakes times the chart's
  // height); the scaling is done in 64 bits.
  auto px = [&](int i) {
    return n <= 1 ? plot.Left : plot.Left + int(int64_t(plot.Width() - 1) * i / (n - 1));
  };
  auto py = [&](int v) { return plot.Bottom - 1 - int(int64_t(plot.Height() - 1) * v / top); };
  c.Font.Size = tk::style::kSmall;
  // Points are the deal (0) and the board after each round played, so the axis ends at the
  // "Rounds played" of the table below.
  tk::style::Text(c, plot.Left - 4, plot.Bottom + 4, "0", tk::style::kSmall);
  const std::string last = std::to_string(s.RoundsPlayed);
  tk::style::Text(c, plot.Right - c.TextWidth(last), plot.Bottom + 4, last, tk::style::kSmall);
  const char* rounds = Tr("Rounds");
  tk::style::Text(c, plot.Left + plot.Width() / 2 - c.TextWidth(rounds) / 2, plot.Bottom + 4, rounds,
                  tk::style::kSmall, tk::style::kBorder);
  for (int p = 1; p <= 2; ++p) {
    int dash = 0;
    int* dashed = p == 2 ? &dash : nullptr;
    for (int i = 0; i < n; ++i) {
      const int v = snakes ? s.Rounds[i].Snakes[p] : s.Rounds[i].Tiles[p];
      if (i == 0) {
        Line(c, px(0), py(v), px(0), py(v), overlay::kPlayer[p], 3, dashed);
      } else {
        const int u = snakes ? s.Rounds[i - 1].Snakes[p] : s.Rounds[i - 1].Tiles[p];
        Line(c, px(i - 1), py(u), px(i), py(v), overlay::kPlayer[p], 3, dashed);
      }
    }
  }
  // The legend, on the title's line at the right: a short piece of each player's line and their name.
  int x = area.Right - 8;
  for (int p = 2; p >= 1; --p) {
    const std::string name = i18n::Format(Tr("Player %d"), p);
    x -= c.TextWidth(name);
    tk::style::Text(c, x, area.Top, name, tk::style::kSmall, overlay::kPlayerLight[p]);
    x -= 24;
    int dash = 0;
    const int y = area.Top + c.TextHeight(name) / 2;
    Line(c, x, y, x + 18, y, overlay::kPlayer[p], 3, p == 2 ? &dash : nullptr);
    x -= 12;
  }
}

void Table(tk::Canvas& c, const tk::Rect& area, const game::GameStats& s) {
  c.Font.Name = tk::style::kFace;
  c.Font.Size = tk::style::kSmall;
  const int rowHeight = c.TextHeight("Ag") + 6;
  const int col1 = area.Left + 230, col2 = area.Left + 400;
  int y = area.Top;
  tk::style::Text(c, area.Left, y, i18n::Format(Tr("Rounds played: %d"), s.RoundsPlayed), tk::style::kSmall);
  tk::style::Text(c, col1, y, i18n::Format(Tr("Player %d"), 1), tk::style::kSmall, overlay::kPlayerLight[1]);
  tk::style::Text(c, col2, y, i18n::Format(Tr("Player %d"), 2), tk::style::kSmall, overlay::kPlayerLight[2]);
  const struct {
    const char* label;
    const int* values;
  } rows[] = {{N_("Attacks won"), s.AttacksWon},
              {N_("Attacks lost"), s.AttacksLost},
              {N_("Tiles taken from the other"), s.TilesTaken},
              {N_("Largest army on a tile"), s.LargestArmy}};
  for (const auto& row : rows) {
    y += rowHeight;
    tk::style::Text(c, area.Left, y, Tr(row.label), tk::style::kSmall);
    tk::style::Text(c, col1, y, std::to_string(row.values[1]), tk::style::kSmall);
    tk::style::Text(c, col2, y, std::to_string(row.values[2]), tk::style::kSmall);
  }
}

}  // namespace

tk::BoxPicture TForm1::ResultsPicture() const {
  tk::BoxPicture picture;
  picture.Width = 2 * kChartWidth + kGap;
  picture.Height = kChartHeight + 16 + kTableHeight;
  picture.Paint = [stats = game::StatsOf(GameRecord)](tk::Canvas& c, const tk::Rect& area) {
    Chart(c, tk::Rect{area.Left, area.Top, area.Left + kChartWidth, area.Top + kChartHeight}, stats, false);
    Chart(c, tk::Rect{area.Right - kChartWidth, area.Top, area.Right, area.Top + kChartHeight}, stats, true);
    Table(c, tk::Rect{area.Left + 20, area.Top + kChartHeight + 16, area.Right, area.Bottom}, stats);
  };
  return picture;
}
