// The "Play online" screen's keys and clicks.
#include <cctype>

#include "shell/form.h"

void TForm1::OpenOnlineScreen() {
  PlayEffect(sfx::Effect::Button);
  OnlineView.Row = online::kHost;
  OnlineView.GlobeHover = false;
  OnlineView.PointerX = OnlineView.PointerY = -1;
  if (!Online) OnlineView.Status.clear();
  Game.ScreenMode = online::kScreenMode;
}

void TForm1::HostFromScreen() {
  if (!ChooseStartFile()) return;
  std::string error;
  if (!HostGame(OpenLevel.FileName, error)) {
    OnlineView.Status = error;
    Game.ScreenMode = online::kScreenMode;
  }
}

void TForm1::JoinFromScreen() {
  std::string error;
  if (JoinGame(OnlineView.Code, error)) {
    OnlineView.Status = i18n::Format(Tr("Connecting to %s..."), Online->Address().c_str());
  } else {
    OnlineView.Status = error;
  }
}

void TForm1::OnlineScreenAction(int row) {
  PlayEffect(sfx::Effect::Button);
  switch (row) {
    case online::kHost:
      HostFromScreen();
      break;
    case online::kJoin:
      JoinFromScreen();
      break;
    case online::kBack:
      LeaveOnline("");
      BackToMenue();
      break;
    default:
      break;
  }
}

void TForm1::OnlineScreenKey(uint16_t Key, tk::ShiftState Shift) {
  switch (Key) {
    case tk::vk::Escape:
      OnlineScreenAction(online::kBack);
      return;
    case tk::vk::Up:
    case tk::vk::Tab:
      OnlineView.Row = (OnlineView.Row + (Key == tk::vk::Up || Shift.Shift ? online::kRowCount - 1 : 1)) %
                       online::kRowCount;
      return;
    case tk::vk::Down:
      OnlineView.Row = (OnlineView.Row + 1) % online::kRowCount;
      return;
    case tk::vk::Return:
      OnlineScreenAction(OnlineView.Row);
      return;
    case tk::vk::Space:
      if (OnlineView.Row != online::kJoin) OnlineScreenAction(OnlineView.Row);
      return;
    case tk::vk::Back:
      if (OnlineView.Row == online::kJoin && !OnlineView.Code.empty()) OnlineView.Code.pop_back();
      return;
    default:
      break;
  }
  if (OnlineView.Row != online::kJoin) return;
  if (Shift.Ctrl && Key == 'V') {
    for (char c : App().GetBackend().ClipboardText()) {
      if (std::isalnum(static_cast<unsigned char>(c)) && OnlineView.Code.size() < online::kMaxCodeCharacters)
        OnlineView.Code += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return;
  }
  // Letters and digits as a code holds them; the dashes come by themselves.
  const bool letter = Key >= 'A' && Key <= 'Z', digit = Key >= '0' && Key <= '9';
  if ((letter || digit) && !Shift.Ctrl && !Shift.Alt && OnlineView.Code.size() < online::kMaxCodeCharacters)
    OnlineView.Code += char(Key);
}

void TForm1::OnlineScreenMouseMove(int X, int Y) {
  OnlineView.PointerX = X;
  OnlineView.PointerY = Y;
  for (int row = 0; row < online::kRowCount; ++row)
    if (online::RowRect(row, ScreenWidth(), ScreenHeight()).Contains(X, Y)) OnlineView.Row = row;
}

void TForm1::OnlineScreenMouseDown(tk::MouseButton Button) {
  if (Button != tk::MouseButton::Left) return;
  for (int row = 0; row < online::kRowCount; ++row) {
    if (online::RowRect(row, ScreenWidth(), ScreenHeight())
            .Contains(OnlineView.PointerX, OnlineView.PointerY)) {
      // A click on the code's field puts the typing there; its button joins.
      if (row == online::kJoin &&
          OnlineView.PointerX < online::RowRect(row, ScreenWidth(), ScreenHeight()).Right - 120) {
        OnlineView.Row = row;
        return;
      }
      OnlineScreenAction(row);
      return;
    }
  }
}
