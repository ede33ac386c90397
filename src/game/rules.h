// The rules of play, in one place: what a player may do now, what it does, and
// what a turn change and a round end do to the board. Every player (the mouse,
// a replay, a computer opponent) goes through these functions.
//
//   game::Match m = game::SetUp(level, random);
//   for (const game::Command& c : game::LegalCommands(m)) ...
//   if (game::Legal(m, cmd) == game::Reason::Ok) events = game::Apply(m, cmd);
#pragma once
#include <cstdint>
#include <vector>

#include "game/match.h"

namespace game {

enum class CommandKind : uint8_t { Attack, Exchange, PickUp, Drop, PutBack, EndTurn };

// One action of the player to move. A and B are cells: Attack from A to B,
// Exchange A with B, PickUp and Drop on A; PutBack and EndTurn use neither.
struct Command {
  CommandKind Kind = CommandKind::EndTurn;
  TCellPos A, B;
  bool operator==(const Command&) const = default;

  static Command Attack(TCellPos from, TCellPos to) { return {CommandKind::Attack, from, to}; }
  static Command Exchange(TCellPos a, TCellPos b) { return {CommandKind::Exchange, a, b}; }
  static Command PickUp(TCellPos cell) { return {CommandKind::PickUp, cell, {}}; }
  static Command Drop(TCellPos cell) { return {CommandKind::Drop, cell, {}}; }
  static Command PutBack() { return {CommandKind::PutBack, {}, {}}; }
  static Command EndTurn() { return {CommandKind::EndTurn, {}, {}}; }
};

// Why a command may not be played now (Ok: it may).
enum class Reason : uint8_t {
  Ok,
  GameOver,        // the game has been decided
  Outside,         // a cell outside the board
  Hole,            // a cell that is a hole
  NotOwn,          // the cell must be the player's own
  OwnTarget,       // an attack on one's own tile
  NotNeighbour,    // an attack on a tile that is not adjacent
  SameCell,        // an exchange of a tile with itself
  AttackUsed,      // the attack of this turn has been played
  RegroupingUsed,  // the regrouping of this turn has been played
  Carrying,        // snakes are carried: set them down or put them back first
  NotCarrying,     // nothing is carried
  OtherElement,    // carried snakes go only onto a tile of their element
  TooManySnakes,   // a tile never holds more than 255 snakes
};
const char* Describe(Reason reason);  // short English, for tools and messages

enum class EventKind : uint8_t {
  TileTaken,      // attack A took B (B now the attacker's)
  AttackLost,     // attack A on B was held
  Exchanged,      // A and B swapped element and snakes
  PickedUp,       // snakes lifted from A (Count of them)
  Dropped,        // carried snakes set down on A (Count of them)
  PutBack,        // carried snakes returned to A (Count of them)
  TileVanished,   // at a round end: A became a hole with its snakes
  RoundEnded,     // Round is the new round; Count tiles grew, Aged tiles aged, Vanished vanished
  WarningStarts,  // at a round end a tile came down to its last round
  TurnChanged,    // Player is now to move
  GameOver,       // Player is the winner (0: nobody)
};

struct Event {
  EventKind Kind;
  TCellPos A, B;
  uint8_t Player = 0;
  uint16_t Round = 0;
  uint32_t Count = 0;
  uint32_t Aged = 0;
  uint32_t Vanished = 0;
  bool operator==(const Event&) const = default;
};
using Events = std::vector<Event>;

// Whether `command` may be played by the player to move in `match`.
Reason Legal(const Match& match, const Command& command);

// Plays a legal command (check Legal first: an illegal one is undefined) and
// appends what happened to `events` when given.
void Apply(Match& match, const Command& command, Events* events);
inline Events Apply(Match& match, const Command& command) {
  Events events;
  Apply(match, command, &events);
  return events;
}

// Every command legal now, in a stable order: put back, then per own tile in
// board order (x outside, y inside) its drop, pick-up, exchanges with the own
// tiles after it (an exchange is listed once, as (earlier, later)) and its
// attacks (neighbours up-left, up-right, left, right, down-left, down-right),
// and end turn last. `out` is cleared first; reuse it to avoid allocations.
void LegalCommands(const Match& match, std::vector<Command>& out);
inline std::vector<Command> LegalCommands(const Match& match) {
  std::vector<Command> out;
  LegalCommands(match, out);
  return out;
}

// The fight of `attacker` on `target` (no legality involved): the stronger
// side wins, a tie goes to the attacker, who then owns the target as
// `newOwner`. Returns whether the target was taken.
bool Fight(TCell& attacker, TCell& target, uint8_t newOwner);

// The round end alone: the next round, player 1 to move, and every owned tile
// worn, removed, grown and aged. Appends RoundEnded (and TileVanished,
// WarningStarts) to `events` when given.
void EndRound(Match& match, Events* events);

// Snakes an owned tile gains at a round end, by its variant (terrain mod 3).
uint8_t Growth(uint8_t terrain);

// The neighbours of (x, y) inside a board of columns x rows, in the order
// above; returns how many were written.
int Neighbours(TCellPos cell, int columns, int rows, TCellPos out[6]);

}  // namespace game
