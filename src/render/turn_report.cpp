// The report of the other player's turn: fading marks on the cells it
// touched and a short list in the bottom-left corner. It takes no input: the
// first click acts as always and closes it.
#include <algorithm>
#include <string>

#include "render/overlays.h"
#include "shell/form.h"
#include "toolkit/app.h"
#include "toolkit/ui_style.h"

namespace {

std::string Plural(uint32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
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
    Overlays.ReportOpen = !Overlays.Report.Empty() && !ComputerToMove();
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
  lines.push_back("Player " + std::to_string(r.Player) + "'s turn:");
  // The board has no coordinates to read: the list names the snakes on each side as they were, and
  // the marks on the map show where.
  for (size_t i = 0; i < r.Actions.size(); ++i) {
    const game::Event& e = r.Actions[i];
    const game::TurnReport::Sides& was = r.Before[i];
    const std::string a = std::to_string(was.A.Units), b = std::to_string(was.B.Units);
    switch (e.Kind) {
      case game::EventKind::TileTaken:
        lines.push_back("Attack, " + a + " on " + b + ": won");
        break;
      case game::EventKind::AttackLost:
        lines.push_back("Attack, " + a + " on " + b + ": lost");
        break;
      case game::EventKind::Exchanged:
        lines.push_back("Exchange of " + a + " and " + b);
        break;
      case game::EventKind::PickedUp: {
        // A pick-up and what ended it read as one carry.
        const game::Event* next = i + 1 < r.Actions.size() ? &r.Actions[i + 1] : nullptr;
        const std::string snakes = Plural(e.Count, "snake", "snakes");
        if (next && next->Kind == game::EventKind::Dropped) {
          lines.push_back("Carried " + snakes + " onto " + std::to_string(r.Before[i + 1].A.Units));
          ++i;
        } else if (next && next->Kind == game::EventKind::PutBack) {
          lines.push_back("Picked up " + snakes + ", put back");
          ++i;
        } else {
          lines.push_back("Picked up " + snakes);
        }
        break;
      }
      case game::EventKind::Dropped:
        lines.push_back("Dropped " + Plural(e.Count, "snake", "snakes") + " onto " + a);
        break;
      case game::EventKind::PutBack:
        lines.push_back("Put back " + Plural(e.Count, "snake", "snakes"));
        break;
      default:
        break;
    }
  }
  if (r.Actions.empty()) lines.push_back("No attack, no regrouping");
  if (r.RoundEnd) {
    const game::Event& e = *r.RoundEnd;
    // The event names the round that begins; the list tells of the one that ended.
    lines.push_back("End of round " + std::to_string(e.Round - 1) + ": " +
                    Plural(e.Count, "tile grew", "tiles grew") + ", " + std::to_string(e.Aged) + " aged, " +
                    std::to_string(e.Vanished) + " vanished");
  }
  return lines;
}

void TForm1::DrawTurnReport() {
  if (!Overlays.ReportOpen) return;
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth(), H = ScreenHeight();
  const game::TurnReport& r = Overlays.Report;
  const int actor = r.Player == 2 ? 2 : 1;

  // Marks on the cells, fading out.
  const tk::Millis age = App().Now() - Overlays.ReportSince;
  if (age < overlay::kReportFadeMs) {
    if (!Overlays.Layer || Overlays.Layer->Width() != W || Overlays.Layer->Height() != H) {
      Overlays.Layer = std::make_unique<tk::Bitmap>();
      Overlays.Layer->SetSize(W, H);
    }
    for (int style = 0; style < 2; ++style)
      for (int p = 0; p < 3; ++p)
        if (!Overlays.Ring[style][p])
          Overlays.Ring[style][p] =
              overlay::MakeRing(style == 0 ? overlay::kPlayer[p] : overlay::kPlayerLight[p], style == 1);
    tk::Canvas& layer = Overlays.Layer->GetCanvas();
    layer.Brush.Style = tk::BrushStyle::Solid;
    layer.Brush.Colour = tk::clKeyGreen;
    layer.FillRect(tk::Rect{0, 0, W, H});
    auto visible = [&](TCellPos c) {
      return c.X >= Game.ScrollX && c.Y >= Game.ScrollY && c.X < Game.ScrollX + Game.ViewCols &&
             c.Y <= Game.ScrollY + Game.ViewRows - 3;
    };
    auto ring = [&](TCellPos c, int style, int player) {
      if (!visible(c)) return;
      const TPixel o = TileOrigin(c.X, c.Y);
      layer.Draw(o.X, o.Y, *Overlays.Ring[style][player]);
    };
    // A cell's words ("taken", then "+2" from the round end) share one label across the tile, between
    // its count and its element: lower down it would cover the counts of the row below.
    struct Tag {
      TCellPos Cell;
      std::vector<std::pair<std::string, tk::Color>> Words;
    };
    std::vector<Tag> tags;
    auto tag = [&](TCellPos c, const std::string& text, tk::Color colour) {
      auto it = std::find_if(tags.begin(), tags.end(), [&](const Tag& t) { return t.Cell == c; });
      if (it == tags.end()) it = tags.insert(tags.end(), Tag{c, {}});
      it->Words.emplace_back(text, colour);
    };
    const tk::Color ink = overlay::kPlayerLight[actor];
    for (const game::Event& e : r.Actions) {
      switch (e.Kind) {
        case game::EventKind::TileTaken:
          ring(e.A, 1, actor);
          ring(e.B, 0, actor);
          tag(e.B, "taken", ink);
          break;
        case game::EventKind::AttackLost:
          ring(e.A, 1, actor);
          ring(e.B, 1, actor);
          tag(e.B, "held", ink);
          break;
        case game::EventKind::Exchanged:
          ring(e.A, 1, actor);
          ring(e.B, 1, actor);
          tag(e.A, "swap", ink);
          tag(e.B, "swap", ink);
          break;
        case game::EventKind::PickedUp:
          ring(e.A, 1, actor);
          tag(e.A, "-" + std::to_string(e.Count), ink);
          break;
        case game::EventKind::Dropped:
        case game::EventKind::PutBack:
          ring(e.A, 1, actor);
          tag(e.A, "+" + std::to_string(e.Count), ink);
          break;
        default:
          break;
      }
    }
    for (const game::TileChange& t : r.Tiles) {
      if (t.Vanished()) {
        ring(t.Cell, 0, 0);
        tag(t.Cell, "gone", tk::style::kText);
      } else if (t.Aged()) {
        ring(t.Cell, 1, 0);
        tag(t.Cell, "aged +" + std::to_string(t.Grown()), tk::style::kText);
      } else if (t.Grown() > 0) {
        tag(t.Cell, "+" + std::to_string(t.Grown()), tk::style::kText);
      }
    }
    layer.Font.Name = tk::style::kFace;
    layer.Font.Size = tk::style::kSmall;
    layer.Brush.Style = tk::BrushStyle::Solid;
    layer.Brush.Colour = tk::style::kPanel;
    for (const Tag& t : tags) {
      if (!visible(t.Cell)) continue;
      std::string all;
      for (const auto& w : t.Words) all += (all.empty() ? "" : " ") + w.first;
      const TPixel o = TileOrigin(t.Cell.X, t.Cell.Y);
      int x = o.X + 32 - layer.TextWidth(all) / 2;
      for (size_t i = 0; i < t.Words.size(); ++i) {
        const std::string word = (i ? " " : "") + t.Words[i].first;
        layer.Font.Colour = t.Words[i].second;
        layer.TextOut(x, o.Y + 19, word);
        x += layer.TextWidth(word);
      }
    }
    // Keyed without run-length coding: the layer is drawn anew every frame, and coding and decoding
    // a whole window's picture each time was most of a frame's cost.
    Overlays.Layer->SetTransparent(true, tk::clKeyGreen, false);
    const int alpha = 255 - int(255 * age / overlay::kReportFadeMs);
    canvas.DrawBlended(0, 0, *Overlays.Layer, uint8_t(std::clamp(alpha, 0, 255)));
    Overlays.Layer->SetTransparent(false);
  }

  // The list, bottom left.
  const std::vector<std::string> lines = TurnReportLines();
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kSmall;
  int width = 0;
  for (const std::string& l : lines) width = std::max(width, canvas.TextWidth(l));
  const int lineHeight = canvas.TextHeight("Ag") + 4;
  const int height = int(lines.size()) * lineHeight + 16;
  const tk::Rect box{8, H - 8 - height, 8 + width + 24, H - 8};
  tk::style::Panel(canvas, box, tk::style::kPanel);
  int y = box.Top + 8;
  for (size_t i = 0; i < lines.size(); ++i) {
    tk::style::Text(canvas, box.Left + 12, y, lines[i], tk::style::kSmall,
                    i == 0 ? overlay::kPlayerLight[actor] : tk::style::kText);
    y += lineHeight;
  }
}
