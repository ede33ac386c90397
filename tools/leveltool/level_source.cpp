/*
 * Reads a level source in one pass: the text is split into lines, header lines are taken up to the
 * first one without a colon, and the rest is the grid. Mistakes are gathered with their line
 * numbers instead of stopping at the first. The level is filled in only when nothing was wrong up
 * to that point, and the starts are then checked against the grid's size, so callers must ask ok()
 * before they use it.
 */
#include "level_source.h"

#include <charconv>
#include <optional>

namespace leveltool {
namespace {

// The early return is needed: for a blank string, substr would get npos as its start and throw.
std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The lines are views into `text`. Empty lines in the middle are kept, so index + 1 is the line
// number; a final newline adds no line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Without this, npos + 1 would wrap to 0, nothing would be removed and the loop would never
    // end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// from_chars takes no sign or leading blank here, and the end check refuses leftovers such as
// "7x".
std::optional<uint16_t> ParseU16(std::string_view s) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

// The line is kept because a start outside the grid shows only once the grid has been read.
struct Start {
  uint16_t x = 0, y = 0;
  int line = 0;
};

std::optional<Start> ParseStart(std::string_view value, int line, std::vector<SourceError>& errors) {
  const size_t space = value.find_first_of(" \t");
  const auto x = space == std::string_view::npos ? std::nullopt : ParseU16(value.substr(0, space));
  // The rest after the first blank must be one number: "1 0 7" leaves "0 7", which is refused.
  const auto y = space == std::string_view::npos ? std::nullopt : ParseU16(Trim(value.substr(space)));
  if (!x || !y) {
    errors.push_back({line, "expected two whole numbers, column then row, like 'start1: 2 5'"});
    return std::nullopt;
  }
  return Start{*x, *y, line};
}

// Cells of one grid row; spaces only lay the row out (odd rows may be indented half a cell).
std::optional<std::vector<uint8_t>> ParseRow(std::string_view text, int line,
                                             std::vector<SourceError>& errors) {
  std::vector<uint8_t> cells;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ' || ch == '\t') continue;
    if (ch == '.') {
      cells.push_back(0);
    } else if (ch >= '1' && ch <= '9') {
      cells.push_back(static_cast<uint8_t>(ch - '0'));
    } else {
      // The column counts the characters of the raw line, blanks included. The first bad one ends
      // the row, so a row reports one at most.
      errors.push_back({line, "column " + std::to_string(i + 1) + ": '" + std::string(1, ch) +
                                  "' is no cell; use '.' for a hole or 1..9 for a tile"});
      return std::nullopt;
    }
  }
  return cells;
}

}  // namespace

char TerrainChar(uint8_t terrain) {
  return terrain == 0 ? '.' : static_cast<char>('0' + terrain);
}

LevelSource ParseLevelSource(std::string_view text) {
  LevelSource source;
  auto& errors = source.errors;
  const std::vector<std::string_view> lines = SplitLines(text);

  std::optional<Start> start1, start2;
  bool haveName = false, haveIdea = false, haveStart1 = false, haveStart2 = false;
  size_t i = 0;
  // Header: "key: value" lines, with blank lines and # comments between them.
  for (; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::string_view trimmed = Trim(lines[i]);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // The first colon splits the line, so a value may hold more of them.
    const size_t colon = trimmed.find(':');
    if (colon == std::string_view::npos) break;  // the grid starts here
    const std::string_view key = Trim(trimmed.substr(0, colon));
    const std::string_view value = Trim(trimmed.substr(colon + 1));
    const auto once = [&](bool& seen) {
      if (seen) errors.push_back({line, "'" + std::string(key) + ":' given twice"});
      seen = true;
    };
    if (key == "name") {
      once(haveName);
      source.name = value;
    } else if (key == "idea") {
      once(haveIdea);
      source.idea = value;
    } else if (key == "start1") {
      once(haveStart1);
      start1 = ParseStart(value, line, errors);
    } else if (key == "start2") {
      once(haveStart2);
      start2 = ParseStart(value, line, errors);
    } else {
      errors.push_back(
          {line, "unknown key '" + std::string(key) + "'; expected name, idea, start1 or start2"});
      continue;
    }
    if (value.empty()) errors.push_back({line, "'" + std::string(key) + ":' has no value"});
  }
  if (!haveName) errors.push_back({0, "missing 'name:' line"});
  if (!haveIdea) errors.push_back({0, "missing 'idea:' line"});
  // Tests the parsed value, so a start line that could not be read is reported here too, after its
  // own message.
  if (!start1) errors.push_back({0, "missing or unreadable 'start1:' line"});
  if (!start2) errors.push_back({0, "missing or unreadable 'start2:' line"});

  // Grid: every line up to the end, trailing blank lines aside.
  size_t end = lines.size();
  while (end > i && Trim(lines[end - 1]).empty()) --end;
  std::vector<std::vector<uint8_t>> rows;
  for (; i < end; ++i) {
    const int line = static_cast<int>(i) + 1;
    if (Trim(lines[i]).empty()) {
      errors.push_back({line, "blank line inside the grid"});
      continue;
    }
    auto row = ParseRow(lines[i], line, errors);
    if (!row) continue;
    if (!rows.empty() && row->size() != rows.front().size()) {
      errors.push_back({line, "row " + std::to_string(rows.size()) + " has " + std::to_string(row->size()) +
                                  " cells; row 0 has " + std::to_string(rows.front().size())});
    }
    rows.push_back(std::move(*row));
    // Pushed together with the row, so rowLines[y] is the source line of grid row y.
    source.rowLines.push_back(line);
  }
  if (rows.empty() || rows.front().empty()) {
    errors.push_back({0, "no grid: expected rows of '.' and 1..9 after the header"});
    return source;
  }
  // MaxX and MaxY hold the last index in 16 bits: 65536 cells give 65535.
  if (rows.size() > 65536 || rows.front().size() > 65536) {
    errors.push_back({0, "grid larger than 65536 columns or rows"});
    return source;
  }
  // Past this point both starts exist and all rows are equally long, which the code below relies
  // on.
  if (!errors.empty()) return source;

  level::LevelData& level = source.level;
  level.MaxX = static_cast<uint16_t>(rows.front().size() - 1);
  level.MaxY = static_cast<uint16_t>(rows.size() - 1);
  // Stored column by column: rows "1 ." and "4 5" become 1, 4, 0, 5. The counters are size_t
  // because a 16-bit one could never pass 65535.
  for (size_t x = 0; x <= level.MaxX; ++x) {
    for (size_t y = 0; y <= level.MaxY; ++y) level.Terrain.push_back(rows[y][x]);
  }
  for (const Start& s : {*start1, *start2}) {
    if (s.x > level.MaxX || s.y > level.MaxY) {
      errors.push_back({s.line, "start (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                                    ") lies outside the grid of " + std::to_string(level.MaxX + 1) + " x " +
                                    std::to_string(level.MaxY + 1) + " cells"});
    }
  }
  level.Start1X = start1->x;
  level.Start1Y = start1->y;
  level.Start2X = start2->x;
  level.Start2Y = start2->y;
  source.start1Line = start1->line;
  source.start2Line = start2->line;
  return source;
}

}  // namespace leveltool
