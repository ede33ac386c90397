// The options screen and the keys that work everywhere: every choice is
// applied at once and kept in the settings file, read again at the next start.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "map/level_files.h"
#include "play_fixture.h"
#include "shell/broker_options.h"
#include "shell/paths.h"

namespace {

constexpr int kF11 = tk::vk::F1 + 10;

class OptionsTest : public PlayTest {
 protected:
  // Every test starts from no settings file at all, and leaves none behind.
  void SetUp() override {
    std::remove(paths::SettingsFile().c_str());
    PlayTest::SetUp();
  }
  void TearDown() override { std::remove(paths::SettingsFile().c_str()); }
  tk::Rect Row(int row) { return options::RowRect(row, 1024, 768); }
  void Key(int code, const std::string& mods = "") {
    Script("key " + std::to_string(code) + " " + mods + "\n");
  }
  TSettings Stored() { return LoadSettings(paths::SettingsFile()); }
};

TEST_F(OptionsTest, ReachedByTheGearOrOAndLeftByEscOrBack) {
  const tk::Rect gear = options::GearRect(1024, 768);
  ClickAt(gear.Left + 32, gear.Top + 32);
  EXPECT_EQ(Game().ScreenMode, options::kScreenMode);
  Key(tk::vk::Escape);
  EXPECT_EQ(Game().ScreenMode, 1) << "Esc returns without the exit question";
  EXPECT_EQ(Output().find("box"), std::string::npos) << Output();

  Key(options::kKeyO);
  EXPECT_EQ(Game().ScreenMode, options::kScreenMode);
  ClickAt(Row(options::kBack).Left + 5, Row(options::kBack).Top + 5);
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Stored(), TSettings{}) << "looking changes nothing";

  // O means nothing outside the menu.
  StartGame(3, 3);
  Key(options::kKeyO);
  EXPECT_EQ(Game().ScreenMode, 4);
}

TEST_F(OptionsTest, KeysAndClicksChangeEachRowAndKeepIt) {
  Key(options::kKeyO);
  Key(tk::vk::Right);  // player 1: Human -> Easy
  Key(tk::vk::Down);
  Key(tk::vk::Left);  // player 2: Human -> Hard (round the other way)
  Key(tk::vk::Down);
  Key(tk::vk::Return);  // window
  Key(tk::vk::Down);
  Key(tk::vk::Left);
  Key(tk::vk::Left);  // volume 80
  Key(tk::vk::Down);
  Key(tk::vk::Space);  // mute
  TSettings want;
  want.Players = {PlayerKind::Easy, PlayerKind::Hard};
  want.Fullscreen = false;
  want.Volume = 80;
  want.Mute = true;
  EXPECT_EQ(Form().Settings, want);
  EXPECT_EQ(Stored(), want);
  EXPECT_FALSE(App().GetBackend().Fullscreen());
  EXPECT_EQ(Form().Music.Volume(), 0);

  // The pointer: the left arrow or a right click steps back, the rest of a row forward.
  const tk::Rect p1 = Row(options::kPlayer1), vol = Row(options::kVolume);
  ClickAt(options::LeftArrow(p1).Left + 4, p1.Top + 30);  // Easy -> Human
  ClickAt(p1.Left + 10, p1.Top + 30);                     // Human -> Easy
  ClickAt(p1.Left + 10, p1.Top + 30);                     // Easy -> Normal
  ClickAt(vol.Left + 10, vol.Top + 30, "right");          // 70
  for (int i = 0; i < 12; ++i) ClickAt(options::RightArrow(vol).Left + 4, vol.Top + 30);
  ClickAt(Row(options::kMusic).Left + 10, Row(options::kMusic).Top + 30);  // sound again
  want.Players[0] = PlayerKind::Normal;
  want.Volume = 100;  // clamped at the top
  want.Mute = false;
  EXPECT_EQ(Stored(), want);
  EXPECT_EQ(Form().Music.Volume(), 100);

  // The next start reads what was kept.
  std::ostringstream out;
  ScriptRunner next(out);
  ASSERT_TRUE(next.Start()) << out.str();
  EXPECT_EQ(next.Form().Settings, want);
  EXPECT_FALSE(next.Backend().Fullscreen());
}

TEST_F(OptionsTest, ADamagedSettingsFileStartsWithTheDefaultsAndIsReplacedWhole) {
  paths::MakeFolder(paths::ConfigDir());
  leveltest::WriteBytes(paths::SettingsFile(), {0xff, 0x00, '[', 'x', '\n', 'v', 'o', 'l', '='});
  std::ostringstream out;
  ScriptRunner next(out);
  ASSERT_TRUE(next.Start()) << out.str();
  EXPECT_EQ(next.Form().Settings, TSettings{});
  EXPECT_TRUE(next.Backend().Fullscreen());
  std::istringstream key("key 77\n");
  ASSERT_EQ(next.Run(key), ScriptRunner::kOk);
  TSettings muted;
  muted.Mute = true;
  const std::vector<uint8_t> bytes = leveltest::ReadBytes(paths::SettingsFile());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FormatSettings(muted));
}

TEST_F(OptionsTest, ShortcutsWorkOnEveryScreenButNeverEndATurn) {
  Key(options::kKeyM);
  EXPECT_TRUE(Form().Settings.Mute);
  Key(kF11);
  EXPECT_FALSE(App().GetBackend().Fullscreen());
  StartGame(3, 3);
  const uint8_t player = Game().CurrentPlayer;
  Key(tk::vk::Return, "alt");
  EXPECT_TRUE(App().GetBackend().Fullscreen());
  EXPECT_EQ(Game().CurrentPlayer, player) << "Alt+Enter ended the turn";
  Key(options::kKeyM);
  EXPECT_FALSE(Form().Settings.Mute);
  TSettings want;
  EXPECT_EQ(Stored(), want);

  // A name being typed in a dialog keeps its M.
  tk::Event m;
  m.Type = tk::Event::Kind::KeyDown;
  m.Key = options::kKeyM;
  EXPECT_FALSE(Form().ShortcutKey(m, true));
  EXPECT_FALSE(Form().Settings.Mute);
  m.Key = kF11;
  EXPECT_TRUE(Form().ShortcutKey(m, true)) << "F11 types nothing";
}

// The broker's panel: "Broker..." right of Back (by click, or Right from Back
// and Enter), its fields typed as text, Save checking before it keeps them.
TEST_F(OptionsTest, TheBrokerPanelKeepsWhatIsTypedAndRefusesWhatWouldNotWork) {
  Key(options::kKeyO);
  Key(tk::vk::Up);  // round to Back
  Key(tk::vk::Down);
  EXPECT_EQ(Form().Options.Row, options::kPlayer1) << "Down from Back goes round as before";
  Key(tk::vk::Up);
  Key(tk::vk::Right);
  Key(tk::vk::Return);
  ASSERT_TRUE(Form().Options.Broker.Open);
  Script("text mqtt://127.0.0.1:1883\n");
  Key(tk::vk::Return);  // on to the user
  Script("text ann\n");
  Key(options::kKeyM);  // a letter while typing, not the sound
  Key(tk::vk::Down);
  Script("text s3cret pass\n");
  Key(tk::vk::Back);
  Key(tk::vk::Down);
  Key(tk::vk::Down);  // past the CA file to Save
  Key(tk::vk::Return);
  EXPECT_FALSE(Form().Options.Broker.Open);
  EXPECT_EQ(Game().ScreenMode, options::kScreenMode);
  TSettings want;
  want.Broker = "mqtt://127.0.0.1:1883";
  want.BrokerUser = "ann";
  want.BrokerPassword = "s3cret pas";
  EXPECT_EQ(Stored(), want);
  EXPECT_EQ(Output().find("s3cret"), std::string::npos);
  struct stat file {};
  ASSERT_EQ(stat(paths::SettingsFile().c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u) << "the password is this user's alone";
  EXPECT_EQ(broker_options::Masked("pä s"), "****");

  // Refused: the reason shows, the field takes the focus, nothing is kept.
  const struct {
    int Row;
    std::string Value;
  } bad[] = {{broker_options::kUrl, "http://127.0.0.1"},
             {broker_options::kUrl, "mqtt://127.0.0.1:99999"},
             {broker_options::kCa, "/no/such/ca.pem"},
             {broker_options::kPassword, " spaced"}};
  const tk::Rect button = broker_options::ButtonRect(1024, 768),
                 save = broker_options::RowRect(broker_options::kSave, 1024, 768);
  for (const auto& b : bad) {
    ClickAt(button.Left + 5, button.Top + 5);
    ASSERT_TRUE(Form().Options.Broker.Open);
    Form().Options.Broker.Values[size_t(b.Row)] = b.Value;
    ClickAt(save.Left + 5, save.Top + 5);
    EXPECT_TRUE(Form().Options.Broker.Open) << b.Value;
    EXPECT_FALSE(Form().Options.Broker.Status.empty()) << b.Value;
    EXPECT_EQ(Form().Options.Broker.Row, b.Row) << b.Value;
    EXPECT_EQ(Stored(), want) << b.Value;
    Key(tk::vk::Escape);  // leaves the panel, not the options
    EXPECT_FALSE(Form().Options.Broker.Open);
    EXPECT_EQ(Game().ScreenMode, options::kScreenMode);
  }
  EXPECT_EQ(Form().Settings, want);
}

}  // namespace
