/*
 * Checks level file access against a real folder on disk. Bytes from EncodeLevel are saved with
 * WriteFileAtomically or written raw, then read back through ReadLevelFile, ReadLevelCells or a
 * plain stream. The fixture gives each test its own folder, and the listing of that folder shows
 * whether a save left a temporary file behind. Cases that need a resource limit or another user
 * run the save in a forked child, which reports through its exit code, so the test process keeps
 * its own limits and rights.
 */
#include "map/level_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "map/level_codec.h"

namespace level {
namespace {

namespace fs = std::filesystem;

class LevelIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "level_io_test.XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real folder
    // name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Reopens the top folder only; a test that locks a subfolder has to unlock it itself before
    // the files in it can be removed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Reads with a plain stream, independent of the reader under test. A file that cannot be opened
  // gives an empty vector, not an error.
  static std::vector<uint8_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Names in the folder: after any write, finished or failed, only the target may be there.
  std::vector<std::string> Entries() const {
    // Directory order is unspecified; comparing the list directly works because the tests expect
    // at most one name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
};

std::vector<uint8_t> ExampleLevel() {
  // Encodes to 12 + 16 * 14 = 236 bytes, the size the limits and old file lengths in the tests are
  // chosen around.
  LevelData level{15, 13, 2, 3, 12, 9, std::vector<uint8_t>(16 * 14, 1)};
  return EncodeLevel(level);
}

TEST_F(LevelIoTest, WritesANewFileAndReadsItBack) {
  const std::vector<uint8_t> bytes = ExampleLevel();
  ASSERT_TRUE(WriteFileAtomically(PathOf("Level0.gjl"), bytes));

  std::vector<uint8_t> read;
  ASSERT_TRUE(ReadLevelFile(PathOf("Level0.gjl"), read));
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(Entries(), std::vector<std::string>{"Level0.gjl"});
}

TEST_F(LevelIoTest, ReplacingALongerFileLeavesExactlyTheNewBytes) {
  // The old 1000 bytes outnumber the new 236, so a save that overwrote without shortening would
  // leave a visible tail.
  WriteRaw(PathOf("a.gjl"), std::vector<uint8_t>(1000, 7));
  // 0640 is neither the 0600 that mkstemp gives nor the common default 0644, so a replacement that
  // did not take over the old file's mode would be noticed.
  chmod(PathOf("a.gjl").c_str(), 0640);
  const std::vector<uint8_t> bytes = ExampleLevel();

  ASSERT_TRUE(WriteFileAtomically(PathOf("a.gjl"), bytes));
  EXPECT_EQ(ReadRaw(PathOf("a.gjl")), bytes);
  EXPECT_EQ(fs::status(PathOf("a.gjl")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.gjl"});
}

TEST_F(LevelIoTest, FailsIntoAMissingFolder) {
  EXPECT_FALSE(WriteFileAtomically(PathOf("missing/a.gjl"), ExampleLevel()));
  // The failed save must not create the missing folder either.
  EXPECT_TRUE(Entries().empty());
}

TEST_F(LevelIoTest, FailsIntoAFolderItCannotWriteAndKeepsTheOldFile) {
  const std::vector<uint8_t> old(300, 5);
  fs::create_directory(dir_ / "locked");
  WriteRaw(PathOf("locked/a.gjl"), old);
  chmod(PathOf("locked").c_str(), 0555);
  std::string target = PathOf("locked/a.gjl");
  if (access(PathOf("locked").c_str(), W_OK) == 0) {
    // Permissions do not bind this user (root): a parent that is a regular file fails the same way.
    target = PathOf("locked/a.gjl/b.gjl");
  }

  EXPECT_FALSE(WriteFileAtomically(target, ExampleLevel()));
  EXPECT_EQ(ReadRaw(PathOf("locked/a.gjl")), old);
  // Unlocked again so that TearDown can delete the file inside.
  chmod(PathOf("locked").c_str(), 0755);
  // One entry means that the old file is there and no temporary file is beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "locked"), fs::directory_iterator()), 1);
}

TEST_F(LevelIoTest, AWriteCutShortByTheFileSizeLimitKeepsTheOldFile) {
  const std::vector<uint8_t> old(100, 5);
  WriteRaw(PathOf("a.gjl"), old);

  // The limit is set in a child because it would otherwise also bind the test process and its
  // later writes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Without ignoring SIGXFSZ the limit would kill the child instead of failing the write.
    signal(SIGXFSZ, SIG_IGN);
    // 64 bytes is below both the new 236 and the old 100, so the new level cannot be completed,
    // and rewriting the old file in place would damage it.
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The code is inverted: 0 means that the save reported failure, as wanted. _exit leaves
    // without running the parent's exit handlers or the rest of the tests in the child.
    _exit(WriteFileAtomically(PathOf("a.gjl"), ExampleLevel()) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";
  EXPECT_EQ(ReadRaw(PathOf("a.gjl")), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.gjl"});
}

TEST_F(LevelIoTest, ReadsNoMoreThanTheHeaderAsksFor) {
  std::vector<uint8_t> bytes = ExampleLevel();
  const size_t levelSize = bytes.size();
  bytes.resize(levelSize + 5000, 9);  // trailing bytes are not part of the level
  WriteRaw(PathOf("a.gjl"), bytes);

  std::vector<uint8_t> read;
  ASSERT_TRUE(ReadLevelFile(PathOf("a.gjl"), read));
  // Of the 5236 bytes on disk, just the first 236 may come back.
  EXPECT_EQ(read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(levelSize)));
}

// Reading and judging are separate steps: ReadLevelFile succeeds on files of 0, 3, 235 and 15
// bytes and returns them unchanged, and DecodeLevel then answers TooShort.
TEST_F(LevelIoTest, ReturnsShortFilesAsTheyAreForTheDecoderToRefuse) {
  const std::vector<uint8_t> level = ExampleLevel();
  const std::vector<std::vector<uint8_t>> files = {
      {},
      {0x0F, 0x00, 0x0D},
      std::vector<uint8_t>(level.begin(), level.end() - 1),
      // A forged header claiming 65536 x 65536 cells: only what the file holds is read.
      {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.size());
    WriteRaw(PathOf("short.gjl"), file);
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadLevelFile(PathOf("short.gjl"), read));
    EXPECT_EQ(read, file);
    LevelData decoded;
    EXPECT_EQ(DecodeLevel(read, decoded), DecodeError::TooShort);
  }
}

TEST_F(LevelIoTest, FailsOnWhatCannotBeReadAsAFile) {
  fs::create_directory(dir_ / "folder.gjl");
  // Nobody writes to this pipe, so a reader that opened it in the ordinary blocking way would hang
  // the test instead of failing.
  ASSERT_EQ(mkfifo(PathOf("pipe.gjl").c_str(), 0600), 0);
  for (const char* name : {"missing.gjl", "folder.gjl", "pipe.gjl"}) {
    SCOPED_TRACE(name);
    // Prefilled to show that a failed read leaves the caller's vector as it was.
    std::vector<uint8_t> read = {1, 2, 3};
    EXPECT_FALSE(ReadLevelFile(PathOf(name), read));
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3}));
  }
}

// A file the user may write, in a folder the user may not: no temporary file can be made, so the
// file is written in place. Checked as an unprivileged user (nobody), for whom the folder binds.
TEST_F(LevelIoTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
  fs::create_directory(dir_ / "locked");
  WriteRaw(PathOf("locked/a.gjl"), std::vector<uint8_t>(1000, 5));
  // mkdtemp creates the folder with mode 0700, which the unprivileged child could not pass
  // through.
  chmod(dir_.c_str(), 0755);
  chmod(PathOf("locked").c_str(), 0555);
  const uid_t nobody = 65534;
  // The child must own the file to be able to write it; when the test does not run as root, the
  // file already belongs to the current user.
  if (geteuid() == 0 && chown(PathOf("locked/a.gjl").c_str(), nobody, nobody) != 0)
    GTEST_SKIP() << "cannot chown";
  const std::vector<uint8_t> bytes = ExampleLevel();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
    // Exit codes 3 and 4 mean that the situation could not be set up, and the parent skips on
    // them; 1 means that the save itself failed.
    if (access(PathOf("locked").c_str(), W_OK) == 0) _exit(4);
    _exit(WriteFileAtomically(PathOf("locked/a.gjl"), bytes) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 4)
    GTEST_SKIP() << "no unprivileged user to try it as";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
  // Writing in place must also cut the file from 1000 bytes to 236.
  EXPECT_EQ(ReadRaw(PathOf("locked/a.gjl")), bytes);
  chmod(PathOf("locked").c_str(), 0755);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "locked"), fs::directory_iterator()), 1);
}

// The one-pass reader checks the header against the file's size before the caller makes room, and
// hands over every cell in file order, refusing a bad one.
TEST_F(LevelIoTest, ReadsCellsInOnePassAfterCheckingTheHeader) {
  std::vector<uint8_t> level = ExampleLevel();
  // Neighbouring cells get different values from 0 to 9, so a part delivered at a wrong position
  // would show. The first cell, at i = 12, gets 2.
  for (size_t i = 12; i < level.size(); ++i) level[i] = uint8_t(i % 10);
  std::vector<uint8_t> forged = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
  std::vector<uint8_t> badCell = level;
  badCell.back() = 10;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    // prepared tells when a refusal came: false if the header did not fit the file's size, true if
    // a cell was bad after room had been made.
    bool ok, prepared;
  } cases[] = {
      {"whole", level, true, true},
      {"65536 x 65536 claimed", forged, false, false},
      {"one cell short", std::vector<uint8_t>(level.begin(), level.end() - 1), false, false},
      {"a terrain of 10 last", badCell, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(PathOf("a.gjl"), c.bytes);
    LevelData header;
    bool prepared = false;
    std::vector<uint8_t> cells;
    const bool ok = ReadLevelCells(
        PathOf("a.gjl"), header,
        [&](const LevelData& h) {
          prepared = true;
          // Makes room for 16 * 14 = 224 cells; the copy below needs this done before the first
          // part arrives.
          cells.resize((h.MaxX + 1u) * (h.MaxY + 1u));
          return true;
        },
        [&](size_t first, std::span<const uint8_t> part) {
          // first counts cells, not file bytes, so the header is not part of it and each part goes
          // straight to its place.
          std::copy(part.begin(), part.end(), cells.begin() + long(first));
        });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(prepared, c.prepared);
    if (ok) {
      EXPECT_EQ(header.MaxX, 15);
      EXPECT_EQ(header.Start2Y, 9);
      EXPECT_EQ(cells, std::vector<uint8_t>(level.begin() + 12, level.end()));
    }
  }
}

}  // namespace
}  // namespace level
