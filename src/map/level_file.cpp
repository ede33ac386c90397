#include <vector>

#include "map/level_codec.h"
#include "map/level_io.h"
#include "shell/form.h"

bool TForm1::Levelspeichern(const std::string& FileName) {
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
    return false;
  }
  Game.LevelChanged = false;
  return true;
}

bool TForm1::Levelladen(const std::string& FileName) {
  // The whole file is read and checked before anything changes: a damaged
  // file is refused like a missing one.
  std::vector<uint8_t> bytes;
  level::LevelData data;
  if (!level::ReadLevelFile(FileName, bytes) || level::DecodeLevel(bytes, data) != level::DecodeError::None) {
    Ask(texts::kLoadFailed, texts::kError, tk::Buttons::Ok);
    return false;
  }
  Game.MaxX = data.MaxX;
  Game.MaxY = data.MaxY;
  ResizeMap();
  Game.Start1X = data.Start1X;
  Game.Start1Y = data.Start1Y;
  Game.Start2X = data.Start2X;
  Game.Start2Y = data.Start2Y;
  size_t i = 0;
  for (int x = 0; x <= Game.MaxX; ++x)
    for (int y = 0; y <= Game.MaxY; ++y) Game.Map[x][y].Terrain = data.Terrain[i++];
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
  return true;
}
