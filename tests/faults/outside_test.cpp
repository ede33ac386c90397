// Faults found from outside, round two: hostile saved games, files that are
// not files, lost autosaves, what a killed process leaves, and the script
// driver's own answers.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/history.h"
#include "game/saved_game.h"
#include "input/play_fixture.h"
#include "map/level_codec.h"
#include "map/level_files.h"
#include "map/level_io.h"
#include "render/overlays.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "toolkit/file_dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/platform.h"

namespace {

namespace fs = std::filesystem;
using leveltest::ReadBytes;
using leveltest::TempFolder;
using leveltest::WriteBytes;

void MakeLevelFile(const std::string& path) {
  level::LevelData l;
  l.MaxX = 3;
  l.MaxY = 2;
  l.Terrain.assign(12, 1);
  l.Start2X = 3;
  l.Start2Y = 2;
  WriteBytes(path, level::EncodeLevel(l));
}

// The id of a process that has ended (and been reaped).
pid_t DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(StaleTemporaries, ASaveRemovesTheTemporariesOfDeadProcessesOnly) {
  TempFolder dir;
  const std::string dead = ".save-" + std::to_string(DeadPid()) + "-0.tmp";
  const std::string live = ".save-1-3.tmp";  // init never ends
  const std::string lookalike = ".save-" + std::to_string(DeadPid()) + "-0.tmp.keep";
  for (const std::string& name : {dead, live, lookalike}) WriteBytes(dir / name, {1, 2, 3});
  const std::vector<uint8_t> level = {9, 9};
  ASSERT_TRUE(level::WriteFileAtomically(dir / "game.kgs", level));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{live, lookalike, "game.kgs"}));
  EXPECT_EQ(ReadBytes(dir / "game.kgs"), level);
}

// ---------------------------------------------------------------------------
// Files that are not files.

// Runs `read` in a child that is killed after 10 s: true when it finished in time with status 0.
bool FinishesInTime(int (*read)()) {
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    _exit(read());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FilesThatAreNotFiles, SettingsAndLevelNamesThatAreAFifoOrEndlessCountAsMissing) {
  TempFolder dir;
  ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.ini");
  setenv("KESSARINE_TEST_FOLDER", dir.Path().c_str(), 1);
  EXPECT_TRUE(FinishesInTime([] {
    const std::string folder = getenv("KESSARINE_TEST_FOLDER");
    const TSettings defaults;
    for (const char* name : {"/fifo.ini", "/zero.ini"})
      if (!(LoadSettings(folder + name) == defaults)) return 1;
    return 0;
  }));
  // levels.ini beside a level: a FIFO or /dev/zero gives no names; the level still previews.
  MakeLevelFile(dir / "small.gjl");
  for (const char* index : {"fifo.ini", "zero.ini"}) {
    SCOPED_TRACE(index);
    fs::remove(dir / "levels.ini");
    fs::create_symlink(dir / index, dir / "levels.ini");
    EXPECT_TRUE(FinishesInTime([] {
      const LevelInfo info = ReadLevelInfo(std::string(getenv("KESSARINE_TEST_FOLDER")) + "/small.gjl");
      return info.IsLevel && info.Name.empty() ? 0 : 1;
    }));
  }
}

TEST(FilesThatAreNotFiles, AGiantLevelIsPreviewedFromItsHeaderAlone) {
  TempFolder dir;
  const std::string big = dir / "big.gjl";
  WriteBytes(big, leveltest::LevelBytes(32767, 32767, 0, 0, 1, 0, 0));
  fs::resize_file(big, 12 + uint64_t(32768) * 32768);  // 1 GiB of holes, sparse
  const LevelInfo info = ReadLevelInfo(big);
  EXPECT_TRUE(info.IsLevel);
  EXPECT_TRUE(info.TooLarge);
  EXPECT_TRUE(info.Level.Terrain.empty()) << "no cell was read";
  const LevelPreviewText text = PreviewTextOf(info);
  EXPECT_EQ(text.Size, "Size: 32768 x 32768");
  EXPECT_EQ(text.Note, "too large to preview");
}

// ---------------------------------------------------------------------------
// Hostile saved games, read by the core.

level::LevelData FlatLevel(uint16_t columns, uint16_t rows) {
  level::LevelData l;
  l.MaxX = uint16_t(columns - 1);
  l.MaxY = uint16_t(rows - 1);
  l.Terrain.assign(size_t(columns) * rows, 1);
  l.Start1X = 0;
  l.Start1Y = 0;
  l.Start2X = uint16_t(columns - 1);
  l.Start2Y = uint16_t(rows - 1);
  return l;
}

// A saved game dealt on `level` with `board` as its dealt board (the real deal unless edited), no commands.
std::string SavedHead(const level::LevelData& level, uint64_t draws, void (*edit)(game::Match&) = nullptr) {
  game::SavedGame g;
  g.LevelName = "flat.gjl";
  g.LevelBytes = level::EncodeLevel(level);
  TRandom deal;
  deal.Seed(7);
  g.Seed = deal.SeedValue();
  g.Draws = draws;
  deal.Restore(g.Seed, draws <= 100'000'000 ? draws : 0);
  game::Match dealt = game::SetUp(level, deal);
  if (edit) edit(dealt);
  g.Record.Reset(dealt);
  return game::WriteSavedGame(g);
}

TEST(HostileSavedGames, ABoardTooLateToDealAgainMustStillLookDealt) {
  const level::LevelData level = FlatLevel(6, 5);
  const uint64_t huge = UINT64_MAX;
  game::SavedGame read;
  game::Match m;
  // Not checked against a deal (the generator cannot be wound that far), but shaped like one: loads.
  EXPECT_EQ(game::ReadSavedGame(SavedHead(level, huge), read, m), game::LoadError::None);
  const struct {
    const char* what;
    void (*edit)(game::Match&);
  } claims[] = {
      {"255 snakes everywhere", [](game::Match& d) { d.Board[2][2].Units = 255; }},
      {"a tile owned that is no start", [](game::Match& d) { d.Board[3][1].Owner = 1; }},
      {"a start with 200 snakes", [](game::Match& d) { d.Board[0][0].Units = 200; }},
      {"a life no deal gives", [](game::Match& d) { d.Board[1][1].Life = 250; }},
  };
  for (const auto& c : claims) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(game::ReadSavedGame(SavedHead(level, huge, c.edit), read, m), game::LoadError::BadBoard);
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// Runs `load` in a child process limited to `limit` bytes of address space; its exit status
// (a signal or an uncaught bad_alloc counts as 99).
int UnderMemoryLimit(rlim_t limit, int (*load)()) {
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_AS, &r);
    _exit(load());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(HostileSavedGames, LoadingNeedsMemoryForTheBoardAndTheCommandsOnly) {
  // Thousands of pick-ups and put-backs in one turn on a 1001 x 101 level: every step used to keep a
  // whole board (4 GB here).
  EXPECT_EQ(UnderMemoryLimit(rlim_t(1) << 30,
                             [] {
                               std::string text = SavedHead(FlatLevel(1001, 101), 0);
                               for (int i = 0; i < 4000; ++i)
                                 text +=
                                     "{\"player\":1,\"command\":\"pick up\",\"cell\":[0,0]}\n"
                                     "{\"player\":1,\"command\":\"put back\"}\n";
                               game::SavedGame read;
                               game::Match m;
                               if (game::ReadSavedGame(text, read, m) != game::LoadError::None) return 1;
                               int undo = 0;
                               while (read.Record.Undo()) ++undo;
                               return undo > 0 && undo < 8000 ? 0 : 2;
                             }),
            0);
  // A first line of 60 MB of brackets is refused at once, before it is followed down.
  EXPECT_EQ(UnderMemoryLimit(rlim_t(1) << 30,
                             [] {
                               std::string text(60 << 20, '[');
                               text += '\n';
                               game::SavedGame read;
                               game::Match m;
                               return game::ReadSavedGame(text, read, m) == game::LoadError::None ? 1 : 0;
                             }),
            0);
}
#endif

// ---------------------------------------------------------------------------
// Saved games and autosaves through the window.

class AutosaveTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    std::error_code ec;
    fs::remove_all(paths::SavesDir(), ec);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove(paths::SavesDir(), ec);
    fs::remove_all(paths::SavesDir(), ec);
  }
  std::vector<std::string> Autosaves() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(paths::SavesDir(), ec); !ec && it != fs::directory_iterator(); ++it)
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AutosaveTest, ALevelNameThatIsNotUtf8IsAutosavedWithReplacementCharacters) {
  TempFolder dir;
  const std::string path = dir / "caf\xE9 \xFF.gjl";
  MakeLevel(5, 4, 1);
  ASSERT_TRUE(Form().Levelspeichern(path));
  Script("dialog " + path + "\nmove 520 260\npress left\n");
  ASSERT_EQ(Game().ScreenMode, 4);
  Script("box yes\nkey 27\n");
  ASSERT_EQ(Game().ScreenMode, 1);
  const std::vector<std::string> saves = Autosaves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_NE(saves[0].find("caf\xEF\xBF\xBD \xEF\xBF\xBD"), std::string::npos) << saves[0];
  game::SavedGame saved;
  game::Match m;
  ASSERT_EQ(game::ReadSavedGameFile(paths::SavesDir() + "/" + saves[0], saved, m), game::LoadError::None);
  EXPECT_EQ(saved.LevelName, "caf\xEF\xBF\xBD \xEF\xBF\xBD.gjl");
}

TEST_F(AutosaveTest, AFailedAutosaveOffersToStayInTheGameOrToLeaveWithoutSaving) {
  StartGame(5, 4);
  const std::string saves = paths::SavesDir();
  fs::remove_all(saves);
  WriteBytes(saves, {1});  // the saves folder is a file
  ClearOutput();
  Script("box yes\nbox no\nkey 27\n");
  EXPECT_NE(Output().find(texts::kLeaveUnsaved), std::string::npos) << Output();
  EXPECT_EQ(Game().ScreenMode, 4) << "No keeps the game";
  Script("box yes\nbox yes\nkey 27\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(ReadBytes(saves), std::vector<uint8_t>{1});
}

TEST_F(AutosaveTest, TheLastFiveAutosavesAreKeptAndListedNewestFirst) {
  std::vector<game::Match> left;
  for (int game = 0; game < 7; ++game) {
    StartGame(5 + game, 4);
    if (game == 0) WriteBytes(paths::SavesDir() + "/autosave mine.kgs", {1});  // named so by the player
    left.push_back(Form().MatchFromGame());
    Script("box yes\nkey 27\n");
  }
  ASSERT_TRUE(fs::remove(paths::SavesDir() + "/autosave mine.kgs")) << "a save the player named stays";
  const std::vector<std::string> saves = Autosaves();
  ASSERT_EQ(saves.size(), 5u);
  // Newest first in the saved games of "Start game": the dialog lists that folder by time.
  tk::FileDialog dialog(App(), tk::FileDialog::Kind::Open);
  dialog.InitialDir = paths::SavesDir();
  dialog.Filter = "Saved game|*.kgs";
  dialog.FilterNewestFirst = {true};
  const auto modal = tk::CreateFileDialogModal(dialog);
  auto& files = dynamic_cast<tk::FileDialogModal&>(*modal);
  std::vector<game::Match> listed;
  for (const auto& entry : files.Entries()) {
    if (entry.Folder) continue;
    game::SavedGame saved;
    game::Match m;
    ASSERT_EQ(game::ReadSavedGameFile(paths::SavesDir() + "/" + entry.Name, saved, m), game::LoadError::None);
    listed.push_back(m);
  }
  EXPECT_EQ(listed, (std::vector<game::Match>{left[6], left[5], left[4], left[3], left[2]}));
}

TEST_F(AutosaveTest, ClosingTheWindowOverStartGameEndsWithoutDealing) {
  ClearOutput();
  Script("dialog close\nmove 520 260\npress left\n");
  EXPECT_TRUE(Runner().Closed()) << Output();
  EXPECT_NE(Game().ScreenMode, 4);
  EXPECT_TRUE(Autosaves().empty());
}

TEST_F(AutosaveTest, ASavedGameNameThatNamesNoSavedGameIsRefusedAndTheMenuStays) {
  TempFolder dir;
  fs::create_directory(dir / "folder.kgs");
  ASSERT_EQ(mkfifo((dir / "fifo.kgs").c_str(), 0600), 0);
  for (const char* name : {"missing.kgs", "folder.kgs", "fifo.kgs"}) {
    SCOPED_TRACE(name);
    ClearOutput();
    Script("dialog " + (dir / name) + "\nbox ok\nmove 520 260\npress left\n");
    EXPECT_NE(Output().find(texts::kGameLoadFailed), std::string::npos) << Output();
    EXPECT_EQ(Game().ScreenMode, 1);
  }
}

// A picture that cannot be read when it is first drawn, after start-up: the game in progress is saved
// first, the box names the file, and the program ends with status 1.
TEST_F(AutosaveTest, APictureBrokenAfterStartUpSavesTheGameAndNamesTheFile) {
  TempFolder copy;
  for (const char* part : {"Grafik", "Sound", texts::kFontFile})
    fs::copy(fs::path(KESSARINE_GAME_DIR) / part, copy.Path() / part, fs::copy_options::recursive);
  tk::OverrideProgramPath((copy.Path() / "kessarine").string());
  std::ostringstream out;
  {
    ScriptRunner runner(out);
    const bool started = runner.Start();
    tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine");
    ASSERT_TRUE(started) << out.str();
    const std::string picture = (copy.Path() / "Grafik" / "Terrain0_0.bmp").string();
    WriteBytes(picture, {'B', 'M'});  // damaged since start-up, before a game first draws it
    TempFolder dir;
    MakeLevelFile(dir / "plain.gjl");
    std::istringstream script("dialog " + (dir / "plain.gjl") +
                              "\nmove 520 260\npress left\nbox ok\nwait 200\n");
    EXPECT_EQ(runner.Run(script), ScriptRunner::kStartFailed) << out.str();
    EXPECT_TRUE(runner.Closed());
    EXPECT_NE(out.str().find("{\"box\": {\"text\": \"The picture \\\"" + picture), std::string::npos)
        << out.str();
  }
  const std::vector<std::string> saves = Autosaves();
  ASSERT_EQ(saves.size(), 1u) << out.str();
  EXPECT_NE(saves[0].find("plain"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The script driver.

TEST_F(AutosaveTest, AnAnswerABoxHasNoButtonForIsAScriptError) {
  StartGame(5, 4);
  std::istringstream okOnYesNo("box ok\nkey 27\n");
  EXPECT_EQ(Runner().Run(okOnYesNo), ScriptRunner::kScriptError);
  EXPECT_EQ(Game().ScreenMode, 4);
  EXPECT_NE(Output().find("has no button"), std::string::npos) << Output();
}

TEST_F(AutosaveTest, AShotRightAfterAnEventShowsTheFrameNotAnUndrawnWindow) {
  TempFolder dir;
  Script("key 79\nshot " + (dir / "options.bmp") + "\n");  // O: the options screen, no tick since
  SDL_Surface* shot = SDL_LoadBMP((dir / "options.bmp").c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(shot);
  ASSERT_NE(rgb, nullptr);
  // The window's blank face (212, 208, 200) nowhere but in a frame's own pixels: count it.
  size_t blank = 0;
  const auto* p = static_cast<const uint8_t*>(rgb->pixels);
  for (int y = 0; y < rgb->h; ++y)
    for (int x = 0; x < rgb->w; ++x) {
      const uint8_t* q = p + y * rgb->pitch + x * 3;
      blank += q[0] == 212 && q[1] == 208 && q[2] == 200;
    }
  EXPECT_LT(blank, size_t(rgb->w) * rgb->h / 2);
  SDL_FreeSurface(rgb);
}

}  // namespace

namespace {

// The editor's history: a change of the whole grid of a big level is one compact step, undone and
// done again exactly.
TEST(EditorHistory, AChangeOfTheWholeGridIsOneCompactStep) {
  TGameState g;
  g.MaxX = g.MaxY = 1999;
  g.Map.Resize(2000, 2000);
  for (size_t i = 0; i < size_t(2000) * 2000; ++i) g.Map.CellAt(i) = TCell{1, 0, 0, 0, 0};
  g.Map[7][9].Terrain = 5;
  const TMap before = g.Map;
  TEditHistory history;
  history.Begin(g);
  for (size_t i = 0; i < size_t(2000) * 2000; ++i) g.Map.CellAt(i).Terrain = 2;  // a fill of all of it
  g.Map[1999][3].Terrain = 0;
  const TMap after = g.Map;
  ASSERT_TRUE(history.Commit(g));
  EXPECT_LT(history.Bytes(), size_t(1) << 20) << "4 million changed cells at 14 bytes each were 56 MB";
  ASSERT_TRUE(history.Undo(g));
  EXPECT_TRUE(g.Map == before);
  ASSERT_TRUE(history.Redo(g));
  EXPECT_TRUE(g.Map == after);
  EXPECT_FALSE(history.Shortened());
}

}  // namespace
