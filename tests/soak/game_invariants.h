// What must hold after every input event, whatever the players do: shared by
// the random-play soak test and the input fuzzer.
//
// Take a snapshot before an event and one after it; Check compares them and
// returns a description of the first broken rule, or an empty string.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "shell/form.h"

namespace invariants {

struct Snapshot {
  bool running = false;  // a game on the map view, not the editor
  uint8_t screenMode = 0;
  uint16_t round = 0;
  uint8_t player = 0;
  bool moveAvailable = false;
  uint16_t resources[3][3] = {};
  // Snakes per [element][owner] on tiles and in the hand of the player to
  // move, in the game's own 16-bit arithmetic: what Resources counts.
  uint16_t ownSums[3][3] = {};
  // Snakes per [element][owner] on tiles plus those carried, exact.
  uint64_t heldSums[3][3] = {};
  uint64_t neutralSnakes = 0;
  bool regularStarts = false;  // two different start cells, both tiles inside the grid
  std::string gridFault;       // grid size or start placement, checked on every snapshot
};

inline Snapshot Take(const TForm1& form) {
  const TGameState& g = form.Game;
  Snapshot s;
  s.screenMode = g.ScreenMode;
  s.running = g.ScreenMode == 4 && !g.EditMode;
  s.round = g.Round;
  s.player = g.CurrentPlayer;
  s.moveAvailable = g.MoveAvailable;
  for (int e = 0; e < 3; ++e)
    for (int p = 0; p < 3; ++p) s.resources[e][p] = g.Resources[e][p];

  if (g.Map.Columns() != size_t(g.MaxX) + 1 || g.Map.Rows() != size_t(g.MaxY) + 1) {
    std::ostringstream m;
    m << "grid is " << g.Map.Columns() << " x " << g.Map.Rows() << " but MaxX " << g.MaxX << ", MaxY "
      << g.MaxY;
    s.gridFault = m.str();
    return s;  // the cells cannot be walked safely
  }
  const bool inside1 = form.InsideMap(g.Start1X, g.Start1Y);
  const bool inside2 = form.InsideMap(g.Start2X, g.Start2Y);
  if (s.running && (!inside1 || !inside2)) {
    std::ostringstream m;
    m << "a start lies outside the " << g.MaxX + 1 << " x " << g.MaxY + 1 << " grid in a running game: ("
      << g.Start1X << ", " << g.Start1Y << ") and (" << g.Start2X << ", " << g.Start2Y << ")";
    s.gridFault = m.str();
  }
  s.regularStarts = inside1 && inside2 && (g.Start1X != g.Start2X || g.Start1Y != g.Start2Y) &&
                    g.Map[g.Start1X][g.Start1Y].Terrain > 0 && g.Map[g.Start2X][g.Start2Y].Terrain > 0;

  for (int x = 0; x <= g.MaxX; ++x) {
    for (int y = 0; y <= g.MaxY; ++y) {
      const TCell& c = g.Map[x][y];
      if (c.Terrain == 0) continue;
      if (c.Owner == 0) {
        s.neutralSnakes += c.Units;
      } else if (c.Owner <= 2 && c.Element <= 2) {
        s.ownSums[c.Element][c.Owner] = uint16_t(s.ownSums[c.Element][c.Owner] + c.Units);
        s.heldSums[c.Element][c.Owner] += c.Units;
      }
    }
  }
  if (g.CarryElement >= 0 && g.CarryElement <= 2 && g.CurrentPlayer >= 1 && g.CurrentPlayer <= 2) {
    s.heldSums[g.CarryElement][g.CurrentPlayer] += g.CarryUnits;
    s.ownSums[g.CarryElement][g.CurrentPlayer] =
        uint16_t(s.ownSums[g.CarryElement][g.CurrentPlayer] + g.CarryUnits);
  }
  return s;
}

// The rules between two snapshots taken around one event (a pointer move, a
// press, a key, a wait, with any boxes and dialogs it opened).
inline std::string Check(const Snapshot& before, const Snapshot& after) {
  std::ostringstream m;
  // The menu, tutorial, credits and map, the options screen and "Play online".
  if (after.screenMode < 1 || after.screenMode > std::max(options::kScreenMode, online::kScreenMode)) {
    m << "ScreenMode is " << int(after.screenMode);
    return m.str();
  }
  if (!after.gridFault.empty()) return after.gridFault;
  if (!after.running) return {};

  // A seat that plays itself may already have picked snakes up within the
  // same event as the turn change or attack: they still count.
  auto resourcesEqualTiles = [&](const char* when) {
    for (int e = 0; e < 3; ++e) {
      for (int p = 1; p <= 2; ++p) {
        if (after.resources[e][p] != after.ownSums[e][p]) {
          m << "Resources[" << e << "][" << p << "] is " << after.resources[e][p] << " " << when
            << ", the tiles and the hand hold " << after.ownSums[e][p];
          return false;
        }
      }
    }
    return true;
  };

  if (!before.running) {
    // Set-up gives each start 10 snakes and totals read from those two cells:
    // the tiles' sum whenever the starts are two different tiles.
    if (after.regularStarts) resourcesEqualTiles("after set-up");
    return m.str();
  }
  const bool turnChanged = before.round != after.round || before.player != after.player;
  const bool attacked = before.moveAvailable && !after.moveAvailable && !turnChanged;
  if (turnChanged) {
    resourcesEqualTiles("after the turn change");
    return m.str();
  }
  if (attacked) {
    resourcesEqualTiles("after an attack");
    return m.str();
  }
  // No attack and no turn change: the totals are not recomputed, and moving
  // snakes about (swap, pick up, put down, put back) keeps every snake.
  for (int e = 0; e < 3; ++e) {
    for (int p = 1; p <= 2; ++p) {
      if (before.resources[e][p] != after.resources[e][p]) {
        m << "Resources[" << e << "][" << p << "] changed from " << before.resources[e][p] << " to "
          << after.resources[e][p] << " without an attack or turn change";
        return m.str();
      }
      if (before.heldSums[e][p] != after.heldSums[e][p]) {
        m << "player " << p << " held " << before.heldSums[e][p] << " snakes of element " << e
          << " and now holds " << after.heldSums[e][p] << " without an attack or turn change";
        return m.str();
      }
    }
  }
  if (before.neutralSnakes != after.neutralSnakes) {
    m << "neutral tiles went from " << before.neutralSnakes << " to " << after.neutralSnakes
      << " snakes without an attack";
  }
  return m.str();
}

}  // namespace invariants
