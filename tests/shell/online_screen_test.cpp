// The "Play online" screen and hosting in the window: N opens it, a code is
// typed without the typing being taken for shortcuts, a bad code says why,
// and a hosted game waits with nobody able to play until the other side is there.
#include "shell/online_screen.h"

#include <string>

#include "support/game_fixture.h"

namespace {

class OnlineScreenTest : public GameTest {
 protected:
  void Key(int code, const std::string& mods = "") { Script("key " + std::to_string(code) + mods + "\n"); }
};

TEST_F(OnlineScreenTest, TheCodeIsTypedAndABadOneSaysWhy) {
  Key(online::kKeyN);
  ASSERT_EQ(Game().ScreenMode, online::kScreenMode);
  Key(tk::vk::Down);  // to the code's row
  for (char c : std::string("AB2M")) Key(c);
  Key(tk::vk::Back);
  EXPECT_EQ(Form().OnlineView.Code, "AB2");
  EXPECT_FALSE(Form().Settings.Mute) << "M is a letter of the code here";
  Key(tk::vk::Return);
  EXPECT_EQ(Form().Online, nullptr);
  EXPECT_NE(Form().OnlineView.Status.find("Wrong code"), std::string::npos) << Form().OnlineView.Status;
  Key(tk::vk::Escape);
  EXPECT_EQ(Game().ScreenMode, 1);
}

TEST_F(OnlineScreenTest, AHostWaitsAndNobodyPlaysUntilTheOtherSideIsThere) {
  Form().Settings.OnlineAddress = "127.0.0.1";
  Form().Settings.OnlinePort = 0;  // any free port
  std::string error;
  ASSERT_TRUE(Form().HostGame("Level/Level1.gjl", error)) << error;
  ASSERT_TRUE(Form().InGame());
  EXPECT_EQ(Form().Online->Now(), TOnline::State::Waiting);
  EXPECT_TRUE(Form().SeatToMove()) << "the map takes no clicks while waiting";
  const auto before = Form().MatchFromGame();
  Key(tk::vk::Return);  // Enter would end the turn
  EXPECT_TRUE(Form().MatchFromGame() == before);

  Key('C', " ctrl");
  EXPECT_EQ(Runner().Backend().ClipboardText(), Form().Online->Code());

  // Esc and Yes leave: the online game ends and its file stays for a later host.
  Script("box yes\nkey 27\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Form().Online, nullptr);
  EXPECT_FALSE(Form().OnlineFile.empty());
}

}  // namespace
