// The main window: its components, the game state and every game method.
// Each method is defined in the folder of the subsystem it belongs to.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/opponent.h"
#include "editor/history.h"
#include "game/history.h"
#include "game/rules.h"
#include "game/saved_game.h"
#include "i18n/tr.h"
#include "map/grid.h"
#include "map/hex_symmetry.h"
#include "map/level_codec.h"
#include "render/assets.h"
#include "render/map_layer.h"
#include "render/motion.h"
#include "render/overlays.h"
#include "shell/game_state.h"
#include "shell/online.h"
#include "shell/online_screen.h"
#include "shell/options.h"
#include "shell/random.h"
#include "shell/seat.h"
#include "shell/settings.h"
#include "shell/sound_effects.h"
#include "shell/thinking.h"
#include "shell/viewer.h"
#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/effects.h"
#include "toolkit/form.h"
#include "toolkit/music.h"
#include "toolkit/timer.h"

// The texts the players read, in one place.
namespace texts {
inline constexpr const char* kTitle = "Brovak Kessarine";
inline constexpr const char* kContinue = N_("Continue?");
inline constexpr const char* kError = N_("Error");
inline constexpr const char* kGameOver = N_("Game over");
inline constexpr const char* kExitProgram = N_("Exit program?");
inline constexpr const char* kExitGame = N_("Exit current game?");
inline constexpr const char* kUnsaved = N_("Level changes have not been saved. Continue?");
inline constexpr const char* kOverwrite = N_("Level file will be overwritten. Continue?");
inline constexpr const char* kStartsNotSet = N_("Starting positions of the players are not set!");
inline constexpr const char* kSamePosition = N_("One player can not have the same position as his opponent!");
inline constexpr const char* kLoadFailed = N_("Level data could not be loaded.");
inline constexpr const char* kSaveFailed = N_("Level file could not be saved.");
inline constexpr const char* kNobodyWins = N_("Nobody wins!");
inline constexpr const char* kSaveAnyway = N_("Save anyway?");
inline constexpr const char* kLevelFilter = N_("Level-Datei|*.gjl");
inline constexpr const char* kLevelExtension = "gjl";
inline constexpr const char* kSaveGameTitle = N_("Save game");
inline constexpr const char* kGameFilter = N_("Saved game|*.kgs");
// "Start game" offers levels first, then saved games.
inline constexpr const char* kStartFilter = N_("Level-Datei|*.gjl|Saved game|*.kgs");
inline constexpr const char* kGameExtension = "kgs";
inline constexpr const char* kAutosaveFile = "autosave.kgs";
inline constexpr const char* kGameLoadFailed = N_("Saved game could not be loaded.");
inline constexpr const char* kGameSaveFailed = N_("Game could not be saved.");
inline constexpr const char* kLeaveUnsaved = N_("Game could not be saved. Leave it without saving?");
inline constexpr int kAutosavesKept = 5;
inline constexpr const char* kGameOverwrite = N_("Saved game will be overwritten. Continue?");
inline constexpr const char* kWatchGameTitle = N_("Watch game");
inline constexpr const char* kWatch = N_("Watch");
// Names and ideas of the levels in a folder, beside them.
inline constexpr const char* kLevelIndexFile = "levels.ini";
inline constexpr const char* kFontFile = "pf_arma_five.ttf";
inline constexpr const char* kFontFace = "PF Arma Five";
inline constexpr const char* kMusicFile = "Sound/Musik.mp3";
inline constexpr const char* kLevelFolder = "Level";
inline constexpr const char* kGameLevelsPlace = N_("Game levels");
inline constexpr const char* kUserLevelsPlace = N_("My levels");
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
  // Paces the turn of a seat that plays itself: one command per tick (the
  // last, so that timers due together fire in the order they always did).
  tk::Timer SeatTimer;
  // Looks for what comes from outside the window's thread: a computer's plan,
  // the network.
  tk::Timer PollTimer;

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
  // Sound effects (shell/sound_effects.cpp): played on every action, logged for tests.
  tk::EffectsDevice Effects;
  void PlayEffect(sfx::Effect effect);
  // The sides played by people, [player]; index 0 unused.
  std::array<bool, 3> PeopleSides() const;
  // What the player chose, as kept in the settings file.
  TSettings Settings;
  // --windowed or --fullscreen: this run's window, whatever the settings say.
  std::optional<bool> FullscreenOverride;
  TOptionsView Options;

  // Seats (shell/seats.cpp). A side with a strength is played by the
  // computer; both sides are people here unless told otherwise.
  std::optional<ai::Strength> ComputerKinds[3];  // [player]; index 0 unused
  std::optional<ai::Opponent> Computers[3];
  TThinking Thinking;  // the computer's plan in the making, off the window's thread
  // An attack or exchange whose selection is on show, played at the next tick.
  std::optional<game::Command> SeatPending;
  // The seat to move had nothing to play yet (still thinking, or waiting for the network).
  bool SeatWaiting = false;
  // Online play (shell/online_play.cpp): set while a game is hosted, joined
  // or played with a person over the network, whose seat is then Remote.
  std::unique_ptr<TOnline> Online;
  std::deque<game::Command> RemoteTurn;  // the other side's turn, still to be shown
  std::string OnlineFile;                // the game's saved file, written after every turn
  size_t OnlineStoredKept = 0;           // a broker game: how much of it the list says the broker holds
  // Hosts the level or saved game at `path` (this side plays player 1 of a new
  // game, its own side of a saved one); false and `error` when it cannot.
  // `broker`: through the broker of the settings, a game that waits.
  bool HostGame(const std::string& path, std::string& error, bool broker = false);
  bool JoinGame(const std::string& code, std::string& error);
  // Takes what the network brought (from PollTimer).
  void ServiceOnline();
  // Our turn just ended: sent whole, and the game's file written.
  void SendOwnTurn();
  void KeepOnlineGame();
  // Leaves the online game, telling the other side; the saved file stays.
  void LeaveOnline(const std::string& why);
  // The "Play online" screen (input/online_screen.cpp, render/online_screen.cpp).
  TOnlineView OnlineView;
  // The Join screen's search for games on the local network (while it shows).
  std::unique_ptr<net::LanSearch> LanSearch;
  void PollLanSearch();
  void OpenOnlineScreen();
  void HostFromScreen();
  void JoinFromScreen();
  void OnlineScreenAction(int row);
  void OnlineScreenKey(uint16_t Key, tk::ShiftState Shift);
  void OnlineScreenMouseMove(int X, int Y);
  void OnlineScreenMouseDown(tk::MouseButton Button);
  void DrawGlobe();
  const tk::Bitmap& GlobePicture(bool lit);
  std::unique_ptr<tk::Bitmap> GlobeBmp[2];
  void DrawOnlineScreen();
  void DrawLanGames();
  // Over the map of an online game: the code while waiting, the other's turn, a lost connection.
  void DrawOnlineStatus();
  // Broker games that wait (shell/online_games.cpp): what happened meanwhile
  // is fetched while the menu shows, and "Your turn in N games" drawn on it.
  std::shared_ptr<class TOnlineWatch> OnlineWatch;
  void WatchOnlineGames();
  void DrawYourTurns();
  // Hard's advice for a person's turn (key H): the cells of its turn, marked
  // on the map until the next click or key.
  struct AdviceMark {
    TCellPos Cell;
    game::CommandKind Kind;
    bool Target;  // the second cell of an attack or exchange, or a drop
  };
  std::vector<AdviceMark> Advice;
  // Marks, previews and the turn report drawn over a game (render/overlays.cpp).
  TOverlays Overlays;
  // Animations over the map view, drawing only (render/motion.cpp).
  TMotion Motion;
  void StartMotion(const game::Match& before, const game::Match& after, const game::Command& command,
                   const game::Events& events);
  void DrawMotion();
  // A click or key in the game: every animation jumps to its end.
  void EndMotion() { Motion.Items.clear(); }
  // A short confirmation over the game view, fading by itself (render/motion.cpp).
  void ShowToast(const std::string& text);
  void DrawToast();

  // Methods, in declaration order.
  void FormCreate();
  void MultiMedia();
  void NewLevel();
  void LevelStart();
  // The "Start game" dialog: levels, then saved games; true and OpenLevel.FileName when one was chosen.
  bool ChooseStartFile();
  // A new game on the level loaded from `path` (its name is the game's level name).
  void DealGame(const std::string& path);
  // Both report their own failure; the result tells the editor whether the file was written or read.
  bool Levelspeichern(const std::string& FileName);
  bool Levelladen(const std::string& FileName);
  // Takes over a loaded level as Levelladen does: the size and starts of
  // `header` and `map`, its cells (terrain set, the rest left as they were).
  void UseLevel(const level::LevelData& header, TMap map);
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
  // The next frame composes the screen in full even if it is a still one that did not change.
  void ComposeStillScreenAgain() { LastStillScreen.reset(); }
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

  // Settings, window and sound (shell/, input/options.cpp).
  void StoreSettings();
  // Translates from now on into the language the settings and the locale pick (shell/language.cpp).
  void ApplyLanguage();
  void ApplySound();
  void ToggleFullscreen();
  void ToggleMute();
  bool ShortcutKey(const tk::Event& key, bool typing);
  // The folder the editor saves into: the game's own levels, or the user's
  // when the game's cannot be written (an installed game).
  std::string LevelSaveFolder();
  // Points both level dialogs at the right folders just before one opens.
  void PrepareLevelDialogs();
  // The options screen (input/options.cpp, render/options.cpp).
  void OpenOptions();
  void ChangeOption(int row, int step);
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
  bool InGame() const { return Game.ScreenMode == 4 && !Game.EditMode && !Viewer; }
  // Undo and redo within the turn (rules/undo.cpp).
  void UndoStep();
  void RedoStep();

  // Saved games (shell/saved_games.cpp). Writing is atomic: false, and the old
  // file kept, when it fails.
  bool SaveGame(const std::string& FileName);
  void SaveGameAs();  // Ctrl+S in a game
  // The game in progress as a saved game holds it.
  game::SavedGame SavedFromGame() const;
  // The game in progress is saved before it is left, as a new autosave named
  // with its level and the time (the newest kAutosavesKept are kept). False
  // when it could not be written; `quiet` says so on stderr (the window is closing).
  bool AutoSave(bool quiet);
  // Resumes a saved game; a bad file is refused with a box and changes nothing.
  bool LoadGame(const std::string& FileName);
  // Shows a checked saved game standing at `current` (its last command played).
  void ResumeGame(game::SavedGame saved, const game::Match& current);
  // The window's part of a command played: what a click or Enter shows after it.
  void ShowCommand(const game::Command& command, const game::Events& events);
  // The window is closing: a game in progress is saved first.
  void FormClose();
  // A file the game needed could not be read after start-up (a picture removed
  // or damaged since): the game in progress is autosaved, every timer stops and
  // a box names the file. The program then ends with exit status 1.
  void StopForBrokenFile(const std::string& message);

  // Seats (shell/seats.cpp).
  std::optional<ai::Strength> ComputerFor(uint8_t player) const;
  TSeat SeatFor(uint8_t player) const;
  // The side to move is not played by a person at this window: clicks on the map do nothing.
  bool SeatToMove() const;
  // Starts the turn of a seat that plays itself; called whenever a turn begins.
  void StartSeatTurn();
  void SeatTimerTimer();
  void PollTimerTimer();
  ai::Opponent& ComputerOf(uint8_t player);
  // The next command of the seat to move, or nothing yet.
  std::optional<game::Command> NextSeatCommand();
  void ShowAdvice();
  // Marks a turn on the map as the advice shows it.
  void MarkAdvice(const ai::Plan& plan);

  // Watching a saved game again (shell/viewer.cpp, input/viewer.cpp,
  // render/viewer.cpp): W in the menu, Watch on "Game over".
  std::unique_ptr<TViewer> Viewer;  // set while the viewer is on screen
  std::unique_ptr<tk::Timer> ViewerTimer;
  std::unique_ptr<tk::Timer> WatchDialogTimer;
  void WatchGameDialog();
  // A bad file is refused with the load box and changes nothing.
  bool WatchGame(const std::string& FileName);
  void WatchSaved(game::SavedGame saved, const std::string& FileName);
  // From "Game over": the game in GameRecord.
  void WatchJustPlayed();
  // Shows the match after the first `position` commands.
  void ViewerShow(size_t position);
  void MarkBetterTurn();
  void ViewerTimerTimer();
  bool ViewerKey(uint16_t Key, tk::ShiftState Shift);
  void ViewerMouseDown(tk::MouseButton Button, int X, int Y);
  void ViewerMouseMove(int X, int Y, tk::ShiftState Shift);
  void LeaveViewer();
  // A new game from the position on show, with the players the options set.
  void PlayFromHere();
  void DrawViewer();

  // Grid helpers on the current state.
  TPixel TileOrigin(int x, int y) const;
  std::optional<TCellPos> CellAtPointer() const;
  void ResizeMap();
  bool InsideMap(int x, int y) const { return x >= 0 && y >= 0 && x <= Game.MaxX && y <= Game.MaxY; }
  // The largest ScrollX and ScrollY (input/scrolling.cpp), and the view centred
  // on a cell position (fractions allowed) within them.
  TPixel ScrollLimit() const;
  void ScrollToCell(double x, double y);
  // Home: the view to the current player's tiles, group after group (input/finding.cpp).
  void HomeKey();
  size_t HomeGroup = 0;  // the group the next press shows
  // The overview map (render/overview.cpp): V shows or hides it; unset, it
  // shows on levels larger than the view.
  struct TOverview {
    std::optional<bool> Shown;
    std::unique_ptr<tk::Bitmap> Picture;
    TMap Board;  // the board the picture shows
  } Overview;
  bool OverviewShown() const;
  void ToggleOverview();
  int OverviewCell() const;
  tk::Rect OverviewRect();
  // A click on the overview centres the view there; false when it was not on it.
  bool OverviewClick(int x, int y);
  void DrawOverview();

  // The screen size the game lays itself out for.
  int ScreenWidth();
  int ScreenHeight();
  // Modal box through the application (timers keep running behind it).
  // `enterAnswersNo` for questions whose Yes throws work away: Enter answers No.
  // `picture` is drawn under the text (the results under "Game over").
  tk::ModalResult Ask(const std::string& text, const char* caption, tk::Buttons buttons,
                      bool enterAnswersNo = false, tk::BoxPicture picture = {}, tk::BoxButton extra = {});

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
  // The same with a line per person under it: Hard's review of their turns,
  // worked out while the box is open (render/viewer.cpp).
  tk::BoxPicture WithReviewLines(tk::BoxPicture picture) const;
  std::unique_ptr<tk::Bitmap> DrawLevelGrid(const level::LevelData& level, int maxWidth, int maxHeight);

  // tk::Form
  void OnMouseMove(tk::ShiftState shift, int x, int y) override { FormMouseMove(shift, x, y); }
  void OnMouseDown(tk::MouseButton b, tk::ShiftState s, int x, int y) override { FormMouseDown(b, s, x, y); }
  void OnKeyDown(uint16_t& key, tk::ShiftState s) override {
    Device = TDevice::Keyboard;
    FormKeyDown(key, s);
  }
  void OnMouseUp(tk::MouseButton b, tk::ShiftState s, int x, int y) override { FormMouseUp(b, s, x, y); }
  // Typed text: only the broker's fields on the options screen take it (input/broker_options.cpp).
  void OnTextInput(const std::string& text) override;

  // The level editor beyond painting one cell a press (editor/).
  TEditHistory History;
  void FormMouseUp(tk::MouseButton Button, tk::ShiftState Shift, int X, int Y);
  level::Mirror Symmetry() const { return level::Mirror(Game.Symmetry % level::kMirrorCount); }
  // Paints (or with 0 erases) a cell and, in a symmetry mode, its image. A tile
  // on a cell without an image is refused there, so a mirrored level stays fair.
  void BrushCell(int x, int y, uint8_t terrain);
  // Flood-fills the region of like cells under the pointer with the brush (or holes).
  void FillAtPointer(bool erase);
  bool UndoEdit();
  bool RedoEdit();
  // Cells that the last check before a save found wrong, marked on the map.
  std::vector<level::GridCell> CheckMarks;
  // Whether a test game of the edited level is running (F5); the editor comes back after it.
  bool TestPlaying() const { return testPlay_.Active; }
  // The palette of the editor's top panel: nine tile kinds, then the two starts.
  static constexpr int kPaletteItems = 11;
  static tk::Rect PaletteItem(int index);
  static int PaletteItemAt(int x, int y);

  // Play without a mouse (input/keyboard_play.cpp, input/gamepad.cpp, render/cursor_view.cpp).
  // The hex cursor of a game and the editor: while it is active a press acts
  // at its cell, not under the pointer; the mouse moving gives the pointer back.
  struct TKeyCursor {
    std::optional<TCellPos> Cell;  // none until a cursor key is first pressed
    bool Active = false;
    bool StepRight = false;  // the side the next step up or down takes, so that the cursor zigzags
  } Cursor;
  // The device of the last input, for the prompts.
  enum class TDevice : uint8_t { Mouse, Keyboard, Gamepad };
  TDevice Device = TDevice::Mouse;
  // A pad, or keys that moved the cursor or the menu's focus: Esc and Enter alone do not lead.
  bool KeysLead() const override;
  // The menu's highlight was put there by a key or the pad: only then do Enter and Space press it.
  bool MenuKeyFocus = false;
  // The held Start button, the sticks and the controllers plugged in.
  struct TPadState {
    int Connected = 0;
    std::optional<tk::Millis> StartSince;  // Start is held (ends the turn after kStartHoldMs)
    bool StartUsed = false;                // this hold already ended a turn
    int LeftX = 0, LeftY = 0, RightX = 0, RightY = 0;
    tk::Millis NextStep = 0, NextScroll = 0;  // when a held stick moves the cursor, the view again
  } Pad;
  static constexpr tk::Millis kStartHoldMs = 500;
  tk::Timer PadTimer;
  // The game view's keys and the keys of the menu, tutorial and credits; true when used.
  bool GameViewKey(uint16_t Key, tk::ShiftState Shift);
  bool EditorCursorKey(uint16_t Key, tk::ShiftState Shift);
  bool ScreenKey(uint16_t Key, tk::ShiftState Shift);
  // True when the cursor was already shown; else shows it (placed at the pointer, the selection,
  // one's first tile in view or the view's middle) and returns false, the key spent on showing it.
  bool ShowCursor();
  void StepCursor(HexDirection direction);
  void StepCursorVertically(bool up);
  void JumpToOwnTile(int step);
  // Scrolls until the cursor's cell is in view, within the edge scrolling limits.
  void FollowCursor();
  void OnPad(const tk::Event& event) override;
  void PadTimerTimer();
  void DrawCursor();
  void DrawPrompts();
  std::unique_ptr<tk::Bitmap> CursorRing[2];  // a white solid ring, a black dotted one over it
  std::unique_ptr<tk::Bitmap> PromptStrip;    // the dark ground under the prompts

 private:
  // Frame parts (render/).
  void DrawMenu();
  void DrawTutorial();
  void DrawCredits();
  void DrawMapView();
  void DrawStatusItems();
  void DrawAdvice();
  void DrawEditorTexts();
  void DrawReach();
  void DrawHover();
  void DrawTurnReport();
  void CopyBackground(int index);
  void DrawGear();
  void DrawOptions();
  // What a screen without animation shows; the same again is not redrawn.
  struct TStillScreen {
    uint8_t ScreenMode = 0;
    int8_t MenuHover = 0;
    uint8_t TutorialPage = 0;
    int Width = 0, Height = 0;
    uint64_t ClientVersion = 0;  // the window as this screen left it
    bool operator==(const TStillScreen&) const = default;
  };
  std::optional<TStillScreen> LastStillScreen;
  // The map view's background and tiles (render/map_layer.cpp), kept between frames.
  TMapLayer MapLayer;
  void DrawMapLayer();
  void DrawMapTiles();
  TMapLayerKey MapLayerKey();

 public:
  // Tests only: the layer drawn afresh into the back buffer every frame, as it was before it was kept.
  bool MapLayerKeptOff = false;

 private:
  // Input branches (input/, editor/).
  void MenuMouseMove(int X, int Y);
  void MapMouseMove(int X, int Y);
  void GameMouseDown(tk::MouseButton Button);
  void EditorMouseDown(tk::MouseButton Button);
  void EscapeKey();
  void EditorKey(uint16_t Key, tk::ShiftState Shift);
  // Editor (editor/).
  void EndStroke();
  void StrokeTo(int X, int Y);
  void PlaceStart(bool player1, int x, int y);
  // A start set on (x, y) as a press of the start brush sets it (its mirror image too).
  void PlaceStartAt(bool player1, int x, int y);
  void AfterHistoryMove();
  void SyncSizeControls();
  void EditorNewLevel();
  void EditorSave();
  void EditorLoad();
  bool CheckBeforeSave();
  void GenerateLevelHere();
  void StartTestPlay();
  void ReturnFromTestPlay();
  bool ArrowScroll(uint16_t Key);
  void DrawHoleOutlines();
  void DrawEditorOverlays();
  void DrawPalette();

  struct TStroke {
    bool Active = false;
    uint8_t Terrain = 0;  // 0 erases
    int LastX = 0, LastY = 0;
  } stroke_;
  struct TTestPlay {
    bool Active = false;
    TGameState Editor;  // the editor's whole state, given back after the game
  } testPlay_;
  uint64_t generated_ = 0;  // levels made with G so far: each press draws a new one
  void OptionsMouseMove(int X, int Y);
  void OptionsMouseDown(tk::MouseButton Button);
  void OptionsKey(uint16_t Key);
};

// Whether a path names a saved game (by its extension), not a level.
bool IsSavedGameFile(const std::string& path);

// The one main window, set while FormCreate runs.
extern TForm1* Form1;
