// The look of everything the toolkit draws itself: boxes, dialogs, spin arrows.
#pragma once
#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/types.h"

namespace tk::style {

inline constexpr Color kPanel{22, 38, 48};
inline constexpr Color kPanelLight{38, 62, 76};
inline constexpr Color kBorder{214, 176, 84};
inline constexpr Color kText{240, 236, 220};
inline constexpr Color kButton{52, 92, 108};
inline constexpr Color kButtonHover{86, 140, 156};
inline constexpr Color kSelection{120, 90, 30};
inline constexpr const char* kFace = "PF Arma Five";

// A framed panel: border, fill.
void Panel(Canvas& canvas, const Rect& r, Color fill = kPanel);
// A hard drop shadow below and right of a panel.
void Shadow(Canvas& canvas, const Rect& r);
// A button with a centred label.
void Button(Canvas& canvas, const Rect& r, const std::string& label, bool hover);
// Sizes at which the pixel face lands on whole pixels.
inline constexpr int kSmall = 14, kNormal = 24, kLarge = 36;
// Text in the game's face with a transparent background.
void Text(Canvas& canvas, int x, int y, const std::string& text, int points, Color colour = kText);
// `text` in lines no wider than `limit` pixels at the canvas's font: broken between words where it can,
// inside a word (never inside a character) where one word alone is too wide, as a long path is.
std::vector<std::string> WrapText(Canvas& canvas, const std::string& text, int limit);

}  // namespace tk::style
