// Marks over the map that must stay clear of what they tell of: the rings of
// attack targets, the place of a hover text and of the turn report's words.
#pragma once
#include <memory>
#include <optional>

#include "toolkit/bitmap.h"
#include "toolkit/types.h"

namespace overlay {

// The report's word on a tile: centred on kReportLabel.X, its plate's top at kReportLabel.Y, below the
// element icon on the tile's lower point. The plate, at most kReportLabelWidth x kReportLabelHeight,
// stays clear of the counts of the row below (from 8 pixels left and right of the tile's middle) and
// of the last-round sign of the tile below on the left (from 68 pixels down).
inline constexpr tk::Point kReportLabel{32, 56};
inline constexpr int kReportLabelWidth = 42, kReportLabelHeight = 12, kReportLabelPoints = 14;

// The ring of a tile the selected one may attack: red inside a dark rim, unlike any tile's own rim
// in a player's colour. Made once, on first use.
inline constexpr tk::Color kTargetRed{235, 45, 35};
std::unique_ptr<tk::Bitmap> MakeTargetRing();
const tk::Bitmap& TargetRing();

// Where a hover text of `size` stands: over or under the target tile whose corner is `target`, on the
// side away from the selected tile (`selected`, its corner, when there is one), so that it hides
// neither; within the `screen` and below its `top`, flipped to the other side where it does not fit.
tk::Point HoverLabelAt(tk::Point target, std::optional<tk::Point> selected, tk::Point size, tk::Point screen,
                       int top);

}  // namespace overlay
