// The rules core's state: a match is a plain value holding the board and the
// turn. It knows nothing of windows, timers or pixels; copy it freely (a copy
// of the largest grid is one block copy) and compare it with ==.
#pragma once
#include <cstdint>

#include "game/random.h"
#include "map/grid.h"
#include "map/level_codec.h"

namespace game {

// Snakes picked up for regrouping and not yet set down.
struct Carry {
  int8_t Element = -1;  // -1: nothing carried
  uint8_t Units = 0;
  uint16_t FromX = 0, FromY = 0;
  bool Active() const { return Element >= 0; }
};

struct Match {
  // Cells column by column, Board[x][y]; its size is the level's. Holes
  // (Terrain 0) keep whatever they held: no rule reads them.
  TMap Board;
  uint8_t Player = 1;  // whose turn: 1 or 2
  uint16_t Round = 1;
  bool MoveAvailable = true;  // the attack of this turn
  bool SwapAvailable = true;  // the regrouping of this turn
  Carry Carrying;
  bool Over = false;   // decided at a turn change; nothing more may be played
  uint8_t Winner = 0;  // when Over: 0 nobody, 1 or 2

  int Columns() const { return int(Board.Columns()); }
  int Rows() const { return int(Board.Rows()); }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Columns() && y < Rows(); }
  const TCell& At(TCellPos p) const { return Board[p.X][p.Y]; }
  TCell& At(TCellPos p) { return Board[p.X][p.Y]; }

  // Equal boards and turns. What a finished carry left behind (its count and
  // origin) is no longer part of the game and is not compared.
  bool operator==(const Match& other) const;
};

// The life a tile of terrain `t` (1..9) is dealt with.
uint8_t SetupLife(uint8_t t);

// Deals a new game onto `board` (the level's terrain; other fields of holes are
// kept): every tile gets a random element and snakes and its starting life,
// drawn from `random` cell by cell (x outside, y inside), then each start
// inside the board becomes its player's with 10 snakes. Player 1 moves first.
Match SetUp(TMap board, TCellPos start1, TCellPos start2, TRandom& random);
// The same from a decoded level and a generator state.
Match SetUp(const level::LevelData& level, TRandom& random);

// The level a match was dealt on: its size, terrain and the given starts.
level::LevelData LevelOf(const Match& match, TCellPos start1, TCellPos start2);

// Tiles (Terrain > 0) owned by player 1 and 2; index 0 is unused.
struct TileCount {
  int Of[3] = {0, 0, 0};
};
TileCount CountTiles(const Match& match);

}  // namespace game
