// The figures of a whole game for its result screen: each player's tiles and
// snakes after every round, and the key numbers, from playing its record again.
#pragma once
#include <cstdint>
#include <vector>

#include "game/history.h"

namespace game {

struct RoundFigures {
  uint16_t Round = 0;        // the figures at the start of this round (after the round end before it)
  int Tiles[3] = {0, 0, 0};  // [player], index 0 unused
  int Snakes[3] = {0, 0, 0};
  bool operator==(const RoundFigures&) const = default;
};

struct GameStats {
  // At the deal, after every round end, and where the game was decided when
  // that was not at a round end.
  std::vector<RoundFigures> Rounds;
  int RoundsPlayed = 0;           // round ends, and the round the game ended in
  int AttacksWon[3] = {0, 0, 0};  // [player]
  int AttacksLost[3] = {0, 0, 0};
  int TilesTaken[3] = {0, 0, 0};   // taken from the other player (neutral tiles not counted)
  int LargestArmy[3] = {0, 0, 0};  // most snakes ever on one of the player's tiles
  bool operator==(const GameStats&) const = default;
};

RoundFigures FiguresOf(const Match& match);
GameStats StatsOf(const History& history);

}  // namespace game
