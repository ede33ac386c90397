// The broker's settings on the options screen: the "Broker..." button beside
// Back opens a panel over the screen with the broker's address, the user, the
// password (shown as dots, never in the clear) and the CA file, each typed in
// its own field. Save checks and keeps them; Esc or Cancel leaves them as they
// were. The panel's state is TOptionsView::Broker.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/types.h"

class TForm1;

namespace broker_options {

enum Row { kUrl, kUser, kPassword, kCa, kSave, kCancel, kRowCount };
inline constexpr int kFields = 4;  // the rows before Save take text
inline constexpr size_t kMaxLength = 400;

// The "Broker..." button, right of the options' Back, inside the panel's width.
tk::Rect ButtonRect(int screenW, int screenH);
tk::Rect PanelRect(int screenW, int screenH);
// A field's whole row (its label and box), or Save's or Cancel's button.
tk::Rect RowRect(int row, int screenW, int screenH);

void Open(TForm1& form);
void Key(TForm1& form, uint16_t key, tk::ShiftState shift);
void Text(TForm1& form, const std::string& text);
void MouseDown(TForm1& form, tk::MouseButton button, int x, int y);
void Draw(TForm1& form);
// While the panel shows with a field in focus, letters are text, not shortcuts.
bool Typing(const TForm1& form);
// The password as the panel shows it: a dot a character.
std::string Masked(const std::string& password);

}  // namespace broker_options
