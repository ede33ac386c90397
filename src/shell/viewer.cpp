// Watching a saved game again: the map as it stood at any command, the turn
// report at each turn change, Hard's review beside it, and a new game from
// any point. The watched file is only ever read.
#include "shell/viewer.h"

#include <algorithm>
#include <span>

#include "game/turn_report.h"
#include "shell/form.h"
#include "shell/paths.h"

TBackgroundReview::TBackgroundReview(game::History record) : record_(std::move(record)) {
  thread_ = std::thread([this] {
    std::vector<review::TurnReview> turns = review::ReviewGame(record_, &stop_);
    if (stop_.load()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      turns_ = std::move(turns);
    }
    done_.store(true);
  });
}

TBackgroundReview::~TBackgroundReview() {
  stop_.store(true);
  thread_.join();
}

std::vector<review::TurnReview> TBackgroundReview::Turns() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return turns_;
}

const review::TurnReview* TViewer::TurnAt(size_t position) const {
  for (const review::TurnReview& t : Turns) {
    if (position >= t.First && position < t.End) return &t;
  }
  return nullptr;
}

namespace viewer {

Layout LayoutFor(int width, int height) {
  Layout l;
  l.Strip = tk::Rect{0, height - kStripHeight, width, height};
  l.Bar = tk::Rect{16, height - 40, width - 16, height - 16};
  l.Chart = tk::Rect{width - 336, height - kStripHeight - 136, width - 16, height - kStripHeight - 8};
  const int top = height - kStripHeight + 8, h = 36;
  int x = 16;
  for (int i = 0; i < 7; ++i) {
    l.Buttons[i] = tk::Rect{x, top, x + 48, top + h};
    x += 54;
  }
  l.Buttons[7] = tk::Rect{x + 12, top, x + 12 + 200, top + h};
  return l;
}

}  // namespace viewer

void TForm1::WatchGameDialog() {
  PrepareLevelDialogs();
  OpenLevel.Filter = Tr(texts::kGameFilter);
  paths::MakeFolder(paths::SavesDir());
  OpenLevel.FilterFolders = {paths::SavesDir(), OpenLevel.InitialDir};
  const std::string title = OpenLevel.Title;
  OpenLevel.Title = Tr(texts::kWatchGameTitle);
  const bool chosen = OpenLevel.Execute();
  OpenLevel.Title = title;
  OpenLevel.Filter = Tr(texts::kLevelFilter);
  OpenLevel.FilterFolders.clear();
  if (chosen) WatchGame(OpenLevel.FileName);
}

bool TForm1::WatchGame(const std::string& FileName) {
  // Read and checked whole before anything changes, as a resumed game is.
  game::SavedGame saved;
  game::Match current;
  if (game::ReadSavedGameFile(FileName, saved, current) != game::LoadError::None) {
    Ask(texts::kGameLoadFailed, texts::kError, tk::Buttons::Ok);
    return false;
  }
  WatchSaved(std::move(saved), FileName);
  return true;
}

void TForm1::WatchSaved(game::SavedGame saved, const std::string& FileName) {
  SeatTimer.SetEnabled(false);
  Advice.clear();
  auto v = std::make_unique<TViewer>();
  v->Replay = std::make_unique<review::Replay>(saved.Record);
  v->Review = std::make_unique<TBackgroundReview>(saved.Record);
  v->Saved = std::move(saved);
  v->FileName = FileName;
  level::LevelData data;
  level::DecodeLevel(v->Saved.LevelBytes, data);  // checked by the reader
  UseLevel(data, v->Replay->Current().Board);
  Viewer = std::move(v);
  if (!ViewerTimer) {
    ViewerTimer = std::make_unique<tk::Timer>(App(), 500, false);
    ViewerTimer->OnTimer = [this] { ViewerTimerTimer(); };
  }
  ViewerTimer->SetEnabled(true);
  Game.WarnPhase = 0;
  WarnTimer.SetEnabled(false);
  WarnTimer2.SetEnabled(false);
  PfeilTimer.SetEnabled(false);
  SchlangenTimer1.SetEnabled(true);
  Game.EditMode = false;
  Game.ScreenMode = 4;
  ViewerShow(0);
}

void TForm1::ViewerShow(size_t position) {
  review::Replay& r = *Viewer->Replay;
  game::Events events;
  const bool stepped = position == r.Position() + 1;
  if (stepped) {
    r.Forward(&events);
  } else {
    r.Seek(position);
  }
  ShowMatch(r.Current());
  Game.Selected = false;
  Game.Winner = r.Current().Over ? r.Current().Winner : 0;
  for (int p = 1; p <= 2; ++p) {
    Game.SnakeAnim[p] = TSnakeAnim{0, 0, +1};
    if (r.Current().Over) Game.SnakeAnim[p].Kind = p == Game.Winner ? 2 : 3;
  }
  if (!r.Current().Over) Game.SnakeAnim[Game.CurrentPlayer].Kind = 1;
  ResBerechnen();
  if (stepped) ShowRoundEvents(events);
  // At a turn change the turn just played is told, as in play.
  Overlays.ReportOpen = false;
  const size_t at = r.Position();
  if (at > 0 && r.TurnStartBefore(at) == at) {
    const size_t from = r.TurnStartBefore(at - 1);
    r.Seek(from);
    const game::Match base = r.Current();
    r.Seek(at);
    const std::vector<game::Played>& played = r.Commands();
    Overlays.Report = game::ReportTurn(base, std::span<const game::Played>(played.data() + from, at - from));
    Overlays.ReportOpen = !Overlays.Report.Empty();
    Overlays.ReportSince = App().Now();
  }
  MarkBetterTurn();
}

void TForm1::MarkBetterTurn() {
  Advice.clear();
  if (!Viewer || !Viewer->ShowBetter) return;
  const review::TurnReview* t = Viewer->TurnAt(Viewer->Replay->Position());
  // Shown where the turn starts and the turn played was not Hard's own.
  if (!t || t->First != Viewer->Replay->Position() || t->Graded == review::Grade::Best) return;
  MarkAdvice(t->Best);
  if (Advice.empty()) return;
  // The view moves to the better turn when none of it is in sight, with the same limits as scrolling.
  const auto inView = [this](const AdviceMark& m) {
    return m.Cell.X >= Game.ScrollX && m.Cell.Y >= Game.ScrollY && m.Cell.X < Game.ScrollX + Game.ViewCols &&
           m.Cell.Y <= Game.ScrollY + Game.ViewRows - 3;
  };
  if (std::any_of(Advice.begin(), Advice.end(), inView)) return;
  const TCellPos c = Advice.front().Cell;
  const int maxX = std::max(0, Game.MaxX - Game.ViewCols + 1),
            maxY = std::max(0, Game.MaxY - Game.ViewRows + 3);
  Game.ScrollX = uint16_t(std::clamp(c.X - Game.ViewCols / 2, 0, maxX));
  Game.ScrollY = uint16_t(std::clamp(c.Y - (Game.ViewRows - 2) / 2, 0, maxY));
}

void TForm1::ViewerTimerTimer() {
  if (!Viewer) return;
  if (Viewer->Review && Viewer->Review->Done()) {
    Viewer->Turns = Viewer->Review->Turns();
    const game::Match& last = Viewer->Replay->Final();
    Viewer->Deciding = review::DecidingTurn(Viewer->Turns, last.Over ? last.Winner : 0);
    Viewer->Review.reset();
    MarkBetterTurn();
  }
  const int speed = kViewerSpeeds[Viewer->Speed];
  ViewerTimer->SetInterval(uint32_t(Viewer->Playing ? 1000 / speed : 200));
  if (!Viewer->Playing) return;
  if (Viewer->Replay->Position() >= Viewer->Replay->Size()) {
    Viewer->Playing = false;
    return;
  }
  ViewerShow(Viewer->Replay->Position() + 1);
}

void TForm1::LeaveViewer() {
  if (ViewerTimer) ViewerTimer->SetEnabled(false);
  Viewer.reset();
  Overlays.ReportOpen = false;
  BackToMenue();
}

void TForm1::PlayFromHere() {
  // The record up to here, replayed as a saved game is read, so undo within
  // the turn in progress works as it would have in the game.
  const review::Replay& r = *Viewer->Replay;
  game::SavedGame saved;
  saved.LevelName = Viewer->Saved.LevelName;
  saved.LevelBytes = Viewer->Saved.LevelBytes;
  saved.Seed = Viewer->Saved.Seed;
  saved.Draws = Viewer->Saved.Draws;
  game::Match m = Viewer->Saved.Record.SetUp();
  saved.Record.Reset(m);
  for (size_t i = 0; i < r.Position(); ++i) {
    saved.Record.Play(m, r.Commands()[i].Move);
  }
  if (ViewerTimer) ViewerTimer->SetEnabled(false);
  Viewer.reset();
  Advice.clear();
  Overlays.ReportOpen = false;
  ResumeGame(std::move(saved), m);
}

void TForm1::WatchJustPlayed() {
  // A test game of the edited level goes back to the editor, as OK does.
  if (TestPlaying()) {
    BackToMenue();
    return;
  }
  BackToMenue();
  WatchSaved(SavedFromGame(), std::string());
}
