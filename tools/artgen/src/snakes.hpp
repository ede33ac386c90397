// The two players' snake portraits beside the status panel.
#pragma once

#include <cairo.h>

#include <vector>

#include "draw.hpp"

namespace art {

constexpr int kSnakeW = 160, kSnakeH = 180;

// Kinds of portrait and how many frames each has.
enum SnakeKind { kIdle = 0, kActive = 1, kVictory = 2, kDefeat = 3 };
constexpr int kSnakeFrames[4] = {3, 2, 2, 2};

// Player 0 (blue) faces right, player 1 (orange) faces left, both toward the panel between them.
void draw_snake(cairo_t* cr, double x, double y, int player, int kind, int frame, double scale = 1.0);
// A snake body along a smooth curve through the points, with its head (facing like the player's
// portrait) at the last point.
void draw_snake_ribbon(cairo_t* cr, const std::vector<Pt>& body, double width, int player, double head_scale);

}  // namespace art
