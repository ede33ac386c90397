// A player's games on the message broker ("My online games"): which games,
// where each stands, whose turn it is. The list is a small file of this
// player's (it holds the codes, so it is private to the user); what happened
// meanwhile is fetched from the broker, reading only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/broker.h"

struct TSettings;
class TOnline;

struct TOnlineGameEntry {
  std::string Code;
  std::string Level;     // the level's file name
  std::string Opponent;  // "Player 2"
  // Names this device's copy (saves/online-<first 12 of it>.kgs); empty in
  // lists written before it was kept.
  std::string Game;
  int Side = 0;
  int Round = 0;
  bool YourTurn = false;
  bool Over = false;
  int64_t LastMove = 0;  // seconds since 1970, 0: no turn yet
  size_t Commands = 0;
  size_t Stored = 0;  // of them, held by the broker when last seen here
  // Its result was on show here: the game left the list, and stays in the
  // file only until it is cleared from the broker.
  bool Seen = false;
};

// The broker of the settings, with this installation's device id and its
// copies of broker games (saves/online-*.kgs).
net::BrokerConfig BrokerFromSettings(const TSettings& settings);

// The games the list shows (not those whose result was seen here).
std::vector<TOnlineGameEntry> LoadOnlineGames();
// Keeps where a broker game stands (after every turn); nothing for a direct one.
// This device's copy of an online game, named by the game's id.
std::string OnlineCopyFile(const std::string& gameId);
void RememberOnlineGame(const TOnline& online);
// A listed game's copy here and our side, for the game to go on from it when
// the broker cannot be reached; nothing for a code not in the list, an entry
// of an older list, or a copy that is gone or another game.
std::optional<net::BrokerConfig::Copy> ListedCopy(const std::string& code);

// Fetches what happened in every listed game, reading only, and keeps it;
// at most `timeoutMs` in all (a game that did not answer keeps its entry).
// A finished game whose result was seen here is cleared from the broker as
// far as the other side allows, and leaves the file once nothing is left.
// For the script driver: it waits.
std::vector<TOnlineGameEntry> FetchOnlineGames(const TSettings& settings, int timeoutMs);
// "Your turn" / "Their turn" / "Over" and the last move's time, as JSON.
std::string OnlineGameJson(const TOnlineGameEntry& entry);

// While a broker game is played and the broker is out of reach: the plain
// message the game shows over the map (translated); while connecting to a
// broker out of reach, why; else nothing.
std::vector<std::string> BrokerNotice(const TOnline& online);

// The same without waiting, for the menu: started once, polled each frame.
class TOnlineWatch {
 public:
  explicit TOnlineWatch(const TSettings& settings);
  ~TOnlineWatch();
  // True once every game answered or the time is up; the list is kept then.
  bool Poll();
  int YourTurns() const { return yourTurns_; }
  bool Done() const { return done_; }
  const std::vector<TOnlineGameEntry>& Games() const { return entries_; }

 private:
  struct Look;
  std::vector<std::unique_ptr<Look>> looks_;
  std::vector<TOnlineGameEntry> entries_;
  std::vector<std::string> tidied_;  // codes of finished games now cleared from the broker
  uint64_t until_ = 0;
  bool done_ = false;
  int yourTurns_ = 0;
};
