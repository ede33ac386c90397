// A long scripted session that visits every screen and every file path and
// ends by leaving the program: under the sanitizer build LeakSanitizer checks
// at the end of this process that nothing it allocated was left behind.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>

#include "map/level_files.h"
#include "runner.h"

namespace {

TEST(FullSession, EveryScreenAndFilePathThenExit) {
  leveltest::TempFolder dir;
  const std::string saved = dir / "session.gjl";
  std::ostringstream out;
  ScriptRunner runner(out);
  ASSERT_TRUE(runner.Start()) << out.str();
  // Questions get Yes, results OK after a while on screen, dialogs the next queued path ("" cancels).
  std::deque<std::string> paths;
  runner.Backend().OnModal = [&](const tk::ModalRequest& r) {
    tk::ModalAnswer a;
    if (r.Type == tk::ModalRequest::Kind::MessageBox) {
      a.Result = r.ButtonSet == tk::Buttons::YesNo ? tk::ModalResult::Yes : tk::ModalResult::Ok;
      a.HoldMs = 300;
    } else {
      a.Path = paths.empty() ? "" : paths.front();
      if (!paths.empty()) paths.pop_front();
      a.Result = a.Path.empty() ? tk::ModalResult::Cancel : tk::ModalResult::Ok;
    }
    return a;
  };
  auto run = [&](const std::string& lines) {
    std::istringstream script(lines);
    ASSERT_EQ(runner.Run(script), ScriptRunner::kOk) << out.str();
  };
  TGameState& g = runner.Form().Game;

  // Menu hover, the tutorial's eight pages, the credits.
  std::string tour = "seed 99\nmove 512 260\nwait 200\nmove 512 460\npress left\n";
  for (int page = 0; page < 8; ++page) tour += "wait 80\npress left\n";
  run(tour + "move 512 560\npress left\nwait 80\npress left\n");
  ASSERT_EQ(g.ScreenMode, 1);

  // The editor: grow and shrink the grid, paint with every tool in every class, both starts, edge scrolling.
  std::ostringstream edit;
  edit << "move 512 360\npress left\nmove 252 8\npress left\npress left\nmove 252 75\npress left\n";
  for (int tool = 1; tool <= 3; ++tool) {
    for (const char* cls : {"81", "87", "69"}) {  // Q, W, E
      edit << "key " << 48 + tool << "\nkey " << cls << "\n";
      for (int x = 0; x < 6; ++x)
        edit << "move " << 32 + 64 * x << " " << 224 + 48 * (tool - 1) << "\npress left\n";
    }
  }
  edit << "move 160 272\npress right\nkey 56\nmove 32 224\npress left\nkey 57\nmove 288 320\npress left\n"
       << "move 1020 700\nwait 600\nmove 2 200\nwait 600\nmove 500 400\nwait 100\n";
  run(edit.str());
  ASSERT_TRUE(g.EditMode && g.Start1Set && g.Start2Set);

  // Save, save over it, load it, a new level after the question, leave.
  paths = {saved, saved, saved};
  run("key 83 ctrl\nkey 83 ctrl\nkey 76 ctrl\nmove 96 224\npress left\nkey 78 ctrl\nwait 80\nkey 27\n");
  ASSERT_EQ(g.ScreenMode, 1);

  // A game on the saved level: selections, attacks, regrouping and turns until it ends.
  paths = {saved};
  run("move 512 260\npress left\nwait 200\n");
  ASSERT_EQ(g.ScreenMode, 4);
  const std::string turn =
      "move 32 224\npress left\nwait 120\nmove 96 224\npress left\nmove 32 224\npress right\n"
      "move 96 224\npress right\nwait 40\nkey 13\nwait 350\n";
  for (int n = 0; n < 200 && g.ScreenMode == 4; ++n) run(turn);
  ASSERT_EQ(g.ScreenMode, 1) << "the game on the saved level did not end";

  // A random level, left with Esc and Yes; then the program, left the same way.
  paths = {""};
  run("move 512 260\npress left\nwait 200\nkey 27\nwait 80\nkey 27\n");
  EXPECT_TRUE(runner.Closed()) << "the session did not end with the program\n" << out.str();
}

}  // namespace
