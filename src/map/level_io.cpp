#include "map/level_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "map/level_codec.h"

namespace level {
namespace {

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so that a failing close (a late write error on some file systems) can be seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// Reads up to `count` bytes; fewer only at the end of the file.
bool ReadUpTo(int fd, uint8_t* dest, size_t count, size_t& got) {
  got = 0;
  while (got < count) {
    const ssize_t n = read(fd, dest + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The folder part of `path` with its slash ("" for a bare name).
std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::string prefix = FolderPrefix(path);
  if (prefix.empty()) return ".";
  return prefix.size() == 1 ? prefix : prefix.substr(0, prefix.size() - 1);
}

// Mended: symbolic links are followed to the name really written, so saving over a link updates the
// file it names (creating it when the link dangles) instead of replacing the link. `exists` tells
// whether that name is there; false for a loop or a name that cannot be looked at.
bool FollowLinks(std::string& path, struct stat& st, bool& exists) {
  for (int hops = 0; hops < 40; ++hops) {
    if (lstat(path.c_str(), &st) != 0) {
      exists = false;
      return errno == ENOENT;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return true;
    }
    std::string target(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || size_t(n) >= target.size()) return false;
    target.resize(size_t(n));
    path = target[0] == '/' ? target : FolderPrefix(path) + target;
  }
  return false;
}

// Mended: a short name beside the target, so that the rename never crosses file systems and a legal
// long name still leaves room for it.
std::string TempNameFor(const std::string& path, unsigned attempt) {
  return FolderPrefix(path) + ".save-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

// Mended: a save killed between creating its temporary file and renaming it (kill -9, power loss)
// left that file behind for good. Before each save, temporaries of processes that no longer run are
// removed from the folder; those of a live process (another game saving there now) are left alone.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    unsigned long pid = 0, attempt = 0;
    char tail[8] = {};
    if (std::sscanf(entry->d_name, ".save-%lu-%lu%7s", &pid, &attempt, tail) != 3 ||
        std::strcmp(tail, ".tmp") != 0 || pid == 0 || pid > 0x3fffffff || pid_t(pid) == getpid()) {
      continue;
    }
    if (entry->d_name != ".save-" + std::to_string(pid) + "-" + std::to_string(attempt) + ".tmp") {
      continue;  // only names exactly as this game makes them
    }
    if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

// A replaced file keeps its permissions (and, where the system allows, its owner) instead of taking the
// temporary file's.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    [[maybe_unused]] const int ignored = fchown(fd, old.st_uid, old.st_gid);
  }
  fchmod(fd, old.st_mode & 07777);
}

// Makes the rename itself durable. Once the rename is done it cannot be taken back, so a failure here
// is not reported: the new file is in place either way.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Mended: a file with several hard links (or in a folder that takes no temporary file) is overwritten
// in place so that every name sees the new contents. Room is reserved first, so a full disk or a
// file-size limit fails before the old contents are touched.
bool WriteInPlace(const std::string& path, const struct stat& expected, std::span<const uint8_t> bytes) {
  FileHandle file(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (file.get() < 0) return false;
  struct stat st;
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != expected.st_dev ||
      st.st_ino != expected.st_ino) {
    return false;  // swapped for something else since it was looked at
  }
  if (bytes.size() > uint64_t(st.st_size) && fallocate(file.get(), 0, 0, off_t(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return false;
  }
  bool ok = WriteAll(file.get(), bytes) && ftruncate(file.get(), off_t(bytes.size())) == 0 &&
            fsync(file.get()) == 0;
  return file.Close() && ok;
}

}  // namespace

bool ReadLevelFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
  FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return false;
  struct stat st;
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const uint64_t fileSize = static_cast<uint64_t>(st.st_size);

  uint8_t header[kHeaderSize];
  size_t got = 0;
  if (!ReadUpTo(file.get(), header, kHeaderSize, got)) return false;
  if (got < kHeaderSize) {
    bytes.assign(header, header + got);
    return true;
  }
  const uint16_t maxX = static_cast<uint16_t>(header[0] | (header[1] << 8));
  const uint16_t maxY = static_cast<uint16_t>(header[2] | (header[3] << 8));
  // Never more than the header asks for, nor more than the file holds.
  const uint64_t wanted = std::max<uint64_t>(kHeaderSize, std::min(LevelFileSize(maxX, maxY), fileSize));

  std::vector<uint8_t> data(static_cast<size_t>(wanted));
  std::memcpy(data.data(), header, kHeaderSize);
  if (!ReadUpTo(file.get(), data.data() + kHeaderSize, data.size() - kHeaderSize, got)) return false;
  data.resize(kHeaderSize + got);  // the file may have shrunk since fstat
  bytes = std::move(data);
  return true;
}

ReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out) {
  out.clear();
  FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return ReadResult::Missing;
  struct stat st;
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::NotRegular;
  if (uint64_t(st.st_size) > maxBytes) return ReadResult::TooLarge;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.clear();
      return ReadResult::Unreadable;
    }
    if (n == 0) return ReadResult::Ok;
    if (out.size() + size_t(n) > maxBytes) {  // grew while being read
      out.clear();
      return ReadResult::TooLarge;
    }
    out.append(buffer, size_t(n));
  }
}

bool ReadLevelCells(const std::string& path, LevelData& header,
                    const std::function<bool(const LevelData&)>& prepare,
                    const std::function<void(size_t first, std::span<const uint8_t> cells)>& cells) {
  FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return false;
  struct stat st;
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;

  uint8_t head[kHeaderSize];
  size_t got = 0;
  if (!ReadUpTo(file.get(), head, kHeaderSize, got) || got < kHeaderSize) return false;
  LevelData level;
  if (DecodeHeader(std::span<const uint8_t, kHeaderSize>(head), uint64_t(st.st_size), level) !=
      DecodeError::None) {
    return false;
  }
  if (!prepare(level)) return false;

  // Mended: the cells go straight from a small buffer into the caller's grid, with no copy of the
  // whole file on the way, so a level needs little more memory than its grid.
  uint8_t chunk[64 * 1024];
  const uint64_t total = LevelFileSize(level.MaxX, level.MaxY) - kHeaderSize;
  for (uint64_t done = 0; done < total;) {
    const size_t want = size_t(std::min<uint64_t>(sizeof chunk, total - done));
    if (!ReadUpTo(file.get(), chunk, want, got) || got < want) return false;  // shrunk since fstat
    const std::span<const uint8_t> part(chunk, want);
    if (!CellsValid(part)) return false;
    cells(size_t(done), part);
    done += want;
  }
  header = std::move(level);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  std::string target = path;
  struct stat old {};
  bool exists = false;
  if (!FollowLinks(target, old, exists)) return false;
  if (exists) {
    // Mended: a folder, FIFO or device is refused without being opened, and so is a read-only file,
    // which permissions alone would not stop for root.
    if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return false;
    if (old.st_nlink > 1) return WriteInPlace(target, old, bytes);
  }

  RemoveStaleTemporaries(FolderOf(target));
  std::string tempPath;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = TempNameFor(target, attempt);
    fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      // Mended: a file the user may write in a folder the user may not is written in place.
      return exists && WriteInPlace(target, old, bytes);
    }
  }
  if (fd < 0) return false;

  FileHandle file(fd);
  if (exists) KeepOwnerAndMode(file.get(), old);
  bool ok = WriteAll(file.get(), bytes) && fsync(file.get()) == 0;
  ok = file.Close() && ok;
  if (ok && rename(tempPath.c_str(), target.c_str()) == 0) {
    SyncFolder(FolderOf(target));
    return true;
  }
  unlink(tempPath.c_str());
  return false;
}

}  // namespace level
