// The main window: its components, the game state and every game method.
// Each method is defined in the folder of the subsystem it belongs to.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "map/grid.h"
#include "render/assets.h"
#include "shell/game_state.h"
#include "shell/options.h"
#include "shell/random.h"
#include "shell/settings.h"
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
inline constexpr const char* kFontFile = "pf_arma_five.ttf";
inline constexpr const char* kFontFace = "PF Arma Five";
inline constexpr const char* kMusicFile = "Sound/Musik.mp3";
inline constexpr const char* kLevelFolder = "Level";
inline constexpr const char* kGameLevelsPlace = "Game levels";
inline constexpr const char* kUserLevelsPlace = "My levels";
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
  tk::Timer PfeilTimer;
  tk::Timer WarnTimer;
  tk::Timer WarnTimer2;
  tk::Timer SchlangenTimer1;

  TGameState Game;
  TAssets Assets;
  TRandom Random;
  tk::MusicDevice Music;
  // What the player chose, as kept in the settings file.
  TSettings Settings;
  // --windowed or --fullscreen: this run's window, whatever the settings say.
  std::optional<bool> FullscreenOverride;
  TOptionsView Options;

  // Methods, in declaration order.
  void FormCreate();
  void MultiMedia();
  void NewLevel();
  void LevelStart();
  void Levelspeichern(const std::string& FileName);
  void Levelladen(const std::string& FileName);
  void Rundenende();
  void NextPlayer();
  void ResBerechnen();
  void Gewonnen(uint8_t Winner);
  void MenueAuswahl(uint8_t Index);
  void BackToMenue();
  void Kampfberechnen(uint16_t AttackX, uint16_t AttackY, uint16_t TargetX, uint16_t TargetY, uint8_t NewOwner);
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

  // Settings, window and sound (shell/, input/options.cpp).
  void StoreSettings();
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

  // Grid helpers on the current state.
  TPixel TileOrigin(int x, int y) const;
  std::optional<TCellPos> CellAtPointer() const;
  void ResizeMap();
  bool InsideMap(int x, int y) const { return x >= 0 && y >= 0 && x <= Game.MaxX && y <= Game.MaxY; }

  // The screen size the game lays itself out for.
  int ScreenWidth();
  int ScreenHeight();
  // Modal box through the application (timers keep running behind it).
  tk::ModalResult Ask(const char* text, const char* caption, tk::Buttons buttons);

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
  void CopyBackground(int index);
  void DrawGear();
  void DrawOptions();
  // Input branches (input/, editor/).
  void MenuMouseMove(int X, int Y);
  void MapMouseMove(int X, int Y);
  void GameMouseDown(tk::MouseButton Button);
  void EditorMouseDown(tk::MouseButton Button);
  void EscapeKey();
  void EditorKey(uint16_t Key, tk::ShiftState Shift);
  void OptionsMouseMove(int X, int Y);
  void OptionsMouseDown(tk::MouseButton Button);
  void OptionsKey(uint16_t Key);
};

// The one main window, set while FormCreate runs.
extern TForm1* Form1;
