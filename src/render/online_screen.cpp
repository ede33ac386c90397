// The "Play online" screen, the globe that leads there, and what an online
// game shows over the map: the code while waiting, whose turn, a lost connection.
#include <cmath>
#include <ctime>
#include <memory>
#include <string>

#include "shell/form.h"
#include "shell/online_games.h"
#include "toolkit/ui_style.h"

#ifndef KESSARINE_VERSION
#define KESSARINE_VERSION "unknown"
#endif

namespace {

void Fill(tk::Canvas& canvas, const tk::Rect& r, tk::Color colour) {
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = colour;
  canvas.FillRect(r);
}

// The code in groups of four, as the host's screen shows it.
std::string Grouped(const std::string& code) {
  std::string out;
  for (size_t i = 0; i < code.size(); ++i) {
    if (i && i % 4 == 0) out += '-';
    out += code[i];
  }
  return out;
}

// A globe drawn in lines of pixels: sea, two meridians, the equator and two parallels.
void Globe(tk::Canvas& canvas, const tk::Rect& r, bool lit) {
  const int size = r.Width(), cx = r.Left + size / 2, cy = r.Top + size / 2;
  const double radius = size / 2.0 - 4;
  const tk::Color sea = lit ? tk::style::kButtonHover : tk::style::kButton;
  for (int y = -int(radius); y <= int(radius); ++y) {
    const int half = int(std::sqrt(radius * radius - double(y) * y));
    Fill(canvas, tk::Rect{cx - half - 2, cy + y, cx + half + 3, cy + y + 1}, tk::style::kBorder);
    Fill(canvas, tk::Rect{cx - half, cy + y, cx + half + 1, cy + y + 1}, sea);
    // Meridians: ellipses of half and a quarter of the width, and the axis.
    for (double k : {0.0, 0.45, -0.45}) {
      const int x = cx + int(k * half);
      Fill(canvas, tk::Rect{x, cy + y, x + 2, cy + y + 1}, tk::style::kText);
    }
  }
  for (double k : {0.0, 0.5, -0.5}) {
    const int y = cy + int(k * radius);
    const int half = int(std::sqrt(radius * radius - double(y - cy) * (y - cy)));
    Fill(canvas, tk::Rect{cx - half, y, cx + half + 1, y + 2}, tk::style::kText);
  }
}

}  // namespace

const tk::Bitmap& TForm1::GlobePicture(bool lit) {
  std::unique_ptr<tk::Bitmap>& picture = GlobeBmp[lit ? 1 : 0];
  if (!picture) {
    // Drawn once, on the key colour, like the gear beside it.
    picture = std::make_unique<tk::Bitmap>();
    picture->SetSize(options::kGearSize, options::kGearSize);
    Fill(picture->GetCanvas(), tk::Rect{0, 0, options::kGearSize, options::kGearSize}, tk::clKeyGreen);
    Globe(picture->GetCanvas(), tk::Rect{0, 0, options::kGearSize, options::kGearSize}, lit);
    picture->SetTransparent(true);
  }
  return *picture;
}

void TForm1::DrawGlobe() {
  const tk::Rect r = online::GlobeRect(ScreenWidth(), ScreenHeight());
  Assets.BackBuffer->GetCanvas().Draw(r.Left, r.Top, GlobePicture(OnlineView.GlobeHover));
}

void TForm1::DrawOnlineScreen() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth(), H = ScreenHeight();
  CopyBackground(0);
  canvas.Font.Name = texts::kFontFace;
  canvas.Font.Colour = tk::clBlack;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  canvas.Font.Size = tk::style::kLarge;
  const char* title = Tr(online::kTitle);
  canvas.TextOut(W / 2 - canvas.TextWidth(title) / 2, 70, title);

  const tk::Rect first = online::RowRect(online::kHost, W, H), last = online::StatusRect(W, H);
  const tk::Rect panel{first.Left - 24, first.Top - 24, first.Right + 24, last.Bottom + 24};
  tk::style::Shadow(canvas, panel);
  tk::style::Panel(canvas, panel);

  const tk::Rect host = online::RowRect(online::kHost, W, H);
  tk::style::Button(canvas, host, Tr("Host a game"), OnlineView.Row == online::kHost);

  const tk::Rect join = online::RowRect(online::kJoin, W, H);
  if (OnlineView.Row == online::kJoin) Fill(canvas, join, tk::style::kSelection);
  canvas.Font.Size = tk::style::kNormal;
  const int textTop = join.Top + join.Height() / 2 - canvas.TextHeight("Code") / 2;
  tk::style::Text(canvas, join.Left + 20, textTop, Tr("Code:"), tk::style::kNormal, tk::style::kBorder);
  const tk::Rect field{join.Left + 110, join.Top + 8, join.Right - 130, join.Bottom - 8};
  Fill(canvas, field, tk::style::kPanelLight);
  std::string shown = Grouped(OnlineView.Code);
  if (OnlineView.Row == online::kJoin) shown += '_';
  tk::style::Text(canvas, field.Left + 8, textTop, shown, tk::style::kNormal);
  tk::style::Button(canvas, tk::Rect{join.Right - 120, join.Top + 8, join.Right - 8, join.Bottom - 8},
                    Tr("Join"), false);

  // What connecting says, under the rows.
  const tk::Rect status = online::StatusRect(W, H);
  std::string text = Tr(OnlineView.Status);  // an id (a load failed) or a text made translated
  if (Online && !Online->IsHost() && Online->Now() == TOnline::State::Ended) text = Tr(Online->Text());
  if (Online && !Online->IsHost() && Online->Now() == TOnline::State::Connecting)
    for (const std::string& line : BrokerNotice(*Online)) text = line;  // the broker out of reach
  if (!text.empty()) tk::style::Text(canvas, status.Left + 20, status.Top + 16, text, tk::style::kSmall + 4);

  const tk::Rect back = online::RowRect(online::kBack, W, H);
  tk::style::Button(canvas, back, Tr("Back"), OnlineView.Row == online::kBack);
  // The local network's games below Back; with a broker set, its games take that place.
  if (LanSearch && Settings.Broker.empty()) DrawLanGames();

  // "My online games" below Back, with a broker set: 1 to 9 opens one where it stands.
  if (Settings.Broker.empty()) return;
  const std::vector<TOnlineGameEntry> games =
      OnlineWatch && OnlineWatch->Done() ? OnlineWatch->Games() : LoadOnlineGames();
  int y = back.Bottom + 24;
  const int lineH = canvas.TextHeight("Ag") + 4;
  tk::style::Text(canvas, back.Left, y,
                  games.empty() ? Tr("My online games: none yet") : Tr("My online games"), tk::style::kNormal,
                  tk::clBlack);
  for (size_t i = 0; i < games.size() && i < 9 && y + 2 * lineH < H; ++i) {
    const TOnlineGameEntry& g = games[i];
    char when[32] = "";
    const std::time_t t = std::time_t(g.LastMove);
    if (g.LastMove) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", std::localtime(&t));
    y += lineH;
    // TRANSLATORS: a line of "My online games": its number, level, opponent, round, whose turn.
    std::string line = i18n::Format(Tr("%d  %s, %s, round %d: %s"), int(i + 1), g.Level.c_str(),
                                    Tr(g.Opponent).c_str(), int(g.Round),
                                    g.Over       ? Tr("Over")
                                    : g.YourTurn ? Tr("Your turn")
                                                 : Tr("Their turn"));
    if (g.LastMove) line += i18n::Format(Tr(", last move %s"), when);
    tk::style::Text(canvas, back.Left, y, line, tk::style::kSmall + 4, tk::clBlack);
  }
}

void TForm1::DrawLanGames() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth(), H = ScreenHeight();
  const tk::Rect first = online::LanRowRect(0, W, H), last = online::LanRowRect(online::kLanRows - 1, W, H);
  const tk::Rect panel{first.Left - 24, first.Top - 44, first.Right + 24, last.Bottom + 12};
  tk::style::Shadow(canvas, panel);
  tk::style::Panel(canvas, panel);
  canvas.Font.Name = tk::style::kFace;
  tk::style::Text(canvas, first.Left + 20, first.Top - 34, Tr(online::kLanTitle), tk::style::kNormal,
                  tk::style::kBorder);
  const std::vector<net::LanGame>& games = LanSearch->Games();
  if (games.empty()) {
    tk::style::Text(canvas, first.Left + 20, first.Top + 6, Tr("Looking for games..."), tk::style::kSmall + 4,
                    tk::style::kBorder);
    return;
  }
  for (int row = 0; row < std::min(int(games.size()), online::kLanRows); ++row) {
    const net::LanGame& game = games[size_t(row)];
    const tk::Rect r = online::LanRowRect(row, W, H);
    const bool same = game.Version == KESSARINE_VERSION;
    const tk::Color greyed{150, 150, 150};
    if (row == OnlineView.LanRow) Fill(canvas, r, tk::style::kSelection);
    const std::string line = game.Host + "  -  " + game.Level + "  -  " + game.Version;
    tk::style::Text(canvas, r.Left + 20, r.Top + 6, line, tk::style::kSmall + 4,
                    same ? tk::style::kText : greyed);
    if (!same) {
      const std::string why = Tr("another version");
      canvas.Font.Size = tk::style::kSmall + 4;
      tk::style::Text(canvas, r.Right - 20 - canvas.TextWidth(why), r.Top + 6, why, tk::style::kSmall + 4,
                      greyed);
    }
  }
}

void TForm1::DrawOnlineStatus() {
  if (!Online || !InGame()) return;
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth();
  std::vector<std::string> lines;
  switch (Online->Now()) {
    case TOnline::State::Waiting:
      lines = {Tr(online::kWaiting), i18n::Format(Tr("Code: %s"), Online->Code().c_str()),
               i18n::Format(Tr("Address: %s"), Online->Address().c_str()),
               Tr("Ctrl+C copies the code. Esc cancels.")};
      if (!Online->Router().empty()) lines.push_back(Online->Router());
      break;
    case TOnline::State::Connecting:
      lines = {Tr("Connecting...")};
      if (Online->OnBroker() && Online->IsHost())
        lines.push_back(i18n::Format(Tr("Code: %s"), Online->Code().c_str()));
      for (std::string& line : BrokerNotice(*Online)) lines.push_back(std::move(line));
      break;
    case TOnline::State::Lost:
      lines = {i18n::Format(Tr("Connection lost, trying again... (%d)"), int(Online->Attempts())),
               Tr("Esc stops waiting; the game is kept.")};
      break;
    case TOnline::State::Ended:
      lines = {Tr(Online->Text())};
      break;
    case TOnline::State::Playing:
      if (!Online->Session().Match().Over && SeatFor(Game.CurrentPlayer).Kind == SeatKind::Remote) {
        lines = {Tr(online::kWaiting)};
        // A broker game waits: its code stays on show for the host to pass on.
        if (Online->OnBroker() && Online->IsHost())
          lines.push_back(i18n::Format(Tr("Code: %s"), Online->Code().c_str()));
      }
      // A broker game goes on while the broker is out of reach: said plainly.
      for (std::string& line : BrokerNotice(*Online)) lines.push_back(std::move(line));
      break;
  }
  if (lines.empty()) return;
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kNormal;
  // A line too long for the window (the router's advice, in a wordier language) is broken
  // between words; a line that fits stays as it is.
  const int room = W - 40;  // the box is 40 wider than its widest line
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (canvas.TextWidth(l) <= room) continue;
    size_t cut = l.rfind(' ');
    while (cut != std::string::npos && cut > 0 && canvas.TextWidth(l.substr(0, cut)) > room)
      cut = l.rfind(' ', cut - 1);
    if (cut == std::string::npos || cut == 0) continue;
    std::string rest = l.substr(cut + 1);
    lines[i] = l.substr(0, cut);
    lines.insert(lines.begin() + std::ptrdiff_t(i) + 1, std::move(rest));
  }
  int width = 0;
  for (const std::string& l : lines) width = std::max(width, canvas.TextWidth(l));
  const int lineH = canvas.TextHeight("Ag") + 6;
  // Over the map's top, centred: the panel on the left stays clear.
  const tk::Rect box{W / 2 - width / 2 - 20, 120, W / 2 + width / 2 + 20,
                     120 + lineH * int(lines.size()) + 24};
  tk::style::Shadow(canvas, box);
  tk::style::Panel(canvas, box);
  for (size_t i = 0; i < lines.size(); ++i)
    tk::style::Text(canvas, box.Left + 20, box.Top + 12 + lineH * int(i), lines[i], tk::style::kNormal);
}
