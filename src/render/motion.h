// Short animations over the map view: an attack's strike and its result, an
// exchange or a carry moving, tiles vanishing, growth rising, and the banner
// of a hot-seat turn. They are drawing only: the board, the timers and every
// answer to a click or key are already final when one starts, and a click or
// key in the game ends them all at once.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/match.h"
#include "game/rules.h"
#include "toolkit/bitmap.h"
#include "toolkit/types.h"

namespace motion {

enum class Kind : uint8_t {
  Strike,   // the attacker's element flies from A to B; both tiles shown as they were
  Pulse,    // B taken: a ring in the attacker's colour, fading
  Emptied,  // the attack on B held: A flashes as its snakes are lost
  Slide,    // an exchange: A's and B's contents cross
  Lift,     // snakes picked up from A rise away
  Settle,   // carried snakes come down onto A
  Vanish,   // A crumbles away (Before holds the tile as it was)
  Growth,   // "+Count" rises from A
  Banner,   // "Player N's turn", over the map
};

inline constexpr tk::Millis kStrikeMs = 300, kResultMs = 450, kSlideMs = 300, kCarryMs = 300, kVanishMs = 600,
                            kGrowthMs = 900, kBannerMs = 1100;

struct Item {
  Kind What;
  TCellPos A, B;
  tk::Millis Start = 0, Length = 0;  // not drawn before Start
  uint8_t Player = 0;
  int Count = 0;
  TCell BeforeA, BeforeB;  // the tiles as they were when it began
};

// The animations a command starts at `now`: `before` is the match just
// before it, `after` just after; `hotSeat` when both sides are people.
std::vector<Item> ForCommand(const game::Match& before, const game::Match& after,
                             const game::Command& command, const game::Events& events, tk::Millis now,
                             bool hotSeat);

}  // namespace motion

struct TMotion {
  std::vector<motion::Item> Items;
  std::unique_ptr<tk::Bitmap> Banner[3];  // [player], made at first use
  std::unique_ptr<tk::Bitmap> Ring[3];    // 0 the held attack's red, 1 and 2 the players'
  std::unique_ptr<tk::Bitmap> Toast;      // the confirmation on show, drawn once
  tk::Millis ToastSince = 0;
  static constexpr tk::Millis kToastMs = 1800;
  // Fading keyed pictures: a copy of each at a few fixed opacities, each set
  // once for good (a keyed picture switched between blended and plain draws
  // loses its key, so the map's own pictures are never blended).
  static constexpr std::array<uint8_t, 4> kOpacity{230, 170, 110, 50};
  std::map<const tk::Bitmap*, std::array<std::unique_ptr<tk::Bitmap>, kOpacity.size()>> Faded;
  // `picture` drawn at the opacity nearest 255 * (1 - t), nothing once t is near 1.
  void DrawFading(tk::Canvas& canvas, int x, int y, const tk::Bitmap& picture, double t);
  // Drops the items that have ended by `now`.
  void Prune(tk::Millis now);
  bool Running() const { return !Items.empty(); }
};
