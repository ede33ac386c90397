// Any bytes as a level file, opened in a game and in the editor through the
// real main window. Afterwards either everything the load writes is exactly as
// before (and the load error was shown), or the grid holds exactly the file:
// MaxX + 1 by MaxY + 1 cells, both starts inside, every terrain in 0..9. The
// level is then drawn and, in a game, played through a few turn changes.
//
// Input: the first byte picks the path (even: a game from the menu, odd: the
// editor's Ctrl+L); the rest is the file.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_invariants.h"
#include "harness.h"
#include "map/level_codec.h"
#include "runner.h"

namespace {

std::ostringstream out;
ScriptRunner* runner = nullptr;
std::string scratch;
std::string filePath;
std::vector<std::string> boxes;

// Everything a load may write.
struct LoadedState {
  uint16_t maxX, maxY, s1x, s1y, s2x, s2y, scrollX, scrollY;
  bool s1set, s2set, changed;
  int spin1, spin2;
  std::vector<uint8_t> terrain;
  bool operator==(const LoadedState&) const = default;
};

LoadedState Capture(const TForm1& f) {
  const TGameState& g = f.Game;
  LoadedState s{g.MaxX,
                g.MaxY,
                g.Start1X,
                g.Start1Y,
                g.Start2X,
                g.Start2Y,
                g.ScrollX,
                g.ScrollY,
                g.Start1Set,
                g.Start2Set,
                g.LevelChanged,
                f.UpDown1.Position(),
                f.UpDown2.Position(),
                {}};
  for (size_t x = 0; x < g.Map.Columns(); ++x)
    for (size_t y = 0; y < g.Map.Rows(); ++y) s.terrain.push_back(g.Map[x][y].Terrain);
  return s;
}

void Run(const std::string& line) {
  if (runner->RunLine(line, 0) != ScriptRunner::kOk)
    fuzz::Fail("the runner refused \"" + line + "\"", out.str());
}

// The grid after a successful load must hold exactly the file's level.
void CheckLoaded(const TForm1& f, const std::vector<uint8_t>& file, bool editor) {
  const TGameState& g = f.Game;
  level::LevelData want;
  if (level::DecodeLevel(file, want) != level::DecodeError::None) fuzz::Fail("a refused file was loaded", "");
  if (g.MaxX != want.MaxX || g.MaxY != want.MaxY) fuzz::Fail("loaded size differs from the file", "");
  if (g.Map.Columns() != size_t(g.MaxX) + 1 || g.Map.Rows() != size_t(g.MaxY) + 1)
    fuzz::Fail("grid size", "");
  if (!f.InsideMap(g.Start1X, g.Start1Y) || !f.InsideMap(g.Start2X, g.Start2Y))
    fuzz::Fail("start outside", "");
  if (g.Start1X != want.Start1X || g.Start1Y != want.Start1Y || g.Start2X != want.Start2X ||
      g.Start2Y != want.Start2Y) {
    fuzz::Fail("starts differ from the file", "");
  }
  size_t i = 0;
  for (int x = 0; x <= g.MaxX; ++x) {
    for (int y = 0; y <= g.MaxY; ++y, ++i) {
      const TCell& c = g.Map[x][y];
      if (c.Terrain > level::kMaxTerrain) fuzz::Fail("terrain above 9 after a load", "");
      // A game's set-up leaves the terrain as read.
      if (c.Terrain != want.Terrain[i]) fuzz::Fail("terrain differs from the file", "");
      if (editor) {
        const bool s1 = x == g.Start1X && y == g.Start1Y;
        const bool s2 = x == g.Start2X && y == g.Start2Y;
        const uint8_t owner = s2 ? 2 : s1 ? 1 : 0;
        if (c.Owner != owner) fuzz::Fail("the editor marks a cell that is no start", "");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::KeepPathsAbsolute(argc, argv);
  scratch = fuzz::ScratchFolder();
  fuzz::EnterGameCopy(scratch);
  filePath = scratch + "/fuzz.gjl";
  runner = new ScriptRunner(out);
  if (!runner->Start()) fuzz::Fail("start-up failed", out.str());
  runner->Form().SetWindowCopyOff(true);  // frames are drawn whole; nobody looks at the window
  // At exit the window closes before the toolkit's static font and text tables go (registered after
  // them, so run before them): the fonts are freed as when the game ends, and LeakSanitizer sees every
  // byte back. Both tables exist once some text was measured and drawn.
  fuzz::TouchTextTables(runner->Form());
  std::atexit([] {
    delete runner;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);  // kept after a failure, for the reproducer
  });
  runner->Backend().OnModal = [](const tk::ModalRequest& r) {
    tk::ModalAnswer a;
    if (r.Type == tk::ModalRequest::Kind::MessageBox) {
      boxes.push_back(r.Text);
      a.Result = r.ButtonSet == tk::Buttons::YesNo ? tk::ModalResult::Yes : tk::ModalResult::Ok;
    } else {
      a.Path = filePath;
    }
    return a;
  };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool editor = data[0] & 1;
  const std::vector<uint8_t> file(data + 1, data + size);
  fuzz::WriteFile(filePath, file.data(), file.size());
  TForm1& f = runner->Form();
  TGameState& g = f.Game;
  boxes.clear();
  out.str("");

  // Start from the menu with a known 5 x 4 level behind it.
  if (g.ScreenMode != 1) Run("key 27");
  const std::vector<uint8_t> base = fuzz::PlainLevel(5, 4);
  fuzz::WriteFile(scratch + "/base.gjl", base.data(), base.size());
  f.Levelladen(scratch + "/base.gjl");
  f.Random.Seed(7);

  if (editor) {
    Run("move 512 370");
    Run("press left");  // the editor, with a new empty level
  }
  const LoadedState before = Capture(f);
  const invariants::Snapshot snapBefore = invariants::Take(f);
  if (editor) {
    Run("key 76 ctrl");
  } else {
    Run("move 512 270");
    Run("press left");  // a game on the file from the open dialog
  }
  const bool refused = std::find(boxes.begin(), boxes.end(), std::string(texts::kLoadFailed)) != boxes.end();
  if (refused) {
    // The game's set-up that follows a refused load touches none of these either.
    if (!(Capture(f) == before)) fuzz::Fail("a refused file changed the level", "");
  } else {
    CheckLoaded(f, file, editor);
  }
  const std::string broken = invariants::Check(snapBefore, invariants::Take(f));
  if (!broken.empty()) fuzz::Fail(broken, out.str());

  // Draw it, then (in a game) let a few rounds pass; the game may end on the way.
  Run("wait 40");
  for (int turn = 0; turn < 6 && g.ScreenMode == 4 && !g.EditMode; ++turn) {
    const invariants::Snapshot s = invariants::Take(f);
    Run("key 13");
    const std::string why = invariants::Check(s, invariants::Take(f));
    if (!why.empty()) fuzz::Fail(why, out.str());
  }
  Run("wait 40");
  return 0;
}
