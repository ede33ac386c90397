#include <gtest/gtest.h>

#include <sstream>

#include "support/game_fixture.h"

namespace {

using StartupTest = GameTest;

TEST_F(StartupTest, StartValuesAfterTheWindowIsCreated) {
  const TGameState& g = Game();
  EXPECT_EQ(g.ScreenMode, 1);
  EXPECT_EQ(g.MenuHover, -1);
  EXPECT_EQ(g.ViewCols, 16);
  EXPECT_EQ(g.ViewRows, 14);
  EXPECT_EQ(g.EditorTool, 1);
  EXPECT_FALSE(g.EditMode);
  EXPECT_FALSE(g.Start1Set);
  EXPECT_FALSE(g.Start2Set);
  // Nothing of a game exists yet.
  EXPECT_EQ(g.CarryElement, 0);
  EXPECT_EQ(g.CurrentPlayer, 0);
  EXPECT_EQ(g.Round, 0);
  // A one-cell map of zeros.
  EXPECT_EQ(g.MaxX, 0);
  EXPECT_EQ(g.MaxY, 0);
  EXPECT_EQ(g.Map.Columns(), 1u);
  EXPECT_EQ(g.Map.Rows(), 1u);
  const TCell& c = g.Map[0][0];
  EXPECT_EQ(c.Terrain + c.Element + c.Life + c.Owner + c.Units, 0);
  // The spin controls followed MaxX and MaxY and stay hidden.
  EXPECT_EQ(Form().UpDown1.Position(), 0);
  EXPECT_EQ(Form().UpDown2.Position(), 0);
  EXPECT_FALSE(Form().UpDown1.Visible);
  EXPECT_EQ(Form().UpDown1.Left, 240);
  EXPECT_EQ(Form().UpDown2.Top, 50);
  EXPECT_EQ(g.AppDir, std::string(KESSARINE_GAME_DIR) + "/");
  EXPECT_EQ(Form().OpenLevel.InitialDir, g.AppDir + "Level");
  EXPECT_EQ(Form().SaveLevel.InitialDir, g.AppDir + "Level");
}

TEST_F(StartupTest, OnlyTheFrameAndScrollTimersRunOnTheMenu) {
  EXPECT_TRUE(Form().FrameTimer.Enabled());
  EXPECT_TRUE(Form().RechtsTimer.Enabled());
  EXPECT_FALSE(Form().PfeilTimer.Enabled());
  EXPECT_FALSE(Form().WarnTimer.Enabled());
  EXPECT_FALSE(Form().WarnTimer2.Enabled());
  EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
}

TEST_F(StartupTest, BackToMenueClearsOnlyTheScreenAndTheEditor) {
  Game().ScreenMode = 4;
  Game().EditMode = true;
  Game().Selected = true;
  Game().CarryElement = 2;
  Form().UpDown1.Visible = Form().UpDown2.Visible = true;
  Form().SchlangenTimer1.SetEnabled(true);
  Form().BackToMenue();
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_FALSE(Game().EditMode);
  EXPECT_FALSE(Form().UpDown1.Visible);
  EXPECT_FALSE(Form().UpDown2.Visible);
  EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
  EXPECT_TRUE(Game().Selected);
  EXPECT_EQ(Game().CarryElement, 2);
}

TEST(StartupScreen, ADesktopThatCannotBeQueriedKeepsItsOwnSize) {
  std::ostringstream out;
  ScriptRunner runner(out, tk::Point{1280, 1024});
  runner.Backend().displayQueryWorks = false;
  ASSERT_TRUE(runner.Start()) << out.str();
  EXPECT_EQ(runner.Form().ScreenWidth(), 1280);
  EXPECT_EQ(runner.Form().Game.ViewCols, 20);
  EXPECT_EQ(runner.Form().Game.ViewRows, 19);
  EXPECT_EQ(runner.Form().Assets.BackBuffer->Width(), 1280);
  EXPECT_EQ(runner.Form().ClientHeight(), 1024);
}

TEST(StartupScreen, AQueryableDesktopGivesTheGameA1024By768Screen) {
  std::ostringstream out;
  ScriptRunner runner(out, tk::Point{1920, 1080});
  ASSERT_TRUE(runner.Start()) << out.str();
  EXPECT_EQ(runner.Form().ScreenWidth(), 1024);
  EXPECT_EQ(runner.Form().ScreenHeight(), 768);
}

TEST_F(StartupTest, FramesAreDrawnEvery40MsFromTheEndOfStartUp) {
  const int before = Runner().Backend().presents;
  Script("wait 39\n");
  App().PresentIfDirty();
  const int afterFirstWait = Runner().Backend().presents;
  Script("wait 1\n");
  App().PresentIfDirty();
  EXPECT_EQ(afterFirstWait, before + 1);  // the size set at start-up, not yet a frame
  EXPECT_EQ(Runner().Backend().presents, afterFirstWait + 1);
}

}  // namespace

namespace {

// A screen on which nothing moves is drawn and presented once; a change of
// what it shows, or a control shown over it, presents it again.
TEST_F(StartupTest, AStillMenuIsPresentedOnceUntilSomethingChanges) {
  Script("move 5 5\nwait 40\n");
  App().PresentIfDirty();
  const int first = Runner().Backend().presents;
  const uint64_t drawn = Form().ClientVersion();
  Script("wait 400\n");
  App().PresentIfDirty();
  EXPECT_EQ(Runner().Backend().presents, first);
  EXPECT_EQ(Form().ClientVersion(), drawn) << "the unchanged menu was drawn again";

  Script("move 512 280\nwait 40\n");  // lights the start button
  App().PresentIfDirty();
  EXPECT_EQ(Runner().Backend().presents, first + 1);

  Form().UpDown1.Visible = true;
  App().PresentIfDirty();
  EXPECT_EQ(Runner().Backend().presents, first + 2);
  App().PresentIfDirty();
  EXPECT_EQ(Runner().Backend().presents, first + 2);
}

// What the real program printed and how it ended, started with `environment` (as `env` takes it) and
// killed after `seconds` at the latest.
std::string RunTheGame(const std::string& environment, int seconds) {
  const std::string command = "cd '" KESSARINE_GAME_DIR "' && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " +
                              environment + " timeout -s KILL " + std::to_string(seconds) +
                              " ./kessarine 2>&1; echo \"exit $?\"";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// Without a display the game says which one it could not open and ends, instead of running where
// nobody sees it; a driver that shows nothing still runs when it is asked for.
TEST(StartupDisplay, NoDisplayEndsTheGameWithAMessageNamingIt) {
  std::string out = RunTheGame("DISPLAY=:4077", 30);
  EXPECT_NE(out.find("The display \":4077\" cannot be opened"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 1\n"), std::string::npos) << out;
  out = RunTheGame("-u DISPLAY", 30);
  EXPECT_NE(out.find("DISPLAY is not set"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 1\n"), std::string::npos) << out;
  out = RunTheGame("-u DISPLAY SDL_VIDEODRIVER=offscreen", 3);
  EXPECT_NE(out.find("exit 137\n"), std::string::npos) << "it should still have been running: " << out;
}

}  // namespace
