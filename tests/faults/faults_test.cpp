// Faults from outside the game: missing and damaged pictures, missing music
// and font, saves onto a full or read-only disk, a save cut off between write
// and rename, and every kind of refused level file reached the way players
// reach it (the menu's open dialog, the editor's Ctrl+L and Ctrl+S).
#include <SDL_ttf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/level_files.h"
#include "support/game_fixture.h"
#include "toolkit/fonts.h"
#include "toolkit/music.h"
#include "toolkit/platform.h"

namespace {

namespace fs = std::filesystem;
using leveltest::LevelBytes;
using leveltest::ReadBytes;
using leveltest::TempFolder;
using leveltest::WriteBytes;

// Runs the game placed in another folder for one scope (it finds its data
// beside the program, not in the current folder), then puts it back.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) { tk::OverrideProgramPath((folder / "kessarine").string()); }
  ~InFolder() { tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine"); }
};

// A copy of the game folder's pictures, font and music to break one piece at a time.
class GameCopy {
 public:
  GameCopy() {
    for (const char* part : {"Grafik", "Sound", texts::kFontFile})
      fs::copy(fs::path(KESSARINE_GAME_DIR) / part, dir_.Path() / part, fs::copy_options::recursive);
    fs::remove(dir_.Path() / "Grafik" / ".stamp");
  }
  const fs::path& Path() const { return dir_.Path(); }
  // The pictures of Grafik/ itself; each language's own set is in a folder of its own.
  std::vector<std::string> Pictures() const {
    std::vector<std::string> names = dir_.Names("Grafik");
    std::erase_if(names, [](const std::string& n) { return !n.ends_with(".bmp"); });
    return names;
  }

 private:
  TempFolder dir_;
};

// What a start in `folder` printed, and whether it got to the menu.
struct StartResult {
  bool started;
  std::string output;
};

StartResult StartIn(const fs::path& folder) {
  InFolder in(folder);
  std::ostringstream out;
  ScriptRunner runner(out);
  const bool started = runner.Start();
  if (started) {
    EXPECT_EQ(runner.Form().Game.ScreenMode, 1);
  }
  return {started, out.str()};
}

TEST(MissingPictures, EachMissingPictureStopsTheStartNamingIt) {
  GameCopy copy;
  const std::vector<std::string> pictures = copy.Pictures();
  ASSERT_EQ(pictures.size(), 78u);
  for (const std::string& name : pictures) {
    SCOPED_TRACE(name);
    const fs::path picture = copy.Path() / "Grafik" / name;
    fs::rename(picture, copy.Path() / name);
    const StartResult r = StartIn(copy.Path());
    fs::rename(copy.Path() / name, picture);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.output.find("Grafik/" + name), std::string::npos) << r.output;
  }
  EXPECT_TRUE(StartIn(copy.Path()).started) << "the copy itself starts";
}

// The headers of an uncompressed picture claiming `width` x `height` pixels of `bits` bits, padded
// with zeros to `size` bytes.
std::vector<uint8_t> BmpHeaders(int32_t width, int32_t height, uint16_t bits, size_t size) {
  std::vector<uint8_t> b(std::max<size_t>(size, 54 + 1024), 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, uint32_t(b.size()), 4);
  put(10, bits <= 8 ? 54 + 1024 : 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(width), 4);
  put(22, uint32_t(height), 4);
  put(26, 1, 2);
  put(28, bits, 2);
  return b;
}

TEST(DamagedPictures, ADamagedPictureStopsTheStartNamingIt) {
  GameCopy copy;
  std::vector<uint8_t> real = ReadBytes((copy.Path() / "Grafik" / "Logo.bmp").string());
  ASSERT_GT(real.size(), 200u);
  std::vector<uint8_t> noWidth = real;
  for (int at = 18; at < 22; ++at) noWidth[at] = 0;  // the info header's width
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
      {"cut after the headers", std::vector<uint8_t>(real.begin(), real.begin() + 60)},
      {"a width of 0", noWidth},
      // Small files whose headers claim gigabytes: refused before anything is allocated.
      {"5 KB claiming 60000 x 60000 in 8 bits", BmpHeaders(60000, 60000, 8, 5000)},
      {"5 KB claiming 60000 x 60000 in 24 bits", BmpHeaders(60000, 60000, 24, 5000)},
      {"5 KB claiming 20000 x 20000 in 24 bits", BmpHeaders(20000, 20000, 24, 5000)},
  };
  for (const char* name : {"Logo.bmp", "Tutorial3.bmp", "Pfeil.bmp"}) {
    const fs::path picture = copy.Path() / "Grafik" / name;
    const std::vector<uint8_t> good = ReadBytes(picture.string());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      WriteBytes(picture.string(), c.bytes);
      const StartResult r = StartIn(copy.Path());
      EXPECT_FALSE(r.started);
      EXPECT_NE(r.output.find(std::string("Grafik/") + name), std::string::npos) << r.output;
    }
    WriteBytes(picture.string(), good);
  }

  // Sound pictures of another size than the game draws, and a FIFO in a picture's place
  // (which must not hang the start).
  const fs::path logo = copy.Path() / "Grafik" / "Logo.bmp";
  const std::vector<std::vector<uint8_t>> otherSizes = {BmpHeaders(721, 210, 24, 54 + 724 * 210),
                                                        BmpHeaders(720, 211, 8, 54 + 1024 + 720 * 211)};
  for (const std::vector<uint8_t>& bytes : otherSizes) {
    WriteBytes(logo.string(), bytes);
    const StartResult r = StartIn(copy.Path());
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.output.find("Grafik/Logo.bmp\\\" is not 720 x 210 pixels."), std::string::npos) << r.output;
  }
  fs::remove(logo);
  ASSERT_EQ(mkfifo(logo.c_str(), 0644), 0);
  const StartResult r = StartIn(copy.Path());
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.output.find("Grafik/Logo.bmp"), std::string::npos) << r.output;
}

// A backend that lets the music device open the audio output (the dummy driver here).
class AudioBackend : public tk::HeadlessBackend {
 public:
  bool AudioAllowed() const override { return true; }
};

// Music and font missing, or a FIFO in their place (which must not hang the start).
enum class Absent { Missing, Fifo };

void MakeAbsent(const fs::path& file, Absent how) {
  fs::remove(file);
  if (how == Absent::Fifo) {
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  }
}

TEST(MissingMusic, TheGameStartsAndPlaysSilently) {
  for (Absent how : {Absent::Missing, Absent::Fifo}) {
    SCOPED_TRACE(how == Absent::Missing ? "missing" : "a FIFO");
    GameCopy copy;
    MakeAbsent(copy.Path() / texts::kMusicFile, how);
    const StartResult r = StartIn(copy.Path());
    EXPECT_TRUE(r.started) << r.output;

    AudioBackend backend;
    tk::MusicDevice music(backend);
    EXPECT_FALSE(music.Open((copy.Path() / texts::kMusicFile).string()));
    EXPECT_FALSE(music.PlayLooping());
    EXPECT_FALSE(music.IsOpen());
    music.Close();
  }
}

TEST(MissingFont, TheGameStartsAndWritesInASubstitutedFace) {
  for (Absent how : {Absent::Missing, Absent::Fifo}) {
    SCOPED_TRACE(how == Absent::Missing ? "missing" : "a FIFO");
    GameCopy copy;
    MakeAbsent(copy.Path() / texts::kFontFile, how);
    InFolder in(copy.Path());
    std::ostringstream out;
    ScriptRunner runner(out);
    ASSERT_TRUE(runner.Start()) << out.str();
    TTF_Font* face = tk::OpenFace(texts::kFontFace, 14);
    ASSERT_NE(face, nullptr) << "fontconfig found no face at all";
    EXPECT_STRNE(TTF_FontFaceFamilyName(face), texts::kFontFace);
    // Every screen with text still draws: the credits and the editor's texts.
    std::istringstream script(
        "move 512 570\npress left\nwait 80\nkey 27\nmove 512 370\npress left\nwait 80\n");
    EXPECT_EQ(runner.Run(script), ScriptRunner::kOk) << out.str();
    EXPECT_TRUE(runner.Form().Game.EditMode);
  }
}

// A game whose boxes and dialogs are answered by the test: every box text is
// kept, Yes/No boxes get Yes, and dialogs get `answer_`.
class FaultGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Runner().Backend().OnModal = [this](const tk::ModalRequest& r) {
      tk::ModalAnswer a;
      if (r.Type == tk::ModalRequest::Kind::MessageBox) {
        boxes_.push_back(r.Text);
        a.Result = r.ButtonSet == tk::Buttons::YesNo ? tk::ModalResult::Yes : tk::ModalResult::Ok;
      } else {
        a.Path = answer_;
        a.Result = answer_.empty() ? tk::ModalResult::Cancel : tk::ModalResult::Ok;
      }
      return a;
    };
  }

  // The editor with a 16 x 14 level of a few painted tiles and both starts, through the keys and the pointer.
  void PaintLevel() {
    Script("move 512 370\npress left\n");
    ASSERT_TRUE(Game().EditMode);
    for (int x = 0; x < 5; ++x) Script("move " + std::to_string(32 + 64 * x) + " 224\npress left\n");
    Script("key 56\nmove 32 224\npress left\nkey 57\nmove 288 224\npress left\n");
    ASSERT_TRUE(Game().Start1Set && Game().Start2Set);
  }

  void SaveAs(const std::string& path) {
    answer_ = path;
    boxes_.clear();
    Script("key 83 ctrl\n");
  }

  bool SawBox(const char* text) const {
    return std::find(boxes_.begin(), boxes_.end(), text) != boxes_.end();
  }

  std::vector<std::string> boxes_;
  std::string answer_;
  TempFolder dir_;
};

// A small tmpfs mounted for the test: a full disk and a read-only one that bind even for root.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& at) : at_(at) {
    fs::create_directory(at_);
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=16k,mode=0777") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() {
    return mount("tmpfs", at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=16k") == 0;
  }
  // Fills what is left with one file, leaving not even a block.
  void Fill() {
    const int fd = open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    std::vector<char> block(1024, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }

 private:
  std::string at_;
  bool mounted_ = false;
};

TEST_F(FaultGameTest, SavesOntoAFullOrReadOnlyDiskKeepTheOldFileAndSaySo) {
  SmallDisk disk(dir_ / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string target = dir_ / "disk/level.gjl";
  PaintLevel();
  if (HasFatalFailure()) return;
  SaveAs(target);
  ASSERT_TRUE(boxes_.empty()) << boxes_.front();
  const std::vector<uint8_t> old = ReadBytes(target);
  ASSERT_EQ(old.size(), 12u + 16 * 14);

  // A bigger level does not fit any more, nor on the disk made read-only.
  Script("move 252 8\npress left\nmove 252 58\npress left\nmove 416 224\npress left\n");
  disk.Fill();
  for (const char* what : {"full", "read-only"}) {
    SCOPED_TRACE(what);
    if (std::string(what) == "read-only") {
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    SaveAs(target);
    EXPECT_TRUE(SawBox(texts::kSaveFailed));
    EXPECT_TRUE(Game().LevelChanged) << "a failed save left the level marked saved";
    EXPECT_EQ(ReadBytes(target), old);
    for (const auto& entry : fs::directory_iterator(dir_ / "disk"))
      EXPECT_TRUE(entry.path().filename() == "level.gjl" || entry.path().filename() == "filler")
          << entry.path();
  }
}

TEST_F(FaultGameTest, SavesBelowAFileAndPastTheFileSizeLimitKeepTheOldFileAndSaySo) {
  PaintLevel();
  if (HasFatalFailure()) return;
  WriteBytes(dir_ / "file", {1, 2, 3});
  SaveAs(dir_ / "file/level.gjl");
  EXPECT_TRUE(SawBox(texts::kSaveFailed));
  EXPECT_TRUE(Game().LevelChanged);
  EXPECT_EQ(ReadBytes(dir_ / "file"), (std::vector<uint8_t>{1, 2, 3}));

  // In a child limited to 100-byte files: the save fails part-way through the write.
  const std::string target = dir_ / "level.gjl";
  const std::vector<uint8_t> old = LevelBytes(1, 0, 0, 0, 1, 0, 2);
  WriteBytes(target, old);
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    SaveAs(target);
    _exit((SawBox(texts::kSaveFailed) ? 0 : 1) | (Game().LevelChanged ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no box, 2: marked saved";
  EXPECT_EQ(ReadBytes(target), old);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"file", "level.gjl"})) << "a temporary file was left";
}

// Saving over every kind of name a dialog may give: any existing name is asked about, links are
// followed, what is not a writable regular file is refused untouched, every hard link sees the new
// level, the mode is kept, and a name near the length limit saves.
TEST_F(FaultGameTest, SavesOverLinksOddFilesAndLongNames) {
  PaintLevel();
  if (HasFatalFailure()) return;
  using Boxes = std::vector<std::string>;
  const Boxes asked{texts::kOverwrite}, refused{texts::kOverwrite, texts::kSaveFailed};
  const std::vector<uint8_t> old = LevelBytes(1, 0, 0, 0, 1, 0, 2);
  const size_t saved = 12 + 16 * 14;
  auto save = [&](const std::string& name) {
    SaveAs(dir_ / name);
    return boxes_;
  };

  fs::create_directory(dir_ / "folder.gjl");
  ASSERT_EQ(mkfifo((dir_ / "fifo.gjl").c_str(), 0644), 0);
  fs::create_symlink("/dev/null", dir_ / "device.gjl");
  WriteBytes(dir_ / "readonly.gjl", old);
  fs::permissions(dir_ / "readonly.gjl",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const char* name : {"folder.gjl", "fifo.gjl", "device.gjl", "readonly.gjl"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(save(name), refused);
    EXPECT_TRUE(Game().LevelChanged);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.gjl"));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir_ / "fifo.gjl")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "device.gjl"));
  EXPECT_EQ(ReadBytes(dir_ / "readonly.gjl"), old);
  EXPECT_EQ(fs::status(dir_ / "readonly.gjl").permissions() & fs::perms::all, fs::perms(0444));

  // A link (relative, as users make them) writes the level it names; a dangling one creates it.
  WriteBytes(dir_ / "real.gjl", old);
  fs::create_symlink("real.gjl", dir_ / "link.gjl");
  fs::create_symlink("made.gjl", dir_ / "dangling.gjl");
  for (const char* name : {"link.gjl", "dangling.gjl"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(save(name), asked);
    EXPECT_TRUE(fs::is_symlink(dir_ / name));
  }
  EXPECT_EQ(ReadBytes(dir_ / "real.gjl").size(), saved);
  EXPECT_EQ(ReadBytes(dir_ / "made.gjl").size(), saved);

  // Two names of one file both see the new level; a group-readable file stays so.
  WriteBytes(dir_ / "one.gjl", old);
  fs::permissions(dir_ / "one.gjl", fs::perms(0640));
  fs::create_hard_link(dir_ / "one.gjl", dir_ / "two.gjl");
  EXPECT_EQ(save("one.gjl"), asked);
  EXPECT_EQ(ReadBytes(dir_ / "two.gjl").size(), saved);
  EXPECT_EQ(fs::hard_link_count(dir_ / "one.gjl"), 2u);
  WriteBytes(dir_ / "mode.gjl", old);
  fs::permissions(dir_ / "mode.gjl", fs::perms(0640));
  EXPECT_EQ(save("mode.gjl"), asked);
  EXPECT_EQ(fs::status(dir_ / "mode.gjl").permissions() & fs::perms::all, fs::perms(0640));

  // The longest name a folder takes, new and then replaced.
  const std::string longName = std::string(251, 'n') + ".gjl";
  EXPECT_EQ(save(longName), Boxes{});
  EXPECT_EQ(save(longName), asked);
  EXPECT_EQ(ReadBytes(dir_ / longName).size(), saved);
  EXPECT_FALSE(Game().LevelChanged);
  for (const std::string& name : dir_.Names()) EXPECT_EQ(name.rfind(".save-", 0), std::string::npos) << name;
}

#if !defined(__SANITIZE_ADDRESS__)
// A level that passes every check but whose grid cannot be held (a sparse 1 GiB file of holes wants
// 5 GiB, more than a 4 GiB address space) is refused with the load box; the game goes on.
TEST_F(FaultGameTest, ALevelTooBigForTheMemoryIsRefusedWithTheLoadBox) {
  const std::string big = dir_ / "big.gjl";
  WriteBytes(big, LevelBytes(32767, 32767, 0, 0, 1, 0, 0));
  fs::resize_file(big, 12 + uint64_t(32768) * 32768);
  Script("move 512 370\npress left\n");  // the editor
  ASSERT_TRUE(Game().EditMode);
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &limit);
    answer_ = big;
    Script("key 76 ctrl\n");
    _exit((SawBox(texts::kLoadFailed) ? 0 : 1) | (Game().MaxX == 15 ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the load ended the game: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no box, 2: the level changed";
}
#endif

#if defined(__x86_64__)
// A save killed at the rename, as a crash or a power cut would: the level
// written so far sits in a temporary file, the old file is whole, and the next
// save and load work.
TEST_F(FaultGameTest, ASaveKilledBetweenWriteAndRenameLeavesTheOldFileWhole) {
  PaintLevel();
  if (HasFatalFailure()) return;
  const std::string target = dir_ / "level.gjl";
  const std::vector<uint8_t> old = LevelBytes(2, 1, 0, 0, 2, 1, 6, 5);
  WriteBytes(target, old);
  fflush(nullptr);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    SaveAs(target);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  if (ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    GTEST_SKIP() << "cannot trace a child here";
  }
  bool killedAtRename = false;
  std::vector<uint8_t> written;
  for (;;) {
    ASSERT_EQ(ptrace(PTRACE_SYSCALL, child, nullptr, nullptr), 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    user_regs_struct regs;
    ptrace(PTRACE_GETREGS, child, nullptr, &regs);
    const long call = long(regs.orig_rax);
    if (call == SYS_rename || call == SYS_renameat || call == SYS_renameat2) {
      for (const std::string& name : dir_.Names())
        if (name.rfind(".save-", 0) == 0) written = ReadBytes(dir_ / name);
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      killedAtRename = true;
      break;
    }
  }
  ASSERT_TRUE(killedAtRename) << "the save never reached its rename";
  EXPECT_EQ(written.size(), 12u + 16 * 14) << "the new level was not fully written before the rename";
  EXPECT_EQ(ReadBytes(target), old);

  // The parent game carries on: the old level loads, and a save replaces it.
  answer_ = target;
  Script("key 76 ctrl\n");
  EXPECT_FALSE(SawBox(texts::kLoadFailed));
  EXPECT_EQ(Game().MaxX, 2);
  Script("move 32 224\npress left\n");
  SaveAs(target);
  EXPECT_TRUE(boxes_.size() == 1 && boxes_[0] == texts::kOverwrite) << ::testing::PrintToString(boxes_);
  EXPECT_EQ(ReadBytes(target).size(), 12u + 3 * 2);
}
#endif

// Every shape of refused file, opened from the menu (the game then starts on
// the level held before) and with Ctrl+L in the editor (the edited level stays).
TEST_F(FaultGameTest, EveryRefusedFileIsReportedAndChangesNoLevel) {
  const auto good = LevelBytes(4, 3, 0, 0, 4, 3, 5 * 4);
  auto with = [&](size_t at, uint8_t value) {
    auto b = good;
    b[at] = value;
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } shapes[] = {
      {"empty", {}},
      {"five header bytes", {4, 0, 3, 0, 0}},
      {"header only", LevelBytes(4, 3, 0, 0, 4, 3, 0)},
      {"one cell short", LevelBytes(4, 3, 0, 0, 4, 3, 19)},
      {"player 1 outside", with(4, 5)},
      {"player 2 outside", with(10, 4)},
      {"terrain 10", with(12 + 7, 10)},
      {"terrain 255", with(12 + 19, 255)},
      {"65536 x 65536 cells claimed", LevelBytes(65535, 65535, 0, 0, 1, 1, 64)},
  };
  std::vector<std::string> paths;
  for (const auto& s : shapes) {
    paths.push_back(dir_ / (std::string(s.what) + ".gjl"));
    WriteBytes(paths.back(), s.bytes);
  }
  paths.push_back(dir_ / "missing.gjl");
  fs::create_directory(dir_ / "folder.gjl");
  paths.push_back(dir_ / "folder.gjl");
  ASSERT_EQ(mkfifo((dir_ / "fifo.gjl").c_str(), 0644), 0);
  paths.push_back(dir_ / "fifo.gjl");
  paths.push_back("/dev/zero");
  // Links go before the folder is cleared, which cannot walk a loop.
  struct Unlink {
    std::vector<fs::path> links;
    ~Unlink() {
      std::error_code ec;
      for (const fs::path& p : links) fs::remove(p, ec);
    }
  } links{{dir_ / "loop.gjl", dir_ / "dangling.gjl"}};
  fs::create_symlink(dir_ / "loop.gjl", dir_ / "loop.gjl");
  paths.push_back(dir_ / "loop.gjl");
  fs::create_symlink(dir_ / "missing.gjl", dir_ / "dangling.gjl");
  paths.push_back(dir_ / "dangling.gjl");

  // A known level held before each attempt.
  const std::string known = dir_ / "known.gjl";
  WriteBytes(known, LevelBytes(5, 2, 1, 1, 4, 2, 6 * 3, 2));
  auto expectKnownLevel = [&] {
    EXPECT_EQ(Game().MaxX, 5);
    EXPECT_EQ(Game().MaxY, 2);
    EXPECT_EQ(Game().Start2X, 4);
    EXPECT_EQ(Game().Map[3][1].Terrain, 2);
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    answer_ = known;
    Script("move 512 270\npress left\nkey 27\n");  // a game on the known level, left again
    expectKnownLevel();
    boxes_.clear();
    answer_ = path;
    Script("move 512 270\npress left\n");
    EXPECT_TRUE(SawBox(texts::kLoadFailed)) << "opened from the menu";
    EXPECT_EQ(Game().ScreenMode, 4);
    expectKnownLevel();
    EXPECT_EQ(Game().Map[1][1].Owner, 1);
    Script("key 27\n");

    Script("move 512 370\npress left\n");  // the editor
    answer_ = known;
    Script("key 76 ctrl\n");
    boxes_.clear();
    answer_ = path;
    Script("key 76 ctrl\n");
    EXPECT_TRUE(SawBox(texts::kLoadFailed)) << "opened in the editor";
    expectKnownLevel();
    EXPECT_EQ(Game().Map[4][2].Owner, 2);
    Script("key 27\n");
    ASSERT_EQ(Game().ScreenMode, 1);
  }
}

}  // namespace
