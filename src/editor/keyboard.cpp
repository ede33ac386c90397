#include <cctype>

#include "map/level_checks.h"
#include "map/level_generator.h"
#include "shell/broker_options.h"
#include "shell/form.h"
#include "toolkit/platform.h"

namespace {
constexpr uint16_t kKeyN = 78, kKeyS = 83, kKeyL = 76, kKeyZ = 90, kKeyY = 89, kKeyF = 70, kKeyX = 88,
                   kKeyG = 71, kKeyW = 87;
constexpr uint16_t kKeyF5 = tk::vk::F1 + 4;
}  // namespace

void TForm1::FormKeyDown(uint16_t& Key, tk::ShiftState Shift) {
  Advice.clear();  // advice shows until the next click or key
  EndMotion();
  if (Game.ScreenMode == options::kScreenMode && Options.Broker.Open) {
    broker_options::Key(*this, Key, Shift);
    return;
  }
  if (Game.ScreenMode == options::kScreenMode) {
    OptionsKey(Key);
    // Back on the menu by key, the gear keeps the focus.
    if (Game.ScreenMode == 1) Options.GearHover = MenuKeyFocus = true;
    return;
  }
  if (Game.ScreenMode == 1 && Key == options::kKeyO && !Shift.Ctrl && !Shift.Alt) {
    OpenOptions();
    return;
  }
  if (Game.ScreenMode == online::kScreenMode) {
    OnlineScreenKey(Key, Shift);
    return;
  }
  if (Game.ScreenMode == 1 && Key == online::kKeyN && !Shift.Ctrl && !Shift.Alt) {
    OpenOnlineScreen();
    return;
  }
  // Hosting: Ctrl+C copies the code to pass on.
  if (InGame() && Online && Online->IsHost() && Shift.Ctrl && Key == 'C') {
    App().GetBackend().SetClipboardText(Online->Code());
    ShowToast(Tr("Code copied"));
    return;
  }
  // Watching a saved game: the viewer's keys, and no other (the watched game is not played).
  if (Viewer) {
    ViewerKey(Key, Shift);
    return;
  }
  if (Game.ScreenMode == 1 && Key == kKeyW && !Shift.Ctrl && !Shift.Alt) {
    // Opened once the key's own typed letter has gone by, or the dialog's name field would get it.
    if (!WatchDialogTimer) {
      WatchDialogTimer = std::make_unique<tk::Timer>(App(), 1, false);
      WatchDialogTimer->OnTimer = [this] {
        WatchDialogTimer->SetEnabled(false);
        if (Game.ScreenMode == 1) WatchGameDialog();
      };
    }
    WatchDialogTimer->SetEnabled(true);
    return;
  }
  if (Key == tk::vk::Escape) {
    EscapeKey();
  } else if (Game.ScreenMode != 4) {
    ScreenKey(Key, Shift);
  } else if (Game.EditMode) {
    EditorKey(Key, Shift);
    EditorCursorKey(Key, Shift);
  } else {
    GameViewKey(Key, Shift);
  }
  // Off the map view the cursor rests.
  if (Game.ScreenMode != 4) Cursor.Active = false;
  // Home starts again at the largest group after any other key.
  if (Key != tk::vk::Home) HomeGroup = 0;
}

void TForm1::EscapeKey() {
  switch (Game.ScreenMode) {
    case 1:
      if (Ask(texts::kExitProgram, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes) Close();
      break;
    case 2:
    case 3:
      BackToMenue();
      break;
    case 4:
      if (!Game.EditMode) {
        // A computer playing its turn waits while the question is open.
        const bool playing = SeatTimer.Enabled();
        SeatTimer.SetEnabled(false);
        // Mended: a failed autosave used to leave the game anyway, and it was lost. The player now
        // chooses: leave without saving (Yes) or stay in the game (No, also Enter).
        if (Ask(texts::kExitGame, texts::kContinue, tk::Buttons::YesNo) == tk::ModalResult::Yes &&
            (AutoSave(false) ||
             Ask(texts::kLeaveUnsaved, texts::kError, tk::Buttons::YesNo, true) == tk::ModalResult::Yes)) {
          BackToMenue();
        } else if (playing && SeatToMove()) {
          SeatTimer.SetEnabled(true);
        }
      } else if (!Game.LevelChanged ||
                 Ask(texts::kUnsaved, texts::kContinue, tk::Buttons::YesNo, true) == tk::ModalResult::Yes) {
        EndStroke();
        BackToMenue();
      }
      break;
    default:
      break;
  }
}

void TForm1::EditorKey(uint16_t Key, tk::ShiftState Shift) {
  if (Key == kKeyN && Shift.Ctrl) EditorNewLevel();
  if (Key == kKeyS && Shift.Ctrl) EditorSave();
  if (Key == kKeyL && Shift.Ctrl) EditorLoad();
  if (Key == kKeyZ && Shift.Ctrl) {
    if (Shift.Shift) {
      RedoEdit();
    } else {
      UndoEdit();
    }
  }
  if (Key == kKeyY && Shift.Ctrl) RedoEdit();
  if (!Shift.Ctrl) {
    if (Key == kKeyF) FillAtPointer(Shift.Shift);
    if (Key == kKeyX) Game.Symmetry = uint8_t((Game.Symmetry + 1) % level::kMirrorCount);
    if (Key == kKeyG) GenerateLevelHere();
    if (Key == kKeyF5) StartTestPlay();
  }
  switch (Key) {
    case '1':
    case '2':
    case '3':
      Game.EditorTool = uint8_t(Key - '0');
      break;
    case '8':
      Game.EditorTool = 4;
      break;
    case '9':
      Game.EditorTool = 5;
      break;
    case 'Q':
      Game.TerrainClass = 0;
      break;
    case 'W':
      Game.TerrainClass = 1;
      break;
    case 'E':
      Game.TerrainClass = 2;
      break;
    default:
      break;
  }
}

void TForm1::EditorNewLevel() {
  EndStroke();
  if (Game.LevelChanged &&
      Ask(texts::kUnsaved, texts::kContinue, tk::Buttons::YesNo, true) != tk::ModalResult::Yes) {
    return;
  }
  History.Begin(Game);
  NewLevel();
  History.Commit(Game);
  History.MarkSaved();
  Game.LevelFileName.clear();
  CheckMarks.clear();
}

void TForm1::EditorLoad() {
  EndStroke();
  if (Game.LevelChanged &&
      Ask(texts::kUnsaved, texts::kContinue, tk::Buttons::YesNo, true) != tk::ModalResult::Yes) {
    return;
  }
  PrepareLevelDialogs();
  if (!OpenLevel.Execute()) return;
  History.Begin(Game);
  const bool loaded = Levelladen(OpenLevel.FileName);
  History.Commit(Game);
  if (!loaded) return;
  History.MarkSaved();
  Game.LevelFileName = OpenLevel.FileName;
  CheckMarks.clear();
}

void TForm1::EditorSave() {
  EndStroke();
  if (!Game.Start1Set || !Game.Start2Set) {
    Ask(texts::kStartsNotSet, texts::kContinue, tk::Buttons::Ok);
    return;
  }
  if (!CheckBeforeSave()) return;
  PrepareLevelDialogs();
  SaveLevel.InitialName = Game.LevelFileName;
  if (!SaveLevel.Execute()) return;
  // Mended: any existing name is asked about (a link, a folder, a FIFO), not only a regular file.
  if (tk::NameExists(SaveLevel.FileName) &&
      Ask(texts::kOverwrite, texts::kContinue, tk::Buttons::YesNo, true) != tk::ModalResult::Yes) {
    return;
  }
  if (!Levelspeichern(SaveLevel.FileName)) return;
  History.MarkSaved();
  Game.LevelFileName = SaveLevel.FileName;
}

namespace {

level::LevelData LevelOf(const TGameState& g) {
  level::LevelData data{g.MaxX, g.MaxY, g.Start1X, g.Start1Y, g.Start2X, g.Start2Y, {}};
  data.Terrain.reserve(size_t(g.MaxX + 1) * (g.MaxY + 1));
  for (int x = 0; x <= g.MaxX; ++x)
    for (int y = 0; y <= g.MaxY; ++y) data.Terrain.push_back(g.Map[x][y].Terrain);
  return data;
}

}  // namespace

bool TForm1::CheckBeforeSave() {
  const std::vector<level::PlayProblem> problems = level::CheckPlayable(LevelOf(Game));
  CheckMarks.clear();
  if (problems.empty()) return true;
  for (const level::PlayProblem& p : problems)
    CheckMarks.insert(CheckMarks.end(), p.cells.begin(), p.cells.end());
  std::string text = problems.front().message;
  text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  if (problems.size() > 1) {
    const size_t more = problems.size() - 1;
    text += i18n::Format(TrN("; %zu more problem(s)", "; %zu more problem(s)", more), more);
  }
  text += ". ";
  text += Tr(texts::kSaveAnyway);
  // The marks stay on the map after No, so the cells can be mended.
  return Ask(text, texts::kContinue, tk::Buttons::YesNo, true) == tk::ModalResult::Yes;
}

void TForm1::GenerateLevelHere() {
  EndStroke();
  const uint64_t seed = tk::WallClockSeed() ^ (++generated_ * 0x9E3779B97F4A7C15ull);
  const std::optional<level::LevelData> made = level::GenerateLevel(Game.MaxX, Game.MaxY, seed);
  if (!made) return;
  History.Begin(Game);
  size_t i = 0;
  for (int x = 0; x <= Game.MaxX; ++x) {
    for (int y = 0; y <= Game.MaxY; ++y) {
      Game.Map[x][y].Terrain = made->Terrain[i++];
      Game.Map[x][y].Owner = 0;
    }
  }
  PlaceStart(true, made->Start1X, made->Start1Y);
  PlaceStart(false, made->Start2X, made->Start2Y);
  Game.LevelChanged = true;
  if (History.Commit(Game)) CheckMarks.clear();
}

void TForm1::StartTestPlay() {
  EndStroke();
  if (!Game.Start1Set || !Game.Start2Set) {
    Ask(texts::kStartsNotSet, texts::kContinue, tk::Buttons::Ok);
    return;
  }
  testPlay_.Editor = Game;
  testPlay_.Active = true;
  Game.EditMode = false;
  UpDown1.Visible = false;
  UpDown2.Visible = false;
  LevelStart();
  // A level the game cannot start on leaves the editor as it was.
  if (!SchlangenTimer1.Enabled()) ReturnFromTestPlay();
}

void TForm1::ReturnFromTestPlay() {
  testPlay_.Active = false;
  // Nothing of the game may run on into the editor.
  PfeilTimer.SetEnabled(false);
  WarnTimer.SetEnabled(false);
  WarnTimer2.SetEnabled(false);
  SchlangenTimer1.SetEnabled(false);
  Game = testPlay_.Editor;
  testPlay_.Editor = TGameState{};
  UpDown1.Visible = true;
  UpDown2.Visible = true;
  SyncSizeControls();
}
