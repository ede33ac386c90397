// The viewer's strip: the controls, the round bar with each turn's grade, the
// line on the turn on show, and the chart of the advantage over the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "render/overlays.h"
#include "shell/form.h"
#include "toolkit/ui_style.h"

namespace {

// Losses beyond this are drawn at the chart's edge: a won game is worth a
// million, the rest of the game tens.
constexpr double kChartRange = 150;

// Leaves the canvas brush solid and in `colour`; a caller that needs another brush afterwards must
// set it again.
void Fill(tk::Canvas& c, const tk::Rect& r, tk::Color colour) {
  c.Brush.Style = tk::BrushStyle::Solid;
  c.Brush.Colour = colour;
  c.FillRect(r);
}

// Best and Good share the default green. The round bar skips both, so that green appears only in
// the line of text about the turn.
tk::Color GradeColour(review::Grade g) {
  switch (g) {
    case review::Grade::Inaccuracy:
      return tk::Color{230, 200, 60};
    case review::Grade::Mistake:
      return tk::Color{240, 130, 30};
    case review::Grade::Blunder:
      return tk::Color{220, 40, 40};
    default:
      return tk::Color{90, 170, 90};
  }
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

// Runs from top to bottom of the strip, then the chart. Without a viewer it draws nothing, and
// while no turn has been reviewed it stops after the round bar. It only reads the replay, so
// drawing never moves the position.
void TForm1::DrawViewer() {
  if (!Viewer) return;
  tk::Canvas& c = Assets.BackBuffer->GetCanvas();
  const viewer::Layout l = viewer::LayoutFor(ScreenWidth(), ScreenHeight());
  const review::Replay& r = *Viewer->Replay;
  const size_t at = r.Position();
  tk::style::Panel(c, l.Strip);
  c.Font.Name = tk::style::kFace;
  c.Font.Size = tk::style::kSmall;
  for (int i = 0; i < 8; ++i) {
    const bool hover = l.Buttons[i].Contains(Game.MouseX, Game.MouseY);
    // Button 3 shows a pause sign while the replay plays and its usual label otherwise.
    const std::string label = i == 3 && Viewer->Playing ? "||" : Tr(viewer::kButtonLabels[i]);
    tk::style::Button(c, l.Buttons[i], label, hover);
  }
  // Where the replay stands, and the review of the turn on show.
  const int textX = l.Buttons[7].Right + 16;
  // The casts matter: the arguments go through printf-style specifiers, so each must have exactly
  // the type its %d or %zu expects.
  std::string where =
      i18n::Format(Tr("Round %d of %d   command %zu of %zu   speed %d/s"), int(r.RoundAt(at)),
                   int(r.LastRound()), size_t(at), size_t(r.Size()), int(kViewerSpeeds[Viewer->Speed]));
  tk::style::Text(c, textX, l.Strip.Top + 6, where, tk::style::kSmall);
  std::string judged;
  tk::Color judgedColour = tk::style::kText;
  // Three cases: a review still running, a reviewed turn at this position, or neither, which
  // leaves the line empty. At the very end no command follows, so the lookup steps back one to
  // find the last turn; the check for at > 0 keeps an empty game from wrapping below zero.
  if (Viewer->Review) {
    judged = Tr("Hard is reviewing the game...");
  } else if (const review::TurnReview* t = Viewer->TurnAt(at == r.Size() && at > 0 ? at - 1 : at)) {
    judged = i18n::Format(Tr("Player %d's turn: %s"), int(t->Player), Tr(review::Name(t->Graded)));
    if (t->Graded != review::Grade::Best) {
      judged += i18n::Format(Tr(" (loses %s)"), Fixed(t->Loss).c_str());
      if (Viewer->ShowBetter) judged += Tr(", Hard's turn on the map");
    }
    judgedColour = GradeColour(t->Graded);
  }
  tk::style::Text(c, textX, l.Strip.Top + 26, judged, tk::style::kSmall, judgedColour);

  // The round bar: each reviewed turn's grade as a tick, the position as a handle.
  Fill(c, l.Bar, tk::style::kPanelLight);
  // At least 1, because the bar's width is divided by it below.
  const int rounds = std::max<int>(1, r.LastRound());
  // Maps a round, fractions allowed, to a pixel. With 10 rounds on a bar 201 wide, round 1 starts
  // at offset 0, round 3 at 40 and the end of round 10, passed as 11, at 200.
  auto roundX = [&](double round) { return l.Bar.Left + int((round - 1) * (l.Bar.Width() - 1) / rounds); };
  const int half = std::max(1, l.Bar.Width() / rounds / 2);
  for (const review::TurnReview& t : Viewer->Turns) {
    // Compares by the order of the grades: only those worse than Good get a tick.
    if (t.Graded <= review::Grade::Good) continue;
    // Player 2 moves in the second half of a round, so the tick shifts by half a round. In the
    // example above, round 3 gives 40 for player 1 and 50 for player 2. Player 1's ticks fill the
    // bar's upper half, player 2's the lower.
    const int x = roundX(t.Round + (t.Player == 2 ? 0.5 : 0));
    const int top = t.Player == 1 ? l.Bar.Top : l.Bar.Top + l.Bar.Height() / 2;
    Fill(c, tk::Rect{x, top, x + std::max(2, half), top + l.Bar.Height() / 2}, GradeColour(t.Graded));
  }
  if (Viewer->Deciding) {
    // Deciding is an index into Turns, so the two must be replaced together.
    const review::TurnReview& d = Viewer->Turns[*Viewer->Deciding];
    const int x = roundX(d.Round + (d.Player == 2 ? 0.5 : 0));
    Fill(c, tk::Rect{x, l.Bar.Top - 6, x + 2, l.Bar.Bottom + 2}, tk::style::kBorder);
  }
  // The share of the round's commands already played: in a round that runs from 40 to 50, position
  // 45 gives 0.5. For the last round RoundStart of the next one returns Size(), which closes the
  // span. The comparison of the two starts rules out a division by zero.
  const double within =
      at < r.Size() && r.RoundStart(uint16_t(r.RoundAt(at) + 1)) > r.RoundStart(r.RoundAt(at))
          ? double(at - r.RoundStart(r.RoundAt(at))) /
                double(r.RoundStart(uint16_t(r.RoundAt(at) + 1)) - r.RoundStart(r.RoundAt(at)))
          : 0;
  const int hx = roundX(r.RoundAt(at) + within);
  Fill(c, tk::Rect{hx - 3, l.Bar.Top - 4, hx + 3, l.Bar.Bottom + 4}, tk::style::kText);

  // The advantage chart, once the review is in.
  if (Viewer->Turns.empty()) return;
  tk::style::Panel(c, l.Chart);
  const tk::Rect plot{l.Chart.Left + 8, l.Chart.Top + 22, l.Chart.Right - 8, l.Chart.Bottom - 8};
  tk::style::Text(c, l.Chart.Left + 8, l.Chart.Top + 4, Tr("Advantage of player 1"), tk::style::kSmall,
                  tk::style::kBorder);
  const int mid = (plot.Top + plot.Bottom) / 2;
  Fill(c, tk::Rect{plot.Left, mid, plot.Right, mid + 1}, tk::style::kText);
  const size_t n = Viewer->Turns.size();
  // Spreads the turns so that the first lies on the left edge and the last on the right; a single
  // turn goes to the left, as n - 1 would be zero.
  auto px = [&](size_t i) { return plot.Left + int(n <= 1 ? 0 : (plot.Width() - 1) * i / (n - 1)); };
  auto py = [&](double v) {
    v = std::clamp(v, -kChartRange, kChartRange);
    // Subtracted because y grows downwards. In a plot 102 high, an advantage of 75 rises 25
    // pixels, and 150 or more rises 50.
    return mid - int(v * (plot.Height() / 2 - 1) / kChartRange);
  };
  for (size_t i = 0; i < n; ++i) {
    const double v = Viewer->Turns[i].Advantage();
    const int x = px(i), y = py(v);
    const uint8_t side = v >= 0 ? 1 : 2;
    // A bar may hang below the middle line, so min and max put its top and bottom in order. The
    // extra row keeps an even position visible as a line one pixel high.
    Fill(c, tk::Rect{x, std::min(y, mid), x + std::max(1, plot.Width() / int(n)), std::max(y, mid) + 1},
         overlay::kPlayer[side]);
  }
  if (Viewer->Deciding) {
    const int x = px(*Viewer->Deciding);
    // Two pixels wide, with the line for the turn on show drawn later and one pixel wide: when
    // both mark the same turn, both colours can still be seen.
    Fill(c, tk::Rect{x, plot.Top, x + 2, plot.Bottom}, tk::style::kBorder);
  }
  const review::TurnReview* shown = Viewer->TurnAt(at == r.Size() && at > 0 ? at - 1 : at);
  if (shown) {
    // The index comes from pointer subtraction, so TurnAt must return an element of Turns itself,
    // not a copy.
    const int x = px(size_t(shown - Viewer->Turns.data()));
    Fill(c, tk::Rect{x, plot.Top, x + 1, plot.Bottom}, tk::style::kText);
  }
}

// Adds a line for each human player under an existing picture by making it taller and wrapping its
// Paint. With no human player or no commands the picture comes back unchanged.
tk::BoxPicture TForm1::WithReviewLines(tk::BoxPicture picture) const {
  std::vector<uint8_t> people;
  for (uint8_t p = 1; p <= 2; ++p)
    if (!ComputerFor(p)) people.push_back(p);
  if (people.empty() || GameRecord.Commands().empty()) return picture;
  constexpr int kLine = 22;
  // Taken before the height grows: the wrapped painter must still get its own height. Two people
  // add 8 + 2 * 22 = 52 pixels below it.
  const int above = picture.Height;
  picture.Height += 8 + kLine * int(people.size());
  // The review starts when the box is first drawn: a box answered without being shown (the script
  // driver, the fuzzers) does not keep the window waiting for a review nobody reads.
  struct LazyReview {
    // Declared before `started` so that it is destroyed after it: the review is built from this
    // record.
    game::History record;
    std::unique_ptr<TBackgroundReview> started;
  };
  // Shared, so that copies of the Paint closure use one review instead of starting their own, and
  // so that the closure can be copied at all despite the unique_ptr inside.
  auto lazy = std::make_shared<LazyReview>(LazyReview{GameRecord, nullptr});
  picture.Paint = [inner = std::move(picture.Paint), lazy, people, above](tk::Canvas& c,
                                                                          const tk::Rect& area) {
    if (!lazy->started) lazy->started = std::make_unique<TBackgroundReview>(lazy->record);
    const TBackgroundReview* review = lazy->started.get();
    inner(c, tk::Rect{area.Left, area.Top, area.Right, area.Top + above});
    // Indexed by player number, so slot 0 goes unused here. Turns are read only once the review
    // reports it is done.
    review::PlayerSummary s[3];
    if (review->Done()) review::Summarise(review->Turns(), s);
    int y = area.Top + above + 8;
    for (uint8_t p : people) {
      std::string line = i18n::Format(Tr("Player %d: "), int(p));
      if (!review->Done()) {
        line += Tr("Hard is reviewing the turns...");
      } else {
        const int turns = int(s[p].Turns), mistakes = int(s[p].Mistakes), blunders = int(s[p].Blunders);
        // Each count is worded on its own, as its plural form depends on its own number, and then
        // placed in the sentence.
        line += i18n::Format(Tr("%s, %s, %s, accuracy %d %%"),
                             i18n::Format(TrN("%d turn", "%d turns", turns), turns).c_str(),
                             i18n::Format(TrN("%d mistake", "%d mistakes", mistakes), mistakes).c_str(),
                             i18n::Format(TrN("%d blunder", "%d blunders", blunders), blunders).c_str(),
                             int(std::lround(s[p].Accuracy)));
      }
      tk::style::Text(c, area.Left + 20, y, line, tk::style::kSmall, overlay::kPlayerLight[p]);
      y += kLine;
    }
  };
  return picture;
}
