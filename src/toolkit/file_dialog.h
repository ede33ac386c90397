// The file dialog drawn inside the window: the folders and the matching files
// of one folder, a name field, OK and Cancel. Keyboard and mouse both work it.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/dialogs.h"
#include "toolkit/types.h"

namespace tk {

// "Description|*.a;*.b" split into its parts; an empty filter matches every file.
struct FileFilter {
  std::string Description;
  std::vector<std::string> Patterns;
  static FileFilter Parse(const std::string& filter);
  // Every "Description|patterns" pair of "A|*.a|B|*.b", in order (at least one).
  static std::vector<FileFilter> ParseAll(const std::string& filter);
  // Case does not matter: a level saved as "X.GJL" is still a level.
  bool Matches(const std::string& name) const;
};

// Names in the order people expect: case ignored, digit runs by value ("Level2" before "Level10").
bool NaturalLess(const std::string& a, const std::string& b);

class FileDialogModal : public Modal {
 public:
  struct Entry {
    std::string Name;
    bool Folder = false;
    bool operator==(const Entry&) const = default;
  };

  using PreviewHook = std::function<void(Canvas&, const Rect&, const std::string&)>;
  FileDialogModal(FileDialog::Kind kind, std::string title, const std::string& initialDir,
                  const std::string& filter, PreviewHook preview = {});

  void Paint(Canvas& canvas, int screenWidth, int screenHeight) override;
  void HandleEvent(const Event& event) override;
  bool Done() const override { return result_ != ModalResult::None; }

  bool Accepted() const { return result_ == ModalResult::Ok; }
  // The full path of the choice, once accepted.
  const std::string& ChosenPath() const { return chosen_; }

  // What the dialog shows, for tests and for the painter.
  std::string Folder() const { return folder_.string(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  bool FolderReadable() const { return readable_; }
  int Selected() const { return selected_; }
  int FirstVisible() const { return scroll_; }
  int VisibleRows() const { return visibleRows_; }
  const std::string& Name() const { return name_; }

  // Where things are for the screen size last painted (1024 x 768 before the first paint).
  Rect RowArea(int visibleRow) const;
  Rect NameField() const { return nameField_; }
  // The file types shown; a click (or Tab) steps to the next when there are several.
  Rect TypesField() const { return types_; }
  size_t FilterIndex() const { return filterIndex_; }
  Rect OkButton() const { return ok_; }
  Rect CancelButton() const { return cancel_; }
  // The preview pane (empty without a preview hook).
  Rect PreviewArea() const { return preview_; }

 private:
  void Layout(int screenWidth, int screenHeight);
  void Navigate(const std::filesystem::path& folder, const std::string& selectName = {});
  void ReadFolder();
  void Select(int index);
  void MoveSelection(int delta);
  void ScrollBy(int rows);
  void ScrollToSelection();
  void Open(int index);
  void Enter();
  void AcceptName();
  void EditName(const std::string& text);
  void Backspace();
  void NextFilter();
  int RowAt(int x, int y) const;

  FileDialog::Kind kind_;
  std::string title_;
  std::vector<FileFilter> filters_;
  size_t filterIndex_ = 0;
  FileFilter filter_;  // the one in use
  std::filesystem::path folder_;
  std::vector<Entry> entries_;
  bool readable_ = true;
  int selected_ = -1;
  int scroll_ = 0;
  std::string name_;
  bool nameTyped_ = false;  // typed by hand, not copied from the list
  bool listFocus_ = false;  // Enter acts on the list rather than on the name
  int hover_ = -1;          // 0 OK, 1 Cancel
  ModalResult result_ = ModalResult::None;
  std::string chosen_;

  PreviewHook previewHook_;
  Rect frame_, list_, scrollBar_, nameField_, ok_, cancel_, types_, preview_;
  int visibleRows_ = 1;
};

}  // namespace tk
