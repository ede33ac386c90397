// Strokes, flood fill, symmetry and the undo history of the level editor.
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "shell/form.h"

// Paints one cell and, under symmetry, its mirror image. Cells outside the map are ignored, so a
// caller need not check them first.
void TForm1::BrushCell(int x, int y, uint8_t terrain) {
  if (!InsideMap(x, y)) return;
  const level::Mirror mode = Symmetry();
  const std::optional<level::GridCell> image = level::MirrorOf(mode, {x, y}, Game.MaxX, Game.MaxY);
  // Under symmetry a cell without an image takes no terrain, as nothing could match it on the
  // other side; erasing it with 0 still works.
  if (mode != level::Mirror::Off && !image && terrain != 0) return;
  Game.Map[x][y].Terrain = terrain;
  if (image) Game.Map[image->x][image->y].Terrain = terrain;
}

void TForm1::StrokeTo(int X, int Y) {
  // Every cell on the way from the last pointer position, so a quick drag leaves no gaps.
  const int dx = X - stroke_.LastX, dy = Y - stroke_.LastY;
  // One step per 8 pixels of the longer axis: a move of 40 by 10 gives 5 steps of 8 by 2. At least
  // one, so a click without movement still paints.
  const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / 8);
  for (int i = 1; i <= steps; ++i) {
    const int px = stroke_.LastX + dx * i / steps, py = stroke_.LastY + dy * i / steps;
    const std::optional<TCellPos> hit = CellAtPointerAt(px, py > kMapTop ? py - kMapTop : 0, Game.ScrollX,
                                                        Game.ScrollY, Game.MaxX, Game.MaxY);
    if (hit) BrushCell(hit->X, hit->Y, stroke_.Terrain);
  }
  stroke_.LastX = X;
  stroke_.LastY = Y;
}

void TForm1::EndStroke() {
  // Without an active stroke this does nothing, so fill, undo and redo can call it first and never
  // work in the middle of a stroke.
  if (!stroke_.Active) return;
  stroke_.Active = false;
  if (History.Commit(Game)) CheckMarks.clear();
}

void TForm1::FormMouseUp(tk::MouseButton, tk::ShiftState, int, int) {
  if (Game.ScreenMode == 4 && Game.EditMode) EndStroke();
}

void TForm1::FillAtPointer(bool erase) {
  EndStroke();
  const std::optional<TCellPos> hit = CellAtPointer();
  const uint8_t tool = Game.EditorTool;
  if (!hit || (!erase && (tool < 1 || tool > 3))) return;
  // Each class holds three terrains: tool 2 in class 1 paints 2 + 3 = 5.
  const uint8_t terrain = erase ? 0 : uint8_t(tool + 3 * Game.TerrainClass);
  const uint8_t from = Game.Map[hit->X][hit->Y].Terrain;
  if (from == terrain) return;
  History.Begin(Game);
  // The region is found first and painted afterwards: a mirror image inside the
  // region must not end the search early.
  std::vector<bool> seen(size_t(Game.MaxX + 1) * (Game.MaxY + 1), false);
  auto index = [&](int x, int y) { return size_t(x) * (Game.MaxY + 1u) + size_t(y); };
  std::vector<TCellPos> region;
  std::deque<TCellPos> queue{*hit};
  // Cells are marked when queued, not when taken out; otherwise several neighbours could queue the
  // same cell again.
  seen[index(hit->X, hit->Y)] = true;
  while (!queue.empty()) {
    const TCellPos c = queue.front();
    queue.pop_front();
    region.push_back(c);
    // Odd rows lie half a cell to the right: above (4,3) are (4,2) and (5,2), but above (4,2) are
    // (3,1) and (4,1).
    const int up = c.Y - 1, down = c.Y + 1, left = (c.Y & 1) ? c.X : c.X - 1;
    const int around[6][2] = {{c.X - 1, c.Y}, {c.X + 1, c.Y}, {left, up},
                              {left + 1, up}, {left, down},   {left + 1, down}};
    for (const auto& n : around) {
      if (!InsideMap(n[0], n[1]) || seen[index(n[0], n[1])] || Game.Map[n[0]][n[1]].Terrain != from) continue;
      seen[index(n[0], n[1])] = true;
      queue.push_back(TCellPos{uint16_t(n[0]), uint16_t(n[1])});
    }
  }
  for (const TCellPos& c : region) BrushCell(c.X, c.Y, terrain);
  Game.LevelChanged = true;
  if (History.Commit(Game)) CheckMarks.clear();
}

void TForm1::SyncSizeControls() {
  // The level already has this size: the change handlers find nothing to do.
  UpDown1.SetPosition(Game.MaxX);
  UpDown2.SetPosition(Game.MaxY);
}

void TForm1::AfterHistoryMove() {
  SyncSizeControls();
  // Stepping back to the saved state makes the level count as unchanged again.
  Game.LevelChanged = !History.AtSaved();
  CheckMarks.clear();
}

bool TForm1::UndoEdit() {
  EndStroke();
  if (!History.Undo(Game)) return false;
  AfterHistoryMove();
  return true;
}

bool TForm1::RedoEdit() {
  EndStroke();
  if (!History.Redo(Game)) return false;
  AfterHistoryMove();
  return true;
}
