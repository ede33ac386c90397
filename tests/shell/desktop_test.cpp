// The game as an installed program: its command line, its data found beside
// it or under <prefix>/share whatever the current folder, and the user's own
// levels kept apart when the game's folder is read-only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "map/level_files.h"
#include "shell/command_line.h"
#include "shell/paths.h"
#include "support/read_only.h"
#include "toolkit/file_dialog.h"
#include "toolkit/platform.h"

namespace {

namespace fs = std::filesystem;
using leveltest::TempFolder;

TEST(CommandLine, GnuStyleOptions) {
  using A = TCommandLine::Action;
  // An empty `fullscreen` means that neither option was given, which is not the same as false.
  // When both are given the last one counts, and --help ends the parsing, so the --bogus after it
  // raises no error.
  const struct {
    std::vector<const char*> args;
    A action;
    std::optional<bool> fullscreen;
    const char* message;
  } cases[] = {
      {{}, A::Run, std::nullopt, ""},
      {{"--windowed"}, A::Run, false, ""},
      {{"--windowed", "--fullscreen"}, A::Run, true, ""},
      {{"--fullscreen", "--windowed", "--"}, A::Run, false, ""},
      {{"--windowed", "--help", "--bogus"}, A::Help, false, ""},
      {{"--version"}, A::Version, std::nullopt, ""},
      {{"--bogus"},
       A::Error,
       std::nullopt,
       "bk: unrecognized option '--bogus'\nTry 'bk --help' for more information.\n"},
      {{"-w"}, A::Error, std::nullopt, "bk: invalid option -- 'w'\nTry 'bk --help' for more information.\n"},
      {{"level.gjl"},
       A::Error,
       std::nullopt,
       "bk: unexpected argument 'level.gjl'\nTry 'bk --help' for more information.\n"},
      {{"--", "--help"},
       A::Error,
       std::nullopt,
       "bk: unexpected argument '--help'\nTry 'bk --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    // The program name is given with its folder, while the expected messages start with plain
    // "bk", so the parser has to strip the path.
    std::vector<const char*> argv{"/usr/games/bk"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string trace;
    for (const char* a : c.args) trace += std::string(a) + " ";
    SCOPED_TRACE(trace);
    const TCommandLine line = ParseCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(line.What, c.action);
    // For help the table's `fullscreen` value is not compared, as the game does not start then.
    if (c.action != A::Help) {
      EXPECT_EQ(line.Fullscreen, c.fullscreen);
    }
    EXPECT_EQ(line.Message, c.message);
  }
  const std::string help = HelpText("bk");
  for (const char* option : {"--fullscreen", "--windowed", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(help.rfind("Usage: bk ", 0), 0u);
}

// An installed game: <prefix>/bin/brovak-kessarine and the game's data under
// <prefix>/share/brovak-kessarine (the pictures, music and font of the build,
// and a copy of the shipped levels).
class Installed {
 public:
  // Linked parts are shared with the build, but the levels are copied, because a test makes that
  // folder read-only and must not do so to the build's own. No program file is put into bin; only
  // its path is used.
  Installed() {
    share_ = prefix_.Path() / "share" / paths::kAppFolder;
    fs::create_directories(share_);
    fs::create_directories(prefix_.Path() / "bin");
    const fs::path game(KESSARINE_GAME_DIR);
    for (const char* part : {"Grafik", "Sound", texts::kFontFile})
      fs::create_symlink(game / part, share_ / part);
    fs::copy(game / texts::kLevelFolder, share_ / texts::kLevelFolder);
  }
  std::string Program() const { return (prefix_.Path() / "bin" / "brovak-kessarine").string(); }
  // The closing slash matches the form in which paths::DataDir returns a folder.
  std::string Data() const { return share_.string() + "/"; }
  std::string Levels() const { return (share_ / texts::kLevelFolder).string(); }

 private:
  TempFolder prefix_;
  fs::path share_;
};

TEST(DataFolder, FoundBesideTheProgramOrUnderItsShareFolder) {
  // In the build folder the program and its data lie side by side, so the answer is that folder
  // itself.
  EXPECT_EQ(paths::DataDir(std::string(KESSARINE_GAME_DIR) + "/kessarine"),
            std::string(KESSARINE_GAME_DIR) + "/");
  Installed installed;
  EXPECT_EQ(paths::DataDir(installed.Program()), installed.Data());
  // Neither: the program's own folder, where the missing pictures are then named.
  EXPECT_EQ(paths::DataDir("/nowhere/bin/game"), "/nowhere/bin/");
}

// The installed game started from another folder, its dialogs answered by the test.
class InstalledGame : public ::testing::Test {
 protected:
  // The order matters: the program path has to be set before the runner starts, because the game
  // finds its data from it, and the modal handler has to be in place so that boxes during the
  // start are answered and recorded too. The current folder is / so that a path relative to it
  // would not find the data by luck.
  void SetUp() override {
    tk::OverrideProgramPath(installed_.Program());
    ASSERT_EQ(chdir("/"), 0);
    runner_ = std::make_unique<ScriptRunner>(out_);
    runner_->Backend().OnModal = [this](const tk::ModalRequest& r) {
      tk::ModalAnswer a;
      if (r.Type == tk::ModalRequest::Kind::MessageBox) {
        // Questions are answered with Yes and plain messages with Ok, so no box can hold up a
        // script. Tests look into boxes_ to see whether one appeared.
        a.Result = r.ButtonSet == tk::Buttons::YesNo ? tk::ModalResult::Yes : tk::ModalResult::Ok;
        boxes_.push_back(r.Text);
      } else {
        dialogs_.push_back(r.InitialDir);
        // An empty answer_ cancels the dialog; otherwise it is the file name chosen in the folder
        // where the dialog opened.
        a.Result = answer_.empty() ? tk::ModalResult::Cancel : tk::ModalResult::Ok;
        a.Path = r.InitialDir + "/" + answer_;
      }
      return a;
    };
    ASSERT_TRUE(runner_->Start()) << out_.str();
  }
  void TearDown() override {
    // The runner goes first, while the members its handler uses still exist. The program path and
    // current folder belong to the whole process, so they are set back to the build's for the
    // tests that follow.
    runner_.reset();
    tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine");
    ASSERT_EQ(chdir(KESSARINE_GAME_DIR), 0);
  }
  void Script(const std::string& lines) {
    std::istringstream in(lines);
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(runner_->Run(in), ScriptRunner::kOk) << out_.str();
  }
  TGameState& Game() { return runner_->Form().Game; }

  Installed installed_;
  std::ostringstream out_;
  // Declared after out_, so it is destroyed before the stream it writes to.
  std::unique_ptr<ScriptRunner> runner_;
  std::vector<std::string> boxes_, dialogs_;
  std::string answer_;
};

TEST_F(InstalledGame, StartsFromAnotherFolderAndACancelledDialogPlaysAShippedLevel) {
  EXPECT_EQ(Game().AppDir, installed_.Data());
  Script("move 512 290\npress left\n");
  // Exactly one dialog was opened, and it began in the installed level folder. answer_ is still
  // empty, so it was cancelled.
  ASSERT_EQ(dialogs_, std::vector<std::string>{installed_.Levels()});
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(Game().ScreenMode, 4);
  EXPECT_GT(Game().MaxX, 0);
  EXPECT_TRUE(Game().Start1Set && Game().Start2Set);
}

TEST_F(InstalledGame, AReadOnlyLevelFolderSendsSavesToTheUsersFolderWhichTheOpenDialogLists) {
  // Must stay alive to the end of the test, as the folder is meant to be locked during both the
  // save and the dialog.
  ReadOnlyFolder locked(installed_.Levels());
  // Permission bits do not stop a user such as root, and then the fallback under test would not
  // happen.
  if (!locked.Locked()) GTEST_SKIP() << "cannot make a folder read-only here";
  // The editor: a row of meadow, both starts placed on it, then Ctrl+S.
  Script(
      "move 512 370\npress left\nkey 49\nmove 32 224\ndown left\nmove 96 224\nmove 160 224\nmove 224 224\n"
      "move 288 224\nup left\nkey 56\nmove 32 224\npress left\nkey 57\nmove 288 224\npress left\n");
  // The name is given without an extension; the file found below is mine.gjl, so saving has to add
  // it.
  answer_ = "mine";
  Script("key 83 ctrl\n");
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  ASSERT_EQ(dialogs_, std::vector<std::string>{paths::UserLevelDir()});
  EXPECT_TRUE(tk::FileExists(paths::UserLevelDir() + "/mine.gjl"));
  EXPECT_FALSE(Game().LevelChanged);

  // The open dialog starts among the shipped levels and offers the user's as a place.
  TForm1& form = runner_->Form();
  // The dialog is built by hand here instead of going through the handler, so its folder and
  // places have to be prepared first.
  form.PrepareLevelDialogs();
  tk::FileDialogModal dialog(tk::FileDialog::Kind::Open, "Open level", form.OpenLevel.InitialDir,
                             form.OpenLevel.Filter, {}, form.OpenLevel.Places);
  EXPECT_EQ(dialog.Folder(), installed_.Levels());
  // Fatal, because the next lines index the second place.
  ASSERT_EQ(form.OpenLevel.Places.size(), 2u);
  EXPECT_EQ(form.OpenLevel.Places[1].Label, texts::kUserLevelsPlace);
  const tk::Rect place = dialog.PlaceButton(1);
  tk::Event click;
  // The press lands 5 pixels inside the button's corner and goes straight to the dialog, whose
  // folder must then have changed.
  click.Type = tk::Event::Kind::MouseDown;
  click.X = place.Left + 5;
  click.Y = place.Top + 5;
  dialog.HandleEvent(click);
  EXPECT_EQ(dialog.Folder(), paths::UserLevelDir());
  const auto listed = dialog.Entries();
  EXPECT_NE(std::find(listed.begin(), listed.end(), tk::FileDialogModal::Entry{"mine.gjl", false}),
            listed.end());
}

}  // namespace
