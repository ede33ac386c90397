// Everything the game knows, in one record of plain fields. Widths are exact:
// arithmetic on a field wraps at its width unless a rule says otherwise.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "map/grid.h"

struct TSnakeAnim {
  uint8_t Kind = 0;  // 0 idle, 1 the player's turn, 2 victory, 3 defeat
  uint8_t Frame = 0;
  int8_t Step = 0;  // +1 or -1
};

// The last frame of each portrait kind.
inline constexpr std::array<uint8_t, 4> SnakeFrames{2, 1, 1, 1};

struct TGameState {
  // Screen and view
  uint8_t ScreenMode = 0;  // 1 menu, 2 tutorial, 3 credits, 4 map view
  uint8_t ViewCols = 0;
  uint8_t ViewRows = 0;
  uint16_t ScrollX = 0;
  uint16_t ScrollY = 0;
  int8_t MenuHover = 0;
  uint8_t TutorialPage = 0;
  uint16_t MouseX = 0;
  uint16_t MouseY = 0;
  uint16_t MapMouseY = 0;

  // Level and editor
  TMap Map;
  uint16_t MaxX = 0;
  uint16_t MaxY = 0;
  uint16_t Start1X = 0, Start1Y = 0;
  uint16_t Start2X = 0, Start2Y = 0;
  bool Start1Set = false;
  bool Start2Set = false;
  bool EditMode = false;
  uint8_t EditorTool = 0;
  uint8_t TerrainClass = 0;
  bool LevelChanged = false;
  uint8_t Symmetry = 0;       // level::Mirror: off, left-right, top-bottom, point
  std::string LevelFileName;  // the file the edited level was last loaded from or saved to
  std::string AppDir;

  // Turn and actions
  uint8_t CurrentPlayer = 0;
  uint16_t Round = 0;
  bool MoveAvailable = false;
  bool SwapAvailable = false;
  bool Selected = false;
  uint16_t SelX = 0, SelY = 0;
  int8_t CarryElement = 0;
  uint8_t CarryUnits = 0;
  uint16_t CarryFromX = 0, CarryFromY = 0;
  uint16_t Resources[3][3] = {};  // [element][player]; player index 0 is unused
  uint8_t Winner = 0;

  // Animation counters
  uint8_t ArrowPhase = 0;
  uint8_t WarnPhase = 0;
  TSnakeAnim SnakeAnim[3] = {};  // [player]; index 0 is unused
};
