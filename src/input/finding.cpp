// Finding one's way on big levels: Home brings the view to the current
// player's tiles, one group of touching tiles a press, the largest first.
#include <algorithm>
#include <vector>

#include "shell/form.h"

// Flood-fills the player's tiles into groups, sorts them by size and scrolls to the average
// position of the one whose turn it is.
void TForm1::HomeKey() {
  const uint8_t player = Game.CurrentPlayer;
  const int columns = Game.MaxX + 1, rows = Game.MaxY + 1;
  // One entry per cell at x * rows + y: its group's index, or -1 while unvisited.
  std::vector<int> group(size_t(columns) * size_t(rows), -1);
  auto own = [&](int x, int y) {
    const TCell& c = Game.Map[x][y];
    return c.Terrain > 0 && c.Owner == player;
  };
  struct Group {
    double SumX = 0, SumY = 0;
    int Size = 0;
  };
  std::vector<Group> groups;
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      if (!own(x, y) || group[size_t(x) * rows + y] >= 0) continue;
      const int id = int(groups.size());
      groups.push_back({});
      std::vector<TCellPos> todo{{uint16_t(x), uint16_t(y)}};
      // Marked when queued, not when taken out, so that a tile reached from two sides is counted
      // once.
      group[size_t(x) * rows + y] = id;
      while (!todo.empty()) {
        const TCellPos c = todo.back();
        todo.pop_back();
        // Odd rows lie half a tile to the right: cells (2,0) and (2,1) average to x 2.25, y 0.5.
        groups[id].SumX += c.X + ((c.Y & 1) ? 0.5 : 0.0);
        groups[id].SumY += c.Y;
        ++groups[id].Size;
        for (int nx = c.X - 1; nx <= c.X + 1; ++nx) {
          for (int ny = c.Y - 1; ny <= c.Y + 1; ++ny) {
            if (!InsideMap(nx, ny) || group[size_t(nx) * rows + ny] >= 0 || !own(nx, ny)) continue;
            const TCellPos n{uint16_t(nx), uint16_t(ny)};
            if (!AreNeighbours(c, n)) continue;
            group[size_t(nx) * rows + ny] = id;
            todo.push_back(n);
          }
        }
      }
    }
  }
  if (groups.empty()) return;
  // The largest group first; equal ones in board order.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.Size > b.Size; });
  // The number of groups can shrink between presses, hence the modulo: with HomeGroup 4 and 3
  // groups left, index 1 is shown and 2 comes next.
  const Group& g = groups[HomeGroup % groups.size()];
  HomeGroup = (HomeGroup + 1) % groups.size();
  ScrollToCell(g.SumX / g.Size, g.SumY / g.Size);
}
