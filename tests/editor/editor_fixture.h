// The level editor opened from the main menu, driven through the script driver.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace editortest {

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "kessarine_editor.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pointer position over the middle of map cell (x, y) with the view at its corner.
inline std::string At(int x, int y) {
  return "move " + std::to_string(64 * x + 32 * (y & 1) + 32) + " " + std::to_string(192 + 48 * y + 24) +
         "\n";
}

// Presses on the spin controls' arrows (each control: upper half up, lower half down).
inline constexpr const char* kColumnsUp = "move 252 5\npress left\n";
inline constexpr const char* kColumnsDown = "move 252 25\npress left\n";
inline constexpr const char* kRowsUp = "move 252 55\npress left\n";
inline constexpr const char* kRowsDown = "move 252 75\npress left\n";

class EditorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Script("move 512 360\npress left\n");  // the menu's second button
    ASSERT_EQ(Game().ScreenMode, 4);
    ASSERT_TRUE(Game().EditMode);
  }

  void Press(int x, int y, const char* button = "left") { Script(At(x, y) + "press " + button + "\n"); }
  // Chooses a tool or class by its key.
  void Key(char key) { Script("key " + std::to_string(int(key)) + "\n"); }
  const TCell& Cell(int x, int y) { return Game().Map[x][y]; }
  TCellPos Start1() { return {Game().Start1X, Game().Start1Y}; }
  TCellPos Start2() { return {Game().Start2X, Game().Start2Y}; }

  // Every modal the driver answered since the last ClearOutput, one short line each:
  // "box TEXT / CAPTION [BUTTONS] -> answer" or "dialog KIND -> answer".
  std::vector<std::string> Asked() {
    std::vector<std::string> asked;
    static const std::regex box(
        R"re(\{"box": \{"text": "([^"]*)", "caption": "([^"]*)", "buttons": \[([^\]]*)\], "answer": "(\w+)"\}\})re");
    static const std::regex dialog(
        R"re(\{"dialog": \{"kind": "(\w+)", "initialdir": "([^"]*)", "answer": "([^"]*)"\}\})re");
    std::istringstream lines(Output());
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_match(line, m, box)) {
        asked.push_back("box " + m[1].str() + " / " + m[2].str() + " [" + m[3].str() + "] -> " + m[4].str());
      } else if (std::regex_match(line, m, dialog)) {
        EXPECT_EQ(m[2].str(), Game().AppDir + "Level") << "dialogs start in the game's level folder";
        asked.push_back("dialog " + m[1].str() + " -> " + (m[3].str() == "cancel" ? "cancel" : "file"));
      }
    }
    return asked;
  }

  // A 16 x 14 level: row 0 of fresh tiles of variant 1, player 1 on (0, 0) and player 2 on (3, 0).
  void PaintSmallLevel() {
    Key('1');
    Key('Q');
    for (int x = 0; x < 4; ++x) Press(x, 0);
    Key('8');
    Press(0, 0);
    Key('9');
    Press(3, 0);
    ASSERT_TRUE(Game().Start1Set && Game().Start2Set);
    ASSERT_TRUE(Game().LevelChanged);
  }

  TempFolder dir_;
};

}  // namespace editortest
