// kessarine-arena: plays computers against each other with no window and
// prints one JSON line per game and a summary line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ai/headless_game.h"
#include "game/saved_game.h"
#include "map/level_io.h"

namespace {

constexpr int kExitOk = 0, kExitBad = 1, kExitUsage = 2;

constexpr const char* kUsage =
    "usage: kessarine-arena --level FILE.gjl --p1 STRENGTH --p2 STRENGTH --games N --seed S [--swap] "
    "[--log DIR]\n"
    "STRENGTH is easy, normal, greedy or hard. --swap alternates the sides game by game;\n"
    "--log writes every game into DIR as a saved game (game-0001.kgs, ...).\n";

int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "kessarine-arena: " << why << "\n";
  std::cerr << kUsage;
  return kExitUsage;
}

bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& out) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoull(text);
  return out <= max;
}

}  // namespace

int main(int argc, char** argv) {
  std::string levelPath, logDir;
  std::optional<ai::Strength> p1, p2;
  unsigned long long games = 0, seed = 0;
  bool haveGames = false, haveSeed = false, swap = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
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
      const auto s = ai::ParseStrength(v);
      if (!s) return Usage("unknown strength \"" + v + "\"");
      (a == "--p1" ? p1 : p2) = s;
    } else if (a == "--games") {
      // Mended: --games 0 played nothing and exited 0 with an empty summary.
      if (!value(v) || !ParseNumber(v, 1000000, games) || games == 0)
        return Usage("--games needs a number from 1 to 1000000");
      haveGames = true;
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, 0xffffffffull, seed))
        return Usage("--seed needs a number up to 4294967295");
      haveSeed = true;
    } else {
      return Usage("unknown argument \"" + a + "\"");
    }
  }
  if (levelPath.empty() || !p1 || !p2 || !haveGames || !haveSeed) return Usage("");

  std::vector<uint8_t> bytes;
  level::LevelData level;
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
    std::filesystem::create_directories(logDir, error);
    if (error) {
      std::cerr << "kessarine-arena: " << logDir << ": " << error.message() << "\n";
      return kExitBad;
    }
  }

  std::map<std::string, unsigned long long> wins{{ai::Name(*p1), 0}, {ai::Name(*p2), 0}};
  unsigned long long sideWins[3] = {0, 0, 0};
  unsigned long long totalRounds = 0;
  for (unsigned long long g = 1; g <= games; ++g) {
    const bool swapped = swap && g % 2 == 0;
    const ai::Strength first = swapped ? *p2 : *p1, second = swapped ? *p1 : *p2;
    const uint32_t gameSeed = uint32_t(seed + g - 1);
    game::History record;
    const ai::GameResult r = ai::PlayGame(level, first, second, gameSeed, logDir.empty() ? nullptr : &record);
    ++sideWins[r.Winner];
    if (r.Winner == 1) ++wins[ai::Name(first)];
    if (r.Winner == 2) ++wins[ai::Name(second)];
    totalRounds += unsigned(r.Rounds);
    std::printf(
        "{\"game\": %llu, \"p1\": \"%s\", \"p2\": \"%s\", \"winner\": %d, \"rounds\": %d, \"think_ms\": "
        "[%.1f, %.1f]}\n",
        g, ai::Name(first), ai::Name(second), r.Winner, r.Rounds, r.ThinkMs[1], r.ThinkMs[2]);
    std::fflush(stdout);
    if (!logDir.empty()) {
      game::SavedGame saved;
      saved.LevelName = std::filesystem::path(levelPath).filename().string();
      saved.LevelBytes = bytes;
      saved.Seed = gameSeed;
      saved.Draws = 0;
      saved.Record = std::move(record);
      const std::string text = game::WriteSavedGame(saved);
      char name[32];
      std::snprintf(name, sizeof name, "game-%04llu.kgs", g);
      const std::string path = logDir + "/" + name;
      if (!level::WriteFileAtomically(
              path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        std::cerr << "kessarine-arena: " << path << ": could not be written\n";
        return kExitBad;
      }
    }
  }
  std::string winsText;
  for (const auto& [name, n] : wins) {
    if (!winsText.empty()) winsText += ", ";
    winsText += "\"" + name + "\": " + std::to_string(n);
  }
  std::printf(
      "{\"summary\": true, \"games\": %llu, \"wins\": {%s}, \"p1_wins\": %llu, \"p2_wins\": %llu, "
      "\"draws\": %llu, \"mean_rounds\": %.2f}\n",
      games, winsText.c_str(), sideWins[1], sideWins[2], sideWins[0],
      games ? double(totalRounds) / double(games) : 0.0);
  return kExitOk;
}
