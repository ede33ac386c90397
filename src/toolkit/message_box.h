// The modal message box and the file dialog's modal, drawn in the game's style.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/backend.h"

namespace tk {

class FileDialog;

class MessageBoxModal : public Modal {
 public:
  // `enterAnswersNo`: for questions whose Yes throws work away, Enter answers
  // No and only a click or Y answers Yes.
  // `picture`: drawn under the text, the box growing to hold it.
  // `keyFocus`: opened by the keys or a pad, so the default button shows the focus at once; without
  // it the box looks as it always did until a key or the pointer picks a button.
  // `choices`: with Buttons::Choice, the texts of its named buttons.
  MessageBoxModal(std::string text, std::string caption, Buttons buttons, bool enterAnswersNo = false,
                  BoxPicture picture = {}, BoxButton extra = {}, bool keyFocus = false,
                  std::vector<std::string> choices = {});
  void Paint(Canvas& canvas, int screenWidth, int screenHeight) override;
  void HandleEvent(const Event& event) override;
  bool Done() const override { return result_ != ModalResult::None; }
  ModalResult Result() const { return result_; }

 private:
  struct Button {
    std::string Label;
    ModalResult Result;
    Rect Area;
  };
  std::string text_;
  std::string caption_;
  BoxPicture picture_;
  std::vector<Button> buttons_;
  size_t own_ = 0;  // the box's own buttons come first; an extra one after them
  uint16_t extraKey_ = 0;
  int hover_ = -1;
  int defaultButton_ = 0;
  int keyChoice_ = -1;  // the button chosen with Tab or the arrows
  ModalResult result_ = ModalResult::None;
};

// Built with the file dialog; nullptr when none can be shown.
std::unique_ptr<Modal> CreateFileDialogModal(FileDialog& dialog);
// After the modal closed: stores the chosen full path; false when cancelled.
bool FileDialogModalChose(Modal& modal, FileDialog& dialog);

}  // namespace tk
