/*
 * Paints the options screen and the gear button into the back buffer. Row positions come from the
 * `options::` rectangle functions, and the values are read from `Settings`, `Options` and the
 * backend on each draw, so a changed setting shows at the next one. Painting runs from back to
 * front: background, title, panel, rows, buttons, hint, then the broker dialog if it is open. The
 * helpers set brush and font on the shared canvas and leave them set.
 */
#include <array>
#include <string>

#include "shell/broker_options.h"
#include "shell/form.h"
#include "toolkit/ui_style.h"

namespace {

// Indexed directly by the value in `Settings.Players`, without a range check, so the order must
// match those values and they must stay within 0 to 3.
constexpr std::array<const char*, 4> kPlayerTexts{N_("Human"), N_("Computer: Easy"), N_("Computer: Normal"),
                                                  N_("Computer: Hard")};
// One label per row before Back, in row order. A missing entry would leave a null pointer at the
// end. `Tr` translates the labels only when they are drawn.
constexpr std::array<const char*, options::kBack> kRowLabels{
    N_("Player 1"), N_("Player 2"),       N_("Display"), N_("Music volume"),
    N_("Music"),    N_("Effects volume"), N_("Language")};

void Fill(tk::Canvas& canvas, const tk::Rect& r, tk::Color colour) {
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = colour;
  canvas.FillRect(r);
}

// A small solid triangle pointing left or right, centred in `r`.
void Arrow(tk::Canvas& canvas, const tk::Rect& r, bool left, bool lit) {
  tk::style::Panel(canvas, r, lit ? tk::style::kButtonHover : tk::style::kButton);
  const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
  // Nine columns, each two pixels taller than the last, from 1 at the tip to 17 at the base. With
  // `cx` 50, a left arrow runs from x 45 to 53 and a right one from 54 back to 46.
  for (int i = 0; i < 9; ++i) {
    const int x = left ? cx - 5 + i : cx + 4 - i;
    Fill(canvas, tk::Rect{x, cy - i, x + 1, cy + i + 1}, tk::style::kText);
  }
}

// Sets the font before measuring, since the width depends on it. `points` must be the size the
// text is then drawn with, or it sits off centre.
int CentredTextLeft(tk::Canvas& canvas, const std::string& text, int centre, int points) {
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = points;
  return centre - canvas.TextWidth(text) / 2;
}

}  // namespace

void TForm1::DrawGear() {
  const tk::Rect r = options::GearRect(ScreenWidth(), ScreenHeight());
  Assets.BackBuffer->GetCanvas().Draw(r.Left, r.Top, *Assets.GearBmp[Options.GearHover ? 1 : 0]);
}

void TForm1::DrawOptions() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth(), H = ScreenHeight();
  CopyBackground(0);

  const char* title = Tr("Options");
  canvas.Font.Name = texts::kFontFace;
  canvas.Font.Colour = tk::clBlack;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  canvas.Font.Size = tk::style::kLarge;
  canvas.TextOut(W / 2 - canvas.TextWidth(title) / 2, 70, title);

  const tk::Rect panel = options::PanelRect(W, H);
  tk::style::Shadow(canvas, panel);
  tk::style::Panel(canvas, panel);

  // A negative `PointerX` means there is no pointer position, so no arrow is lit.
  const bool pointerSeen = Options.PointerX >= 0;
  // `kBack` is both the index of the Back row and the number of value rows before it.
  for (int row = 0; row < options::kBack; ++row) {
    const tk::Rect r = options::RowRect(row, W, H);
    if (row == Options.Row) Fill(canvas, r, tk::style::kSelection);
    canvas.Font.Size = tk::style::kNormal;
    const char* label = Tr(kRowLabels[size_t(row)]);
    const int textTop = r.Top + r.Height() / 2 - canvas.TextHeight(label) / 2;
    tk::style::Text(canvas, r.Left + 20, textTop, label, tk::style::kNormal, tk::style::kBorder);

    std::string value;
    switch (row) {
      case options::kPlayer1:
      case options::kPlayer2:
        // The row number doubles as the index into `Settings.Players`.
        value = Tr(kPlayerTexts[size_t(Settings.Players[size_t(row)])]);
        break;
      case options::kDisplay:
        value = App().GetBackend().Fullscreen() ? Tr("Full screen") : Tr("Window");
        break;
      case options::kVolume:
        value = std::to_string(Settings.Volume) + " %";
        break;
      case options::kMusic:
        value = Settings.Mute ? Tr("Muted") : Tr("On");
        break;
      case options::kEffects:
        value = std::to_string(Settings.EffectsVolume) + " %";
        break;
      case options::kLanguage:
        value =
            Settings.Language == "system" ? std::string(Tr("System")) : i18n::NativeName(Settings.Language);
        break;
      default:
        break;
    }
    const tk::Rect left = options::LeftArrow(r), right = options::RightArrow(r);
    Arrow(canvas, left, true, pointerSeen && left.Contains(Options.PointerX, Options.PointerY));
    Arrow(canvas, right, false, pointerSeen && right.Contains(Options.PointerX, Options.PointerY));
    const int centre = (left.Right + right.Left) / 2;
    if (row == options::kVolume || row == options::kEffects) {
      // Ten steps as a bar under the figure; muted sound shows it dimmed.
      const int barLeft = left.Right + 16, barRight = right.Left - 16, barTop = r.Bottom - 16;
      Fill(canvas, tk::Rect{barLeft, barTop, barRight, barTop + 8}, tk::style::kPanelLight);
      const int volume = row == options::kVolume ? Settings.Volume : Settings.EffectsVolume;
      // Multiplies before dividing to keep the fraction: a bar 200 pixels wide at half of
      // `kMaxVolume` fills 100.
      const int filled = (barRight - barLeft) * volume / TSettings::kMaxVolume;
      Fill(canvas, tk::Rect{barLeft, barTop, barLeft + filled, barTop + 8},
           Settings.Mute ? tk::style::kButton : tk::style::kBorder);
      tk::style::Text(canvas, CentredTextLeft(canvas, value, centre, tk::style::kNormal), r.Top + 6, value,
                      tk::style::kNormal);
    } else {
      tk::style::Text(canvas, CentredTextLeft(canvas, value, centre, tk::style::kNormal), textTop, value,
                      tk::style::kNormal);
    }
  }
  tk::style::Button(canvas, options::RowRect(options::kBack, W, H), Tr("Back"),
                    Options.Row == options::kBack);
  // `kRowCount`, one past the last row, stands for the broker button when the selection is on it.
  tk::style::Button(canvas, broker_options::ButtonRect(W, H), Tr("Broker..."),
                    Options.Row == options::kRowCount);

  // Under the title: Back took the hint's place below the panel when the language row came.
  const char* hint = Tr("Arrow keys or clicks change a row. F11 full screen, M sound, Esc back.");
  canvas.Font.Size = tk::style::kSmall;
  tk::style::Text(canvas, CentredTextLeft(canvas, hint, W / 2, tk::style::kSmall), 122, hint,
                  tk::style::kSmall, tk::clBlack);
  // Drawn last so that it covers the rows and buttons.
  if (Options.Broker.Open) broker_options::Draw(*this);
}
