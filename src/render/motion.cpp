/*
 * Turns the events of a game command into short timed animations and draws them over the map on
 * every frame. StartMotion has motion::ForCommand build the items from the match before and after,
 * and appends them to Motion.Items; DrawMotion later drops the ended ones and works out the rest
 * from the clock. The board is already final by then, so the items carry the old cells and some
 * paint them over the new ones. The toast is separate: ShowToast makes its picture and DrawToast
 * shows it by its own start time.
 */
#include "render/motion.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "render/overlays.h"
#include "shell/form.h"
#include "toolkit/ui_style.h"

// Copies are cached by the picture's address, so a picture passed here must outlive the cache and
// not be replaced by another at the same address.
void TMotion::DrawFading(tk::Canvas& canvas, int x, int y, const tk::Bitmap& picture, double t) {
  if (t < 0.1) {
    canvas.Draw(x, y, picture);
    return;
  }
  // Five equal steps for four opacities, the fifth being nothing: t = 0.5 gives level 2, opacity
  // 110, and from t = 0.8 on the level is 4 and nothing is drawn.
  const size_t level = std::min(kOpacity.size(), size_t(t * (kOpacity.size() + 1)));
  if (level >= kOpacity.size()) return;
  std::unique_ptr<tk::Bitmap>& copy = Faded[&picture][level];
  if (!copy) {
    copy = std::make_unique<tk::Bitmap>();
    copy->SetSize(picture.Width(), picture.Height());
    tk::Canvas& c = copy->GetCanvas();
    c.Brush.Style = tk::BrushStyle::Solid;
    // The key colour goes down first, so that the pixels the picture leaves transparent stay keyed
    // in the copy.
    c.Brush.Colour = tk::clKeyGreen;
    c.FillRect(tk::Rect{0, 0, picture.Width(), picture.Height()});
    c.Draw(0, 0, picture);
    copy->SetTransparent(true, tk::clKeyGreen);
    copy->SetOpacity(kOpacity[level]);
  }
  canvas.Draw(x, y, *copy);
}

void TMotion::Prune(tk::Millis now) {
  // Only the end counts here: an item whose Start is still to come, such as an attack's result, is
  // kept.
  std::erase_if(Items, [now](const motion::Item& i) { return now >= i.Start + i.Length; });
}

std::vector<motion::Item> motion::ForCommand(const game::Match& before, const game::Match& after,
                                             const game::Command& command, const game::Events& events,
                                             tk::Millis now, bool hotSeat) {
  std::vector<Item> out;
  const uint8_t player = before.Player;
  // Adds one item and fills in the old cells where the positions lie on the board. The returned
  // reference points into `out` and holds only until the next call, which may move the vector's
  // storage.
  auto item = [&](Kind what, TCellPos a, TCellPos b, tk::Millis start, tk::Millis length) -> Item& {
    Item i{what, a, b, start, length, player, 0, {}, {}};
    if (a.X < before.Board.Columns() && a.Y < before.Board.Rows()) i.BeforeA = before.At(a);
    if (b.X < before.Board.Columns() && b.Y < before.Board.Rows()) i.BeforeB = before.At(b);
    out.push_back(i);
    return out.back();
  };
  // Found in a pass of its own, so that a GameOver anywhere in the list, even after a TurnChanged,
  // holds back the banner.
  bool over = false;
  for (const game::Event& e : events) over = over || e.Kind == game::EventKind::GameOver;
  for (const game::Event& e : events) {
    switch (e.Kind) {
      case game::EventKind::TileTaken:
      case game::EventKind::AttackLost: {
        item(Kind::Strike, e.A, e.B, now, kStrikeMs);
        const bool taken = e.Kind == game::EventKind::TileTaken;
        // Starts when the strike ends, so the two play in turn: strike from 0 to 300 ms, result
        // from 300 to 750 ms.
        Item& result = item(taken ? Kind::Pulse : Kind::Emptied, e.A, e.B, now + kStrikeMs, kResultMs);
        // What the attacking tile lost: 7 units before and 1 after give 6, drawn as "-6" if the
        // attack was held.
        result.Count = int(result.BeforeA.Units) - int(after.At(e.A).Units);
        break;
      }
      case game::EventKind::Exchanged:
        item(Kind::Slide, e.A, e.B, now, kSlideMs);
        break;
      case game::EventKind::PickedUp:
        item(Kind::Lift, e.A, {}, now, kCarryMs).Count = int(e.Count);
        break;
      case game::EventKind::Dropped:
      case game::EventKind::PutBack: {
        Item& i = item(Kind::Settle, e.A, {}, now, kCarryMs);
        i.BeforeA = after.At(e.A);  // the element that comes down is the tile's own
        i.Count = int(e.Count);
        break;
      }
      case game::EventKind::TileVanished:
        item(Kind::Vanish, e.A, {}, now, kVanishMs);
        break;
      case game::EventKind::RoundEnded:
        // The growth of each tile that is still there.
        for (uint16_t x = 0; x < after.Board.Columns(); ++x) {
          for (uint16_t y = 0; y < after.Board.Rows(); ++y) {
            const TCell &was = before.Board[x][y], &now_ = after.Board[x][y];
            // Only owned tiles that gained units get a label: 4 before and 7 after give "+3". Both
            // boards are read at the same x and y, so they must have the same size.
            if (now_.Terrain == 0 || now_.Owner == 0 || now_.Units <= was.Units) continue;
            item(Kind::Growth, {x, y}, {}, now, kGrowthMs).Count = now_.Units - was.Units;
          }
        }
        break;
      case game::EventKind::TurnChanged:
        // The item starts with the player who gave the command; the banner must name the one in
        // the event instead.
        if (hotSeat && !over) item(Kind::Banner, {}, {}, now, kBannerMs).Player = e.Player;
        break;
      default:
        break;
    }
  }
  (void)command;
  return out;
}

namespace {

// KESSARINE_MOTION_AT=MS, for screenshots and tests of a real window only: the animations stand
// still as they are MS ms after the start of the latest command, until a click ends them or the
// next command's replace them. Only the drawing's clock is held; the game's timers run as ever.
std::optional<tk::Millis> HeldMotionClock() {
  // Read once, on the first call; a later change of the environment has no effect.
  static const std::optional<tk::Millis> held = []() -> std::optional<tk::Millis> {
    const char* value = std::getenv("KESSARINE_MOTION_AT");
    if (!value || !*value) return std::nullopt;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    // The whole value must be a number of zero or more: "250" holds the clock, while "250ms" and
    // "-5" leave it running.
    if (*end != '\0' || ms < 0) return std::nullopt;
    return tk::Millis(ms);
  }();
  return held;
}

// Slow at both ends, fast in the middle: from 100 to 200 at t = 0.25, s is 0.156 and the result
// 115.
int Eased(int from, int to, double t) {
  const double s = t * t * (3 - 2 * t);
  return from + int((to - from) * s);
}

uint8_t Fade(double t) {
  // The clamp keeps a t outside 0 to 1 from giving a value that does not fit in the byte.
  return uint8_t(std::clamp(255.0 * (1.0 - t), 0.0, 255.0));
}

// Uses the face and size already set on the canvas, and leaves the brush clear and the font in
// `colour`.
void ShadowedText(tk::Canvas& canvas, int x, int y, const std::string& text, tk::Color colour) {
  canvas.Brush.Style = tk::BrushStyle::Clear;
  canvas.Font.Colour = tk::clBlack;
  canvas.TextOut(x + 1, y + 1, text);
  canvas.Font.Colour = colour;
  canvas.TextOut(x, y, text);
}

}  // namespace

void TForm1::StartMotion(const game::Match& before, const game::Match& after, const game::Command& command,
                         const game::Events& events) {
  const std::array<bool, 3> people = PeopleSides();
  // A held clock shows one command's animations: the latest.
  if (HeldMotionClock()) Motion.Items.clear();
  // Appended, not replaced: with a running clock, animations of an earlier command play on beside
  // the new ones.
  for (motion::Item& i :
       motion::ForCommand(before, after, command, events, App().Now(), people[1] && people[2]))
    Motion.Items.push_back(i);
}

void TForm1::DrawMotion() {
  tk::Millis now = App().Now();
  if (const auto held = HeldMotionClock()) {
    // Every command begins at least one of its animations at once: the earliest start is the command's.
    if (Motion.Items.empty()) return;
    // A held clock counts from the command's start, not from now. Nothing is pruned in this
    // branch, so the same items stay for every frame.
    tk::Millis began = Motion.Items.front().Start;
    for (const motion::Item& i : Motion.Items) began = std::min(began, i.Start);
    now = began + *held;
  } else {
    Motion.Prune(now);
    if (!Motion.Running()) return;
  }
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  canvas.Font.Name = texts::kFontFace;
  canvas.Font.Size = 14;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  // The same range of cells as DrawMapTiles draws: with ScrollY 2 and ViewRows 10, rows 2 to 9.
  auto shown = [this](TCellPos c) {
    return InsideMap(c.X, c.Y) && c.X >= Game.ScrollX && c.X < Game.ScrollX + Game.ViewCols &&
           c.Y >= Game.ScrollY && c.Y <= Game.ScrollY + Game.ViewRows - 3;
  };
  auto terrain = [this](const TCell& c) -> const tk::Bitmap* {
    if (c.Terrain == 0 || c.Terrain > 9 || c.Owner > 2) return nullptr;
    return Assets.TerrainBmp[c.Terrain - 1][c.Owner].get();
  };
  // A tile drawn as the map draws it, from a cell as it was.
  auto tileAs = [&](TCellPos at, const TCell& c, bool contents) {
    const tk::Bitmap* t = terrain(c);
    if (!t || !shown(at)) return;
    const TPixel p = TileOrigin(at.X, at.Y);
    canvas.Draw(p.X, p.Y, *t);
    // An exchange asks for the bare tile, since its elements and counts are drawn on the move.
    if (!contents) return;
    canvas.Font.Colour = tk::clWhite;
    canvas.TextOut(p.X + ((at.Y & 1) ? 22 : 24), p.Y + 4, std::to_string(c.Units));
    canvas.Draw(p.X + 12, p.Y + 32, *Assets.ElementBmp[c.Element % 3]);
  };
  auto ring = [this](int index) -> const tk::Bitmap& {
    if (!Motion.Ring[index])
      Motion.Ring[index] =
          overlay::MakeRing(index == 0 ? tk::Color{230, 60, 50} : overlay::kPlayerLight[index], false);
    return *Motion.Ring[index];
  };
  // The banner goes on top of everything else, so it is drawn last.
  const motion::Item* banner = nullptr;
  for (const motion::Item& i : Motion.Items) {
    if (now < i.Start || now >= i.Start + i.Length) continue;  // not begun, or over (when held)
    // At least 1 in the divisor, so that an item without length cannot divide by zero.
    const double t = std::clamp(double(now - i.Start) / double(std::max<tk::Millis>(1, i.Length)), 0.0, 1.0);
    const TPixel a = TileOrigin(i.A.X, i.A.Y), b = TileOrigin(i.B.X, i.B.Y);
    // Anything but 2 counts as player 1, which keeps the index into the colours and rings within 1
    // and 2.
    const int p = i.Player == 2 ? 2 : 1;
    switch (i.What) {
      case motion::Kind::Strike: {
        // The map below already shows the result, so both tiles are covered with their old state
        // until the element lands.
        tileAs(i.A, i.BeforeA, true);
        tileAs(i.B, i.BeforeB, true);
        if (!shown(i.A) && !shown(i.B)) break;
        // A short trail in the attacker's colour behind the flying element.
        const double head = 1 - (1 - t) * (1 - t);
        canvas.Brush.Style = tk::BrushStyle::Solid;
        canvas.Brush.Colour = overlay::kPlayerLight[p];
        // Six squares, each 0.06 of the way further back and smaller, from 12 pixels wide down to
        // 2. At the start they are held at the attacker's tile by the lower limit of 0.
        for (int k = 1; k <= 6; ++k) {
          const double s = std::max(0.0, head - 0.06 * k);
          const int x = a.X + 32 + int((b.X - a.X) * s), y = a.Y + 44 + int((b.Y - a.Y) * s);
          const int r = 7 - k;
          canvas.FillRect(tk::Rect{x - r, y - r, x + r, y + r});
        }
        // Clear again before the next item: tileAs writes its counts without setting the brush.
        canvas.Brush.Style = tk::BrushStyle::Clear;
        const int x = a.X + 12 + int((b.X - a.X) * head), y = a.Y + 32 + int((b.Y - a.Y) * head);
        canvas.Draw(x, y, *Assets.ElementBmp[i.BeforeA.Element % 3]);
        break;
      }
      case motion::Kind::Pulse:
        if (!shown(i.B)) break;
        Motion.DrawFading(canvas, b.X, b.Y, ring(p), t);
        if (t < 0.6) {
          // Two more rings, one pixel off along the diagonal, thicken the first. They run 0.3
          // ahead, so they start at opacity 170 and are gone by t = 0.5.
          Motion.DrawFading(canvas, b.X - 1, b.Y - 1, ring(p), t + 0.3);
          Motion.DrawFading(canvas, b.X + 1, b.Y + 1, ring(p), t + 0.3);
        }
        break;
      case motion::Kind::Emptied:
        if (!shown(i.A)) break;
        Motion.DrawFading(canvas, a.X, a.Y, ring(0), t);
        if (i.Count > 0)
          ShadowedText(canvas, a.X + 40, a.Y - 2 - int(18 * t), "-" + std::to_string(i.Count),
                       {255, 120, 100});
        break;
      case motion::Kind::Slide: {
        // Each place gets the other's old terrain and owner at once, which also hides the final
        // counts; only the elements and numbers cross.
        tileAs(i.A, i.BeforeB, false);
        tileAs(i.B, i.BeforeA, false);
        if (!shown(i.A) || !shown(i.B)) break;
        const int ax = Eased(a.X, b.X, t), ay = Eased(a.Y, b.Y, t);
        const int bx = Eased(b.X, a.X, t), by = Eased(b.Y, a.Y, t);
        canvas.Draw(ax + 12, ay + 32, *Assets.ElementBmp[i.BeforeA.Element % 3]);
        canvas.Draw(bx + 12, by + 32, *Assets.ElementBmp[i.BeforeB.Element % 3]);
        ShadowedText(canvas, ax + 24, ay + 4, std::to_string(i.BeforeA.Units), tk::clWhite);
        ShadowedText(canvas, bx + 24, by + 4, std::to_string(i.BeforeB.Units), tk::clWhite);
        break;
      }
      case motion::Kind::Lift:
      case motion::Kind::Settle: {
        if (!shown(i.A)) break;
        const bool lift = i.What == motion::Kind::Lift;
        // Settle is Lift run backwards: at t = 0.25 the element is 19 pixels up and faint, and it
        // ends in place at full strength.
        const int rise = lift ? int(26 * t) : int(26 * (1 - t));
        Motion.DrawFading(canvas, a.X + 12, a.Y + 32 - rise, *Assets.ElementBmp[i.BeforeA.Element % 3],
                          lift ? t : 1 - t);
        break;
      }
      case motion::Kind::Vanish: {
        const tk::Bitmap* tile = terrain(i.BeforeA);
        if (!tile || !shown(i.A)) break;
        // Sinks 12 pixels over the full length, though DrawFading stops showing it at t = 0.8.
        Motion.DrawFading(canvas, a.X, a.Y + int(12 * t), *tile, t);
        break;
      }
      case motion::Kind::Growth:
        if (!shown(i.A)) break;
        ShadowedText(canvas, a.X + 38, a.Y + 2 - int(26 * t), "+" + std::to_string(i.Count), {150, 235, 120});
        break;
      case motion::Kind::Banner:
        banner = &i;
        break;
    }
  }
  if (banner) {
    const int p = banner->Player == 2 ? 2 : 1;
    if (!Motion.Banner[p]) {
      const std::string text = i18n::Format(Tr("Player %d's turn"), p);
      auto bmp = std::make_unique<tk::Bitmap>();
      // Measured on the back buffer, because the new bitmap gets its size from the text. This
      // changes the face and size there, which the end of the method does not put back.
      tk::Canvas& probe = Assets.BackBuffer->GetCanvas();
      probe.Font.Name = tk::style::kFace;
      probe.Font.Size = tk::style::kLarge;
      // Twice the margins of 40 and 14 at which the text is drawn below.
      const int w = probe.TextWidth(text) + 80, h = probe.TextHeight(text) + 28;
      bmp->SetSize(w, h);
      tk::Canvas& c = bmp->GetCanvas();
      c.Brush.Style = tk::BrushStyle::Solid;
      c.Brush.Colour = overlay::kPlayer[p];
      c.FillRect(tk::Rect{0, 0, w, h});
      c.Brush.Colour = tk::style::kPanel;
      c.FillRect(tk::Rect{4, 4, w - 4, h - 4});
      tk::style::Text(c, 40, 14, text, tk::style::kLarge, overlay::kPlayerLight[p]);
      Motion.Banner[p] = std::move(bmp);
    }
    const tk::Bitmap& bmp = *Motion.Banner[p];
    const double t = double(now - banner->Start) / double(banner->Length);
    // Held, then fading over the last 45 %.
    const uint8_t alpha = t < 0.55 ? 255 : Fade((t - 0.55) / 0.45);
    canvas.DrawBlended(ScreenWidth() / 2 - bmp.Width() / 2, ScreenHeight() / 2 - bmp.Height() / 2, bmp,
                       alpha);
  }
  canvas.Font.Colour = tk::clWhite;
  canvas.Brush.Style = tk::BrushStyle::Clear;
}

void TForm1::ShowToast(const std::string& text) {
  tk::Canvas& probe = Assets.BackBuffer->GetCanvas();
  probe.Font.Name = tk::style::kFace;
  probe.Font.Size = tk::style::kNormal;
  const int w = probe.TextWidth(text) + 32, h = probe.TextHeight(text) + 16;
  auto bmp = std::make_unique<tk::Bitmap>();
  bmp->SetSize(w, h);
  tk::Canvas& c = bmp->GetCanvas();
  tk::style::Panel(c, tk::Rect{0, 0, w, h});
  tk::style::Text(c, 16, 8, text, tk::style::kNormal);
  // Replaces a toast still on show, and the new start time gives this one its full length.
  Motion.Toast = std::move(bmp);
  Motion.ToastSince = App().Now();
}

void TForm1::DrawToast() {
  if (!Motion.Toast) return;
  // Uses the running clock even when the animations are held. The toast is solid for 1080 of its
  // 1800 ms, then fades: at 1440 ms its opacity is 127.
  const double t = double(App().Now() - Motion.ToastSince) / double(TMotion::kToastMs);
  if (t >= 1.0) {
    Motion.Toast.reset();
    return;
  }
  const tk::Bitmap& bmp = *Motion.Toast;
  // Low in the middle of the map.
  Assets.BackBuffer->GetCanvas().DrawBlended(ScreenWidth() / 2 - bmp.Width() / 2,
                                             ScreenHeight() - bmp.Height() - 24, bmp,
                                             t < 0.6 ? 255 : Fade((t - 0.6) / 0.4));
}
