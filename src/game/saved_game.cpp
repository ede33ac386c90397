#include "game/saved_game.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "map/level_codec.h"
#include "map/level_io.h"

namespace game {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kCommandNames[] = {"attack", "exchange", "pick up", "drop", "put back", "end turn"};
// The generator is wound forward this far at most to check a deal: a longer
// session's saves load on the board they hold alone.
constexpr uint64_t kMaxCheckedDraws = 100'000'000;
// A command line is short; anything longer is not one of ours.
constexpr size_t kMaxCommandLine = 1024;

ordered_json Cell(TCellPos p) {
  return ordered_json::array({p.X, p.Y});
}

}  // namespace

std::string EncodeCommand(const Played& p) {
  ordered_json j;
  j["player"] = p.Player;
  j["command"] = kCommandNames[int(p.Move.Kind)];
  switch (p.Move.Kind) {
    case CommandKind::Attack:
      j["from"] = Cell(p.Move.A);
      j["to"] = Cell(p.Move.B);
      break;
    case CommandKind::Exchange:
      j["a"] = Cell(p.Move.A);
      j["b"] = Cell(p.Move.B);
      break;
    case CommandKind::PickUp:
    case CommandKind::Drop:
      j["cell"] = Cell(p.Move.A);
      break;
    default:
      break;
  }
  return j.dump();
}

namespace {

bool ReadCell(const json& j, const char* name, TCellPos& out) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_array() || it->size() != 2) return false;
  for (const json& v : *it) {
    if (!v.is_number_unsigned() || v.get<uint64_t>() > 65535) return false;
  }
  out = TCellPos{uint16_t((*it)[0].get<uint64_t>()), uint16_t((*it)[1].get<uint64_t>())};
  return true;
}

template <typename T>
bool ReadUnsigned(const json& j, const char* name, T max, T& out) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_number_unsigned() || it->get<uint64_t>() > uint64_t(max)) return false;
  out = T(it->get<uint64_t>());
  return true;
}

LoadError ReadCommand(const json& j, Played& out) {
  if (!j.is_object()) return LoadError::BadCommand;
  if (!ReadUnsigned<uint8_t>(j, "player", 2, out.Player)) return LoadError::BadCommand;
  const auto name = j.find("command");
  if (name == j.end() || !name->is_string()) return LoadError::BadCommand;
  const std::string& n = name->get_ref<const std::string&>();
  int kind = -1;
  for (int k = 0; k < 6; ++k)
    if (n == kCommandNames[k]) kind = k;
  Command& c = out.Move;
  c = Command{};
  c.Kind = CommandKind(kind);
  bool ok = true;
  switch (kind) {
    case int(CommandKind::Attack):
      ok = ReadCell(j, "from", c.A) && ReadCell(j, "to", c.B);
      break;
    case int(CommandKind::Exchange):
      ok = ReadCell(j, "a", c.A) && ReadCell(j, "b", c.B);
      break;
    case int(CommandKind::PickUp):
    case int(CommandKind::Drop):
      ok = ReadCell(j, "cell", c.A);
      break;
    case int(CommandKind::PutBack):
    case int(CommandKind::EndTurn):
      break;
    default:
      ok = false;
  }
  return ok ? LoadError::None : LoadError::BadCommand;
}

// Mended: the first line used to be parsed into a whole JSON tree, some forty times the board's
// size in memory, and any depth of brackets was followed (a 60 MB line of "[" took minutes and
// gigabytes before it was refused). The line is now read as a stream of tokens: no container
// deeper than a cell (four levels) is accepted, the board goes straight into five bytes a cell,
// and only the few small fields of the head are kept as JSON.
class HeadReader : public nlohmann::json_sax<json> {
 public:
  // Asked every few thousand tokens whether to go on (a long load can be stopped).
  std::function<bool()> GoOn;
  bool Stopped = false;

  json Head = json::object();      // every field but the board; containers only as an empty marker
  std::vector<uint8_t> Cells;      // the board's cells, five bytes each, column by column
  std::vector<size_t> ColumnRows;  // the number of cells in each column
  bool BoardBad = false;           // the board has the wrong shape or values out of range
  bool NotObject = false;          // the line holds something other than an object
  bool TooDeep = false;

  bool null() override { return Value(nullptr); }
  bool boolean(bool v) override { return Value(v); }
  bool number_integer(number_integer_t v) override { return Value(v); }
  bool number_unsigned(number_unsigned_t v) override { return Value(v); }
  bool number_float(number_float_t v, const string_t&) override { return Value(v); }
  bool string(string_t& v) override { return Value(std::move(v)); }
  bool binary(binary_t&) override { return Value(nullptr); }
  bool key(string_t& k) override {
    (depth_ == 1 ? key1_ : key2_) = k;
    return true;
  }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class In { Other, Level, Board };

  bool Checked() {
    if (GoOn && ++tokens_ % 4096 == 0 && !GoOn()) Stopped = true;
    return !Stopped;
  }

  bool Value(json v) {
    if (!Checked()) return false;
    if (depth_ == 1) {
      if (key1_ == "board") BoardBad = true;
      Head[key1_] = std::move(v);
    } else if (in_ == In::Level && depth_ == 2) {
      Head["level"][key2_] = std::move(v);
    } else if (in_ == In::Board) {
      const bool byte = v.is_number_unsigned() && v.get<uint64_t>() <= 255;
      if (depth_ != 4 || !byte || fields_ >= 5) {
        BoardBad = true;
      } else if (!BoardBad) {
        Cells.push_back(uint8_t(v.get<uint64_t>()));
      }
      ++fields_;
    }
    return true;
  }

  bool Open(bool array) {
    if (!Checked()) return false;
    if (depth_ == 0 && array) {
      NotObject = true;
      return false;
    }
    if (++depth_ > 4) {
      TooDeep = true;
      return false;
    }
    if (depth_ == 2) {
      in_ = In::Other;
      if (key1_ == "level" && !array) {
        in_ = In::Level;
        Head["level"] = json::object();
      } else if (key1_ == "board" && array && !boardSeen_) {
        in_ = In::Board;
        boardSeen_ = true;
        Head["board"] = true;  // present; its cells are in Cells
      } else {
        if (key1_ == "board") BoardBad = true;
        Head[key1_] = array ? json::array() : json::object();
      }
    } else if (depth_ == 3 && in_ == In::Level) {
      Head["level"][key2_] = array ? json::array() : json::object();
    } else if (in_ == In::Board) {
      if (!array) BoardBad = true;
      if (depth_ == 3) ColumnRows.push_back(0);
      if (depth_ == 4) fields_ = 0;
    }
    return true;
  }

  bool Close() {
    if (in_ == In::Board && depth_ == 4) {
      if (fields_ != 5) BoardBad = true;
      if (!ColumnRows.empty()) ++ColumnRows.back();
    }
    if (depth_ == 2) in_ = In::Other;
    --depth_;
    return true;
  }

  int depth_ = 0;
  size_t tokens_ = 0;
  In in_ = In::Other;
  bool boardSeen_ = false;
  size_t fields_ = 0;
  std::string key1_, key2_;
};

// A pointer into the first line that also leaves where the parser has got to, for the progress.
struct TrackedChars {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* At = nullptr;
  const char** Seen = nullptr;
  reference operator*() const { return *At; }
  TrackedChars& operator++() {
    *Seen = ++At;
    return *this;
  }
  TrackedChars operator++(int) {
    TrackedChars before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedChars& other) const { return At == other.At; }
};

// The shares of a load's time its three parts take (measured on big boards with many rounds): the
// first line, the command lines, and playing the commands again.
constexpr double kHeadShare = 0.3, kLinesShare = 0.2, kReplayShare = 0.5;

// Mended: a saved game whose draws were too many to wind the generator forward skipped the deal
// check and could claim any board (255 snakes on every tile, owners everywhere), far beyond what a
// deal gives. Such a board must at least look dealt: only the starts owned, with their 10 snakes,
// every other tile neutral with 1 to 29 snakes, and every tile's life as set up.
bool LooksDealt(const TMap& board, const level::LevelData& lvl) {
  for (size_t x = 0; x < board.Columns(); ++x) {
    for (size_t y = 0; y < board.Rows(); ++y) {
      const TCell& c = board[x][y];
      if (c.Terrain == 0) continue;
      const bool start1 = x == lvl.Start1X && y == lvl.Start1Y, start2 = x == lvl.Start2X && y == lvl.Start2Y;
      const uint8_t owner = start2 ? 2 : start1 ? 1 : 0;  // the deal places player 2 last
      if (c.Owner != owner || c.Life != SetupLife(c.Terrain)) return false;
      if (owner != 0 ? c.Units != 10 : c.Units < 1 || c.Units > 29) return false;
    }
  }
  return true;
}

// The board as dealt: the level's size and terrain, sound cells, and, where the
// generator state can be restored, exactly the tiles it deals.
LoadError ReadBoard(const HeadReader& r, const level::LevelData& lvl, uint32_t seed, uint64_t draws,
                    TMap& out) {
  const size_t columns = size_t(lvl.MaxX) + 1, rows = size_t(lvl.MaxY) + 1;
  if (r.BoardBad || r.ColumnRows.size() != columns || r.Cells.size() != columns * rows * 5) {
    return LoadError::BadBoard;
  }
  for (const size_t n : r.ColumnRows)
    if (n != rows) return LoadError::BadBoard;
  TMap board;
  board.Resize(columns, rows);
  size_t i = 0;
  for (size_t x = 0; x < columns; ++x) {
    for (size_t y = 0; y < rows; ++y, ++i) {
      const uint8_t* f = &r.Cells[i * 5];
      const TCell c{f[0], f[1], f[2], f[3], f[4]};
      if (c.Terrain != lvl.Terrain[i]) return LoadError::BadBoard;
      if (c.Terrain != 0 && (c.Element > 2 || c.Owner > 2)) return LoadError::BadBoard;
      board[x][y] = c;
    }
  }
  if (draws <= kMaxCheckedDraws) {
    TRandom random;
    random.Restore(seed, draws);
    const Match dealt = SetUp(lvl, random);
    for (size_t x = 0; x < columns; ++x)
      for (size_t y = 0; y < rows; ++y)
        if (board[x][y].Terrain != 0 && !(board[x][y] == dealt.Board[x][y])) return LoadError::BadBoard;
  } else if (!LooksDealt(board, lvl)) {
    return LoadError::BadBoard;
  }
  out = std::move(board);
  return LoadError::None;
}

}  // namespace

const char* Describe(LoadError e) {
  switch (e) {
    case LoadError::None:
      return "sound";
    case LoadError::Unreadable:
      return "the file cannot be read";
    case LoadError::TooLarge:
      return "the file is too large";
    case LoadError::NotJson:
      return "a line is not JSON";
    case LoadError::NotASavedGame:
      return "not a saved game";
    case LoadError::BadVersion:
      return "a version this game does not read";
    case LoadError::BadLevel:
      return "the level is damaged";
    case LoadError::BadBoard:
      return "the board does not match its level";
    case LoadError::BadCommand:
      return "a command is damaged";
    case LoadError::WrongPlayer:
      return "a command by the player not to move";
    case LoadError::Illegal:
      return "a command the rules do not allow";
    case LoadError::Cancelled:
      return "the load was stopped";
  }
  return "unknown";
}

std::string WriteSavedGame(const SavedGame& g) {
  ordered_json head;
  head["format"] = kSavedGameFormat;
  head["version"] = kSavedGameVersion;
  // Mended: a level file name that is not UTF-8 (legal on Linux) made the JSON writer throw and the
  // program abort while autosaving; the name is stored with replacement characters instead.
  head["level"] = {{"name", ValidUtf8(g.LevelName)}, {"bytes", EncodeBase64(g.LevelBytes)}};
  head["seed"] = g.Seed;
  head["draws"] = g.Draws;
  std::string out = head.dump();
  out.pop_back();  // the board follows in the same object
  out += ",\"board\":" + WriteBoard(g.Record.SetUp().Board) + "}\n";
  for (const Played& p : g.Record.Commands()) out += EncodeCommand(p) + '\n';
  return out;
}

std::string WriteBoard(const TMap& b) {
  std::string out = "[";
  for (size_t x = 0; x < b.Columns(); ++x) {
    out += x ? ",[" : "[";
    for (size_t y = 0; y < b.Rows(); ++y) {
      const TCell& c = b[x][y];
      if (y) out += ',';
      out += '[' + std::to_string(c.Terrain) + ',' + std::to_string(c.Element) + ',' +
             std::to_string(c.Life) + ',' + std::to_string(c.Owner) + ',' + std::to_string(c.Units) + ']';
    }
    out += ']';
  }
  return out + ']';
}

LoadError ReadCommandLine(std::string_view text, Played& out) {
  if (text.size() > kMaxCommandLine) return LoadError::BadCommand;
  const json line = json::parse(text, nullptr, false);
  if (line.is_discarded()) return LoadError::NotJson;
  return ReadCommand(line, out);
}

LoadError ReadSavedGame(std::string_view text, SavedGame& out, Match& current, const LoadProgress& progress) {
  if (text.size() > kMaxSavedGameBytes) return LoadError::TooLarge;
  // Every line ends with a newline: a file cut short in a line is refused.
  if (text.empty() || text.back() != '\n') return LoadError::NotJson;
  // Mended: every line was cut out into a list before anything was read (a file of 64 million
  // newlines made a list of a gigabyte). The first line is read, then the commands one by one.
  const size_t headEnd = text.find('\n');
  const std::string_view headLine = text.substr(0, headEnd);
  HeadReader reader;
  const char* seen = headLine.data();
  if (progress) {
    reader.GoOn = [&] {
      return progress(kHeadShare * double(seen - headLine.data()) / double(headLine.size() + 1));
    };
  }
  const bool parsed = json::sax_parse(TrackedChars{headLine.data(), &seen},
                                      TrackedChars{headLine.data() + headLine.size(), &seen}, &reader);
  if (reader.Stopped) return LoadError::Cancelled;
  if (reader.NotObject) return LoadError::NotASavedGame;
  if (!parsed) return LoadError::NotJson;
  const json& head = reader.Head;
  if (head.value("format", json()) != kSavedGameFormat) return LoadError::NotASavedGame;
  const auto version = head.find("version");
  if (version == head.end() || !version->is_number_integer()) return LoadError::NotASavedGame;
  if (version->get<int64_t>() != kSavedGameVersion) return LoadError::BadVersion;

  SavedGame g;
  const auto lvl = head.find("level");
  if (lvl == head.end() || !lvl->is_object()) return LoadError::NotASavedGame;
  const auto name = lvl->find("name");
  const auto bytes = lvl->find("bytes");
  if (name == lvl->end() || !name->is_string() || bytes == lvl->end() || !bytes->is_string()) {
    return LoadError::NotASavedGame;
  }
  g.LevelName = name->get<std::string>();
  if (!ReadUnsigned<uint32_t>(head, "seed", UINT32_MAX, g.Seed) ||
      !ReadUnsigned<uint64_t>(head, "draws", UINT64_MAX, g.Draws) || !head.contains("board")) {
    return LoadError::NotASavedGame;
  }
  level::LevelData data;
  if (!DecodeBase64(bytes->get_ref<const std::string&>(), g.LevelBytes) ||
      level::DecodeLevel(g.LevelBytes, data) != level::DecodeError::None) {
    return LoadError::BadLevel;
  }
  Match m;
  if (const LoadError e = ReadBoard(reader, data, g.Seed, g.Draws, m.Board); e != LoadError::None) return e;
  reader = HeadReader();  // the board's bytes are in the match now
  g.Record.Reset(m);

  // Every command line is read first (the first damaged one ends the list and is reported after the
  // commands before it, as a replay in order would), so that the replay knows where the last turn
  // begins.
  std::vector<Played> commands;
  LoadError damaged = LoadError::None;
  const double linesFrom = double(headEnd + 1), linesBytes = double(text.size()) - linesFrom + 1;
  for (size_t start = headEnd + 1; start < text.size() && damaged == LoadError::None;) {
    if (progress && commands.size() % 1024 == 0 &&
        !progress(kHeadShare + kLinesShare * (double(start) - linesFrom) / linesBytes)) {
      return LoadError::Cancelled;
    }
    const size_t end = text.find('\n', start);
    const std::string_view commandLine = text.substr(start, end - start);
    start = end + 1;
    Played p;
    damaged = ReadCommandLine(commandLine, p);
    if (damaged == LoadError::None) commands.push_back(p);
  }
  // Mended: loading kept a whole copy of the board for every command, although only the commands
  // of the turn in progress can be taken back (thousands of pick-ups and put-backs on a big level
  // took gigabytes). Only the last turn's commands keep the match before them, and of those only
  // as many as the record's undo budget holds.
  size_t lastTurn = 0;
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i].Move.Kind == CommandKind::EndTurn) lastTurn = i + 1;
  const size_t undoSteps = History::UndoStepsFor(m);
  const size_t firstKept = std::max(lastTurn, commands.size() > undoSteps ? commands.size() - undoSteps : 0);
  for (size_t i = 0; i < commands.size(); ++i) {
    // An end of turn touches the whole board: each one is a step of the progress, other commands
    // a step every thousand.
    const Played& p = commands[i];
    if (progress && (p.Move.Kind == CommandKind::EndTurn || i % 1024 == 0) &&
        !progress(kHeadShare + kLinesShare + kReplayShare * double(i) / double(commands.size()))) {
      return LoadError::Cancelled;
    }
    if (p.Player != m.Player) return LoadError::WrongPlayer;
    if (Legal(m, p.Move) != Reason::Ok) return LoadError::Illegal;
    if (i < firstKept || p.Move.Kind == CommandKind::EndTurn) {
      const uint8_t player = m.Player;
      Apply(m, p.Move, nullptr);
      g.Record.RecordWithoutUndo(player, p.Move);
    } else {
      Match before = m;
      Apply(m, p.Move, nullptr);
      g.Record.Record(std::move(before), p.Move);
    }
  }
  if (damaged != LoadError::None) return damaged;
  if (progress && !progress(1.0)) return LoadError::Cancelled;
  out = std::move(g);
  current = std::move(m);
  return LoadError::None;
}

LoadError ReadSavedGameFile(const std::string& path, SavedGame& out, Match& current,
                            const LoadProgress& progress) {
  std::string text;
  switch (level::ReadRegularFile(path, kMaxSavedGameBytes, text)) {
    case level::ReadResult::Ok:
      return ReadSavedGame(text, out, current, progress);
    case level::ReadResult::TooLarge:
      return LoadError::TooLarge;
    default:
      return LoadError::Unreadable;
  }
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The length of the sequence `b` starts and the range its second byte must lie in (RFC 3629).
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b < 0x80) {
      n = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    }
    bool ok = n > 0 && i + n <= text.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      ok = k == 1 ? c >= lo && c <= hi : c >= 0x80 && c <= 0xBF;
    }
    if (ok) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

std::string EncodeBase64(const std::vector<uint8_t>& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = uint32_t(bytes[i]) << 16;
    if (n > 1) v |= uint32_t(bytes[i + 1]) << 8;
    if (n > 2) v |= bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return out;
}

bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out) {
  if (text.size() % 4 != 0) return false;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    if (pad == 1 && text[i + 2] == '=') return false;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = k >= 4 - pad ? 0 : value(text[i + k]);
      if (d < 0) return false;
      v = v << 6 | uint32_t(d);
    }
    bytes.push_back(uint8_t(v >> 16));
    if (pad < 2) bytes.push_back(uint8_t(v >> 8));
    if (pad < 1) bytes.push_back(uint8_t(v));
  }
  out = std::move(bytes);
  return true;
}

}  // namespace game
