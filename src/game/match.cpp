/*
 * Deals matches, compares them and turns them back into levels. The SetUp that takes a level
 * copies its terrain onto a board and hands that to the other SetUp, which draws the contents of
 * each tile and then places the starts. Terrain lists and random draws both run column by column,
 * so changing the loop order would scramble levels and deal a different game from the same
 * generator state.
 */
#include "game/match.h"

namespace game {

// Life at set-up by terrain, in 8-bit arithmetic.
uint8_t SetupLife(uint8_t t) {
  // Terrains 3, 6, 9 give 6, 3, 0; terrains 1, 4, 7 give 6, 4, 2; terrains 2, 5, 8 give 3, 2, 1.
  switch (t % 3) {
    case 0:
      return uint8_t(9 - t);
    case 1:
      return uint8_t(6 - 2 * (t / 3));
    default:
      return uint8_t(3 - t / 3);
  }
}

bool Match::operator==(const Match& o) const {
  if (Player != o.Player || Round != o.Round || MoveAvailable != o.MoveAvailable ||
      SwapAvailable != o.SwapAvailable || Over != o.Over || Winner != o.Winner ||
      Carrying.Element != o.Carrying.Element) {
    return false;
  }
  if (Carrying.Active() && (Carrying.Units != o.Carrying.Units || Carrying.FromX != o.Carrying.FromX ||
                            Carrying.FromY != o.Carrying.FromY)) {
    return false;
  }
  return Board == o.Board;
}

Match SetUp(TMap board, TCellPos start1, TCellPos start2, TRandom& random) {
  Match m;
  m.Board = std::move(board);
  for (int x = 0; x < m.Columns(); ++x) {
    for (int y = 0; y < m.Rows(); ++y) {
      TCell& c = m.Board[x][y];
      // Holes draw no numbers, so the terrain also decides how far the generator advances.
      if (c.Terrain == 0) continue;
      c.Owner = 0;
      c.Element = uint8_t(random.R(3));
      c.Life = SetupLife(c.Terrain);
      // Of 20 equally likely values, 0 gives 20 to 29 snakes, 1 to 3 give 10 to 19, and the other
      // 16 give 1 to 9.
      const uint32_t k = random.R(20);
      if (k == 0) {
        c.Units = uint8_t(20 + random.R(10));
      } else if (k <= 3) {
        c.Units = uint8_t(10 + random.R(10));
      } else {
        c.Units = uint8_t(1 + random.R(9));
      }
    }
  }
  // A start outside the board (left by a failed load over an edited map) places nobody.
  const TCellPos starts[3] = {{}, start1, start2};
  for (uint8_t p = 1; p <= 2; ++p) {
    if (!m.Inside(starts[p].X, starts[p].Y)) continue;
    m.At(starts[p]).Owner = p;
    m.At(starts[p]).Units = 10;
  }
  return m;
}

Match SetUp(const level::LevelData& level, TRandom& random) {
  TMap board;
  board.Resize(size_t(level.MaxX) + 1, size_t(level.MaxY) + 1);
  size_t i = 0;
  for (int x = 0; x <= level.MaxX; ++x)
    for (int y = 0; y <= level.MaxY; ++y) board[x][y].Terrain = level.Terrain[i++];
  return SetUp(std::move(board), {level.Start1X, level.Start1Y}, {level.Start2X, level.Start2Y}, random);
}

level::LevelData LevelOf(const Match& match, TCellPos start1, TCellPos start2) {
  level::LevelData data;
  data.MaxX = uint16_t(match.Columns() - 1);
  data.MaxY = uint16_t(match.Rows() - 1);
  data.Start1X = start1.X;
  data.Start1Y = start1.Y;
  data.Start2X = start2.X;
  data.Start2Y = start2.Y;
  data.Terrain.reserve(size_t(match.Columns()) * size_t(match.Rows()));
  for (int x = 0; x < match.Columns(); ++x)
    for (int y = 0; y < match.Rows(); ++y) data.Terrain.push_back(match.Board[x][y].Terrain);
  return data;
}

TileCount CountTiles(const Match& match) {
  TileCount n;
  // The cells lie in one block, column after column, so one pointer from the first column reaches
  // them all.
  const TCell* c = match.Board[0];
  const size_t total = size_t(match.Columns()) * size_t(match.Rows());
  for (size_t i = 0; i < total; ++i) {
    if (c[i].Terrain > 0 && c[i].Owner > 0 && c[i].Owner <= 2) ++n.Of[c[i].Owner];
  }
  return n;
}

}  // namespace game
