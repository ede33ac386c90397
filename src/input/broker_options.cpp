// The broker's panel over the options screen: its keys, typed text, clicks
// and drawing. Typing works as in the Join screen's code field: at the end of
// the field in focus, Backspace takes the last character back, Ctrl+V pastes.
#include "shell/broker_options.h"

#include <fstream>

#include "net/broker.h"
#include "shell/form.h"
#include "toolkit/ui_style.h"
#include "toolkit/utf8.h"

namespace broker_options {

namespace {

constexpr const char* kLabels[kFields] = {N_("Broker"), N_("User"), N_("Password"), N_("CA file")};
constexpr int kTop = 180, kFieldTop = 250, kFieldStep = 62, kFieldHeight = 50;
constexpr int kLabelWidth = 190;

void Fill(tk::Canvas& canvas, const tk::Rect& r, tk::Color colour) {
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = colour;
  canvas.FillRect(r);
}

std::string& Value(TForm1& f, int row) {
  return f.Options.Broker.Values[size_t(row)];
}

void Append(TForm1& f, const std::string& text) {
  TBrokerOptions& b = f.Options.Broker;
  if (b.Row >= kFields) return;
  std::string& value = Value(f, b.Row);
  // One line of printable text: a settings value cannot hold more.
  for (char c : text) {
    if (c == '\r' || c == '\n') break;
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || value.size() >= kMaxLength) continue;
    value += c;
  }
}

void Backspace(std::string& value) {
  value.erase(tk::CharBefore(value, value.size()));
}

std::string Trimmed(const std::string& s) {
  const size_t from = s.find_first_not_of(" \t"), to = s.find_last_not_of(" \t");
  return from == std::string::npos ? std::string() : s.substr(from, to - from + 1);
}

void Close(TForm1& f) {
  f.Options.Broker.Open = false;
  f.Options.Broker.Status.clear();
  f.Options.Row = options::kRowCount;  // the focus back on "Broker..."
}

// Checks what was typed and keeps it; a value that would not work stays in
// its field with the reason, and nothing is kept.
void Save(TForm1& f) {
  TBrokerOptions& b = f.Options.Broker;
  const std::string url = Trimmed(b.Values[kUrl]), user = Trimmed(b.Values[kUser]),
                    ca = Trimmed(b.Values[kCa]);
  const std::string& password = b.Values[kPassword];
  std::string error;
  if (!url.empty() && !net::ParseBrokerUrl(url, error)) {
    b.Status = Tr(error);
    b.Row = kUrl;
    return;
  }
  if (!ca.empty() && !std::ifstream(ca)) {
    b.Status = Tr("The CA file cannot be read.");
    b.Row = kCa;
    return;
  }
  // The settings file trims a value's spaces: a password with spaces at its
  // ends would not be read back as typed.
  if (!password.empty() && Trimmed(password) != password) {
    b.Status = Tr("A password cannot begin or end with a space.");
    b.Row = kPassword;
    return;
  }
  TSettings& s = f.Settings;
  const bool changed =
      url != s.Broker || user != s.BrokerUser || password != s.BrokerPassword || ca != s.BrokerCa;
  s.Broker = url;
  s.BrokerUser = user;
  s.BrokerPassword = password;
  s.BrokerCa = ca;
  if (changed) {
    f.OnlineWatch.reset();  // the games on the old broker are fetched anew
    f.StoreSettings();
  }
  Close(f);
}

void Act(TForm1& f, int row) {
  f.PlayEffect(sfx::Effect::Button);
  if (row == kSave)
    Save(f);
  else if (row == kCancel)
    Close(f);
}

}  // namespace

tk::Rect ButtonRect(int screenW, int screenH) {
  const tk::Rect back = options::RowRect(options::kBack, screenW, screenH);
  const tk::Rect panel = options::PanelRect(screenW, screenH);
  return tk::Rect{back.Right + 24, back.Top, panel.Right, back.Bottom};
}

tk::Rect PanelRect(int screenW, int) {
  const int bottom = kFieldTop + kFieldStep * kFields + 40 + 44 + 24;
  return tk::Rect{screenW / 2 - 344, kTop, screenW / 2 + 344, bottom};
}

tk::Rect RowRect(int row, int screenW, int) {
  if (row < kFields) {
    const int top = kFieldTop + kFieldStep * row;
    return tk::Rect{screenW / 2 - 320, top, screenW / 2 + 320, top + kFieldHeight};
  }
  const int top = kFieldTop + kFieldStep * kFields + 40;
  return row == kSave ? tk::Rect{screenW / 2 - 230, top, screenW / 2 - 10, top + 44}
                      : tk::Rect{screenW / 2 + 10, top, screenW / 2 + 230, top + 44};
}

std::string Masked(const std::string& password) {
  std::string out;
  for (char c : password)
    if ((c & 0xC0) != 0x80) out += '*';
  return out;
}

bool Typing(const TForm1& f) {
  return f.Game.ScreenMode == options::kScreenMode && f.Options.Broker.Open && f.Options.Broker.Row < kFields;
}

void Open(TForm1& f) {
  f.PlayEffect(sfx::Effect::Button);
  TBrokerOptions& b = f.Options.Broker;
  b = TBrokerOptions{};
  b.Open = true;
  b.Values = {f.Settings.Broker, f.Settings.BrokerUser, f.Settings.BrokerPassword, f.Settings.BrokerCa};
}

void Key(TForm1& f, uint16_t key, tk::ShiftState shift) {
  TBrokerOptions& b = f.Options.Broker;
  switch (key) {
    case tk::vk::Escape:
      Close(f);
      return;
    case tk::vk::Up:
      b.Row = (b.Row + kRowCount - 1) % kRowCount;
      return;
    case tk::vk::Tab:
    case tk::vk::Down:
      b.Row = (b.Row + (key == tk::vk::Tab && shift.Shift ? kRowCount - 1 : 1)) % kRowCount;
      return;
    case tk::vk::Left:
    case tk::vk::Right:
      if (b.Row >= kFields) b.Row = b.Row == kSave ? kCancel : kSave;
      return;
    case tk::vk::Return:
      if (b.Row < kFields)
        b.Row = b.Row + 1;  // Enter in a field goes on to the next, and from the last to Save
      else
        Act(f, b.Row);
      return;
    case tk::vk::Space:
      if (b.Row >= kFields) Act(f, b.Row);
      return;  // a space in a field comes as typed text
    case tk::vk::Back:
      if (b.Row < kFields) Backspace(Value(f, b.Row));
      return;
    case tk::vk::Delete:
      if (b.Row < kFields) Value(f, b.Row).clear();
      return;
    default:
      break;
  }
  if (shift.Ctrl && key == 'V') Append(f, f.App().GetBackend().ClipboardText());
  // Letters and the rest arrive again as typed text (Text).
}

void Text(TForm1& f, const std::string& text) {
  if (!f.Options.Broker.Open) return;
  Append(f, text);
}

void MouseDown(TForm1& f, tk::MouseButton button, int x, int y) {
  if (button != tk::MouseButton::Left) return;
  const int W = f.ScreenWidth(), H = f.ScreenHeight();
  for (int row = 0; row < kRowCount; ++row) {
    if (!RowRect(row, W, H).Contains(x, y)) continue;
    if (row < kFields)
      f.Options.Broker.Row = row;  // a click on a field puts the typing there
    else
      Act(f, row);
    return;
  }
}

void Draw(TForm1& f) {
  const TBrokerOptions& b = f.Options.Broker;
  tk::Canvas& canvas = f.Assets.BackBuffer->GetCanvas();
  const int W = f.ScreenWidth(), H = f.ScreenHeight();
  canvas.Dim(tk::Rect{0, 0, W, H});  // the options behind it, set apart
  const tk::Rect panel = PanelRect(W, H);
  tk::style::Shadow(canvas, panel);
  tk::style::Panel(canvas, panel);
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kNormal;
  const char* title = Tr("Broker");
  tk::style::Text(canvas, W / 2 - canvas.TextWidth(title) / 2, panel.Top + 16, title, tk::style::kNormal,
                  tk::style::kBorder);
  for (int row = 0; row < kFields; ++row) {
    const tk::Rect r = RowRect(row, W, H);
    if (row == b.Row) Fill(canvas, r, tk::style::kSelection);
    canvas.Font.Size = tk::style::kNormal;
    const int textTop = r.Top + r.Height() / 2 - canvas.TextHeight("Ag") / 2;
    tk::style::Text(canvas, r.Left + 16, textTop, Tr(kLabels[row]), tk::style::kNormal, tk::style::kBorder);
    const tk::Rect field{r.Left + kLabelWidth, r.Top + 6, r.Right - 8, r.Bottom - 6};
    Fill(canvas, field, tk::style::kPanelLight);
    std::string shown = row == kPassword ? Masked(b.Values[size_t(row)]) : b.Values[size_t(row)];
    if (row == b.Row) shown += '_';
    // The end of a long value stays in sight, where the typing goes.
    canvas.Font.Size = tk::style::kSmall + 4;
    while (shown.size() > 1 && canvas.TextWidth(shown) > field.Width() - 16) {
      size_t cut = 1;
      while (cut < shown.size() && (shown[cut] & 0xC0) == 0x80) ++cut;
      shown.erase(0, cut);
    }
    tk::style::Text(canvas, field.Left + 8, field.Top + field.Height() / 2 - canvas.TextHeight("Ag") / 2,
                    shown, tk::style::kSmall + 4);
  }
  const tk::Rect save = RowRect(kSave, W, H), cancel = RowRect(kCancel, W, H);
  const std::string note = b.Status.empty()
                               ? std::string(Tr("mqtt://host:port or mqtts://host:port; empty: no broker"))
                               : b.Status;
  canvas.Font.Size = tk::style::kSmall + 2;
  tk::style::Text(canvas, W / 2 - canvas.TextWidth(note) / 2, save.Top - 32, note, tk::style::kSmall + 2,
                  b.Status.empty() ? tk::style::kBorder : tk::style::kText);
  tk::style::Button(canvas, save, Tr("Save"), b.Row == kSave);
  tk::style::Button(canvas, cancel, Tr("Cancel"), b.Row == kCancel);
}

}  // namespace broker_options

void TForm1::OnTextInput(const std::string& text) {
  if (Game.ScreenMode == options::kScreenMode) broker_options::Text(*this, text);
}
