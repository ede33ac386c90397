// The online game's protocol, above the secure channel and below any
// transport: what two players' programs say to each other, checked at every
// step with the rules core. Transport-free and window-free: messages (JSON
// text) in, messages out, and what happened for the window to show.
//
// The unit sent is a whole turn, at its end: the window plays one's own turn
// with undo as in a game at one machine, and only the turn as it stood at
// Enter is sent. The other side checks every command with the rules core,
// applies the turn and compares a hash of the whole match after it.
//
//   host                                   guest
//   hello {version, game, commands}  <->   hello {version, game, commands}
//   game {head, side}                 ->   (only to a guest without the game)
//   turn {from, player, commands, hash} <-> turn ...
//   repair                           <-    (the guest's match differs)
//   log {head, commands, side}        ->   (the host's record, once)
//   bye {reason, text}               <->
#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/history.h"
#include "game/saved_game.h"

namespace net {

inline constexpr int kProtocol = 1;
// A message is small, but for the first one, which holds the level and the
// board as dealt: a 1001 x 101 board is about 1.3 MB of text.
inline constexpr size_t kMaxMessage = size_t(4) << 20;
inline constexpr size_t kMaxTurnCommands = 64;

// A hash of everything the rules compare in a match (32 hex digits).
std::string MatchHash(const game::Match& match);
// Names a game: a hash of its first line (level, deal, board as dealt).
std::string GameId(const game::SavedGame& game);

class Session {
 public:
  // The host brings the game (a new deal or a saved game, with its commands)
  // and plays `hostSide`; the guest plays the other side.
  static Session Host(game::SavedGame game, uint8_t hostSide, std::string version);
  // A guest, fresh or with its copy of the game to resume.
  static Session Guest(std::string version, std::optional<game::SavedGame> resume = std::nullopt);

  enum class Happened {
    Nothing,
    Started,   // the game is known and both sides agree on it: Match(), Side()
    Turn,      // the peer's turn (Commands) was checked and applied to Match()
    Repaired,  // the match was replaced by the host's record
    Refused,   // the peer refused our turn, or we refused theirs (Text)
    Ended,     // the connection must end (Text: what to tell the player)
  };
  struct Result {
    Happened What = Happened::Nothing;
    std::vector<game::Command> Commands;  // Turn: as the peer played them
    std::string Text;
    std::vector<std::string> Send;  // messages to send, in order
  };

  // The channel is up: the hello to send.
  std::string Hello() const;
  // One message from the peer. Anything unknown, too large or malformed
  // ends the session (Ended, with a message); nothing throws.
  Result Receive(std::string_view message);
  // Our side's finished turn, the end of turn last: checked, applied and
  // returned as the message to send; nothing when the rules refuse it (the
  // match is then unchanged) or it is not our turn.
  std::optional<std::string> PlayTurn(const std::vector<game::Command>& turn);
  // Leaving: the message that tells the other side.
  std::string Bye(std::string_view reason, std::string_view text) const;

  bool Known() const { return known_; }
  uint8_t Side() const { return side_; }  // our side, once known
  const game::Match& Match() const { return match_; }
  const game::SavedGame& Game() const { return game_; }  // the record, to save
  size_t CommandCount() const { return game_.Record.Commands().size(); }
  bool Ended() const { return ended_; }

 private:
  Session(bool host, std::string version) : host_(host), version_(std::move(version)) {}
  Result End(std::string text, std::string reason);
  Result OnHello(const nlohmann::json& message);
  Result OnGame(const nlohmann::json& message, bool isLog);
  Result OnTurn(const nlohmann::json& message);
  Result Disagree(std::string why, std::vector<std::string> send = {});
  // The turn of commands [from, to), `after` the match they leave.
  std::string TurnMessage(size_t from, size_t to, const game::Match& after) const;
  std::vector<std::string> TurnsFrom(size_t from) const;
  std::string LogMessage() const;
  bool Adopt(const std::string& head, const std::vector<game::Played>& commands);

  bool host_;
  std::string version_;
  bool known_ = false, ended_ = false, repaired_ = false, helloSeen_ = false, logSeen_ = false;
  uint8_t side_ = 0;
  game::SavedGame game_;
  game::Match match_;
};

}  // namespace net
