// The report of the other player's turn: fading marks on the cells it
// touched and a short list in the bottom-left corner. It takes no input: the
// first click acts as always and closes it.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "render/marks.h"
#include "render/motion.h"
#include "render/overlays.h"
#include "shell/form.h"
#include "toolkit/app.h"
#include "toolkit/ui_style.h"

namespace {

// A text with a count in it (the form of `text` for that count, from TrN).
std::string Counted(const char* text, uint32_t n) {
  return i18n::Format(text, unsigned(n));
}

}  // namespace

namespace {

// A word of the report on its plate, made once. The pictures are kept for the program's life (the
// words are few: a dozen kinds and the counts in them), so the faded copies TMotion keeps of each,
// found by its address, stay right.
const tk::Bitmap& ReportLabel(tk::Canvas& probe, const std::string& word, const std::string& brief,
                              tk::Color colour) {
  static std::map<std::pair<std::string, uint32_t>, std::unique_ptr<tk::Bitmap>> labels;
  std::unique_ptr<tk::Bitmap>& label =
      labels[{word, uint32_t(colour.R) << 16 | uint32_t(colour.G) << 8 | colour.B}];
  if (!label) {
    probe.Font.Name = tk::style::kFace;
    probe.Font.Size = overlay::kReportLabelPoints;
    // Too wide a word gives way to its short form.
    const std::string& text = probe.TextWidth(word) + 2 <= overlay::kReportLabelWidth ? word : brief;
    const int w = probe.TextWidth(text);
    label = overlay::BlankKeyed(w + 2, overlay::kReportLabelHeight, tk::style::kPanel);
    tk::Canvas& c = label->GetCanvas();
    c.FillRect(tk::Rect{0, 0, w + 2, overlay::kReportLabelHeight});
    c.Font.Name = tk::style::kFace;
    c.Font.Size = overlay::kReportLabelPoints;
    c.Font.Colour = colour;
    c.Brush.Style = tk::BrushStyle::Clear;
    // The font's ascent leaves its top rows blank: its ink then fills the plate.
    c.TextOut(1, -5, text);
  }
  return *label;
}

}  // namespace

void TForm1::ResetTurnReport() {
  game::TurnStart start = game::TurnStartOf(GameRecord);
  Overlays.TurnBase = std::move(start.At);
  Overlays.TurnBaseFirst = start.First;
  Overlays.TurnBaseValid = true;
  Overlays.ReportOpen = false;
}

void TForm1::OpenTurnReport() {
  const std::vector<game::Played>& played = GameRecord.Commands();
  Overlays.ReportOpen = false;
  if (Overlays.TurnBaseValid && Overlays.TurnBaseFirst <= played.size()) {
    const std::span<const game::Played> turn(played.data() + Overlays.TurnBaseFirst,
                                             played.size() - Overlays.TurnBaseFirst);
    Overlays.Report = game::ReportTurn(Overlays.TurnBase, turn);
    // Told to a person only: a computer about to move reads the board itself.
    Overlays.ReportOpen = !Overlays.Report.Empty() && !SeatToMove();
    Overlays.ReportSince = App().Now();
  }
  Overlays.TurnBase = MatchFromGame();
  Overlays.TurnBaseFirst = played.size();
  Overlays.TurnBaseValid = true;
}

std::vector<std::string> TForm1::TurnReportLines() const {
  const game::TurnReport& r = Overlays.Report;
  std::vector<std::string> lines;
  if (r.Empty()) return lines;
  lines.push_back(i18n::Format(Tr("Player %d's turn:"), int(r.Player)));
  // The board has no coordinates to read: the list names the snakes on each side as they were, and
  // the marks on the map show where.
  for (size_t i = 0; i < r.Actions.size(); ++i) {
    const game::Event& e = r.Actions[i];
    const game::TurnReport::Sides& was = r.Before[i];
    const unsigned a = was.A.Units, b = was.B.Units;
    switch (e.Kind) {
      case game::EventKind::TileTaken:
        lines.push_back(i18n::Format(Tr("Attack, %u on %u: won"), a, b));
        break;
      case game::EventKind::AttackLost:
        lines.push_back(i18n::Format(Tr("Attack, %u on %u: lost"), a, b));
        break;
      case game::EventKind::Exchanged:
        lines.push_back(i18n::Format(Tr("Exchange of %u and %u"), a, b));
        break;
      case game::EventKind::PickedUp: {
        // A pick-up and what ended it read as one carry.
        const game::Event* next = i + 1 < r.Actions.size() ? &r.Actions[i + 1] : nullptr;
        if (next && next->Kind == game::EventKind::Dropped) {
          lines.push_back(i18n::Format(TrN("Carried %u snake onto %u", "Carried %u snakes onto %u", e.Count),
                                       unsigned(e.Count), unsigned(r.Before[i + 1].A.Units)));
          ++i;
        } else if (next && next->Kind == game::EventKind::PutBack) {
          lines.push_back(Counted(
              TrN("Picked up %u snake, put back", "Picked up %u snakes, put back", e.Count), e.Count));
          ++i;
        } else {
          lines.push_back(Counted(TrN("Picked up %u snake", "Picked up %u snakes", e.Count), e.Count));
        }
        break;
      }
      case game::EventKind::Dropped:
        lines.push_back(i18n::Format(TrN("Dropped %u snake onto %u", "Dropped %u snakes onto %u", e.Count),
                                     unsigned(e.Count), a));
        break;
      case game::EventKind::PutBack:
        lines.push_back(Counted(TrN("Put back %u snake", "Put back %u snakes", e.Count), e.Count));
        break;
      default:
        break;
    }
  }
  if (r.Actions.empty()) lines.push_back(Tr("No attack, no regrouping"));
  if (r.RoundEnd) {
    const game::Event& e = *r.RoundEnd;
    // The event names the round that begins; the list tells of the one that ended.
    lines.push_back(i18n::Format(Tr("End of round %u: %s, %u aged, %u vanished"), unsigned(e.Round - 1),
                                 Counted(TrN("%u tile grew", "%u tiles grew", e.Count), e.Count).c_str(),
                                 unsigned(e.Aged), unsigned(e.Vanished)));
  }
  return lines;
}

void TForm1::DrawTurnReport() {
  if (!Overlays.ReportOpen) return;
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int H = ScreenHeight();
  const game::TurnReport& r = Overlays.Report;
  const int actor = r.Player == 2 ? 2 : 1;

  // Marks on the cells, fading out.
  const tk::Millis age = App().Now() - Overlays.ReportSince;
  if (age < overlay::kReportFadeMs) {
    // Each ring and word is faded on its own, from copies at a few fixed opacities (TMotion::DrawFading):
    // blending a whole screen's layer of marks cost several times a frame.
    const double t = double(age) / double(overlay::kReportFadeMs);
    for (int style = 0; style < 2; ++style)
      for (int p = 0; p < 3; ++p)
        if (!Overlays.Ring[style][p])
          Overlays.Ring[style][p] =
              overlay::MakeRing(style == 0 ? overlay::kPlayer[p] : overlay::kPlayerLight[p], style == 1);
    auto visible = [&](TCellPos c) {
      return c.X >= Game.ScrollX && c.Y >= Game.ScrollY && c.X < Game.ScrollX + Game.ViewCols &&
             c.Y <= Game.ScrollY + Game.ViewRows - 3;
    };
    auto ring = [&](TCellPos c, int style, int player) {
      if (!visible(c)) return;
      const TPixel o = TileOrigin(c.X, c.Y);
      Motion.DrawFading(canvas, o.X, o.Y, *Overlays.Ring[style][player], t);
    };
    // One word for each cell, the weightiest it earned: what the turn did to it, else what the round
    // end did (the growth of every tile also rises as it happens, and the list counts it). It hangs
    // below the tile's element on the tile's lower point, the one place clear of every count, element,
    // warning and sign of this tile and its neighbours (overlay::kReportLabel).
    struct Tag {
      TCellPos Cell;
      int Weight;
      std::string Word, Short;
      tk::Color Colour;
    };
    std::vector<Tag> tags;
    auto tag = [&](TCellPos c, int weight, const std::string& word, const std::string& brief,
                   tk::Color colour) {
      auto it = std::find_if(tags.begin(), tags.end(), [&](const Tag& t) { return t.Cell == c; });
      if (it == tags.end()) it = tags.insert(tags.end(), Tag{c, -1, {}, {}, {}});
      if (weight > it->Weight) *it = Tag{c, weight, word, brief, colour};
    };
    const tk::Color ink = overlay::kPlayerLight[actor];
    for (size_t i = 0; i < r.Actions.size(); ++i) {
      const game::Event& e = r.Actions[i];
      const std::string n = std::to_string(e.Count);
      switch (e.Kind) {
        case game::EventKind::TileTaken:
          ring(e.A, 1, actor);
          ring(e.B, 0, actor);
          tag(e.B, 3, Tr("taken"), Tr("taken"), ink);
          break;
        case game::EventKind::AttackLost:
          ring(e.A, 1, actor);
          ring(e.B, 1, actor);
          tag(e.B, 3, Tr("held"), Tr("held"), ink);
          break;
        case game::EventKind::Exchanged:
          ring(e.A, 1, actor);
          ring(e.B, 1, actor);
          tag(e.A, 2, Tr("swapped"), Tr("swap"), ink);
          tag(e.B, 2, Tr("swapped"), Tr("swap"), ink);
          break;
        case game::EventKind::PickedUp:
          ring(e.A, 1, actor);
          // Snakes lifted and put back where they were changed nothing there.
          if (i + 1 < r.Actions.size() && r.Actions[i + 1].Kind == game::EventKind::PutBack) {
            ++i;
            break;
          }
          tag(e.A, 1, "-" + n, "-" + n, ink);
          break;
        case game::EventKind::Dropped:
        case game::EventKind::PutBack:
          ring(e.A, 1, actor);
          tag(e.A, 1, "+" + n, "+" + n, ink);
          break;
        default:
          break;
      }
    }
    for (const game::TileChange& t : r.Tiles) {
      const std::string grown = "+" + std::to_string(t.Grown());
      if (t.Vanished()) {
        ring(t.Cell, 0, 0);
        tag(t.Cell, 4, Tr("vanished"), Tr("gone"), tk::style::kText);
      } else if (t.Aged()) {
        ring(t.Cell, 1, 0);
        tag(t.Cell, 0, Tr("aged"), Tr("aged"), tk::style::kText);
      } else if (t.Grown() > 0) {
        tag(t.Cell, 0, i18n::Format(Tr("grew %s"), grown.c_str()), grown, tk::style::kText);
      }
    }
    for (const Tag& tg : tags) {
      if (!visible(tg.Cell)) continue;
      const TPixel o = TileOrigin(tg.Cell.X, tg.Cell.Y);
      const tk::Bitmap& label = ReportLabel(canvas, tg.Word, tg.Short, tg.Colour);
      Motion.DrawFading(canvas, o.X + overlay::kReportLabel.X - label.Width() / 2,
                        o.Y + overlay::kReportLabel.Y, label, t);
    }
  }

  // The list, bottom left where no tile lies there; else in the panel's top-left corner (over the
  // portrait, until the first click), so that it never hides a tile's count or sign.
  const std::vector<std::string> lines = TurnReportLines();
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kSmall;
  int width = 0;
  for (const std::string& l : lines) width = std::max(width, canvas.TextWidth(l));
  const int lineHeight = canvas.TextHeight("Ag") + 4;
  const int height = int(lines.size()) * lineHeight + 16;
  tk::Rect box{8, H - 8 - height, 8 + width + 24, H - 8};
  for (int i = 0; i < Game.ViewCols && box.Top != 8; ++i) {
    for (int j = 0; j <= Game.ViewRows - 3; ++j) {
      const int x = Game.ScrollX + i, y = Game.ScrollY + j;
      if (!InsideMap(x, y) || Game.Map[x][y].Terrain == 0) continue;
      const TPixel o = TileOrigin(x, y);
      if (o.X < box.Right && box.Left < o.X + 64 && o.Y < box.Bottom && box.Top < o.Y + 64) {
        box = tk::Rect{8, 8, 8 + width + 24, 8 + height};
        break;
      }
    }
  }
  tk::style::Panel(canvas, box, tk::style::kPanel);
  int y = box.Top + 8;
  for (size_t i = 0; i < lines.size(); ++i) {
    tk::style::Text(canvas, box.Left + 12, y, lines[i], tk::style::kSmall,
                    i == 0 ? overlay::kPlayerLight[actor] : tk::style::kText);
    y += lineHeight;
  }
}
