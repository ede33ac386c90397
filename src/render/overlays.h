// What the map view draws over its usual layout. Texts: whose turn it is in
// the panel, and the count of carried snakes beside the carried icon. Help for
// the players: the cells a selection or a carry may reach, the outcome under
// the pointer, and the report of the other player's turn; with nothing
// selected or carried and no report open, none of that draws anything.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "game/match.h"
#include "game/turn_report.h"
#include "map/level_codec.h"
#include "toolkit/bitmap.h"
#include "toolkit/types.h"

namespace overlay {

// The players' colours, the one table every overlay, chart, label and editor mark uses: [player], 0
// neutral stone. kPlayer is the tiles' rims as the art generator paints them (its palette's p1, p2 and
// stone); kPlayerLight their light tones, readable on the panel's dark plate: player 1 blue, player 2
// orange.
inline constexpr tk::Color kPlayer[3] = {{132, 130, 124}, {40, 110, 220}, {240, 140, 30}};
inline constexpr tk::Color kPlayerLight[3] = {{190, 186, 176}, {120, 178, 248}, {255, 200, 112}};

// Under the round number, inside its plate in the panel picture; centred on the panel, in kPlayerLight.
inline constexpr int kPlayerTextTop = 51;
inline constexpr int kPlayerTextPoints = 14;

// The carried count, white on a black box, right of the carried icon and level with its middle, at the
// size of the map's counts.
inline constexpr int kCarryTextGap = 2, kCarryTextDown = 3;
inline constexpr int kCountPoints = 14;

// Markers of the turn report fade out over this time; the list stays until the first click.
inline constexpr tk::Millis kReportFadeMs = 4000;
// A tile-sized picture all in the key colour (so nothing of it shows yet), its brush set to `ink`.
std::unique_ptr<tk::Bitmap> BlankTile(tk::Color ink);
// The same at any size.
std::unique_ptr<tk::Bitmap> BlankKeyed(int width, int height, tk::Color ink);
// A keyed ring the shape of a tile, solid or dotted.
std::unique_ptr<tk::Bitmap> MakeRing(tk::Color colour, bool dotted);
// The sign a tile in its last round keeps all turn long: a small red triangle
// with a dark rim, inside the tile's right edge, clear of count and icon.
std::unique_ptr<tk::Bitmap> MakeLastRoundSign();
inline constexpr tk::Point kLastRoundSignAt{46, 20};

}  // namespace overlay

// What the open dialog's preview shows of a file.
struct LevelInfo {
  std::string FileName;
  bool IsLevel = false;   // a level file that decodes
  bool TooLarge = false;  // a level whose header asks for more cells than a preview reads (no terrain read)
  level::LevelData Level;
  std::string Name, Idea;  // from levels.ini beside it; empty when it has none
};
// Reads the file and, for a level, its name and idea from levels.ini in its folder.
LevelInfo ReadLevelInfo(const std::string& path);
// The preview's texts: its name (the file name for a level without one, or a file that is no
// level), and for a level its size ("Size: 11 x 9") and idea.
struct LevelPreviewText {
  std::string Title, Size, Idea;
  std::string Note;  // "too large to preview" in place of the grid
};
LevelPreviewText PreviewTextOf(const LevelInfo& info);

struct TLevelPreview {
  std::string Path;
  LevelInfo Info;
  std::unique_ptr<tk::Bitmap> Grid;
};

struct TOverlays {
  // Hexagonal rings the size of a tile: [0 solid, 1 dotted][player].
  std::unique_ptr<tk::Bitmap> Ring[2][3];
  std::unique_ptr<tk::Bitmap> LastRoundSign;

  // The report shown to the player whose turn it is, until their first click.
  game::TurnReport Report;
  bool ReportOpen = false;
  tk::Millis ReportSince = 0;
  std::unique_ptr<tk::Bitmap> Layer;  // the report's marks, before they are faded over the frame

  // Where the turn in progress began, to tell it to the next player.
  game::Match TurnBase;
  size_t TurnBaseFirst = 0;
  bool TurnBaseValid = false;

  // The open dialog's preview of the selected file, kept while it stays selected.
  TLevelPreview Preview;
  tk::Color TerrainColour[9];
  bool TerrainColoursKnown = false;
};
