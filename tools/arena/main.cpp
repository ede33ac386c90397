// kessarine-arena: plays computers against each other with no window and
// prints one JSON line per game and a summary line.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ai/headless_game.h"
#include "engine.h"
#include "game/saved_game.h"
#include "lookahead.h"
#include "map/level_io.h"

namespace {

// A lost or forfeited game is an ordinary result and still exits with kExitOk. kExitBad means that
// the level, the log directory or a log file failed, kExitUsage that the command line was refused.
constexpr int kExitOk = 0, kExitBad = 1, kExitUsage = 2;

constexpr const char* kUsage =
    "usage: kessarine-arena --level FILE.gjl --p1 PLAYER --p2 PLAYER --games N --seed S [--swap] "
    "[--log DIR] [--time-ms MS]\n"
    "PLAYER is easy, normal, greedy or hard; lookahead[:KEEP:DEPTH], a sparring partner that\n"
    "plays out its best KEEP turns DEPTH turns further (12 and 8); or exec:'PROGRAM ARGS' for an\n"
    "outside engine\n"
    "(docs/engine-protocol.md), which has MS milliseconds a turn (default 5000) and loses\n"
    "the game on a late, malformed or illegal answer. --swap alternates the sides game by\n"
    "game; --log writes every game into DIR as a saved game (game-0001.kgs, ...).\n";

// Hands back the exit code so that main can return the call directly. It writes to standard error,
// which keeps standard output free for the JSON lines; an empty reason prints the usage text
// alone.
int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "kessarine-arena: " << why << "\n";
  std::cerr << kUsage;
  return kExitUsage;
}

// Who plays a side: one of our computers, or an outside program.
struct Player {
  std::string Label;  // as given on the command line
  // ParsePlayer fills just one of the three fields below, and MakeSide picks the kind of side by
  // which one it finds. A non-empty Command is also how main recognises an outside engine.
  std::optional<ai::Strength> Strength;
  std::vector<std::string> Command;
  std::optional<arena::LookaheadSettings> Lookahead;
};

// Tries the exec: prefix first, then lookahead, then the strength names. For "exec:bot -x" the
// first five characters are dropped and the rest becomes the words "bot" and "-x". An empty
// command or an unclosed quote makes the player unknown, so an engine here has at least one word.
std::optional<Player> ParsePlayer(const std::string& text) {
  if (text.rfind("exec:", 0) == 0) {
    const auto words = arena::SplitCommand(text.substr(5));
    if (!words) return std::nullopt;
    return Player{text, std::nullopt, *words, std::nullopt};
  }
  if (const auto l = arena::ParseLookahead(text)) return Player{text, std::nullopt, {}, l};
  const auto s = ai::ParseStrength(text);
  if (!s) return std::nullopt;
  // The label is the name ai::Name gives the strength, not the typed text; the other kinds keep
  // their text in full.
  return Player{ai::Name(*s), s, {}, std::nullopt};
}

// Doubling the seed and adding the player number gives the two sides of a game different seeds,
// also apart from those of the next game: seed 7 gives 15 and 16, seed 8 gives 17 and 18.
std::unique_ptr<ai::Side> MakeSide(const Player& p, uint8_t player, uint32_t seed,
                                   const arena::EngineSide::Game& game, std::chrono::milliseconds limit) {
  if (p.Strength) return std::make_unique<ai::OpponentSide>(*p.Strength, seed * 2u + player);
  if (p.Lookahead) return std::make_unique<arena::LookaheadSide>(*p.Lookahead);
  return std::make_unique<arena::EngineSide>(p.Command, player, game, limit);
}

// Digits only: std::stoull by itself would take leading blanks and a sign, and would wrap "-1"
// round to a huge value. `out` is written even when the number is above `max`, so callers must
// look at the result before using it.
bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& out) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoull(text);
  return out <= max;
}

}  // namespace

int main(int argc, char** argv) {
  std::string levelPath, logDir;
  std::optional<Player> p1, p2;
  unsigned long long games = 0, seed = 0, timeMs = 5000;
  bool haveGames = false, haveSeed = false, swap = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves `i` past it, so the loop doesn't
    // read it again as an option: "--log --swap" names a directory "--swap".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Mended: --help was an unknown argument (exit 2).
      std::cout << kUsage;
      return kExitOk;
    } else if (a == "--swap") {
      swap = true;
    } else if (a == "--level" || a == "--log") {
      if (!value(v)) return Usage(a + " needs a value");
      (a == "--level" ? levelPath : logDir) = v;
    } else if (a == "--p1" || a == "--p2") {
      if (!value(v)) return Usage(a + " needs a value");
      const auto p = ParsePlayer(v);
      if (!p) return Usage("unknown player \"" + v + "\"");
      (a == "--p1" ? p1 : p2) = p;
    } else if (a == "--games") {
      // Mended: --games 0 played nothing and exited 0 with an empty summary.
      if (!value(v) || !ParseNumber(v, 1000000, games) || games == 0)
        return Usage("--games needs a number from 1 to 1000000");
      haveGames = true;
    } else if (a == "--time-ms") {
      if (!value(v) || !ParseNumber(v, 3600000, timeMs) || timeMs == 0)
        return Usage("--time-ms needs a number from 1 to 3600000");
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, 0xffffffffull, seed))
        return Usage("--seed needs a number up to 4294967295");
      // Zero is a valid seed, so a flag has to record that one was given.
      haveSeed = true;
    } else {
      return Usage("unknown argument \"" + a + "\"");
    }
  }
  // --swap, --log and --time-ms may be left out; everything else is required.
  if (levelPath.empty() || !p1 || !p2 || !haveGames || !haveSeed) return Usage("");

  std::vector<uint8_t> bytes;
  level::LevelData level;
  // The level is read and decoded once, before any game. The raw bytes are kept beside the decoded
  // level because engines and saved games are given the file's contents.
  if (!level::ReadLevelFile(levelPath, bytes)) {
    std::cerr << "kessarine-arena: " << levelPath << ": cannot be opened or read\n";
    return kExitBad;
  }
  if (const level::DecodeError e = level::DecodeLevel(bytes, level); e != level::DecodeError::None) {
    std::cerr << "kessarine-arena: " << levelPath << ": " << level::DescribeError(e) << "\n";
    return kExitBad;
  }
  if (!logDir.empty()) {
    std::error_code error;
    // A directory that already exists is no error here, and the error_code form reports failure
    // without throwing.
    std::filesystem::create_directories(logDir, error);
    if (error) {
      std::cerr << "kessarine-arena: " << logDir << ": " << error.message() << "\n";
      return kExitBad;
    }
  }

  // An engine that dies must not take the arena with it.
  std::signal(SIGPIPE, SIG_IGN);
  const bool engines = !p1->Command.empty() || !p2->Command.empty();
  // Wins are counted by label, so two players with the same label share one entry that collects
  // the wins of both sides.
  std::map<std::string, unsigned long long> wins{{p1->Label, 0}, {p2->Label, 0}};
  // Indexed by the winner's number, with draws at 0. These counts follow the seat, while `wins`
  // follows the player through swaps.
  unsigned long long sideWins[3] = {0, 0, 0};
  unsigned long long totalRounds = 0;
  for (unsigned long long g = 1; g <= games; ++g) {
    const bool swapped = swap && g % 2 == 0;
    const Player& first = swapped ? *p2 : *p1;
    const Player& second = swapped ? *p1 : *p2;
    // Each game gets the next seed: with --seed 100, game 3 uses 102. The cast wraps past
    // 4294967295 to 0. Under --swap the even games therefore have a seed of their own and don't
    // repeat the previous deal.
    const uint32_t gameSeed = uint32_t(seed + g - 1);
    const arena::EngineSide::Game info{std::filesystem::path(levelPath).filename().string(), bytes, gameSeed};
    const auto limit = std::chrono::milliseconds(timeMs);
    TRandom deal;
    deal.Seed(gameSeed);
    // Both sides are made anew for each game, since they carry state: an engine is one process per
    // game, and a lookahead side remembers its planned turn.
    const auto side1 = MakeSide(first, 1, gameSeed, info, limit);
    const auto side2 = MakeSide(second, 2, gameSeed, info, limit);
    game::History record;
    // The history is kept only when an engine plays or games are logged; otherwise PlaySides gets
    // a null pointer.
    const bool recording = engines || !logDir.empty();
    const ai::GameResult r =
        ai::PlaySides(game::SetUp(level, deal), *side1, *side2, recording ? &record : nullptr);
    ++sideWins[r.Winner];
    // Credit goes through first and second, not p1 and p2, so that a swapped game counts for the
    // right player. A draw adds to neither.
    if (r.Winner == 1) ++wins[first.Label];
    if (r.Winner == 2) ++wins[second.Label];
    totalRounds += unsigned(r.Rounds);
    nlohmann::ordered_json line;
    line["game"] = g;
    line["p1"] = first.Label;
    line["p2"] = second.Label;
    line["winner"] = r.Winner;
    line["rounds"] = r.Rounds;
    // Thinking times are indexed by player number, hence 1 and 2, and rounded to a tenth: 12.345
    // becomes 12.3.
    line["think_ms"] = {std::round(r.ThinkMs[1] * 10) / 10, std::round(r.ThinkMs[2] * 10) / 10};
    if (r.Forfeited) {
      line["forfeit"] = {{"player", r.Forfeited}, {"reason", r.ForfeitReason}};
      std::cerr << "kessarine-arena: game " << g << ": player " << int(r.Forfeited) << " ("
                << (r.Forfeited == 1 ? first : second).Label << ") loses: " << r.ForfeitReason << "\n";
    }
    // Labels come from the command line and may hold bytes that aren't UTF-8. The replace handler
    // substitutes those; the default one would throw and end the run.
    std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    // Lets a reader on a pipe see each game as it ends.
    std::fflush(stdout);
    if (!logDir.empty()) {
      game::SavedGame saved;
      saved.LevelName = std::filesystem::path(levelPath).filename().string();
      saved.LevelBytes = bytes;
      saved.Seed = gameSeed;
      saved.Draws = 0;
      // The record belongs to this pass of the loop and isn't used again, so it can be moved out.
      saved.Record = std::move(record);
      const std::string text = game::WriteSavedGame(saved);
      char name[32];
      // Four digits is a minimum width: game 12345 becomes game-12345.kgs.
      std::snprintf(name, sizeof name, "game-%04llu.kgs", g);
      const std::string path = logDir + "/" + name;
      if (!level::WriteFileAtomically(
              path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        std::cerr << "kessarine-arena: " << path << ": could not be written\n";
        // A failed write ends the run without a summary line; the games already printed stand.
        return kExitBad;
      }
    }
  }
  nlohmann::ordered_json summary;
  summary["summary"] = true;
  summary["games"] = games;
  summary["wins"] = nlohmann::ordered_json::object();
  for (const auto& [name, n] : wins) summary["wins"][name] = n;
  summary["p1_wins"] = sideWins[1];
  summary["p2_wins"] = sideWins[2];
  summary["draws"] = sideWins[0];
  // At least one game was played, so the division is sound. Two decimals are kept: 100 rounds in 3
  // games give 33.33.
  summary["mean_rounds"] = std::round(double(totalRounds) / double(games) * 100) / 100;
  std::printf("%s\n", summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return kExitOk;
}
