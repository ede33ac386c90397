#include "shell/form.h"

#include "shell/paths.h"
#include "toolkit/fonts.h"
#include "toolkit/platform.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(tk::Application& app)
    : tk::Form(app),
      FrameTimer(app, 40, false),
      RechtsTimer(app, 60, true),
      UpDown1(*this),
      UpDown2(*this),
      OpenLevel(app, tk::FileDialog::Kind::Open),
      SaveLevel(app, tk::FileDialog::Kind::Save),
      SaveGameDialog(app, tk::FileDialog::Kind::Save),
      PfeilTimer(app, 40, false),
      WarnTimer(app, 300, false),
      WarnTimer2(app, 100, false),
      SchlangenTimer1(app, 40, false),
      SeatTimer(app, 400, false),
      PollTimer(app, 15, false),
      Music(app.GetBackend()),
      Effects(app.GetBackend()),
      PadTimer(app, 40, false) {
  PadTimer.OnTimer = [this] { PadTimerTimer(); };
  FrameTimer.OnTimer = [this] { FrameTimerTimer(); };
  RechtsTimer.OnTimer = [this] { RechtsTimerTimer(); };
  PfeilTimer.OnTimer = [this] { PfeilTimerTimer(); };
  WarnTimer.OnTimer = [this] { WarnTimerTimer(); };
  WarnTimer2.OnTimer = [this] { WarnTimer2Timer(); };
  SchlangenTimer1.OnTimer = [this] { SchlangenTimer1Timer(); };
  SeatTimer.OnTimer = [this] { SeatTimerTimer(); };
  PollTimer.OnTimer = [this] { PollTimerTimer(); };

  for (tk::SpinControl* spin : {&UpDown1, &UpDown2}) {
    spin->Width = 25;
    spin->Height = 33;
    spin->Min = 10;
    spin->SetDesignPosition(15);
    spin->Visible = false;
  }
  UpDown1.Max = 1000;
  UpDown2.Max = 100;
  UpDown1.OnChangingEx = [this](bool& allow, int16_t value, tk::UpDownDirection d) {
    UpDown1ChangingEx(allow, value, d);
  };
  UpDown2.OnChangingEx = [this](bool& allow, int16_t value, tk::UpDownDirection d) {
    UpDown2ChangingEx(allow, value, d);
  };

  for (tk::FileDialog* dialog : {&OpenLevel, &SaveLevel}) {
    dialog->DefaultExt = texts::kLevelExtension;
    dialog->Filter = texts::kLevelFilter;
  }
  OpenLevel.Title = "Open level";
  OpenLevel.Preview = [this](tk::Canvas& canvas, const tk::Rect& area, const std::string& path) {
    DrawLevelPreview(canvas, area, path);
  };
  SaveLevel.Title = "Save level";
  SaveGameDialog.DefaultExt = texts::kGameExtension;
  SaveGameDialog.Filter = texts::kGameFilter;
  SaveGameDialog.Title = texts::kSaveGameTitle;
}

TForm1::~TForm1() = default;

int TForm1::ScreenWidth() {
  return App().ScreenSize().X;
}
int TForm1::ScreenHeight() {
  return App().ScreenSize().Y;
}

tk::ModalResult TForm1::Ask(const std::string& text, const char* caption, tk::Buttons buttons,
                            bool enterAnswersNo, tk::BoxPicture picture, tk::BoxButton extra) {
  return App().MessageBox(Tr(text), Tr(caption), buttons, enterAnswersNo, std::move(picture),
                          std::move(extra));
}

void TForm1::GrafikModus() {
  // The desktop keeps its mode; the frame is scaled to it. A failed query
  // leaves the screen at the desktop's own size. Full screen or a window, as
  // the command line or the settings say.
  App().GetBackend().ChangeDisplayMode(1024, 768);
  App().GetBackend().SetSharpScaling(Settings.SharpScaling);
  App().GetBackend().SetFullscreen(FullscreenOverride.value_or(Settings.Fullscreen));
}

void TForm1::FormCreate() {
  Random.Seed(uint32_t(tk::WallClockSeed()));
  // Pictures, music, font and levels are found beside the program or in the
  // installed data folder, wherever the program was started from.
  Game.AppDir = paths::DataDir();
  Settings = LoadSettings(paths::SettingsFile());
  ApplyLanguage();
  SeatTimer.SetInterval(kPaceMs[size_t(Settings.ComputerPace) % kPaceMs.size()]);
  App().OnShortcutKey = [this](const tk::Event& key, bool typing) { return ShortcutKey(key, typing); };
  GrafikModus();
  MultiMedia();
  SetDoubleBuffered(true);
  SetBounds(0, 0, ScreenWidth(), ScreenHeight());

  SaveLevel.InitialDir = Game.AppDir + texts::kLevelFolder;
  OpenLevel.InitialDir = Game.AppDir + texts::kLevelFolder;
  // Added: the dialogs name the level folder as "Level/", not by its full path on this machine.
  SaveLevel.BaseDir = Game.AppDir;
  OpenLevel.BaseDir = Game.AppDir;

  Game.ScreenMode = 1;
  Game.ScrollX = 0;
  Game.ScrollY = 0;
  Game.Start2Set = false;
  Game.Start1Set = false;
  Game.EditorTool = 1;
  Game.MenuHover = -1;

  Game.ViewCols = uint8_t(ScreenWidth() / 64);
  Game.ViewRows = uint8_t((ScreenHeight() - 96) / 48);

  UpDown1.Top = 0;
  UpDown1.Left = 240;
  UpDown1.SetPosition(Game.MaxX);
  UpDown2.Top = 50;
  UpDown2.Left = 240;
  UpDown2.SetPosition(Game.MaxY);

  Game.EditMode = false;
  FrameTimer.SetEnabled(true);
}

void TForm1::FormDestroy() {
  tk::RemoveFontResource(Game.AppDir + texts::kFontFile);
  Effects.Close();
  Music.Close();
  Assets.BackBuffer.reset();
  Assets.ArrowBmp.reset();
  for (PBitmap* b : {&Assets.HoleOutline, &Assets.HoverOutline, &Assets.StartOutline[0],
                     &Assets.StartOutline[1], &Assets.CheckOutline}) {
    b->reset();
  }
  for (auto& b : Assets.GearBmp) b.reset();
  Assets.LogoBmp.reset();
  Assets.GuiBmp.reset();
  for (auto& b : Assets.ElementBmp) b.reset();
  for (auto& row : Assets.TerrainBmp)
    for (auto& b : row) b.reset();
  for (auto& b : Assets.WarnBmp) b.reset();
  for (auto& row : Assets.ButtonBmp)
    for (auto& b : row) b.reset();
  for (auto& b : Assets.TutorialBmp) b.reset();
  for (auto& player : Assets.SnakeBmp)
    for (auto& kind : player)
      for (auto& b : kind) b.reset();
  for (auto& b : Assets.BackgroundBmp) b.reset();
  for (auto& b : Assets.MoveBmp) b.reset();
  tk::CloseAllFonts();
}

void TForm1::BackToMenue() {
  Game.EditMode = false;
  UpDown1.Visible = false;
  UpDown2.Visible = false;
  SchlangenTimer1.SetEnabled(false);
  SeatTimer.SetEnabled(false);
  Thinking.Abandon();
  SeatWaiting = false;
  // Leaving a game played online tells the other side; its file stays for a later resume.
  if (Online && Online->Session().Known())
    LeaveOnline(Online->Session().Match().Over ? N_("The game is over.")
                                               : N_("The other player left the game."));
  Advice.clear();
  EndMotion();
  Game.ScreenMode = 1;
  // Broker games: what happened meanwhile is fetched while the menu shows.
  OnlineWatch.reset();
  WatchOnlineGames();
  // A test game of the edited level ends in the editor, not on the menu.
  if (testPlay_.Active) ReturnFromTestPlay();
}
