#include "game/saved_game.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "map/level_codec.h"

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

// The board as dealt: the level's size and terrain, sound cells, and, where the
// generator state can be restored, exactly the tiles it deals.
LoadError ReadBoard(const json& j, const level::LevelData& lvl, uint32_t seed, uint64_t draws, TMap& out) {
  const size_t columns = size_t(lvl.MaxX) + 1, rows = size_t(lvl.MaxY) + 1;
  if (!j.is_array() || j.size() != columns) return LoadError::BadBoard;
  TMap board;
  board.Resize(columns, rows);
  size_t i = 0;
  for (size_t x = 0; x < columns; ++x) {
    const json& column = j[x];
    if (!column.is_array() || column.size() != rows) return LoadError::BadBoard;
    for (size_t y = 0; y < rows; ++y) {
      const json& cell = column[y];
      if (!cell.is_array() || cell.size() != 5) return LoadError::BadBoard;
      uint8_t f[5];
      for (int k = 0; k < 5; ++k) {
        if (!cell[k].is_number_unsigned() || cell[k].get<uint64_t>() > 255) return LoadError::BadBoard;
        f[k] = uint8_t(cell[k].get<uint64_t>());
      }
      const TCell c{f[0], f[1], f[2], f[3], f[4]};
      if (c.Terrain != lvl.Terrain[i++]) return LoadError::BadBoard;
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
  }
  return "unknown";
}

std::string WriteSavedGame(const SavedGame& g) {
  ordered_json head;
  head["format"] = kSavedGameFormat;
  head["version"] = kSavedGameVersion;
  head["level"] = {{"name", g.LevelName}, {"bytes", EncodeBase64(g.LevelBytes)}};
  head["seed"] = g.Seed;
  head["draws"] = g.Draws;
  std::string out = head.dump();
  out.pop_back();  // the board follows in the same object
  out += ",\"board\":[";
  const TMap& b = g.Record.SetUp().Board;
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
  out += "]}\n";
  for (const Played& p : g.Record.Commands()) out += EncodeCommand(p) + '\n';
  return out;
}

LoadError ReadSavedGame(std::string_view text, SavedGame& out, Match& current) {
  if (text.size() > kMaxSavedGameBytes) return LoadError::TooLarge;
  // Every line ends with a newline: a file cut short in a line is refused.
  if (text.empty() || text.back() != '\n') return LoadError::NotJson;
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  const json head = json::parse(lines[0], nullptr, false);
  if (head.is_discarded()) return LoadError::NotJson;
  if (!head.is_object() || head.value("format", json()) != kSavedGameFormat) return LoadError::NotASavedGame;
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
  if (const LoadError e = ReadBoard(head["board"], data, g.Seed, g.Draws, m.Board); e != LoadError::None)
    return e;
  g.Record.Reset(m);

  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].size() > kMaxCommandLine) return LoadError::BadCommand;
    const json line = json::parse(lines[i], nullptr, false);
    if (line.is_discarded()) return LoadError::NotJson;
    Played p;
    if (const LoadError e = ReadCommand(line, p); e != LoadError::None) return e;
    if (p.Player != m.Player) return LoadError::WrongPlayer;
    if (Legal(m, p.Move) != Reason::Ok) return LoadError::Illegal;
    Match before;
    if (p.Move.Kind == CommandKind::EndTurn) {
      before.Player = m.Player;  // a turn change keeps no undo step
    } else {
      before = m;
    }
    Apply(m, p.Move, nullptr);
    g.Record.Record(std::move(before), p.Move);
  }
  out = std::move(g);
  current = std::move(m);
  return LoadError::None;
}

LoadError ReadSavedGameFile(const std::string& path, SavedGame& out, Match& current) {
  // Opened without blocking and checked on the open file: a FIFO or a device
  // named like a saved game cannot hang the game.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LoadError::Unreadable;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return LoadError::Unreadable;
  }
  if (uint64_t(st.st_size) > kMaxSavedGameBytes) {
    close(fd);
    return LoadError::TooLarge;
  }
  std::string text;
  char buffer[65536];
  bool failed = false;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = n < 0;
      break;
    }
    text.append(buffer, size_t(n));
    if (text.size() > kMaxSavedGameBytes) break;  // grew while being read
  }
  close(fd);
  if (failed) return LoadError::Unreadable;
  return ReadSavedGame(text, out, current);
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
