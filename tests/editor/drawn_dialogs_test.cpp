// The editor with its file dialogs and questions drawn in the window and
// worked by keys, as a player sees them (no scripted answers).
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/editor_fixture.h"
#include "shell/form.h"
#include "toolkit/headless_backend.h"

namespace editortest {
namespace {

namespace fs = std::filesystem;

// Shows every box and dialog on screen and feeds them queued events; a step
// may instead run an action (a look at the screen) while a modal is open.
class ScreenBackend : public tk::HeadlessBackend {
 public:
  struct Step {
    tk::Event Event;
    std::function<void()> Action;
  };
  std::optional<tk::ModalAnswer> Answer(const tk::ModalRequest&) override { return std::nullopt; }
  bool WaitEvent(tk::Event& event, tk::Millis) override {
    SetNow(Now() + 20);  // time passes while the player reads
    while (!steps.empty() && steps.front().Action) {
      steps.front().Action();
      steps.pop_front();
    }
    if (steps.empty()) {
      ++starved;
      event.Type = tk::Event::Kind::KeyDown;  // never hang: give up on the modal
      event.Key = tk::vk::Escape;
      return true;
    }
    event = steps.front().Event;
    steps.pop_front();
    return true;
  }
  std::deque<Step> steps;
  int starved = 0;
};

class DrawnDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetMainForm(&form_);
    Form1 = &form_;
    form_.FormCreate();
  }
  void TearDown() override {
    form_.FormDestroy();
    Form1 = nullptr;
  }

  void Send(tk::Event::Kind kind, int x = 0, int y = 0, uint16_t key = 0, bool ctrl = false,
            tk::MouseButton button = tk::MouseButton::Left) {
    tk::Event e;
    e.Type = kind;
    e.X = x;
    e.Y = y;
    e.Key = key;
    e.Shift.Ctrl = ctrl;
    e.Button = button;
    app_.Dispatch(e);
  }
  void Click(int x, int y) {
    Send(tk::Event::Kind::MouseMove, x, y);
    Send(tk::Event::Kind::MouseDown, x, y);
  }
  void ClickCell(int x, int y) { Click(64 * x + 32 * (y & 1) + 32, 192 + 48 * y + 24); }
  void Key(uint16_t key, bool ctrl = false) { Send(tk::Event::Kind::KeyDown, 0, 0, key, ctrl); }

  // Steps for the open modal: typing, keys, a look at the screen.
  void Type(const std::string& text) {
    for (char c : text) {
      tk::Event e;
      e.Type = tk::Event::Kind::TextInput;
      e.Text = std::string(1, c);
      backend_.steps.push_back({e, {}});
    }
  }
  void Press(uint16_t key) {
    tk::Event e;
    e.Type = tk::Event::Kind::KeyDown;
    e.Key = key;
    backend_.steps.push_back({e, {}});
  }
  void Shot(const std::string& name) {
    backend_.steps.push_back(
        {{},
         [this, name] { ASSERT_TRUE(tk::SaveFrame(app_.ComposeFrame(), testing::TempDir() + "/" + name)); }});
  }

  ScreenBackend backend_;
  tk::Application app_{backend_};
  TForm1 form_{app_};
  TempFolder dir_;
};

TEST_F(DrawnDialogsTest, PaintSaveOverwriteAndPlayThroughTheDrawnDialogs) {
  const TGameState& g = form_.Game;
  Click(512, 360);  // the editor
  ASSERT_TRUE(g.EditMode);
  Key('2');
  Key('W');
  for (int x = 1; x <= 4; ++x) ClickCell(x, 2);
  Key('8');
  ClickCell(1, 2);
  Key('9');
  ClickCell(4, 2);
  app_.AdvanceBy(80);

  // Save: the dialog opens in the game's level folder; a typed folder path
  // opens that folder, a typed name without extension saves there.
  const std::string folder = dir_.Path().string();
  Type(folder);
  Press(tk::vk::Return);
  Type("drawn");
  Shot("editor_save_dialog.bmp");
  Press(tk::vk::Return);
  Key('S', true);
  EXPECT_EQ(backend_.starved, 0);
  ASSERT_TRUE(fs::exists(dir_ / "drawn.gjl"));
  EXPECT_FALSE(g.LevelChanged);

  // A change saved over the same file: the dialog starts with its name, and the
  // overwrite question, drawn, takes Enter as No and Y as Yes.
  Key('2');
  ClickCell(5, 2);
  const std::vector<uint8_t> first = ReadBytes(dir_ / "drawn.gjl");
  Press(tk::vk::Return);
  Shot("editor_overwrite_box.bmp");
  Press(tk::vk::Return);
  Key('S', true);
  EXPECT_EQ(backend_.starved, 0);
  EXPECT_TRUE(g.LevelChanged);
  EXPECT_EQ(ReadBytes(dir_ / "drawn.gjl"), first);
  Press(tk::vk::Return);
  Press('Y');
  Key('S', true);
  EXPECT_EQ(backend_.starved, 0);
  EXPECT_FALSE(g.LevelChanged);
  EXPECT_NE(ReadBytes(dir_ / "drawn.gjl"), first);

  Key(tk::vk::Escape);  // saved: no question
  ASSERT_EQ(g.ScreenMode, 1);

  // A game on it, chosen from the list of its folder.
  Type(folder);
  Press(tk::vk::Return);
  Press(tk::vk::Down);
  Press(tk::vk::Down);
  Shot("game_open_dialog.bmp");
  Press(tk::vk::Return);
  Click(512, 260);
  EXPECT_EQ(backend_.starved, 0);
  ASSERT_EQ(g.ScreenMode, 4);
  EXPECT_FALSE(g.EditMode);
  for (int x = 0; x <= g.MaxX; ++x)
    for (int y = 0; y <= g.MaxY; ++y)
      EXPECT_EQ(g.Map[x][y].Terrain, (y == 2 && x >= 1 && x <= 5) ? 5 : 0) << x << "," << y;
  EXPECT_EQ(g.Map[1][2].Owner, 1);
  EXPECT_EQ(g.Map[4][2].Owner, 2);
}

TEST_F(DrawnDialogsTest, EscapeInTheDrawnDialogCancelsAndTheLevelStaysUnsaved) {
  Click(512, 360);
  ClickCell(3, 3);
  Key('8');
  ClickCell(3, 3);
  Key('9');
  ClickCell(4, 3);
  Type("never");
  Press(tk::vk::Escape);
  Key('S', true);
  EXPECT_EQ(backend_.starved, 0);
  EXPECT_TRUE(form_.Game.LevelChanged);
  EXPECT_FALSE(fs::exists(form_.Game.AppDir + "Level/never.gjl"));
  EXPECT_TRUE(backend_.steps.empty());
}

}  // namespace
}  // namespace editortest
