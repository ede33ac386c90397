// kessarine-level: checks, shows and builds level files for level designers and the build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fairness.h"
#include "level_rules.h"
#include "level_source.h"
#include "map/level_codec.h"
#include "map/level_generator.h"
#include "map/level_io.h"

namespace {

// A level or file that fails gives 1 and a wrong command line gives 2, so a build script can tell
// them apart.
constexpr int kExitOk = 0, kExitBad = 1, kExitUsage = 2;

// The numbers in this text are typed by hand: 400 games, 42-58 % and 16 columns repeat
// kFairnessGames, kFairLow, kFairHigh and kScreenColumns and must be changed along with them.
constexpr const char* kUsage =
    "usage:\n"
    "  kessarine-level check [--strict] FILE...   exit 0 when every level file loads\n"
    "  kessarine-level show FILE                  print a level file as text\n"
    "  kessarine-level build SOURCE OUT.gjl       compile a level source, checked strictly\n"
    "  kessarine-level generate --size WxH --seed N OUT.gjl\n"
    "                                             a random point-symmetric level of W x H cells\n"
    "  kessarine-level fairness [--games N] [--seed S] [--jobs J] [--table] FILE...\n"
    "                                             Hard against Hard, N games a level (400)\n"
    "  kessarine-level index OUT.ini SOURCE...    write the sources' names and ideas for the game\n"
    "--strict adds the rules for shipped levels: both starts on distinct tiles joined by land,\n"
    "no tile past the screen's right edge (the last cell of an odd row in a level of 16 or\n"
    "more columns), and a point or mirror symmetry that makes the level the same for both players.\n"
    "fairness prints one line a level: player 1's share of the games (a draw counts half a win)\n"
    "with its 95 % Wilson score interval, the draws and the mean rounds, and exits 1 when a share\n"
    "lies outside 42-58 %. Games come in pairs on one deal, the second mirrored so that each player\n"
    "sits in each seat: game i (from 0) plays with seed S + i (S is 1 unless given), an even one\n"
    "deals from it, an odd one mirrors the deal before. J threads (1 unless given) share the\n"
    "games; the results do not depend on J. --table prints the lines as the Markdown table of\n"
    "levels/README.md.\n";

// Returns the exit code, so that a command can leave with `return Usage();`.
int Usage() {
  std::cerr << kUsage;
  return kExitUsage;
}

// Mended: a source that was a FIFO hung `build`, and /dev/zero ended it with bad_alloc. Sources are
// read as regular files of at most kMaxSourceBytes, opened without blocking.
constexpr size_t kMaxSourceBytes = size_t(64) << 20;
// The reasons are worded to follow the path and a colon in the callers' messages. The 64 MiB in
// one of them repeats kMaxSourceBytes.
bool ReadSource(const std::string& path, std::string& out, std::string& reason) {
  switch (level::ReadRegularFile(path, kMaxSourceBytes, out)) {
    case level::ReadResult::Ok:
      reason.clear();
      return true;
    case level::ReadResult::Missing:
      reason = "cannot be opened";
      break;
    case level::ReadResult::NotRegular:
      reason = "is not a regular file";
      break;
    case level::ReadResult::TooLarge:
      reason = "is too large for a level source (more than 64 MiB)";
      break;
    case level::ReadResult::Unreadable:
      reason = "cannot be read";
      break;
  }
  return false;
}

// Loads a level file; on failure returns the reason.
bool LoadLevel(const std::string& path, level::LevelData& out, std::string& reason) {
  // Two stages with separate reasons: getting the bytes, then decoding them. `reason` is set only
  // on failure.
  std::vector<uint8_t> bytes;
  if (!level::ReadLevelFile(path, bytes)) {
    reason = "cannot be opened or read";
    return false;
  }
  const level::DecodeError e = level::DecodeLevel(bytes, out);
  if (e != level::DecodeError::None) {
    reason = level::DescribeError(e);
    return false;
  }
  return true;
}

// Arguments are sorted first, so --strict counts for all files wherever it stands. A bad file does
// not stop the run: the others are still checked and the result stays at kExitBad. Good files
// print nothing.
int Check(const std::vector<std::string>& args) {
  bool strict = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--strict") {
      strict = true;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) return Usage();
  int result = kExitOk;
  for (const std::string& file : files) {
    level::LevelData level;
    std::string reason;
    if (!LoadLevel(file, level, reason)) {
      std::cout << file << ": " << reason << "\n";
      result = kExitBad;
      continue;
    }
    // Reached only for a level that decoded, which CheckStrict requires.
    if (!strict) continue;
    for (const leveltool::Problem& p : leveltool::CheckStrict(level)) {
      std::cout << file << ": " << p.message << "\n";
      result = kExitBad;
    }
  }
  return result;
}

int Show(const std::string& file) {
  level::LevelData level;
  std::string reason;
  if (!LoadLevel(file, level, reason)) {
    std::cout << file << ": " << reason << "\n";
    return kExitBad;
  }
  const int width = level.MaxX + 1, height = level.MaxY + 1;
  const leveltool::Cell start1{level.Start1X, level.Start1Y}, start2{level.Start2X, level.Start2Y};
  // Each comparison adds 0 or 1, so this counts the cells that are not holes.
  size_t tiles = 0;
  for (uint8_t t : level.Terrain) tiles += t != 0;
  std::string symmetries;
  for (leveltool::Symmetry s : leveltool::FindSymmetries(level)) {
    symmetries += (symmetries.empty() ? "" : ", ") + std::string(leveltool::SymmetryName(s));
  }

  // Terrain is turned into an int for printing, since a stream writes a byte as a character.
  std::cout << file << "\n"
            << "size: " << width << " x " << height << " cells (MaxX " << level.MaxX << ", MaxY "
            << level.MaxY << ")\n"
            << "start 1: (" << start1.x << ", " << start1.y << ") on terrain "
            << int{leveltool::TerrainAt(level, start1)} << ", shown [ ]\n"
            << "start 2: (" << start2.x << ", " << start2.y << ") on terrain "
            << int{leveltool::TerrainAt(level, start2)} << ", shown ( )\n"
            << "tiles: " << tiles << " of " << level.Terrain.size()
            << "; symmetry: " << (symmetries.empty() ? "none" : symmetries) << "\n";

  // Cells two characters apart and odd rows one character in, so the shifted rows look like the board.
  const auto column = [](int x, int y) { return static_cast<size_t>(2 * x + 1 + (y & 1)); };
  // Takes the line by value because it cuts the trailing blanks off its own copy.
  const auto print = [](const std::string& label, std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    std::cout << label << line << "\n";
  };
  // Long enough for every digit: with 4 columns the ruler has 9 characters and the digits stand at
  // 1, 3, 5 and 7, above the cells of even rows.
  std::string tens(column(width, 0), ' '), units = tens;
  for (int x = 0; x < width; ++x) {
    // Only the tens digit is shown: column 123 has a 2 here and a 3 below.
    if (x >= 10) tens[column(x, 0)] = static_cast<char>('0' + x / 10 % 10);
    units[column(x, 0)] = static_cast<char>('0' + x % 10);
  }
  if (width > 10) print("      ", tens);
  print("      ", units);
  for (int y = 0; y < height; ++y) {
    // Leaves room for a mark after the last cell of an odd row: with 4 columns that cell is at 8,
    // its closing mark at 9, and the line has 11 characters.
    std::string line(column(width, 1) + 1, ' ');
    for (int x = 0; x < width; ++x)
      line[column(x, y)] = leveltool::TerrainChar(leveltool::TerrainAt(level, {x, y}));
    // Writes into the gaps on both sides of the cell. The smallest cell position is 1, so the
    // opening mark always has a place.
    const auto mark = [&](leveltool::Cell start, char open, char close) {
      if (start.y != y) return;
      line[column(start.x, y) - 1] = open;
      line[column(start.x, y) + 1] = close;
    };
    mark(start1, '[', ']');
    mark(start2, '(', ')');  // where the starts touch, start 2 takes the shared gap
    // The row number and a blank take six characters, as wide as the blank label of the ruler
    // lines, so digits and cells stay aligned.
    char label[16];
    std::snprintf(label, sizeof label, "%5d ", y);
    print(label, line);
  }
  return kExitOk;
}

// Nothing is written unless the source parses and passes every strict rule, so a failed build does
// not touch the output file.
int Build(const std::string& sourcePath, const std::string& outPath) {
  std::string text, reason;
  if (!ReadSource(sourcePath, text, reason)) {
    std::cerr << sourcePath << ": " << reason << "\n";
    return kExitBad;
  }
  const leveltool::LevelSource source = leveltool::ParseLevelSource(text);

  // Gives "path:5: message", or "path: message" when the line is 0.
  const auto report = [&](int line, const std::string& message) {
    std::cerr << sourcePath << ":" << (line > 0 ? std::to_string(line) + ":" : "") << " " << message << "\n";
  };
  for (const leveltool::SourceError& e : source.errors) report(e.line, e.message);
  if (!source.ok()) return kExitBad;

  // Must come after the ok() test, because the level is complete only in a source without errors.
  const auto problems = leveltool::CheckStrict(source.level);
  for (const leveltool::Problem& p : problems) {
    int line = 0;
    if (p.start == 1) line = source.start1Line;
    if (p.start == 2) line = source.start2Line;
    if (p.start == 0 && p.cell) line = source.rowLines[static_cast<size_t>(p.cell->y)];
    report(line, p.message);
  }
  if (!problems.empty()) return kExitBad;

  if (!level::WriteFileAtomically(outPath, level::EncodeLevel(source.level))) {
    std::cerr << outPath << ": cannot be written\n";
    return kExitBad;
  }
  return kExitOk;
}

// A whole number in min..max, all of `text`.
bool ParseNumber(const std::string& text, uint64_t min, uint64_t max, uint64_t& out) {
  // Digits only, because stoull would also take blanks and signs and wrap "-1" round to a huge
  // value. The largest 64-bit number has 20 digits; a greater one of that length makes stoull
  // throw, which is caught below.
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  try {
    out = std::stoull(text);
  } catch (const std::exception&) {
    return false;
  }
  // `out` may already hold a number outside the range when this returns false, so callers must not
  // use it then.
  return out >= min && out <= max;
}

// Measures each file in turn and goes on after one that fails to load or is unfair; either makes
// the exit code 1.
int Fairness(const std::vector<std::string>& args) {
  uint64_t games = leveltool::kFairnessGames, seed = 1, jobs = 1;
  bool table = false;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--games") {
      // hasValue is tested first, so `++i` never runs past the last argument. The limits here and
      // below also keep the later casts to int and uint32_t exact.
      if (!hasValue || !ParseNumber(args[++i], 1, 1000000, games)) return Usage();
    } else if (a == "--seed") {
      if (!hasValue || !ParseNumber(args[++i], 0, UINT32_MAX, seed)) return Usage();
    } else if (a == "--jobs") {
      if (!hasValue || !ParseNumber(args[++i], 1, 256, jobs)) return Usage();
    } else if (a == "--table") {
      table = true;
    } else if (a.rfind("--", 0) == 0) {
      // An unknown option ends the run instead of being taken for a file name.
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) return Usage();
  if (table) std::cout << leveltool::kFairnessTableHeading << std::endl;
  int result = kExitOk;
  for (const std::string& file : files) {
    level::LevelData level;
    std::string reason;
    if (!LoadLevel(file, level, reason)) {
      // Goes to stderr, so the table on stdout keeps only its own rows.
      std::cerr << file << ": " << reason << std::endl;
      result = kExitBad;
      continue;
    }
    const leveltool::FairnessResult r =
        leveltool::MeasureFairness(level, int(games), uint32_t(seed), int(jobs));
    // Flushed line by line: a level can take minutes.
    if (table) {
      // The table shows the bare name: "levels/duel.gjl" becomes "duel".
      std::cout << leveltool::FairnessTableRow(std::filesystem::path(file).stem().string(), r) << std::endl;
    } else {
      std::cout << leveltool::DescribeFairness(file, r) << std::endl;
    }
    // The verdict rests on the measured share, not on its interval.
    if (!r.Fair()) result = kExitBad;
  }
  return result;
}

// 4194304 cells. The limit is on the product, so a long narrow level such as 65536 x 64 just meets
// it.
constexpr uint64_t kMaxGeneratedCells = uint64_t(2048) * 2048;

int Generate(const std::vector<std::string>& args) {
  std::string size, seed, out;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option that comes last, without a value, matches none of the three branches and ends in
    // Usage, as does a second output name.
    if (args[i] == "--size" && i + 1 < args.size()) {
      size = args[++i];
    } else if (args[i] == "--seed" && i + 1 < args.size()) {
      seed = args[++i];
    } else if (out.empty() && args[i].rfind("--", 0) != 0) {
      out = args[i];
    } else {
      return Usage();
    }
  }
  const size_t by = size.find('x');
  // 64-bit, so that the product of the largest sides, 65536 x 65536, does not overflow before it
  // is compared with the limit.
  uint64_t width = 0, height = 0, number = 0;
  // "40x30" splits into 40 and 30. A missing --size has no 'x' and a missing --seed is an empty
  // text that ParseNumber refuses, so both options are required.
  if (out.empty() || by == std::string::npos || !ParseNumber(size.substr(0, by), 1, 65536, width) ||
      !ParseNumber(size.substr(by + 1), 1, 65536, height) || !ParseNumber(seed, 0, UINT64_MAX, number)) {
    return Usage();
  }
  // Mended: any size up to 65536 x 65536 was taken, and the largest ran for hours. Beyond
  // kMaxGeneratedCells the tool says so at once.
  if (width * height > kMaxGeneratedCells) {
    std::cerr << "kessarine-level: " << width << " x " << height << " cells is more than generate makes ("
              << kMaxGeneratedCells << " cells at most, 2048 x 2048 for example)\n";
    return kExitBad;
  }
  // The generator takes the last column and row, not the counts: 65536 becomes 65535, which still
  // fits in 16 bits.
  const std::optional<level::LevelData> made =
      level::GenerateLevel(uint16_t(width - 1), uint16_t(height - 1), number);
  if (!made) {
    std::cerr << "a level needs at least " << level::kGenerateMinMaxX + 1 << " x "
              << level::kGenerateMinMaxY + 1 << " cells\n";
    return kExitBad;
  }
  if (!level::WriteFileAtomically(out, level::EncodeLevel(*made))) {
    std::cerr << out << ": cannot be written\n";
    return kExitBad;
  }
  return kExitOk;
}

// Writes the names and ideas of level sources as an ini file the game reads
// beside the built levels: a section per level file, named as the build names it.
int Index(const std::string& outPath, const std::vector<std::string>& sources) {
  // The text is gathered whole and written once at the end, so a bad source leaves the output file
  // as it was.
  std::string ini = "; Names and ideas of the levels beside this file, made from their sources.\n";
  for (const std::string& sourcePath : sources) {
    std::string text, reason;
    const bool read = ReadSource(sourcePath, text, reason);
    const leveltool::LevelSource source = leveltool::ParseLevelSource(text);
    // Only a readable file and a name are needed here. Other mistakes in a source do not stop the
    // index; Build reports those.
    if (!read || source.name.empty()) {
      std::cerr << sourcePath << ": no level source with a name\n";
      return kExitBad;
    }
    // Without a slash, npos + 1 is 0 and the whole path is kept. "levels/duel.txt" gives the
    // section "duel.gjl".
    std::string file = sourcePath.substr(sourcePath.find_last_of('/') + 1);
    file = file.substr(0, file.find_last_of('.')) + ".gjl";
    // Name and idea each come from a single source line, so neither can bring a line break into
    // the ini file.
    ini += "\n[" + file + "]\nname = " + source.name + "\nidea = " + source.idea + "\n";
  }
  if (!level::WriteFileAtomically(
          outPath, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ini.data()), ini.size()))) {
    std::cerr << outPath << ": cannot be written\n";
    return kExitBad;
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Has to come before args[0] is read.
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  // Mended: --help was an unknown command (exit 2).
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return kExitOk;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "check") return Check(rest);
  // A command with the wrong number of arguments matches no line and falls through to Usage at the
  // end; check, generate and fairness judge their arguments themselves.
  if (command == "show" && rest.size() == 1) return Show(rest[0]);
  if (command == "build" && rest.size() == 2) return Build(rest[0], rest[1]);
  if (command == "generate") return Generate(rest);
  if (command == "fairness") return Fairness(rest);
  // Needs the output path and at least one source.
  if (command == "index" && rest.size() >= 2)
    return Index(rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()));
  return Usage();
}
