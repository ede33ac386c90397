// The "Play online" screen's keys and clicks.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "shell/form.h"
#include "shell/online_games.h"

#ifndef KESSARINE_VERSION
// Used when the build sets no version; a found host's version is compared with it in
// OnlineScreenMouseDown.
#define KESSARINE_VERSION "unknown"
#endif

void TForm1::OpenOnlineScreen() {
  PlayEffect(sfx::Effect::Button);
  OnlineView.Row = online::kHost;
  OnlineView.GlobeHover = false;
  // Forgets the pointer's place from an earlier visit, so a press before the first move does not
  // act on it.
  OnlineView.PointerX = OnlineView.PointerY = -1;
  // While a session exists its message stays; otherwise an old one would greet the player.
  if (!Online) OnlineView.Status.clear();
  Game.ScreenMode = online::kScreenMode;
  OnlineWatch.reset();  // "My online games", fetched anew (only with a broker set)
  WatchOnlineGames();
  // Games on the local network are looked for while the screen shows.
  if (const auto to = net::ParseDiscovery(Settings.OnlineDiscovery)) {
    // Open can come back empty. The timer is then left as it is, and the screen goes on as if no
    // games were found.
    LanSearch = net::LanSearch::Open(*to);
    if (LanSearch) PollTimer.SetEnabled(true);
  }
}

// Ends the search by itself once another screen shows, so whoever leaves the screen need not stop
// it. LanRow goes too, as the list it points into is gone.
void TForm1::PollLanSearch() {
  if (!LanSearch) return;
  if (Game.ScreenMode != online::kScreenMode) {
    LanSearch.reset();
    OnlineView.LanRow = -1;
    return;
  }
  using namespace std::chrono;
  // The steady clock keeps the search's timing unaffected when the system time is changed.
  LanSearch->Poll(uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()));
}

void TForm1::HostFromScreen() {
  // With a broker set: through the broker (a game that can wait) or directly; Cancel hosts nothing.
  bool broker = false;
  if (!Settings.Broker.empty()) {
    const tk::ModalResult how = App().Choose(
        i18n::Format(Tr("Host through the broker (%s), a game that can wait, or directly from this machine?"),
                     Settings.Broker.c_str()),
        Tr("Host a game"), Tr("Through the broker"), Tr("Direct"));
    if (how == tk::ModalResult::Cancel) return;
    broker = how == tk::ModalResult::Yes;
  }
  // Nothing is hosted until both questions are answered; backing out of either leaves the status
  // line as it was.
  if (!ChooseStartFile()) return;
  std::string error;
  if (!HostGame(OpenLevel.FileName, error, broker)) {
    OnlineView.Status = error;
    // The error stands in this screen's status line, so the screen is set again in case a step
    // above switched it.
    Game.ScreenMode = online::kScreenMode;
  }
}

void TForm1::JoinFromScreen() {
  std::string error;
  // Online is used only after JoinGame succeeds, so success must leave it set.
  if (JoinGame(OnlineView.Code, error)) {
    OnlineView.Status = i18n::Format(Tr("Connecting to %s..."), Online->Address().c_str());
  } else {
    OnlineView.Status = error;
  }
}

namespace {
// The player's broker games as last fetched, or as the list file has them.
std::vector<TOnlineGameEntry> ListedGames(const std::shared_ptr<TOnlineWatch>& watch) {
  return watch && watch->Done() ? watch->Games() : LoadOnlineGames();
}

void OpenListedGame(TForm1& f, int index) {
  const std::vector<TOnlineGameEntry> games = ListedGames(f.OnlineWatch);
  // The list is read anew at the key press and may have changed since it was drawn, so the index
  // is checked here. With three games, key 5 gives index 4 and does nothing.
  if (index < 0 || size_t(index) >= games.size()) return;
  f.PlayEffect(sfx::Effect::Button);
  std::string error;
  f.OnlineView.Status = f.JoinGame(games[size_t(index)].Code, error)
                            ? i18n::Format(Tr("Connecting to %s..."), f.Online->Address().c_str())
                            : error;
}
}  // namespace

void TForm1::OnlineScreenAction(int row) {
  PlayEffect(sfx::Effect::Button);
  switch (row) {
    case online::kHost:
      HostFromScreen();
      break;
    case online::kJoin:
      JoinFromScreen();
      break;
    case online::kBack:
      LeaveOnline("");
      BackToMenue();
      break;
    default:
      break;
  }
}

// Movement and action keys come first. What is left depends on the row: on the code's row a digit
// is typed into the code, on the others it opens a listed game.
void TForm1::OnlineScreenKey(uint16_t Key, tk::ShiftState Shift) {
  switch (Key) {
    case tk::vk::Escape:
      OnlineScreenAction(online::kBack);
      return;
    case tk::vk::Up:
    case tk::vk::Tab:
      // Adding kRowCount - 1 steps back without going negative: with three rows, row 0 becomes (0
      // + 2) % 3 = 2. Shift turns Tab into Up.
      OnlineView.Row = (OnlineView.Row + (Key == tk::vk::Up || Shift.Shift ? online::kRowCount - 1 : 1)) %
                       online::kRowCount;
      return;
    case tk::vk::Down:
      OnlineView.Row = (OnlineView.Row + 1) % online::kRowCount;
      return;
    case tk::vk::Return:
      OnlineScreenAction(OnlineView.Row);
      return;
    case tk::vk::Space:
      // Space acts like Return except on the code's row, where it is swallowed and Return is the
      // key that joins.
      if (OnlineView.Row != online::kJoin) OnlineScreenAction(OnlineView.Row);
      return;
    case tk::vk::Back:
      if (OnlineView.Row == online::kJoin && !OnlineView.Code.empty()) OnlineView.Code.pop_back();
      return;
    default:
      break;
  }
  // "My online games": 1 to 9 opens one where it stands.
  if (OnlineView.Row != online::kJoin && !Settings.Broker.empty() && Key >= '1' && Key <= '9') {
    OpenListedGame(*this, Key - '1');
    return;
  }
  if (OnlineView.Row != online::kJoin) return;
  if (Shift.Ctrl && Key == 'V') {
    // Pasted text is added to what is already typed. Dashes and blanks drop out and letters become
    // capitals, so "ab-12" adds AB12; whatever exceeds the limit is cut off. The casts matter
    // because the character functions are undefined for negative values.
    for (char c : App().GetBackend().ClipboardText()) {
      if (std::isalnum(static_cast<unsigned char>(c)) && OnlineView.Code.size() < online::kMaxCodeCharacters)
        OnlineView.Code += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return;
  }
  // Letters and digits as a code holds them; the dashes come by themselves.
  const bool letter = Key >= 'A' && Key <= 'Z', digit = Key >= '0' && Key <= '9';
  // Letter keys arrive as capitals, so they need no conversion. Ctrl and Alt combinations are kept
  // out of the code.
  if ((letter || digit) && !Shift.Ctrl && !Shift.Alt && OnlineView.Code.size() < online::kMaxCodeCharacters)
    OnlineView.Code += char(Key);
}

void TForm1::OnlineScreenMouseMove(int X, int Y) {
  OnlineView.PointerX = X;
  OnlineView.PointerY = Y;
  // LanRow is cleared on each move but Row is not: a found game is marked only under the pointer,
  // while the selected row stays for the keys.
  OnlineView.LanRow = -1;
  const int found = LanSearch ? int(LanSearch->Games().size()) : 0;
  for (int row = 0; row < std::min(found, online::kLanRows); ++row)
    if (online::LanRowRect(row, ScreenWidth(), ScreenHeight()).Contains(X, Y)) OnlineView.LanRow = row;
  for (int row = 0; row < online::kRowCount; ++row)
    if (online::RowRect(row, ScreenWidth(), ScreenHeight()).Contains(X, Y)) OnlineView.Row = row;
}

void TForm1::OnlineScreenMouseDown(tk::MouseButton Button) {
  if (Button != tk::MouseButton::Left) return;
  // The search may have changed its list since the last move, so the index is checked again before
  // use.
  if (LanSearch && OnlineView.LanRow >= 0 && size_t(OnlineView.LanRow) < LanSearch->Games().size()) {
    // A found game still needs its code: the typing goes to the field.
    const net::LanGame& game = LanSearch->Games()[size_t(OnlineView.LanRow)];
    OnlineView.Row = online::kJoin;
    // A differing version only changes the message; the code's row is selected either way.
    OnlineView.Status = game.Version == KESSARINE_VERSION
                            ? i18n::Format(Tr("Type the code that %s shows, then Join."), game.Host.c_str())
                            : i18n::Format(Tr("The host runs version %s, you run %s."), game.Version.c_str(),
                                           KESSARINE_VERSION);
    return;
  }
  // Tests the recorded pointer rather than Row, which the keys may have moved elsewhere. On the
  // code's row the rightmost 120 pixels are the button: with Right at 900, x = 779 selects the
  // field and x = 780 joins.
  for (int row = 0; row < online::kRowCount; ++row) {
    if (online::RowRect(row, ScreenWidth(), ScreenHeight())
            .Contains(OnlineView.PointerX, OnlineView.PointerY)) {
      // A click on the code's field puts the typing there; its button joins.
      if (row == online::kJoin &&
          OnlineView.PointerX < online::RowRect(row, ScreenWidth(), ScreenHeight()).Right - 120) {
        OnlineView.Row = row;
        return;
      }
      OnlineScreenAction(row);
      return;
    }
  }
}
