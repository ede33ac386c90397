// "My online games" in the window: what happened meanwhile in the player's
// broker games is fetched while the menu shows (never waiting on a frame),
// and "Your turn in N games" is drawn beside the globe. Nothing of it
// exists while no broker is set.
#include "shell/form.h"
#include "shell/online_games.h"
#include "toolkit/ui_style.h"

void TForm1::WatchOnlineGames() {
  if (Settings.Broker.empty()) return;
  if (!OnlineWatch) {
    OnlineWatch = std::make_shared<TOnlineWatch>(Settings);
    PollTimer.SetEnabled(true);
  }
  const bool was = OnlineWatch->Done();
  if (OnlineWatch->Poll() && !was) ComposeStillScreenAgain();
}

void TForm1::DrawYourTurns() {
  if (Settings.Broker.empty() || !OnlineWatch || OnlineWatch->YourTurns() == 0) return;
  const int n = OnlineWatch->YourTurns();
  const std::string text = i18n::Format(TrN("Your turn in %d game", "Your turn in %d games", n), n);
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kNormal;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  // Above the globe and the gear, flush with the gear's right edge: clear of
  // the menu's buttons, which stay where they are.
  const tk::Rect gear = options::GearRect(ScreenWidth(), ScreenHeight());
  const int width = canvas.TextWidth(text), height = canvas.TextHeight(text);
  const tk::Rect box{gear.Right - width - 40, gear.Top - height - 36, gear.Right, gear.Top - 16};
  tk::style::Panel(canvas, box);
  tk::style::Text(canvas, box.Left + 20, box.Top + 10, text, tk::style::kNormal);
}
