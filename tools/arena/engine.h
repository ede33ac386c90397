// Outside programs as players: the arena starts the program, speaks JSON
// lines with it on its standard input and output (docs/engine-protocol.md)
// and turns its answers into commands. Anything late, malformed or illegal
// loses the game for the engine; nothing it sends can stop the arena.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/headless_game.h"

namespace arena {

inline constexpr int kEngineProtocol = 1;
// The longest line an engine may send; a turn's answer is a few hundred bytes.
inline constexpr size_t kMaxEngineLine = size_t(1) << 20;
// The most commands one turn's answer may hold (a turn has at most a handful).
inline constexpr size_t kMaxTurnCommands = 64;
// Starting a program (an interpreter on a busy machine) may take a while: the
// answer to hello has at least this long, however short the turn limit.
inline constexpr std::chrono::milliseconds kHelloTime{10000};

// Splits "PROGRAM ARGS" into words: blanks separate, single or double quotes
// keep blanks, a backslash keeps the next character. No shell is involved.
// Returns nothing for an empty command or an unclosed quote.
std::optional<std::vector<std::string>> SplitCommand(const std::string& text);

// A running program with its standard input and output as pipes; standard
// error is the arena's.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  // Starts argv[0] (looked up on PATH); false with `error` set on failure.
  bool Start(const std::vector<std::string>& argv, std::string& error);
  // Writes one line (a newline is added); false when the program is gone.
  bool WriteLine(const std::string& line);
  // Reads one line, waiting until `deadline`. Errors: "timeout", "closed",
  // "too long".
  bool ReadLine(std::chrono::steady_clock::time_point deadline, std::string& line, std::string& error);
  // Closes its input, gives it a moment to leave, then kills it.
  void Stop();

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

// One side played by an outside engine, one process per game.
class EngineSide : public ai::Side {
 public:
  struct Game {
    std::string LevelName;
    std::vector<uint8_t> LevelBytes;
    uint32_t Seed = 0;
  };
  EngineSide(std::vector<std::string> argv, uint8_t player, Game game, std::chrono::milliseconds limit);
  ~EngineSide() override;

  std::optional<game::Command> Next(const game::Match& match, const game::History* record) override;
  std::string Failure() const override { return failure_; }
  void GameOver(uint8_t winner, int rounds) override;

 private:
  bool Hello();
  bool AskForTurn(const game::Match& match, const game::History* record);
  std::optional<game::Command> Fail(std::string why);

  std::vector<std::string> argv_;
  uint8_t player_;
  Game game_;
  std::chrono::milliseconds limit_;
  Process process_;
  bool started_ = false;
  std::string failure_;
  std::vector<game::Command> plan_;
  size_t step_ = 0;
};

}  // namespace arena
