// The settings file: defaults for whatever is missing or unreadable, every
// value read back as written, and an atomic write that never loses the old file.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "map/level_files.h"
#include "shell/paths.h"
#include "support/read_only.h"

namespace {

namespace fs = std::filesystem;
using leveltest::ReadBytes;
using leveltest::TempFolder;
using leveltest::WriteBytes;

// Goes through bytes so that zero bytes and line ends reach the file unchanged.
void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(Settings, WhatCannotBeReadKeepsItsDefault) {
  TempFolder dir;
  const TSettings defaults;
  EXPECT_EQ(LoadSettings(dir / "missing.ini"), defaults);
  // Values that differ from the defaults give the round trip its worth: a lost value that equals
  // its default would go unseen, so a new field needs a different one here.
  TSettings custom;
  custom.Players = {PlayerKind::Hard, PlayerKind::Easy};
  custom.Fullscreen = false;
  custom.SharpScaling = false;
  custom.Volume = 40;
  custom.Mute = true;
  custom.Gamepad = false;
  custom.EffectsVolume = 70;
  custom.ComputerPace = Pace::Fast;
  custom.Language = "de";
  // The whole settings are compared, so a bad line must not disturb another field either. The
  // binary text is given with its length of 10, because the zero byte in it would otherwise end
  // the string after 4.
  const struct {
    const char* what;
    std::string text;
    TSettings expected;
  } cases[] = {
      {"empty", "", defaults},
      {"binary junk", std::string("\x01\xff\xfe[\0zz\n=\n", 10), defaults},
      {"every value", FormatSettings(custom), custom},
      {"bad values",
       "[players]\nplayer1 = expert\nplayer2 = \npace = quick\n[window]\nfullscreen = maybe\nscaling = "
       "blurry\n[sound]\nvolume = 101\nmute = "
       "1\neffects = -1\n[input]\ngamepad = false\n",
       defaults},
      {"a negative or partly numeric volume", "[sound]\nvolume = -5\nvolume = 30%\n", defaults},
      {"keys outside their section", "player1 = hard\n[sound]\nfullscreen = false\n", defaults},
      // An indented line continues the value before it; one that could not be
      // written back as it reads (a " ;" or a leading ';' would start a comment,
      // a long line would be cut) is skipped.
      {"free text continued on indented lines",
       "[display]\nlanguage = de\n  fr ;x\n[online]\naddress = 1.2.3.4\n  5.6.7.8 ;c\n  9.9.9.9\nbroker = "
       "a\nbroker=;b\n"
       "user = u\n  " +
           std::string(181, 'v') + "\n",
       [] {
         TSettings s;
         s.Language = "de";
         s.OnlineAddress = "9.9.9.9";
         s.Broker = "a";
         s.BrokerUser = "u";
         return s;
       }()},
      {"good lines among damaged ones",
       "[players\nplayer2 = normal\n[players]\n]]]\nplayer2 = normal\n[sound]\nvolume = 30\n",
       [] {
         // The unclosed header and the line of brackets must not keep the good lines after them
         // from being read.
         TSettings s;
         s.Players[1] = PlayerKind::Normal;
         s.Volume = 30;
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, so nothing of the case before is left.
    WriteText(dir / "settings.ini", c.text);
    EXPECT_EQ(LoadSettings(dir / "settings.ini"), c.expected);
  }
}

TEST(Settings, SavingMakesTheFolderAndReplacesADamagedFileWhole) {
  TempFolder dir;
  // Neither of the two folders exists yet, so the first save has to create both.
  const std::string path = dir / "config/brovak-kessarine/settings.ini";
  TSettings s;
  s.Players[0] = PlayerKind::Normal;
  s.Volume = 70;
  ASSERT_TRUE(SaveSettings(s, path));
  EXPECT_EQ(LoadSettings(path), s);

  // The garbage is longer than the settings, so writing over its start alone would leave a tail
  // that the byte comparison below finds.
  WriteText(path, "\x7f\x45garbage that is long enough to be more than the new file will hold\n\n\n\n");
  ASSERT_TRUE(SaveSettings(s, path));
  const std::vector<uint8_t> bytes = ReadBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FormatSettings(s));
  EXPECT_EQ(dir.Names("config/brovak-kessarine"), std::vector<std::string>{"settings.ini"})
      << "no temporary left";
}

TEST(Settings, AnUnwritableFolderFailsAndKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = dir / "settings.ini";
  TSettings old;
  old.Volume = 10;
  // The old file has to be written before the folder is locked.
  ASSERT_TRUE(SaveSettings(old, path));
  // Holds the lock for the rest of the test, so both saves below meet a folder they cannot write
  // to.
  ReadOnlyFolder locked(dir.Path().string());
  if (!locked.Locked()) GTEST_SKIP() << "cannot make a folder read-only here";
  TSettings changed;
  changed.Mute = true;
  EXPECT_FALSE(SaveSettings(changed, path));
  EXPECT_EQ(LoadSettings(path), old);
  // Here the subfolder cannot be created, which must be reported as a failure as well.
  EXPECT_FALSE(SaveSettings(changed, dir / "sub/settings.ini"));
}

TEST(Paths, XdgFoldersFollowTheVariablesOrTheHomeFolder) {
  // The values are copied into strings because setenv may invalidate what getenv returned, and a
  // null pointer must not be used to build a string.
  const std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(paths::SettingsFile(), "/x/conf/brovak-kessarine/settings.ini");
  EXPECT_EQ(paths::UserLevelDir(), "/x/data/brovak-kessarine/levels");
  EXPECT_EQ(paths::SavesDir(), "/x/data/brovak-kessarine/saves");
  // Unset, empty or relative: the defaults under HOME.
  setenv("HOME", "/home/p", 1);
  // One variable is relative and the other empty, so both reasons for falling back to HOME are
  // covered.
  setenv("XDG_CONFIG_HOME", "relative/conf", 1);
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(paths::ConfigDir(), "/home/p/.config/brovak-kessarine");
  EXPECT_EQ(paths::UserDataDir(), "/home/p/.local/share/brovak-kessarine");
  // The environment is shared by all tests of the process. A variable that was unset comes back
  // empty, which for the XDG ones means the same default folders.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
