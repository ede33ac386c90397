// A game in progress on a small level, with a board each test lays out itself
// and a recorder for the message boxes the rules open.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/game_fixture.h"

// What a box showed and how the game looked while it was open.
struct SeenBox {
  std::string Text;
  std::string Caption;
  tk::Buttons ButtonSet = tk::Buttons::Ok;
  uint8_t ScreenMode = 0;
  std::array<uint8_t, 3> Kinds{};  // portrait kinds, [player]
};

class RulesTest : public GameTest {
 protected:
  // Starts a game through set-up on a `columns` x `rows` level of tiles,
  // player 1 on (0, 0) and player 2 on (1, 0), then makes every tile a neutral
  // Terrain 1 tile with Life 6 and 5 snakes of element 0: each test places the
  // tiles it is about with Put.
  void StartGame(int columns = 4, int rows = 3) {
    MakeLevel(columns, rows, 1);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    const std::string path = testing::TempDir() + name + "_" + std::to_string(getpid()) + ".gjl";
    Form().Levelspeichern(path);
    Script("dialog " + path + "\n");
    Form().LevelStart();
    std::filesystem::remove(path);
    ASSERT_EQ(Game().ScreenMode, 4);
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) Cell(x, y) = TCell{1, 0, 6, 0, 5};
    Form().ResBerechnen();
  }

  TCell& Cell(int x, int y) { return Game().Map[x][y]; }
  void Put(int x, int y, TCell c) {
    Cell(x, y) = c;
    Form().ResBerechnen();
  }

  // Answers every box with OK (or `answer`) and records it; `whileOpen` runs
  // with the box open, as the player would look at it.
  // File dialogs still take the answers queued with Script.
  void RecordBoxes(tk::ModalResult answer = tk::ModalResult::Ok, std::function<void()> whileOpen = {}) {
    if (!scripted_) scripted_ = Runner().Backend().OnModal;
    Runner().Backend().OnModal = [this, answer, whileOpen](const tk::ModalRequest& r) {
      if (r.Type != tk::ModalRequest::Kind::MessageBox) return scripted_(r);
      const auto& anim = Game().SnakeAnim;
      boxes_.push_back(
          SeenBox{r.Text, r.Caption, r.ButtonSet, Game().ScreenMode, {0, anim[1].Kind, anim[2].Kind}});
      if (whileOpen) whileOpen();
      return tk::ModalAnswer{answer, {}, 0};
    };
  }

  // The pointer to the middle of a tile, then a press.
  void Click(int x, int y, const char* button) {
    const TPixel o = Form().TileOrigin(x, y);
    Script("move " + std::to_string(o.X + 32) + " " + std::to_string(o.Y + 32) + "\npress " + button + "\n");
  }

  std::vector<SeenBox> boxes_;
  std::function<tk::ModalAnswer(const tk::ModalRequest&)> scripted_;
};
