// What both fuzz targets share: the game folder, a scratch folder, a byte
// reader that reads front to back (so seeds can be written by hand), and a
// loud stop that libFuzzer reports as a crash.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/form.h"
#include "toolkit/platform.h"

namespace fuzz {

// libFuzzer reads its folders and files after LLVMFuzzerInitialize, which
// changes folder: paths given relative to where the target was started are
// made absolute first (the corpus folders, and the flags that name files).
inline void KeepPathsAbsolute(int* argc, char*** argv) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const std::filesystem::path here = std::filesystem::current_path();
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    const size_t eq = arg.find('=');
    if (i > 0 && arg[0] != '-' && arg[0] != '/') {
      arg = (here / arg).string();
    } else if (eq != std::string::npos && eq + 1 < arg.size() && arg[eq + 1] != '/') {
      for (const char* flag :
           {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file="}) {
        if (arg.rfind(flag, 0) == 0) arg = arg.substr(0, eq + 1) + (here / arg.substr(eq + 1)).string();
      }
    }
    args.push_back(arg);
  }
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
}

// A private scratch folder for level files, in memory where the machine has it.
inline std::string ScratchFolder() {
  std::string pattern =
      access("/dev/shm", W_OK) == 0 ? "/dev/shm/kessarine-fuzz.XXXXXX" : "/tmp/kessarine-fuzz.XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A scratch folder for the whole run, removed when the target exits.
inline const std::string& RunScratchFolder() {
  static const std::string folder = [] {
    std::string f = ScratchFolder();
    // A copy that outlives the statics: the folder goes after them, at exit.
    static const std::string* const gone = new std::string(f);
    std::atexit([] { std::filesystem::remove_all(*gone); });
    return f;
  }();
  return folder;
}

// Writes `size` bytes to `path`, or stops the run loudly.
inline void WriteScratchFile(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "fuzz: cannot write the scratch file %s\n", path.c_str());
    std::abort();
  }
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Runs in a copy of the game folder inside `scratch`, with the program placed
// there so that its data is found beside it: whatever a session saves over,
// the real game folder stays as it was. The programs themselves are not
// needed and not copied. Settings and the user's levels go to `scratch` too:
// random keys reach the options screen, F11 and M, which store them.
inline void EnterGameCopy(const std::string& scratch) {
  namespace fs = std::filesystem;
  const char* env = std::getenv("KESSARINE_GAME_DIR");
  const fs::path game = env && *env ? env : KESSARINE_GAME_DIR;
  const fs::path copy = fs::path(scratch) / "game";
  std::error_code ec;
  fs::create_directory(copy, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(game, ec)) {
    const bool program =
        entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    if (!program) fs::copy(entry.path(), copy / entry.path().filename(), fs::copy_options::recursive, ec);
    if (ec) break;
  }
  if (ec || chdir(copy.c_str()) != 0) {
    std::fprintf(stderr, "fuzz: cannot copy the game folder %s to %s\n", game.c_str(), copy.c_str());
    std::abort();
  }
  // Saved games (the autosave on leaving a game) stay in the scratch folder too.
  setenv("XDG_DATA_HOME", (fs::path(scratch) / "data").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("KESSARINE_LOOPBACK_ONLY", "1", 1);  // random keys reach the online screen
  setenv("XDG_CONFIG_HOME", (fs::path(scratch) / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(scratch) / "data").c_str(), 1);
  tk::OverrideProgramPath((copy / "kessarine").string());
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// A level of `cols` x `rows` tiles of terrain 1 with the starts at the first two cells.
inline std::vector<uint8_t> PlainLevel(uint8_t cols, uint8_t rows) {
  std::vector<uint8_t> b = {uint8_t(cols - 1), 0, uint8_t(rows - 1), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  b[8] = rows > 1 ? 0 : 1;  // second start: (0, 1), or (1, 0) on a single row
  b[10] = rows > 1 ? 1 : 0;
  b.insert(b.end(), size_t(cols) * rows, 1);
  return b;
}

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  // Zero once the input is used up: No, OK, Cancel, and the first entry of every table.
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Next16() {
    const uint16_t lo = Next();
    return uint16_t(lo | (Next() << 8));
  }
  std::vector<uint8_t> Take(size_t n) {
    n = std::min(n, size_ - std::min(pos_, size_));
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

inline void TouchTextTables(TForm1& form) {
  tk::Canvas& canvas = form.Assets.BackBuffer->GetCanvas();
  canvas.Font.Size = 14;
  canvas.TextOut(0, 0, std::to_string(canvas.TextWidth("0")));
}

[[noreturn]] inline void Fail(const std::string& what, const std::string& context) {
  std::fprintf(stderr, "\n==== invariant broken: %s\n%s\n", what.c_str(), context.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
