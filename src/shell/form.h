// The main window: its components, the game state and every game method.
// Each method is defined in the folder of the subsystem it belongs to.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/history.h"
#include "game/rules.h"
#include "game/saved_game.h"
#include "map/grid.h"
#include "map/level_codec.h"
#include "render/assets.h"
#include "render/overlays.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "toolkit/music.h"
#include "toolkit/timer.h"

// The texts the players read, in one place.
namespace texts {
inline constexpr const char* kTitle = "Brovak Kessarine";
inline constexpr const char* kContinue = "Continue?";
inline constexpr const char* kError = "Error";
inline constexpr const char* kGameOver = "Game over";
inline constexpr const char* kExitProgram = "Exit program?";
inline constexpr const char* kExitGame = "Exit current game?";
inline constexpr const char* kUnsaved = "Level changes have not been saved. Continue?";
inline constexpr const char* kOverwrite = "Level file will be overwritten. Continue?";
inline constexpr const char* kStartsNotSet = "Starting positions of the players are not set!";
inline constexpr const char* kSamePosition = "One player can not have the same position as his opponent!";
inline constexpr const char* kLoadFailed = "Level data could not be loaded.";
inline constexpr const char* kSaveFailed = "Level file could not be saved.";
inline constexpr const char* kNobodyWins = "Nobody wins!";
inline constexpr const char* kLevelFilter = "Level-Datei|*.gjl";
inline constexpr const char* kLevelExtension = "gjl";
inline constexpr const char* kSaveGameTitle = "Save game";
inline constexpr const char* kGameFilter = "Saved game|*.kgs";
// "Start game" offers levels first, then saved games.
inline constexpr const char* kStartFilter = "Level-Datei|*.gjl|Saved game|*.kgs";
inline constexpr const char* kGameExtension = "kgs";
inline constexpr const char* kAutosaveFile = "autosave.kgs";
inline constexpr const char* kGameLoadFailed = "Saved game could not be loaded.";
inline constexpr const char* kGameSaveFailed = "Game could not be saved.";
inline constexpr const char* kGameOverwrite = "Saved game will be overwritten. Continue?";
// Names and ideas of the levels in a folder, beside them.
inline constexpr const char* kLevelIndexFile = "levels.ini";
inline constexpr const char* kFontFile = "pf_arma_five.ttf";
inline constexpr const char* kFontFace = "PF Arma Five";
inline constexpr const char* kMusicFile = "Sound/Musik.mp3";
}  // namespace texts

class TForm1 : public tk::Form {
 public:
  explicit TForm1(tk::Application& app);
  ~TForm1() override;

  // Components, in declaration order (timers due together fire in this order).
  tk::Timer FrameTimer;
  tk::Timer RechtsTimer;
  tk::SpinControl UpDown1;
  tk::SpinControl UpDown2;
  tk::FileDialog OpenLevel;
  tk::FileDialog SaveLevel;
  tk::FileDialog SaveGameDialog;
  tk::Timer PfeilTimer;
  tk::Timer WarnTimer;
  tk::Timer WarnTimer2;
  tk::Timer SchlangenTimer1;

  TGameState Game;
  TAssets Assets;
  TRandom Random;
  // The game in progress as the rules core records it (undo, saved games):
  // the dealt match, the commands since, and where the deal came from.
  game::History GameRecord;
  std::string GameLevelName;
  uint32_t GameSeed = 0;
  uint64_t GameDraws = 0;
  tk::MusicDevice Music;
  // Marks, previews and the turn report drawn over a game (render/overlays.cpp).
  TOverlays Overlays;

  // Methods, in declaration order.
  void FormCreate();
  void MultiMedia();
  void NewLevel();
  void LevelStart();
  void Levelspeichern(const std::string& FileName);
  void Levelladen(const std::string& FileName);
  // Takes over a decoded level (size, starts, terrain) as Levelladen does.
  void UseLevel(const level::LevelData& data);
  void Rundenende();
  void NextPlayer();
  void ResBerechnen();
  void Gewonnen(uint8_t Winner);
  void MenueAuswahl(uint8_t Index);
  void BackToMenue();
  void Kampfberechnen(uint16_t AttackX, uint16_t AttackY, uint16_t TargetX, uint16_t TargetY,
                      uint8_t NewOwner);
  void GrafikModus();
  void FormDestroy();
  void FrameTimerTimer();
  void FormKeyDown(uint16_t& Key, tk::ShiftState Shift);
  void FormMouseMove(tk::ShiftState Shift, int X, int Y);
  void RechtsTimerTimer();
  void UpDown1ChangingEx(bool& AllowChange, int16_t NewValue, tk::UpDownDirection Direction);
  void UpDown2ChangingEx(bool& AllowChange, int16_t NewValue, tk::UpDownDirection Direction);
  void FormMouseDown(tk::MouseButton Button, tk::ShiftState Shift, int X, int Y);
  void PfeilTimerTimer();
  void WarnTimerTimer();
  void WarnTimer2Timer();
  void SchlangenTimer1Timer();

  // The rules core on the current state (rules/commands.cpp).
  game::Match MatchFromGame() const;
  void ShowMatch(game::Match match);
  // Plays a command if it is legal now; nothing when it is not.
  // A redo keeps the remaining redo steps; any other command drops them.
  std::optional<game::Events> PlayCommand(const game::Command& command, bool isRedo = false);
  // What the window shows after a turn change and a round end.
  void EndTurnShown(const game::Events& events);
  void ShowRoundEvents(const game::Events& events);
  // A game is being played (not the editor, not a menu).
  bool InGame() const { return Game.ScreenMode == 4 && !Game.EditMode; }
  // Undo and redo within the turn (rules/undo.cpp).
  void UndoStep();
  void RedoStep();

  // Saved games (shell/saved_games.cpp). Writing is atomic: false, and the old
  // file kept, when it fails.
  bool SaveGame(const std::string& FileName);
  void SaveGameAs();  // Ctrl+S in a game
  // The game in progress is saved as autosave.kgs before it is left; `quiet`
  // says a failure on stderr instead of in a box (the window is closing).
  void AutoSave(bool quiet);
  // Resumes a saved game; a bad file is refused with a box and changes nothing.
  bool LoadGame(const std::string& FileName);
  // Shows a checked saved game standing at `current` (its last command played).
  void ResumeGame(game::SavedGame saved, const game::Match& current);
  // The window's part of a command played: what a click or Enter shows after it.
  void ShowCommand(const game::Command& command, const game::Events& events);
  // The window is closing: a game in progress is saved first.
  void FormClose();

  // Grid helpers on the current state.
  TPixel TileOrigin(int x, int y) const;
  std::optional<TCellPos> CellAtPointer() const;
  void ResizeMap();
  bool InsideMap(int x, int y) const { return x >= 0 && y >= 0 && x <= Game.MaxX && y <= Game.MaxY; }

  // The screen size the game lays itself out for.
  int ScreenWidth();
  int ScreenHeight();
  // Modal box through the application (timers keep running behind it).
  tk::ModalResult Ask(const char* text, const char* caption, tk::Buttons buttons,
                      tk::BoxPicture picture = {});

  // Playing comfort (render/overlays.cpp, render/turn_report.cpp).
  std::optional<TCellPos> SelectedCell() const;
  // What a click on the cell under the pointer would do ("Win: 7 left"); empty when nothing.
  std::string HoverText() const;
  // The turn just ended is told to the incoming player; the first click closes it.
  void OpenTurnReport();
  void CloseTurnReport() { Overlays.ReportOpen = false; }
  // A new game or a resumed one: the turn in progress starts the next report.
  void ResetTurnReport();
  // The lines of the report's list, as the corner panel shows them.
  std::vector<std::string> TurnReportLines() const;
  // The open dialog's preview pane (render/level_preview.cpp).
  void DrawLevelPreview(tk::Canvas& canvas, const tk::Rect& area, const std::string& path);
  // The charts and key numbers under "Game over" (render/results.cpp).
  tk::BoxPicture ResultsPicture() const;
  std::unique_ptr<tk::Bitmap> DrawLevelGrid(const level::LevelData& level, int maxWidth, int maxHeight);

  // tk::Form
  void OnMouseMove(tk::ShiftState shift, int x, int y) override { FormMouseMove(shift, x, y); }
  void OnMouseDown(tk::MouseButton b, tk::ShiftState s, int x, int y) override { FormMouseDown(b, s, x, y); }
  void OnKeyDown(uint16_t& key, tk::ShiftState s) override { FormKeyDown(key, s); }

 private:
  // Frame parts (render/).
  void DrawMenu();
  void DrawTutorial();
  void DrawCredits();
  void DrawMapView();
  void DrawStatusItems();
  void DrawEditorTexts();
  void DrawReach();
  void DrawHover();
  void DrawTurnReport();
  void CopyBackground(int index);
  // Input branches (input/, editor/).
  void MenuMouseMove(int X, int Y);
  void MapMouseMove(int X, int Y);
  void GameMouseDown(tk::MouseButton Button);
  void EditorMouseDown(tk::MouseButton Button);
  void EscapeKey();
  void EditorKey(uint16_t Key, tk::ShiftState Shift);
};

// The one main window, set while FormCreate runs.
extern TForm1* Form1;
