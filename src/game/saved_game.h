// Saved games (*.kgs), which are also replays: JSON lines. The first line
// names the format and version and holds the level (its file name and its
// bytes in base64), the generator state it was dealt from (seed and draws)
// and the board as dealt; then one line per command played, in order, each
// with the player who played it:
//
//   {"format": "brovak-kessarine-game", "version": 1, "level": {...}, "seed": 7, "draws": 0, "board": [...]}
//   {"player": 1, "command": "attack", "from": [1, 1], "to": [2, 1]}
//   {"player": 1, "command": "end turn"}
//
// Reading checks everything and replays every command through the rules
// core from the dealt board: anything damaged, edited or foreign is refused.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/history.h"

namespace game {

inline constexpr const char* kSavedGameFormat = "brovak-kessarine-game";
inline constexpr int kSavedGameVersion = 1;
// Longest file we read: a 1001 x 101 board with thousands of rounds fits easily.
inline constexpr size_t kMaxSavedGameBytes = size_t(64) << 20;

struct SavedGame {
  std::string LevelName;            // file name of the level, without its folder
  std::vector<uint8_t> LevelBytes;  // the level file the game was dealt on
  uint32_t Seed = 0;                // the generator's seed and draws since, at set-up
  uint64_t Draws = 0;
  History Record;  // the dealt match, the commands, the undo steps of the turn in progress
};

std::string WriteSavedGame(const SavedGame& game);
// One command as its line in a saved game (a JSON object, no newline).
std::string EncodeCommand(const Played& played);

enum class LoadError {
  None,
  Unreadable,  // no such file, not a regular file, or a read error
  TooLarge,
  NotJson,
  NotASavedGame,  // another format, or fields missing or of the wrong kind
  BadVersion,
  BadLevel,     // the level bytes do not decode
  BadBoard,     // the board does not match the level or the deal
  BadCommand,   // an unknown command or cells of the wrong shape
  WrongPlayer,  // a command by the player not to move
  Illegal,      // a command the rules refuse at that point
  Cancelled,    // the progress callback asked to stop
};
const char* Describe(LoadError error);

// A long load (a big board, tens of thousands of rounds) reports how far it got: the share of the
// work done, 0 to 1, a few hundred times over the load at most and at least every few milliseconds
// of work. Returning false stops the load (LoadError::Cancelled). It runs on the loading thread.
using LoadProgress = std::function<bool(double done)>;

// Fills `out` and `current` (the match after the last command) only when the
// whole text is sound; both are untouched otherwise.
LoadError ReadSavedGame(std::string_view text, SavedGame& out, Match& current,
                        const LoadProgress& progress = {});

// The same from a file, read whole (never more than kMaxSavedGameBytes).
LoadError ReadSavedGameFile(const std::string& path, SavedGame& out, Match& current,
                            const LoadProgress& progress = {});

// Pieces of the encoding, for tools that speak it: a board as the first line
// holds it, and the reader of one command line (EncodeCommand writes one).
std::string WriteBoard(const TMap& board);
LoadError ReadCommandLine(std::string_view line, Played& out);

// `text` with every byte that does not belong to a well-formed UTF-8 sequence
// replaced by U+FFFD: a file name can be any bytes, a saved game holds text.
std::string ValidUtf8(std::string_view text);

// Base64 (RFC 4648, with padding).
std::string EncodeBase64(const std::vector<uint8_t>& bytes);
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out);

}  // namespace game
