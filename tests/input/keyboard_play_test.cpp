// Play without a mouse: one whole game played three times on a shipped level,
// by mouse, by keys and by gamepad, must come out the same; the cursor's steps,
// the menu's focus and the tutorial's keys on their own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ai/opponent.h"
#include "game/rules.h"
#include "support/game_fixture.h"

namespace {

enum class Way { Mouse, Keys, Pad };

class NoMouseTest : public GameTest {
 protected:
  std::string KeyLine(uint16_t key, bool shift = false) {
    return "key " + std::to_string(key) + (shift ? " shift" : "") + "\n";
  }
  TCellPos CursorCell() { return Form().Cursor.Cell.value_or(TCellPos{9999, 9999}); }

  // Moves the cursor onto `target` with the arrows or the d-pad, reading where each step went.
  void PointAt(TCellPos target, Way way) {
    if (way == Way::Mouse) {
      const TPixel p = Form().TileOrigin(target.X, target.Y);
      Script("move " + std::to_string(p.X + 24) + " " + std::to_string(p.Y + 24) + "\n");
      return;
    }
    auto step = [&](uint16_t key) {
      static const char* const kPad[] = {"dpleft", "dpup", "dpright", "dpdown"};
      Script(way == Way::Keys ? KeyLine(key) : std::string("pad ") + kPad[key - tk::vk::Left] + "\n");
    };
    if (!Form().Cursor.Active) step(tk::vk::Left);  // the first step only shows the cursor
    for (int i = 0; i < 200 && CursorCell() != target; ++i) {
      const TCellPos c = CursorCell();
      if (c.Y != target.Y) {
        step(c.Y > target.Y ? tk::vk::Up : tk::vk::Down);
      } else {
        step(c.X > target.X ? tk::vk::Left : tk::vk::Right);
      }
    }
    ASSERT_EQ(CursorCell(), target);
  }
  void Press(TCellPos cell, bool left, Way way) {
    PointAt(cell, way);
    switch (way) {
      case Way::Mouse:
        Script(left ? "press left\n" : "press right\n");
        break;
      case Way::Keys:
        Script(left ? KeyLine(tk::vk::Space) : KeyLine('C'));
        break;
      case Way::Pad:
        Script(left ? "pad a\n" : "pad x\n");
        break;
    }
  }

  // A whole game on a shipped level, both sides played by the computer's
  // Normal choices given through `way`. Returns the saved game's bytes.
  std::string PlayWholeGame(Way way) {
    const std::string level = std::string(KESSARINE_GAME_DIR) + "/Level/Level1.gjl";
    Script("seed 11\ndialog " + level + "\n");
    // "Start game", the menu's first button.
    if (way == Way::Mouse) Script("move 512 260\npress left\n");
    if (way == Way::Keys) Script(KeyLine(tk::vk::Tab) + KeyLine(tk::vk::Return));
    if (way == Way::Pad) Script("pad dpdown\npad a\n");
    EXPECT_EQ(Game().ScreenMode, 4);
    ai::Opponent players[2] = {{ai::Strength::Normal, 3}, {ai::Strength::Normal, 4}};
    std::string saved;
    for (int commands = 0; commands < 2000; ++commands) {
      const game::Match m = Form().MatchFromGame();
      if (m.Over) break;
      const game::Command c = players[m.Player - 1].Next(m);
      switch (c.Kind) {
        case game::CommandKind::Attack:
        case game::CommandKind::Exchange:
          Press(c.A, true, way);
          Press(c.B, true, way);
          break;
        case game::CommandKind::PickUp:
        case game::CommandKind::Drop:
          Press(c.A, false, way);
          break;
        case game::CommandKind::PutBack:
          ADD_FAILURE() << "the computer never puts back";
          return saved;
        case game::CommandKind::EndTurn: {
          game::Match next = m;
          game::Apply(next, c, nullptr);
          if (next.Over) {
            // The saved game before the last command: after it the game is left.
            const std::string path = ::testing::TempDir() + "nomouse_" + std::to_string(getpid()) + ".kgs";
            EXPECT_TRUE(Form().SaveGame(path));
            std::ifstream in(path, std::ios::binary);
            saved.assign(std::istreambuf_iterator<char>(in), {});
            std::filesystem::remove(path);
            Script("box ok\n");
          }
          Script(way == Way::Pad ? "pad start down\nwait 600\npad start up\n" : KeyLine(tk::vk::Return));
          if (next.Over) {
            EXPECT_EQ(Game().ScreenMode, 1) << "the game ended";
            return saved;
          }
          break;
        }
      }
      if (::testing::Test::HasFailure()) return saved;
    }
    ADD_FAILURE() << "the game did not end";
    return saved;
  }
};

TEST_F(NoMouseTest, AWholeGameByKeysAndByGamepadEqualsTheGameByMouse) {
  const std::string byMouse = PlayWholeGame(Way::Mouse);
  const std::vector<game::Played> mouseCommands = Form().GameRecord.Commands();
  const TMap mouseMap = Game().Map;
  ASSERT_FALSE(byMouse.empty());
  ASSERT_GT(mouseCommands.size(), 20u);
  for (Way way : {Way::Keys, Way::Pad}) {
    SCOPED_TRACE(way == Way::Keys ? "keys" : "gamepad");
    runner_.reset();
    out_.str("");
    SetUp();
    EXPECT_TRUE(PlayWholeGame(way) == byMouse) << "the same saved game";
    EXPECT_EQ(Form().GameRecord.Commands(), mouseCommands);
    EXPECT_TRUE(Game().Map == mouseMap);
  }
}

TEST_F(NoMouseTest, TheCursorStepsAlongRowsZigzagsUpAndDownAndTheViewFollows) {
  const std::string level = std::string(KESSARINE_GAME_DIR) + "/Level/Level9.gjl";  // 36 x 26
  Script("seed 1\ndialog " + level + "\nmove 512 260\npress left\nmove 300 400\n");
  ASSERT_EQ(Game().ScreenMode, 4);
  Form().Cursor.Cell = TCellPos{4, 4};
  Form().Cursor.Active = true;
  const struct {
    const char* keys;
    TCellPos cell;
  } steps[] = {
      // Up and down keep to the column: half a tile to one side, then back.
      {"key 38\n", {3, 3}},
      {"key 38\n", {4, 2}},
      {"key 40\nkey 40\n", {4, 4}},
      {"key 39\nkey 37\nkey 37\n", {3, 4}},
      // Q W E D S A: up-left, up-right, right, down-right, down-left, left, from an even and an odd row.
      {"key 81\n", {2, 3}},
      {"key 87\n", {3, 2}},
      {"key 69\n", {4, 2}},
      {"key 68\n", {4, 3}},
      {"key 83\n", {4, 4}},
      {"key 65\n", {3, 4}},
      {"key 68\nkey 68\n", {4, 6}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.keys);
    Script(s.keys);
    EXPECT_EQ(CursorCell(), s.cell);
  }
  // At the board's edge the cursor stays; the view follows it to the far corner and back.
  for (int i = 0; i < 60; ++i) Script("key 39\nkey 40\n");
  EXPECT_EQ(CursorCell(), (TCellPos{Game().MaxX, Game().MaxY}));
  const int farX = Game().ScrollX, farY = Game().ScrollY;
  EXPECT_GT(farX, 0);
  EXPECT_GT(farY, 0);
  Script("key 39 ctrl\nkey 40 ctrl\n");
  EXPECT_EQ(Game().ScrollX, farX) << "the edge scrolling limits hold";
  EXPECT_EQ(Game().ScrollY, farY);
  for (int i = 0; i < 60; ++i) Script("key 37\nkey 38\n");
  EXPECT_EQ(CursorCell(), (TCellPos{0, 0}));
  EXPECT_EQ(Game().ScrollX, 0);
  EXPECT_EQ(Game().ScrollY, 0);
  // The right stick scrolls the view alone, repeating while held.
  Script("axis rightx 32767\nwait 250\naxis rightx 0\n");
  EXPECT_EQ(Game().ScrollX, 2);
  EXPECT_EQ(CursorCell(), (TCellPos{0, 0}));
  // The pointer moving gives the game back to the mouse, and `show` tells it.
  ClearOutput();
  Script("show cursor\nmove 300 401\nshow cursor\n");
  EXPECT_EQ(Output(), "{\"cursor\": [0, 0]}\n{\"cursor\": null}\n");
}

TEST_F(NoMouseTest, TabJumpsBetweenOnesOwnTilesAndSpaceOnTheSelectionLetsGo) {
  const std::string level = std::string(KESSARINE_GAME_DIR) + "/Level/Level1.gjl";
  Script("seed 2\ndialog " + level + "\nmove 512 260\npress left\n");
  std::vector<TCellPos> own;
  for (int y = 0; y <= Game().MaxY; ++y)
    for (int x = 0; x <= Game().MaxX; ++x)
      if (Game().Map[x][y].Owner == 1 && Game().Map[x][y].Terrain != 0)
        own.push_back({uint16_t(x), uint16_t(y)});
  ASSERT_FALSE(own.empty());
  Script(KeyLine(tk::vk::Tab));
  EXPECT_EQ(CursorCell(), own.front());
  Script(KeyLine(tk::vk::Tab, true));
  EXPECT_EQ(CursorCell(), own.back()) << "Shift+Tab goes round backwards";
  Script(KeyLine(tk::vk::Space));
  EXPECT_TRUE(Game().Selected);
  EXPECT_EQ(Game().SelX, own.back().X);
  Script(KeyLine(tk::vk::Space, true));  // Shift+Space: a right click, picking the snakes up
  EXPECT_EQ(Game().CarryFromX, own.back().X);
  EXPECT_GE(Game().CarryElement, 0);
  EXPECT_FALSE(Game().Selected);
}

// Every screen has one focused element, moved by the keys and the d-pad alike.
TEST_F(NoMouseTest, MenuFocusGoesRoundTheButtonsAndTheGearAndEnterPressesIt) {
  auto focused = [&] {
    int n = Form().Options.GearHover ? 1 : 0;
    if (Game().MenuHover >= 0) ++n;
    return n;
  };
  for (int i = 0; i < 7; ++i) {
    Script(KeyLine(tk::vk::Down));
    EXPECT_EQ(focused(), 1);
  }
  EXPECT_EQ(Game().MenuHover, 0) << "round the six entries and on";
  Script(KeyLine(tk::vk::Up) + KeyLine(tk::vk::Return));
  EXPECT_EQ(Game().ScreenMode, options::kScreenMode) << "the gear opens the options";
  Script("pad b\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  // The tutorial: forward with Right, Space and Enter, back with Left, Backspace and PgUp.
  Script("key 40\nkey 40\nkey 40\nkey 13\n");
  ASSERT_EQ(Game().ScreenMode, 2);
  const struct {
    uint16_t key;
    int page;
  } pages[] = {{tk::vk::Right, 1}, {tk::vk::Space, 2}, {tk::vk::Return, 3}, {tk::vk::Left, 2},
               {tk::vk::Back, 1},  {tk::vk::Prior, 0}, {tk::vk::Prior, 0}};
  for (const auto& p : pages) {
    Script(KeyLine(p.key));
    EXPECT_EQ(Game().TutorialPage, p.page) << p.key;
  }
  Script("pad dpright\npad dpright\npad dpleft\n");
  EXPECT_EQ(Game().TutorialPage, 1);
  for (int i = 0; i < 7; ++i) Script("pad a\n");
  EXPECT_EQ(Game().ScreenMode, 1) << "past the last page, as a click";
  // The credits by Enter and back; the exit question by B, answered by the pad.
  Script("key 40\nkey 13\n");
  ASSERT_EQ(Game().ScreenMode, 3);
  Script("key 13\nbox no\npad b\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_FALSE(App().Terminated());
}

// A box shows the focus on its default button from the start only where the keys or the pad lead; Esc
// alone after the mouse opens it as it always looked.
TEST_F(NoMouseTest, BoxesOpenWithTheFocusShownWhenTheKeysOrThePadLead) {
  std::vector<bool> shown;
  auto answer = Runner().Backend().OnModal;
  Runner().Backend().OnModal = [&](const tk::ModalRequest& r) {
    if (r.Type == tk::ModalRequest::Kind::MessageBox) shown.push_back(r.KeyFocus);
    return answer(r);
  };
  const std::string level = std::string(KESSARINE_GAME_DIR) + "/Level/Level1.gjl";
  const struct {
    std::string lines;
    bool focus;
  } cases[] = {
      {"move 500 300\nbox no\nkey 27\n", false},                       // menu: the pointer, then Esc
      {"key 40\nbox no\nkey 27\n", true},                              // the menu's focus moved by a key
      {"move 500 300\nbox no\npad back\n", true},                      // the pad
      {"move 5 5\ndialog " + level + "\npad dpdown\npad a\n", false},  // into a game (no box)
      {"move 500 400\nbox no\nkey 27\n", false},                       // a game by mouse, then Esc
      {KeyLine(tk::vk::Left) + "box no\nkey 27\n", true},              // the cursor moved by a key
  };
  for (const auto& c : cases) {
    shown.clear();
    Script(c.lines);
    if (c.lines.find("box no") == std::string::npos) continue;
    ASSERT_EQ(shown.size(), 1u) << c.lines;
    EXPECT_EQ(shown[0], c.focus) << c.lines;
  }
  EXPECT_EQ(Game().ScreenMode, 4);
}

TEST_F(NoMouseTest, GamepadStartEndsTheTurnOnlyWhenHeldAndUnpluggingIsTold) {
  const std::string level = std::string(KESSARINE_GAME_DIR) + "/Level/Level1.gjl";
  Script("seed 2\ndialog " + level + "\npad dpdown\npad a\n");
  ASSERT_EQ(Game().ScreenMode, 4);
  Script("pad start down\nwait 300\npad start up\nwait 600\n");
  EXPECT_EQ(Game().CurrentPlayer, 1) << "a short press does nothing";
  Script("pad start down\nwait 520\n");
  EXPECT_EQ(Game().CurrentPlayer, 2);
  Script("wait 600\npad start up\n");
  EXPECT_EQ(Game().CurrentPlayer, 2) << "one hold, one turn";
  // The left stick steps the cursor and repeats while held; the right one scrolls.
  Script("pad rightshoulder\n");
  const TCellPos start = CursorCell();
  Script("axis leftx 30000\naxis leftx 0\n");
  EXPECT_EQ(CursorCell(), HexNeighbour(start, HexDirection::Right, Game().MaxX, Game().MaxY).value_or(start));

  ClearOutput();
  Script("box ok\npad unplug\n");
  EXPECT_NE(Output().find("The gamepad was disconnected."), std::string::npos) << Output();
  // With the setting off, a pad does nothing.
  Form().Settings.Gamepad = false;
  Script("pad y\npad start down\nwait 800\n");
  EXPECT_EQ(Game().CurrentPlayer, 2);
}

}  // namespace

namespace {

TEST_F(NoMouseTest, InTheEditorSpacePaintsDeleteErasesAndFFillsAtTheCursorEachOneUndoStep) {
  Script("key 9\nkey 9\nkey 13\n");  // the menu's second button
  ASSERT_TRUE(Game().EditMode);
  Form().Cursor.Cell = TCellPos{3, 3};
  Form().Cursor.Active = true;
  auto terrain = [&](int x, int y) { return int(Game().Map[x][y].Terrain); };
  Script("key 50\nkey 87\n");  // the brush: marsh, ripe (2 + 3)
  Script("key 32\nkey 39\nkey 32\n");
  EXPECT_EQ(terrain(3, 3), 5);
  EXPECT_EQ(terrain(4, 3), 5);
  Script("key 90 ctrl\n");
  EXPECT_EQ(terrain(4, 3), 0) << "one press, one undo step";
  EXPECT_EQ(terrain(3, 3), 5);
  Script("key 37\nkey 46\n");
  EXPECT_EQ(terrain(3, 3), 0);
  // F fills the like cells around the cursor; 8 then Space sets player 1's start there.
  Script("key 49\nkey 81\nkey 70\n");
  EXPECT_EQ(terrain(3, 3), 1);
  EXPECT_EQ(terrain(9, 9), 1);
  Script("key 56\nkey 32\n");
  EXPECT_TRUE(Game().Start1Set);
  EXPECT_EQ(Game().Start1X, 3);
  EXPECT_EQ(Game().Start1Y, 3);
}

}  // namespace
