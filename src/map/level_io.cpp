#include "map/level_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A hidden name beside the target, so the rename never crosses file systems.
std::string TempNameFor(const std::string& path, unsigned attempt) {
  const size_t slash = path.find_last_of('/');
  const std::string folderPrefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return folderPrefix + "." + base + ".tmp." + std::to_string(getpid()) + "." + std::to_string(attempt);
}

// A replaced file keeps its permissions instead of taking the temporary file's.
void KeepMode(int fd, const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
}

// Makes the rename itself durable. Once the rename is done it cannot be taken back, so a failure here
// is not reported: the new file is in place either way.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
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

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  std::string tempPath;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = TempNameFor(path, attempt);
    fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  FileHandle file(fd);
  KeepMode(file.get(), path);
  bool ok = WriteAll(file.get(), bytes) && fsync(file.get()) == 0;
  ok = file.Close() && ok;
  if (ok && rename(tempPath.c_str(), path.c_str()) == 0) {
    SyncFolder(FolderOf(path));
    return true;
  }
  unlink(tempPath.c_str());
  return false;
}

}  // namespace level
