// The open dialog's level preview: every shipped level by the name and idea of
// its source, its size and both starts on its small grid; any other file by its
// file name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/overlays.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSources = fs::path(__FILE__).parent_path().parent_path().parent_path() / "levels";
const fs::path kShipped = fs::path(KESSARINE_GAME_DIR) / "Level";

// A level source as its author wrote it: its "key: value" lines and the grid below them.
struct Source {
  std::string Name, Idea;
  int Columns = 0, Rows = 0;
};
Source ReadSource(const fs::path& path) {
  Source s;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("name: ", 0) == 0) s.Name = line.substr(6);
    if (line.rfind("idea: ", 0) == 0) s.Idea = line.substr(6);
    if (line.empty() || line.find_first_not_of(" .0123456789") != std::string::npos) continue;
    std::istringstream cells(line);
    std::string cell;
    int columns = 0;
    while (cells >> cell) ++columns;
    if (s.Rows++ == 0) s.Columns = columns;
  }
  return s;
}

class LevelPreviewTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = fs::path(testing::TempDir()) / ("level_preview_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LevelPreviewTest, EveryShippedLevelShowsItsNameIdeaSizeAndBothStarts) {
  constexpr int kWidth = 324, kHeight = 200;  // the pane of the open dialog
  for (int n = 0; n <= 10; ++n) {
    const std::string file = "Level" + std::to_string(n);
    SCOPED_TRACE(file);
    const Source source = ReadSource(kSources / (file + ".txt"));
    ASSERT_FALSE(source.Name.empty());
    const LevelInfo info = ReadLevelInfo((kShipped / (file + ".gjl")).string());
    ASSERT_TRUE(info.IsLevel);
    const LevelPreviewText text = PreviewTextOf(info);
    EXPECT_EQ(text.Title, source.Name);
    EXPECT_EQ(text.Idea, source.Idea);
    EXPECT_EQ(text.Size, "Size: " + std::to_string(source.Columns) + " x " + std::to_string(source.Rows));

    // Each start is a square in its player's colour, centred on the start's cell
    // (odd rows half a cell to the right, as on the board).
    const auto grid = Form().DrawLevelGrid(info.Level, kWidth, kHeight);
    ASSERT_LE(grid->Width(), kWidth);
    ASSERT_LE(grid->Height(), kHeight);
    const double cell = std::min(kWidth / (source.Columns + 0.5), double(kHeight) / source.Rows);
    const TCellPos starts[3] = {
        {}, {info.Level.Start1X, info.Level.Start1Y}, {info.Level.Start2X, info.Level.Start2Y}};
    for (int p = 1; p <= 2; ++p) {
      double sx = 0, sy = 0, count = 0;
      for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x)
          if (grid->GetCanvas().Pixel(x, y) == overlay::kPlayer[p]) sx += x, sy += y, ++count;
      ASSERT_GT(count, 0) << "no start of player " << p;
      const TCellPos s = starts[p];
      EXPECT_NEAR(sx / count, (s.X + (s.Y & 1) * 0.5 + 0.5) * cell, cell / 2) << "player " << p;
      EXPECT_NEAR(sy / count, (s.Y + 0.5) * cell, cell / 2) << "player " << p;
    }
  }
}

TEST_F(LevelPreviewTest, ALevelWithoutANameAndAFileThatIsNoLevelShowTheirFileNames) {
  fs::copy_file(kShipped / "Level3.gjl", dir_ / "my island.gjl");
  fs::copy_file(kShipped / "Level3.gjl", dir_ / "named.gjl");
  std::ofstream(dir_ / "broken.gjl") << "not a level";
  std::ofstream(dir_ / texts::kLevelIndexFile) << "[named.gjl]\nname = Named\nidea = Told here.\n";
  const Source level3 = ReadSource(kSources / "Level3.txt");
  const std::string size = "Size: " + std::to_string(level3.Columns) + " x " + std::to_string(level3.Rows);
  const struct {
    const char* file;
    bool level;
    std::string title, size, idea;
  } cases[] = {
      {"my island.gjl", true, "my island.gjl", size, ""},  // the folder's index does not name it
      {"named.gjl", true, "Named", size, "Told here."},
      {"broken.gjl", false, "broken.gjl", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const LevelInfo info = ReadLevelInfo((dir_ / c.file).string());
    EXPECT_EQ(info.IsLevel, c.level);
    const LevelPreviewText text = PreviewTextOf(info);
    EXPECT_EQ(text.Title, c.title);
    EXPECT_EQ(text.Size, c.size);
    EXPECT_EQ(text.Idea, c.idea);
  }
  // A folder without an index names nothing.
  fs::remove(dir_ / texts::kLevelIndexFile);
  EXPECT_EQ(PreviewTextOf(ReadLevelInfo((dir_ / "named.gjl").string())).Title, "named.gjl");
}

}  // namespace
