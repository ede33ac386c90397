#include <new>
#include <span>
#include <vector>

#include "map/level_codec.h"
#include "map/level_io.h"
#include "shell/form.h"

void TForm1::Levelspeichern(const std::string& FileName) {
  level::LevelData data;
  data.MaxX = Game.MaxX;
  data.MaxY = Game.MaxY;
  data.Start1X = Game.Start1X;
  data.Start1Y = Game.Start1Y;
  data.Start2X = Game.Start2X;
  data.Start2Y = Game.Start2Y;
  data.Terrain.reserve(Game.Map.Columns() * Game.Map.Rows());
  for (int x = 0; x <= Game.MaxX; ++x)
    for (int y = 0; y <= Game.MaxY; ++y) data.Terrain.push_back(Game.Map[x][y].Terrain);
  // Written beside the target and renamed over it: a failed save never
  // destroys the old file, and the level stays marked unsaved.
  if (!level::WriteFileAtomically(FileName, level::EncodeLevel(data))) {
    Ask(texts::kSaveFailed, texts::kError, tk::Buttons::Ok);
    return;
  }
  Game.LevelChanged = false;
}

void TForm1::Levelladen(const std::string& FileName) {
  // The whole file is read and checked before anything changes: a damaged
  // file is refused like a missing one. The cells go straight into a new
  // grid that replaces the old one only once the file proved whole.
  level::LevelData header;
  TMap loaded;
  bool ok = false;
  try {
    ok = level::ReadLevelCells(
        FileName, header,
        [&](const level::LevelData& h) {
          loaded = Game.Map.Resized(size_t(h.MaxX) + 1, size_t(h.MaxY) + 1);
          return true;
        },
        [&](size_t first, std::span<const uint8_t> cells) {
          for (size_t i = 0; i < cells.size(); ++i) loaded.CellAt(first + i).Terrain = cells[i];
        });
  } catch (const std::bad_alloc&) {
    // Mended: a level too big for the memory there is gets the load box instead of ending the game.
    ok = false;
  }
  if (!ok) {
    Ask(texts::kLoadFailed, texts::kError, tk::Buttons::Ok);
    return;
  }
  UseLevel(header, std::move(loaded));
}

void TForm1::UseLevel(const level::LevelData& header, TMap map) {
  Game.MaxX = header.MaxX;
  Game.MaxY = header.MaxY;
  Game.Map = std::move(map);
  Game.Start1X = header.Start1X;
  Game.Start1Y = header.Start1Y;
  Game.Start2X = header.Start2X;
  Game.Start2Y = header.Start2Y;
  Game.LevelChanged = false;
  UpDown1.SetPosition(Game.MaxX);
  UpDown2.SetPosition(Game.MaxY);
  Game.ScrollX = 0;
  Game.ScrollY = 0;
  Game.Start1Set = true;
  Game.Start2Set = true;
  if (Game.EditMode) {
    // The editor shows what the file holds: the two loaded starts and no other marks.
    for (int x = 0; x <= Game.MaxX; ++x)
      for (int y = 0; y <= Game.MaxY; ++y) Game.Map[x][y].Owner = 0;
    Game.Map[Game.Start1X][Game.Start1Y].Owner = 1;
    Game.Map[Game.Start2X][Game.Start2Y].Owner = 2;
  }
}
