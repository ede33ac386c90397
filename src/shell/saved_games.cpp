// Saving and resuming games: the rules core writes and checks the record, the
// window reads and writes files and shows what happened.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "game/saved_game.h"
#include "map/level_io.h"
#include "shell/form.h"
#include "shell/paths.h"
#include "toolkit/platform.h"
#include "toolkit/progress_box.h"

bool TForm1::SaveGame(const std::string& FileName) {
  const std::string text = game::WriteSavedGame(SavedFromGame());
  return level::WriteFileAtomically(
      FileName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

game::SavedGame TForm1::SavedFromGame() const {
  game::SavedGame saved;
  saved.LevelName = GameLevelName;
  const TCellPos start1{Game.Start1X, Game.Start1Y}, start2{Game.Start2X, Game.Start2Y};
  saved.LevelBytes = level::EncodeLevel(game::LevelOf(GameRecord.SetUp(), start1, start2));
  saved.Seed = GameSeed;
  saved.Draws = GameDraws;
  saved.Record = GameRecord;
  return saved;
}

void TForm1::SaveGameAs() {
  paths::MakeFolder(paths::SavesDir());
  SaveGameDialog.InitialDir = paths::SavesDir();
  if (!SaveGameDialog.Execute()) return;
  if (tk::FileExists(SaveGameDialog.FileName) &&
      Ask(texts::kGameOverwrite, texts::kContinue, tk::Buttons::YesNo) != tk::ModalResult::Yes) {
    return;
  }
  if (!SaveGame(SaveGameDialog.FileName)) {
    Ask(texts::kGameSaveFailed, texts::kError, tk::Buttons::Ok);
  } else {
    ShowToast(Tr("Game saved"));
  }
}

namespace {

// "autosave 2026-12-17 13.05.09 Level3.kgs": the level's name (without its
// extension, as valid UTF-8, no slashes, at most 64 bytes) and the local time.
std::string AutosaveName(const std::string& levelName) {
  std::string level = game::ValidUtf8(levelName.substr(0, levelName.find_last_of('.')));
  for (char& c : level)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  size_t cut = std::min<size_t>(level.size(), 64);
  while (cut > 0 && cut < level.size() && (static_cast<unsigned char>(level[cut]) & 0xC0) == 0x80) --cut;
  level.resize(cut);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H.%M.%S", &local);
  return std::string("autosave ") + when + (level.empty() ? "" : " " + level);
}

// Only names AutosaveName makes ("autosave YYYY-MM-DD HH.MM.SS...") and the old single
// "autosave.kgs": a saved game the player named "autosave mine.kgs" is never removed.
bool IsAutosave(const std::string& name) {
  if (name == "autosave.kgs") return true;
  const char* shape = "autosave dddd-dd-dd dd.dd.dd";
  if (name.size() < std::strlen(shape) + 4 || name.compare(name.size() - 4, 4, ".kgs") != 0) return false;
  for (size_t i = 0; shape[i]; ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (shape[i] == 'd' ? !digit : name[i] != shape[i]) return false;
  }
  return true;
}

// Keeps the newest `keep` autosaves in `folder` (by time written, then name) and removes the rest.
void PruneAutosaves(const std::string& folder, size_t keep) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    const std::string name = it->path().filename().string();
    if (!IsAutosave(name) || !it->is_regular_file(typeError)) continue;
    found.emplace_back(it->last_write_time(typeError), it->path().string());
  }
  if (found.size() <= keep) return;
  std::sort(found.begin(), found.end(), std::greater<>());
  for (size_t i = keep; i < found.size(); ++i) fs::remove(found[i].second, ec);
}

}  // namespace

bool TForm1::AutoSave(bool quiet) {
  // Mended: a single autosave.kgs was replaced by every game left, so leaving a game dealt by
  // accident lost the one meant to be kept. Each game left gets an autosave of its own; the newest
  // kAutosavesKept stay, and they come first among the saved games in "Start game".
  const std::string folder = paths::SavesDir();
  const std::string stem = folder + "/" + AutosaveName(GameLevelName);
  std::string path = stem + ".kgs";
  auto taken = [](const std::string& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
  };
  for (int n = 2; taken(path) && n < 100; ++n) path = stem + " (" + std::to_string(n) + ").kgs";
  if (paths::MakeFolder(folder) && SaveGame(path)) {
    PruneAutosaves(folder, texts::kAutosavesKept);
    return true;
  }
  if (quiet) std::fprintf(stderr, "%s %s\n", texts::kGameSaveFailed, path.c_str());
  return false;
}

void TForm1::FormClose() {
  if (InGame()) AutoSave(true);
}

void TForm1::StopForBrokenFile(const std::string& message) {
  // Mended: a picture that could not be read at its first draw ended the program at once, with
  // exit status 1, no box and the game lost. The game is saved first, then the box names the file.
  std::fprintf(stderr, "%s\n", message.c_str());
  App().StopAllTimers();
  if (InGame()) AutoSave(true);
  App().MessageBox(message, Tr(texts::kError), tk::Buttons::Ok);
}

namespace {

// How long a load runs before the box showing its progress opens: quick loads show nothing.
constexpr auto kQuietLoad = std::chrono::milliseconds(150);

// Mended: a big saved game (a 1000 x 1000 board with 50,000 rounds) was read on the window's thread
// and froze the window for minutes. It is read on a thread of its own; when that takes more than a
// moment, a box shows how far it got, and Cancel, Esc or closing the window stop it (Cancelled).
game::LoadError ReadShowingProgress(tk::Application& app, const std::string& path, game::SavedGame& saved,
                                    game::Match& current) {
  struct Shared {
    std::mutex Lock;
    std::condition_variable Over;
    bool Finished = false;
    std::atomic<double> Done{0};
    std::atomic<bool> Stop{false};
  } shared;
  game::LoadError error = game::LoadError::None;
  std::thread reader([&] {
    error = game::ReadSavedGameFile(path, saved, current, [&](double done) {
      shared.Done = done;
      return !shared.Stop;
    });
    const std::lock_guard lock(shared.Lock);
    shared.Finished = true;
    shared.Over.notify_all();
  });
  bool stopped = false;
  {
    std::unique_lock lock(shared.Lock);
    shared.Over.wait_for(lock, kQuietLoad, [&] { return shared.Finished; });
  }
  if (!shared.Finished) {
    tk::ProgressBoxModal box(Tr("Loading the saved game..."), Tr("Please wait"), [&](double& done) {
      done = shared.Done;
      const std::lock_guard lock(shared.Lock);
      return shared.Finished;
    });
    const bool open = app.ShowModal(box);
    stopped = box.Cancelled() || !open;
    shared.Stop = stopped;
  }
  reader.join();
  return stopped ? game::LoadError::Cancelled : error;
}

}  // namespace

bool TForm1::LoadGame(const std::string& FileName) {
  // Everything is read, checked and replayed before anything changes.
  game::SavedGame saved;
  game::Match current;
  const game::LoadError error = ReadShowingProgress(App(), FileName, saved, current);
  if (error == game::LoadError::Cancelled) return false;  // the player stopped it: nothing changed
  if (error != game::LoadError::None) {
    Ask(texts::kGameLoadFailed, texts::kError, tk::Buttons::Ok);
    return false;
  }
  ResumeGame(std::move(saved), current);
  return true;
}

void TForm1::ResumeGame(game::SavedGame saved, const game::Match& current) {
  level::LevelData data;
  level::DecodeLevel(saved.LevelBytes, data);  // checked by the reader
  UseLevel(data, current.Board);
  GameLevelName = saved.LevelName;
  GameSeed = saved.Seed;
  GameDraws = saved.Draws;
  GameRecord = std::move(saved.Record);
  ResetTurnReport();
  ShowMatch(current);

  Game.WarnPhase = 0;
  for (int p = 1; p <= 2; ++p) Game.SnakeAnim[p] = TSnakeAnim{0, 0, +1};
  Game.SnakeAnim[Game.CurrentPlayer].Kind = 1;
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);
  ResBerechnen();
  SchlangenTimer1.SetEnabled(true);
  Game.ScreenMode = 4;
  for (auto& c : Computers) c.reset();
  if (current.Over) {
    Gewonnen(current.Winner);
  } else {
    StartSeatTurn();
  }
}
