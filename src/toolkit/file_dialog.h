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

// How the dialog names a folder: relative to `base` when inside it ("Level/"), else relative to `home`
// ("~/Levels/"), else in full; always ending in "/". Either folder may be empty (not used).
std::string ShownFolder(const std::filesystem::path& folder, const std::filesystem::path& base,
                        const std::filesystem::path& home);

// Names in the order people expect: case ignored, digit runs by value ("Level2" before "Level10").
bool NaturalLess(const std::string& a, const std::string& b);

class FileDialogModal : public Modal {
 public:
  struct Entry {
    std::string Name;
    bool Folder = false;
    bool operator==(const Entry&) const = default;
  };

  // Draws the file selected in the list (full path) into the preview pane's area.
  using PreviewHook = std::function<void(Canvas&, const Rect&, const std::string&)>;
  // With a preview hook the dialog grows a pane beside its list; the list keeps its width.
  FileDialogModal(FileDialog::Kind kind, std::string title, const std::string& initialDir,
                  const std::string& filter, std::vector<std::string> filterFolders = {},
                  std::vector<FileDialog::Place> places = {}, PreviewHook preview = {});

  void Paint(Canvas& canvas, int screenWidth, int screenHeight) override;
  void HandleEvent(const Event& event) override;
  bool Done() const override { return result_ != ModalResult::None; }
  bool TakesText() const override { return true; }  // every letter goes to the name

  bool Accepted() const { return result_ == ModalResult::Ok; }
  // The full path of the choice, once accepted.
  const std::string& ChosenPath() const { return chosen_; }

  // What the dialog shows, for tests and for the painter.
  std::string Folder() const { return folder_.string(); }
  // The folder as the dialog names it on screen (see ShownFolder).
  std::string FolderShown() const;
  void SetBaseDir(const std::string& base) { base_ = base; }
  const std::vector<Entry>& Entries() const { return entries_; }
  bool FolderReadable() const { return readable_; }
  int Selected() const { return selected_; }
  int FirstVisible() const { return scroll_; }
  int VisibleRows() const { return visibleRows_; }
  const std::string& Name() const { return name_; }
  size_t Caret() const { return caret_; }
  // Starts the name field with a name, as if typed (the caret at its end).
  void SetName(const std::string& name);
  // Where Ctrl+V takes its text from.
  std::function<std::string()> Paste;

  // Where things are for the screen size last painted (1024 x 768 before the first paint).
  Rect RowArea(int visibleRow) const;
  Rect NameField() const { return nameField_; }
  // The file types shown; a click (or Tab) steps to the next when there are several.
  Rect TypesField() const { return types_; }
  size_t FilterIndex() const { return filterIndex_; }
  // By filter index: whether that filter lists its files newest first (FileDialog::FilterNewestFirst).
  void SetNewestFirst(std::vector<bool> flags);
  Rect OkButton() const { return ok_; }
  Rect CancelButton() const { return cancel_; }
  // The button of place `i` in the title bar (empty when there is no such place).
  Rect PlaceButton(int i) const;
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
  void DeleteForward();
  // Left, Right, Home and End move the caret while a typed name has the focus.
  bool MoveCaret(uint16_t key);
  bool EditingName() const { return nameTyped_ && !listFocus_; }
  size_t CharBefore(size_t at) const;
  size_t CharAfter(size_t at) const;
  void NextFilter();
  int RowAt(int x, int y) const;

  FileDialog::Kind kind_;
  std::string title_;
  std::vector<FileFilter> filters_;
  std::vector<std::string> filterFolders_;
  std::vector<bool> newestFirst_;
  size_t filterIndex_ = 0;
  FileFilter filter_;  // the one in use
  std::vector<FileDialog::Place> places_;
  std::filesystem::path folder_;
  std::filesystem::path base_;
  std::vector<Entry> entries_;
  bool readable_ = true;
  int selected_ = -1;
  int scroll_ = 0;
  std::string name_;
  size_t caret_ = 0;        // byte offset in name_, at a character boundary
  bool nameTyped_ = false;  // typed by hand, not copied from the list
  bool listFocus_ = false;  // Enter acts on the list rather than on the name
  int hover_ = -1;          // 0 OK, 1 Cancel, 2 and on the places
  ModalResult result_ = ModalResult::None;
  std::string chosen_;

  PreviewHook previewHook_;
  Rect frame_, list_, scrollBar_, nameField_, ok_, cancel_, types_, preview_;
  int visibleRows_ = 1;
};

}  // namespace tk
