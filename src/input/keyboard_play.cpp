// Every screen by keyboard: the hex cursor of the map view, the game view's
// key table, and the focus of the menu, the tutorial and the credits.
#include "shell/form.h"

namespace {

// How a modifier must be for a key of the table to match.
enum class Mod : uint8_t { Any, Off, On };
bool Matches(Mod m, bool held) {
  return m == Mod::Any || (m == Mod::On) == held;
}

enum class GameAction : uint8_t {
  EndTurn,
  Undo,
  Redo,
  SaveGame,
  Advice,
  Step,          // the cursor one cell in `direction`
  StepVertical,  // the cursor one row up or down, zigzagging (`direction` UpLeft or DownLeft)
  Press,         // a left click at the cursor
  AltPress,      // a right click at the cursor
  NextTile,
  PreviousTile,
  Scroll,    // the view one column or row, the cursor staying (`direction` Left, Right, UpLeft, DownLeft)
  Home,      // the view to the player's tiles; pressed again, to their next group
  Overview,  // the overview map on or off
  Report,    // the report of the other player's turn again, after a click closed it
};

struct GameKey {
  uint16_t key;
  Mod shift, ctrl;
  GameAction action;
  HexDirection direction = HexDirection::Left;
};

// The game view's keys, one line each; Alt is never held with any of them.
// The first line that matches a key is its meaning.
constexpr GameKey kGameKeys[] = {
    {tk::vk::Return, Mod::Any, Mod::Any, GameAction::EndTurn},
    {'Z', Mod::Off, Mod::On, GameAction::Undo},
    {'Z', Mod::On, Mod::On, GameAction::Redo},
    {'Y', Mod::Any, Mod::On, GameAction::Redo},
    {'S', Mod::Any, Mod::On, GameAction::SaveGame},
    {'H', Mod::Any, Mod::Off, GameAction::Advice},
    {tk::vk::Left, Mod::Any, Mod::On, GameAction::Scroll, HexDirection::Left},
    {tk::vk::Right, Mod::Any, Mod::On, GameAction::Scroll, HexDirection::Right},
    {tk::vk::Up, Mod::Any, Mod::On, GameAction::Scroll, HexDirection::UpLeft},
    {tk::vk::Down, Mod::Any, Mod::On, GameAction::Scroll, HexDirection::DownLeft},
    {tk::vk::Left, Mod::Any, Mod::Off, GameAction::Step, HexDirection::Left},
    {tk::vk::Right, Mod::Any, Mod::Off, GameAction::Step, HexDirection::Right},
    {tk::vk::Up, Mod::Any, Mod::Off, GameAction::StepVertical, HexDirection::UpLeft},
    {tk::vk::Down, Mod::Any, Mod::Off, GameAction::StepVertical, HexDirection::DownLeft},
    {'Q', Mod::Off, Mod::Off, GameAction::Step, HexDirection::UpLeft},
    {'W', Mod::Off, Mod::Off, GameAction::Step, HexDirection::UpRight},
    {'E', Mod::Off, Mod::Off, GameAction::Step, HexDirection::Right},
    {'D', Mod::Off, Mod::Off, GameAction::Step, HexDirection::DownRight},
    {'S', Mod::Off, Mod::Off, GameAction::Step, HexDirection::DownLeft},
    {'A', Mod::Off, Mod::Off, GameAction::Step, HexDirection::Left},
    {tk::vk::Space, Mod::Off, Mod::Off, GameAction::Press},
    {tk::vk::Space, Mod::On, Mod::Off, GameAction::AltPress},
    {'C', Mod::Off, Mod::Off, GameAction::AltPress},
    {tk::vk::Tab, Mod::Off, Mod::Off, GameAction::NextTile},
    {tk::vk::Tab, Mod::On, Mod::Off, GameAction::PreviousTile},
    {tk::vk::Home, Mod::Any, Mod::Off, GameAction::Home},
    {'V', Mod::Any, Mod::Off, GameAction::Overview},
    {'R', Mod::Any, Mod::Off, GameAction::Report},
};

uint16_t ScrollKey(HexDirection d) {
  switch (d) {
    case HexDirection::Left:
      return tk::vk::Left;
    case HexDirection::Right:
      return tk::vk::Right;
    case HexDirection::UpLeft:
      return tk::vk::Up;
    default:
      return tk::vk::Down;
  }
}

}  // namespace

bool TForm1::GameViewKey(uint16_t Key, tk::ShiftState Shift) {
  if (Shift.Alt && Key != tk::vk::Return) return false;
  const GameKey* found = nullptr;
  for (const GameKey& k : kGameKeys) {
    if (k.key == Key && Matches(k.shift, Shift.Shift) && Matches(k.ctrl, Shift.Ctrl)) {
      found = &k;
      break;
    }
  }
  if (!found) return false;
  switch (found->action) {
    case GameAction::EndTurn:
      // The computer ends its own turns.
      if (!SeatToMove()) NextPlayer();
      break;
    case GameAction::Undo:
      // Taking back is for a person's own turn; the computer's plan stands.
      if (!SeatToMove()) UndoStep();
      break;
    case GameAction::Redo:
      if (!SeatToMove()) RedoStep();
      break;
    case GameAction::SaveGame: {
      // The computer waits while the dialog is open.
      const bool playing = SeatTimer.Enabled();
      SeatTimer.SetEnabled(false);
      SaveGameAs();
      if (playing && SeatToMove()) SeatTimer.SetEnabled(true);
      break;
    }
    case GameAction::Advice:
      if (!SeatToMove()) ShowAdvice();
      break;
    case GameAction::Step:
      if (ShowCursor()) StepCursor(found->direction);
      break;
    case GameAction::StepVertical:
      if (ShowCursor()) StepCursorVertically(found->direction == HexDirection::UpLeft);
      break;
    case GameAction::Press:
    case GameAction::AltPress:
      // The first press shows where the next one acts.
      if (ShowCursor())
        GameMouseDown(found->action == GameAction::Press ? tk::MouseButton::Left : tk::MouseButton::Right);
      break;
    case GameAction::NextTile:
    case GameAction::PreviousTile:
      ShowCursor();
      JumpToOwnTile(found->action == GameAction::NextTile ? +1 : -1);
      break;
    case GameAction::Scroll:
      ArrowScroll(ScrollKey(found->direction));
      break;
    case GameAction::Home:
      if (InGame()) HomeKey();
      break;
    case GameAction::Overview:
      if (InGame()) ToggleOverview();
      break;
    case GameAction::Report:
      if (InGame() && !Overlays.Report.Empty()) {
        Overlays.ReportOpen = true;
        Overlays.ReportSince = App().Now();
      }
      break;
  }
  return true;
}

bool TForm1::EditorCursorKey(uint16_t Key, tk::ShiftState Shift) {
  if (Shift.Alt) return false;
  if (Shift.Ctrl) {
    // Ctrl and an arrow scroll the view as the arrows alone once did.
    return ArrowScroll(Key);
  }
  switch (Key) {
    case tk::vk::Left:
    case tk::vk::Right:
      if (ShowCursor()) StepCursor(Key == tk::vk::Left ? HexDirection::Left : HexDirection::Right);
      return true;
    case tk::vk::Up:
    case tk::vk::Down:
      if (ShowCursor()) StepCursorVertically(Key == tk::vk::Up);
      return true;
    case tk::vk::Space:
    case tk::vk::Delete: {
      if (!ShowCursor() || !Cursor.Cell) return true;
      const TCellPos c = *Cursor.Cell;
      const uint8_t tool = Game.EditorTool;
      const bool erase = Key == tk::vk::Delete;
      EndStroke();
      if (!erase && (tool == 4 || tool == 5)) {
        Game.LevelChanged = true;
        PlaceStartAt(tool == 4, c.X, c.Y);
      } else if (erase || (tool >= 1 && tool <= 3)) {
        // One press, one step: a stroke of one cell.
        Game.LevelChanged = true;
        History.Begin(Game);
        stroke_ = TStroke{true, erase ? uint8_t(0) : uint8_t(tool + 3 * Game.TerrainClass), Game.MouseX,
                          Game.MouseY};
        BrushCell(c.X, c.Y, stroke_.Terrain);
        EndStroke();
      }
      return true;
    }
    default:
      return false;
  }
}

bool TForm1::KeysLead() const {
  // The menu's focus counts on the menu only: a game entered by keys and then played by mouse does not lead.
  return Device == TDevice::Gamepad ||
         (Device == TDevice::Keyboard && (Cursor.Active || (Game.ScreenMode == 1 && MenuKeyFocus)));
}

bool TForm1::ShowCursor() {
  if (Cursor.Active && Cursor.Cell && InsideMap(Cursor.Cell->X, Cursor.Cell->Y)) return true;
  // From the pointer's cell, the selection, one's own first tile in view, or the view's middle.
  std::optional<TCellPos> start =
      CellAtPointerAt(Game.MouseX, Game.MapMouseY, Game.ScrollX, Game.ScrollY, Game.MaxX, Game.MaxY);
  if (Game.Selected) start = TCellPos{Game.SelX, Game.SelY};
  if (!start && !Game.EditMode) {
    for (int j = 0; j <= Game.ViewRows - 3 && !start; ++j) {
      for (int i = 0; i < Game.ViewCols && !start; ++i) {
        const int x = Game.ScrollX + i, y = Game.ScrollY + j;
        if (InsideMap(x, y) && Game.Map[x][y].Owner == Game.CurrentPlayer && Game.Map[x][y].Terrain != 0)
          start = TCellPos{uint16_t(x), uint16_t(y)};
      }
    }
  }
  if (!start) {
    start = TCellPos{uint16_t(std::min<int>(Game.ScrollX + Game.ViewCols / 2, Game.MaxX)),
                     uint16_t(std::min<int>(Game.ScrollY + (Game.ViewRows - 2) / 2, Game.MaxY))};
  }
  Cursor.Cell = start;
  Cursor.Active = true;
  FollowCursor();
  return false;
}

void TForm1::StepCursor(HexDirection direction) {
  if (const auto next = HexNeighbour(*Cursor.Cell, direction, Game.MaxX, Game.MaxY)) Cursor.Cell = next;
  FollowCursor();
}

void TForm1::StepCursorVertically(bool up) {
  // Up and down take the two sides in turn, so that the cursor keeps to its column.
  const HexDirection right = up ? HexDirection::UpRight : HexDirection::DownRight;
  const HexDirection left = up ? HexDirection::UpLeft : HexDirection::DownLeft;
  auto next = HexNeighbour(*Cursor.Cell, Cursor.StepRight ? right : left, Game.MaxX, Game.MaxY);
  if (!next) next = HexNeighbour(*Cursor.Cell, Cursor.StepRight ? left : right, Game.MaxX, Game.MaxY);
  if (next) {
    // Half a tile to one side now, to the other side next.
    const int before = 2 * Cursor.Cell->X + (Cursor.Cell->Y & 1), after = 2 * next->X + (next->Y & 1);
    Cursor.StepRight = after < before;
    Cursor.Cell = next;
  }
  FollowCursor();
}

void TForm1::JumpToOwnTile(int step) {
  // One's own tiles in reading order, row by row.
  const int columns = Game.MaxX + 1, count = columns * (Game.MaxY + 1);
  const TCellPos from = Cursor.Cell.value_or(TCellPos{});
  const int at = from.Y * columns + from.X;
  for (int i = 1; i <= count; ++i) {
    const int n = ((at + step * i) % count + count) % count;
    const int x = n % columns, y = n / columns;
    const TCell& c = Game.Map[x][y];
    if (c.Terrain != 0 && c.Owner == Game.CurrentPlayer) {
      Cursor.Cell = TCellPos{uint16_t(x), uint16_t(y)};
      Cursor.Active = true;
      FollowCursor();
      return;
    }
  }
}

bool TForm1::ScreenKey(uint16_t Key, tk::ShiftState Shift) {
  if (Shift.Ctrl || Shift.Alt) return false;
  const bool forward = Key == tk::vk::Return || Key == tk::vk::Space;
  switch (Game.ScreenMode) {
    case 1: {
      // The five buttons, then the gear; the keys move the same highlight the pointer does.
      constexpr int kEntries = 6, kGear = 5;
      const int focus = Options.GearHover ? kGear : Game.MenuHover;
      int step = 0;
      if (Key == tk::vk::Down || Key == tk::vk::Right || (Key == tk::vk::Tab && !Shift.Shift)) step = +1;
      if (Key == tk::vk::Up || Key == tk::vk::Left || (Key == tk::vk::Tab && Shift.Shift)) step = -1;
      if (step != 0) {
        const int next = focus < 0 ? (step > 0 ? 0 : kGear) : (focus + step + kEntries) % kEntries;
        Options.GearHover = next == kGear;
        Game.MenuHover = int8_t(next == kGear ? -1 : next);
        MenuKeyFocus = true;
        ComposeStillScreenAgain();
        return true;
      }
      // A button lit by the pointer is not pressed by Enter: without a focus of the keys it does
      // nothing, as it always did.
      if (!forward || !MenuKeyFocus) return false;
      if (focus == kGear) {
        OpenOptions();
      } else if (focus >= 0) {
        MenueAuswahl(uint8_t(focus));
      }
      return focus >= 0;
    }
    case 2:
      if (forward || Key == tk::vk::Right || Key == tk::vk::Next) {
        // As a click: the last page leads back to the menu.
        if (Game.TutorialPage < 7) {
          ++Game.TutorialPage;
        } else {
          Game.ScreenMode = 1;
        }
        return true;
      }
      if (Key == tk::vk::Left || Key == tk::vk::Back || Key == tk::vk::Prior) {
        if (Game.TutorialPage > 0) --Game.TutorialPage;
        return true;
      }
      return false;
    case 3:
      if (!forward) return false;
      Game.ScreenMode = 1;
      return true;
    default:
      return false;
  }
}
