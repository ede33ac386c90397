/*
 * Edits the settings by key and mouse. Both ways end in ChangeOption with a row and a step of -1
 * or +1, which changes the setting, applies it where needed and stores it; its cases that return
 * early skip the storing. Pointer and keys share Options.Row, where kRowCount, one past the last
 * row, stands for the broker button. While the broker options are open, presses go to them.
 */
#include <algorithm>

#include "shell/broker_options.h"
#include "shell/form.h"
#include "shell/paths.h"

void TForm1::OpenOptions() {
  PlayEffect(sfx::Effect::Button);
  Options.Row = 0;
  Options.GearHover = false;
  Options.PointerX = Options.PointerY = -1;
  Options.Broker = {};
  Game.ScreenMode = options::kScreenMode;
}

void TForm1::ChangeOption(int row, int step) {
  // The effects row makes its sound further down, after the new volume is applied, so it must not
  // click here as well.
  if (row != options::kEffects) PlayEffect(sfx::Effect::Button);
  switch (row) {
    case options::kPlayer1:
    case options::kPlayer2: {
      // Human, then the computer's strengths from the weakest; round again.
      PlayerKind& kind = Settings.Players[size_t(row)];
      // The added 4 keeps the sum from going negative: kind 0 with step -1 gives 3 % 4 = 3, the
      // last kind.
      kind = PlayerKind((int(kind) + 4 + step) % 4);
      break;
    }
    case options::kDisplay:
      ToggleFullscreen();
      return;
    case options::kVolume: {
      const int volume = std::clamp(Settings.Volume + step * options::kVolumeStep, 0, TSettings::kMaxVolume);
      // At either end of the range a further step changes nothing, so nothing is applied or
      // stored.
      if (volume == Settings.Volume) return;
      Settings.Volume = volume;
      ApplySound();
      break;
    }
    case options::kMusic:
      ToggleMute();
      return;
    case options::kEffects: {
      const int volume =
          std::clamp(Settings.EffectsVolume + step * options::kVolumeStep, 0, TSettings::kMaxVolume);
      if (volume == Settings.EffectsVolume) return;
      Settings.EffectsVolume = volume;
      ApplySound();
      PlayEffect(sfx::Effect::Button);  // heard at the new loudness
      break;
    }
    case options::kLanguage: {
      // The locale's language, then each catalogue shipped; round again.
      std::vector<std::string> choices{"system"};
      for (std::string& language : i18n::Catalogues(paths::LocaleDir(Game.AppDir)))
        choices.push_back(language);
      const auto at = std::find(choices.begin(), choices.end(), Settings.Language);
      // A stored language that is no longer among the choices counts as "system", index 0. With
      // three choices, a step of -1 from there gives (0 + 3 - 1) % 3 = 2, the last one. Without
      // catalogues n is 1 and the choice stays "system".
      const long n = long(choices.size()), i = at == choices.end() ? 0 : long(at - choices.begin());
      Settings.Language = choices[size_t((i + n + step) % n)];
      ApplyLanguage();
      break;
    }
    case options::kBack:
      BackToMenue();
      return;
    default:
      return;
  }
  StoreSettings();
}

void TForm1::OptionsMouseMove(int X, int Y) {
  // Recorded even while the broker options are open, because presses are passed on to them with
  // this position.
  Options.PointerX = X;
  Options.PointerY = Y;
  if (Options.Broker.Open) return;
  for (int row = 0; row < options::kRowCount; ++row) {
    if (options::RowRect(row, ScreenWidth(), ScreenHeight()).Contains(X, Y)) Options.Row = row;
  }
  if (broker_options::ButtonRect(ScreenWidth(), ScreenHeight()).Contains(X, Y))
    Options.Row = options::kRowCount;
}

void TForm1::OptionsMouseDown(tk::MouseButton Button) {
  // Like every press of the game, it acts where the pointer was last seen.
  const int x = Options.PointerX, y = Options.PointerY;
  if (Options.Broker.Open) {
    broker_options::MouseDown(*this, Button, x, y);
    return;
  }
  if (Button == tk::MouseButton::Left &&
      broker_options::ButtonRect(ScreenWidth(), ScreenHeight()).Contains(x, y)) {
    broker_options::Open(*this);
    return;
  }
  for (int row = 0; row < options::kRowCount; ++row) {
    const tk::Rect r = options::RowRect(row, ScreenWidth(), ScreenHeight());
    if (!r.Contains(x, y)) continue;
    // The right button steps back anywhere on the row, other buttons only on the left arrow. Back
    // itself takes the left button alone.
    const bool back = Button == tk::MouseButton::Right || options::LeftArrow(r).Contains(x, y);
    if (row == options::kBack && Button != tk::MouseButton::Left) return;
    ChangeOption(row, back ? -1 : +1);
    return;
  }
}

void TForm1::OptionsKey(uint16_t Key) {
  // "Broker..." stands right of Back, outside the rows' round: Right from
  // Back reaches it, Left goes back, Up and Down go on as from Back.
  if (Options.Row == options::kRowCount) {
    if (Key == tk::vk::Return || Key == tk::vk::Space) {
      broker_options::Open(*this);
      return;
    }
    if (Key == tk::vk::Left) {
      Options.Row = options::kBack;
      return;
    }
    // Puts Row back among the rows before the switch below moves it on, so Up lands on the row
    // before Back.
    if (Key == tk::vk::Up || Key == tk::vk::Down) Options.Row = options::kBack;
  } else if (Options.Row == options::kBack && Key == tk::vk::Right) {
    Options.Row = options::kRowCount;
    return;
  }
  switch (Key) {
    case tk::vk::Escape:
      BackToMenue();
      break;
    case tk::vk::Up:
      Options.Row = (Options.Row + options::kRowCount - 1) % options::kRowCount;
      break;
    case tk::vk::Down:
      Options.Row = (Options.Row + 1) % options::kRowCount;
      break;
    case tk::vk::Left:
      // Sideways keys must not leave the screen from Back; Return and Space do, through
      // ChangeOption.
      if (Options.Row != options::kBack) ChangeOption(Options.Row, -1);
      break;
    case tk::vk::Right:
      if (Options.Row != options::kBack) ChangeOption(Options.Row, +1);
      break;
    case tk::vk::Return:
    case tk::vk::Space:
      ChangeOption(Options.Row, +1);
      break;
    default:
      break;
  }
}
