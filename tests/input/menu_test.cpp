// The mouse on the main menu, the tutorial and the credits, and the ways back.
#include <string>

#include "play_fixture.h"

namespace {

class MenuTest : public PlayTest {
 protected:
  int W() { return App().ScreenSize().X; }
  int w0() { return Form().Assets.ButtonBmp[0][0]->Width(); }
  int h0() { return Form().Assets.ButtonBmp[0][0]->Height(); }
  int h4() { return Form().Assets.ButtonBmp[4][0]->Height(); }
  int Left() { return W() / 2 - w0() / 2; }
  int Right() { return W() / 2 + w0() / 2; }
  int Hover(int x, int y) {
    MoveTo(x, y);
    return Game().MenuHover;
  }
  // Points at menu button i and clicks it.
  void Choose(int i, const std::string& button = "left") {
    ClickAt(W() / 2, 250 + 100 * i + 1, button);
    ASSERT_EQ(Game().MenuHover, i);
  }
};

TEST_F(MenuTest, ButtonPicturesLeaveGapsForTheHoverTest) {
  // The edge cases below assume the gaps that the drawn buttons leave.
  ASSERT_LT(h0(), 98);
  ASSERT_LE(h4(), h0());
  ASSERT_GT(w0(), 0);
}

TEST_F(MenuTest, HoverAtTheEdgesOfTheButtonColumn) {
  EXPECT_EQ(Game().MenuHover, -1) << "nothing is lit before the pointer moves";
  struct Case {
    int x, y, hover;
  } const cases[] = {
      {Left(), 250, 0},
      {Right(), 250 + h0(), 0},
      {Right() + 1, 250, -1},
      {Right(), 250 + h0() + 1, -1},  // the gap below button 0
      {Left() - 1, 250, -1},
      {Left(), 249, -1},
      {Left(), 350 + h0(), 1},
      {Left(), 350 + h0() + 1, -1},
      {Left(), 450, 2},
      {Right(), 650, 4},
      {Right(), 650 + h4(), h4() <= h0() ? 4 : -1},
      {Left(), 650 + h4() + 1, -1},  // below the column
      {0, 400, -1},
      {W() - 1, 400, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Hover(c.x, c.y), c.hover) << c.x << ", " << c.y;
  // The hover test writes the pointer's height in the column only when inside it.
  Hover(Left(), 460);
  EXPECT_EQ(Game().MouseY, 210);
  Hover(Left(), 100);
  EXPECT_EQ(Game().MouseY, 210);
}

// Every button is hit-tested with button 0's size, the column's bottom with button 4's.
TEST_F(MenuTest, HoverUsesTheLoadedPictureSizes) {
  Form().Assets.ButtonBmp[0][0]->SetSize(200, 120);
  Form().Assets.ButtonBmp[4][0]->SetSize(200, 130);
  EXPECT_EQ(Hover(512 + 100, 250), 0);
  EXPECT_EQ(Hover(512 + 101, 250), -1);
  EXPECT_EQ(Hover(412, 349), 0);  // no gaps left
  EXPECT_EQ(Hover(412, 780), 5);  // the column ends at 650 + button 4's height
  EXPECT_EQ(Hover(412, 781), -1);
  EXPECT_EQ(Hover(412, 760), 5);  // below the fifth button's band, inside the column

  const std::string before = Runner().DumpJson();
  Script("press left\n");  // a hover of 5 runs nothing
  EXPECT_EQ(Runner().DumpJson(), before);
}

TEST_F(MenuTest, ClickOutsideTheButtonsDoesNothing) {
  MoveTo(10, 10);
  const std::string before = Runner().DumpJson();
  Script("press left\npress right\n");
  EXPECT_EQ(Runner().DumpJson(), before);
}

TEST_F(MenuTest, AnyButtonRunsTheLitMenuButton) {
  for (const char* button : {"left", "right", "middle"}) {
    SCOPED_TRACE(button);
    Choose(3, button);
    EXPECT_EQ(Game().ScreenMode, 3);
    Script("press left\n");
    ASSERT_EQ(Game().ScreenMode, 1);
  }
  // The press's own position is not looked at: the last movement lit button 3.
  tk::Event press;
  press.Type = tk::Event::Kind::MouseDown;
  press.Button = tk::MouseButton::Left;
  press.X = W() / 2;
  press.Y = 260 + 200;  // over button 2
  App().Dispatch(press);
  EXPECT_EQ(Game().ScreenMode, 3);
}

TEST_F(MenuTest, TutorialTurnsEightPagesThenReturns) {
  Choose(2);
  ASSERT_EQ(Game().ScreenMode, 2);
  EXPECT_EQ(Game().TutorialPage, 0);
  const char* buttons[] = {"left", "right", "middle"};
  for (int page = 1; page <= 7; ++page) {
    Script(std::string("press ") + buttons[page % 3] + "\n");
    EXPECT_EQ(Game().ScreenMode, 2);
    EXPECT_EQ(Game().TutorialPage, page);
  }
  // Moving over the tutorial lights nothing and records nothing.
  const int mouseY = Game().MouseY;
  MoveTo(Left(), 250);
  EXPECT_EQ(Game().MenuHover, 2);
  EXPECT_EQ(Game().MouseY, mouseY);

  Script("press left\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Game().TutorialPage, 7);
  // Back on the menu the tutorial button is still lit: a click without moving opens it again.
  Script("press left\n");
  EXPECT_EQ(Game().ScreenMode, 2);
  EXPECT_EQ(Game().TutorialPage, 0);
}

TEST_F(MenuTest, CreditsReturnOnAnyClick) {
  Choose(3);
  MoveTo(Left(), 250);
  EXPECT_EQ(Game().MenuHover, 3);
  Script("press middle\n");
  EXPECT_EQ(Game().ScreenMode, 1);
}

// Esc on the screens outside the map view.
TEST_F(MenuTest, EscapeLeavesTutorialAndCreditsAtOnce) {
  Choose(2);
  Script("press left\npress left\nkey 27\n");  // no box may open: none is answered
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Game().TutorialPage, 2);
  Choose(3);
  Script("key 27 shift\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Output(), "");
}

// The exit question, from Esc on the menu and from the last button.
class ExitQuestion : public MenuTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Ask() {
    if (std::string(GetParam()) == "escape") {
      Script("key 27\n");
    } else {
      Choose(4);
    }
  }
};

TEST_P(ExitQuestion, NoKeepsTheMenuAsItWas) {
  MoveTo(W() / 2, 651);
  const std::string before = Runner().DumpJson();
  Script("box no\n");
  Ask();
  EXPECT_EQ(Output(),
            "{\"box\": {\"text\": \"Exit program?\", \"caption\": \"Continue?\", "
            "\"buttons\": [\"Yes\", \"No\"], \"answer\": \"no\"}}\n");
  EXPECT_FALSE(Runner().Closed());
  EXPECT_EQ(Runner().DumpJson(), before);
}

TEST_P(ExitQuestion, YesClosesTheProgram) {
  Script("box yes\n");
  Ask();
  EXPECT_TRUE(Runner().Closed());
  EXPECT_NE(Output().find("\"answer\": \"yes\"}}\n{\"closed\": true}\n"), std::string::npos) << Output();
}

INSTANTIATE_TEST_SUITE_P(Menu, ExitQuestion, ::testing::Values("escape", "button"));

TEST_F(MenuTest, EditorButtonOpensAnEmptyLevel) {
  Choose(1);
  EXPECT_EQ(Game().ScreenMode, 4);
  EXPECT_TRUE(Game().EditMode);
  EXPECT_TRUE(Form().UpDown1.Visible);
  EXPECT_TRUE(Form().UpDown2.Visible);
  EXPECT_EQ(Game().MaxX, 15);
  EXPECT_EQ(Game().MaxY, 13);
}

TEST_F(MenuTest, GameButtonAsksForALevelAndStartsIt) {
  MakeLevel(4, 3, 1, {0, 1}, {3, 1});
  const std::string path = LevelPath();
  Form().Levelspeichern(path);
  Script("dialog " + path + "\n");
  Choose(0);
  EXPECT_EQ(Game().ScreenMode, 4);
  EXPECT_FALSE(Game().EditMode);
  EXPECT_EQ(Game().MaxX, 3);
  EXPECT_EQ(Game().Map[0][1].Owner, 1);
  EXPECT_EQ(Game().Map[3][1].Owner, 2);
}

TEST_F(MenuTest, MenuChoiceAboveFourDoesNothing) {
  const std::string before = Runner().DumpJson();
  for (int i : {5, 6, 127, 255}) Form().MenueAuswahl(uint8_t(i));
  EXPECT_EQ(Runner().DumpJson(), before);
}

}  // namespace
