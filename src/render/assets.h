// The picture tables: filled once at start, freed once at the end.
#pragma once
#include <memory>

#include "toolkit/bitmap.h"

using PBitmap = std::unique_ptr<tk::Bitmap>;

struct TAssets {
  PBitmap BackBuffer;
  PBitmap ElementBmp[3];
  PBitmap TerrainBmp[9][3];  // [terrain - 1][owner]
  PBitmap WarnBmp[3];
  PBitmap SnakeBmp[2][4][7];  // [player - 1][kind][frame]
  PBitmap ButtonBmp[5][2];    // [button][0 normal, 1 lit]
  PBitmap TutorialBmp[8];
  PBitmap BackgroundBmp[2];
  PBitmap MoveBmp[2];
  PBitmap LogoBmp;
  PBitmap GuiBmp;
  PBitmap ArrowBmp;
  // Drawn by the game itself for the editor, at first use: hex outlines of holes,
  // of the cell under the pointer, of the two starts, and of cells a check found wrong.
  PBitmap HoleOutline, HoverOutline, StartOutline[2], CheckOutline;
  PBitmap PreviewBmp[9];  // the neutral tiles, see-through, for the brush under the pointer
  PBitmap GearBmp[2];     // the options gear: 0 normal, 1 lit
};
