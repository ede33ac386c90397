/*
 * Runs a modal file chooser: a folder list, a name field, and optional place buttons, filters and
 * a preview pane. CreateFileDialogModal builds it from a FileDialog, HandleEvent turns input into
 * changes of state, and Paint lays out and draws that state. Folder changes go through Navigate,
 * which has ReadFolder refill entries_ and drops the old selection, because selected_ and scroll_
 * are indexes into that list. Select copies a picked file into the name field, and EditName
 * selects the file whose name was typed. AcceptName ends the dialog with a path, which
 * FileDialogModalChose hands back to the caller.
 */
#include "toolkit/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "i18n/tr.h"
#include "toolkit/message_box.h"
#include "toolkit/ui_style.h"
#include "toolkit/utf8.h"

namespace tk {

namespace fs = std::filesystem;

namespace {

constexpr int kRowHeight = 32;
constexpr int kTextPoints = style::kNormal;
constexpr int kWheelRows = 3;
// Counted in bytes, not characters: EditName compares it with name_.size().
constexpr size_t kMaxName = 255;
constexpr const char* kParent = "..";
constexpr int kPreviewWidth = 340;

// The cast matters: std::tolower is undefined for negative values, which bytes of UTF-8 text are
// where char is signed.
char Lower(char c) {
  return char(std::tolower(static_cast<unsigned char>(c)));
}
bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// Matches the whole name, ignoring ASCII case; '?' stands for exactly one byte. For "*.gjl" and
// "a.gjl" the star first tries to take nothing, fails on '.' against 'a', then takes "a" and the
// rest matches.
bool GlobMatch(const char* pattern, const char* name) {
  for (; *pattern; ++pattern, ++name) {
    if (*pattern == '*') {
      // Try every length the star may take.
      for (const char* rest = name;; ++rest) {
        if (GlobMatch(pattern + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    // Tested after the star, so that a trailing star still matches when the name has run out: "a*"
    // accepts "a".
    if (!*name) return false;
    if (*pattern != '?' && Lower(*pattern) != Lower(*name)) return false;
  }
  return !*name;
}

// Strips spaces only; tabs and other blanks stay. A text of nothing but spaces becomes empty,
// which callers take as no name.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The longest tail of `text` that fits `width`, marked with "..." when cut.
std::string FitTail(Canvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  // Drops one more character from the front each round and measures again, dots included. Widths
  // come from the canvas's current font, so the caller must set the font the text will be drawn in
  // first.
  for (size_t start = 1; start < text.size(); ++start) {
    if ((text[start] & 0xC0) == 0x80) continue;  // never split a UTF-8 sequence
    std::string tail = "..." + text.substr(start);
    if (canvas.TextWidth(tail) <= width) return tail;
  }
  return "...";
}

// The longest head of `text` that fits `width`, marked with "..." when cut.
std::string FitHead(Canvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  for (size_t end = text.size(); end > 0; --end) {
    // text[end] is the first byte left out; if it continues a sequence, cutting here would leave
    // half a character.
    if (end < text.size() && (text[end] & 0xC0) == 0x80) continue;
    std::string head = text.substr(0, end) + "...";
    if (canvas.TextWidth(head) <= width) return head;
  }
  return "...";
}

// Leaves the canvas with a solid brush in this colour; the earlier brush is not put back.
void Fill(Canvas& canvas, const Rect& r, Color colour) {
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.Brush.Colour = colour;
  canvas.FillRect(r);
}

void FolderIcon(Canvas& canvas, int x, int y) {
  Fill(canvas, Rect{x, y, x + 9, y + 4}, style::kBorder);
  Fill(canvas, Rect{x, y + 3, x + 22, y + 18}, style::kBorder);
  Fill(canvas, Rect{x + 2, y + 7, x + 20, y + 16}, Color{170, 132, 52});
}

// A small pointy-top hexagon: the files hold levels.
void FileIcon(Canvas& canvas, int x, int y) {
  // Half the width of each of the 18 pixel rows, measured from x + 11: the first row is 2 pixels
  // wide, the middle ones 16. The loop bound must follow the length of this table.
  constexpr int kHalfWidths[] = {1, 3, 5, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 5, 3, 1};
  for (int i = 0; i < 18; ++i) {
    Fill(canvas, Rect{x + 11 - kHalfWidths[i], y + i, x + 11 + kHalfWidths[i], y + 1 + i},
         style::kButtonHover);
  }
}

}  // namespace

// "A|*.a;*.b" gives the description "A" and the patterns "*.a" and "*.b". Without a bar the whole
// text is taken as patterns and the description stays empty.
FileFilter FileFilter::Parse(const std::string& filter) {
  FileFilter f;
  const size_t bar = filter.find('|');
  std::string patterns = filter;
  if (bar != std::string::npos) {
    f.Description = filter.substr(0, bar);
    patterns = filter.substr(bar + 1);
    patterns = patterns.substr(0, patterns.find('|'));  // only the first entry is offered
  }
  size_t start = 0;
  while (start <= patterns.size()) {
    // The end of the text counts as a last semicolon, so start then becomes size + 1 and the loop
    // ends. Empty pieces, as in "*.a;;*.b", are dropped.
    const size_t semi = std::min(patterns.find(';', start), patterns.size());
    std::string p = Trim(patterns.substr(start, semi - start));
    if (!p.empty()) f.Patterns.push_back(p);
    start = semi + 1;
  }
  return f;
}

// Cuts the text at every second bar. In "A|*.a|B|*.b" the first bar is at 1 and the next at 5, so
// "A|*.a" is parsed and the search goes on from 6.
std::vector<FileFilter> FileFilter::ParseAll(const std::string& filter) {
  std::vector<FileFilter> all;
  size_t start = 0;
  while (true) {
    const size_t bar = filter.find('|', start);
    if (bar == std::string::npos) break;
    const size_t next = filter.find('|', bar + 1);
    all.push_back(Parse(filter.substr(start, next == std::string::npos ? std::string::npos : next - start)));
    if (next == std::string::npos) break;
    start = next + 1;
  }
  // The result has at least one filter, which the constructor needs when it takes
  // filters_.front().
  if (all.empty()) all.push_back(Parse(filter));
  return all;
}

bool FileFilter::Matches(const std::string& name) const {
  // No patterns means no restriction, so an empty filter lists every file.
  if (Patterns.empty()) return true;
  return std::any_of(Patterns.begin(), Patterns.end(),
                     [&](const std::string& p) { return GlobMatch(p.c_str(), name.c_str()); });
}

// Orders names as people count: "level 2" comes before "level 10", because digit runs are compared
// as numbers. Other characters are compared one by one without regard to ASCII case.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (Digit(a[i]) && Digit(b[j])) {
      size_t ie = i, je = j;
      while (ie < a.size() && Digit(a[ie])) ++ie;
      while (je < b.size() && Digit(b[je])) ++je;
      // Compare by value: skip leading zeros, then the longer run is larger.
      size_t iz = i, jz = j;
      while (iz + 1 < ie && a[iz] == '0') ++iz;
      while (jz + 1 < je && b[jz] == '0') ++jz;
      // With leading zeros skipped, more digits means a larger number, and equal lengths can be
      // compared as text. Nothing is converted to an integer, so a run of any length cannot
      // overflow. Zero skipping leaves one digit, so "00" still compares as "0".
      if (ie - iz != je - jz) return ie - iz < je - jz;
      const int c = a.compare(iz, ie - iz, b, jz, je - jz);
      if (c != 0) return c < 0;
      i = ie;
      j = je;
      continue;
    }
    if (Lower(a[i]) != Lower(b[j])) return Lower(a[i]) < Lower(b[j]);
    ++i;
    ++j;
  }
  // One name ran out first: the shorter one sorts before the longer, as "map" before "map2".
  if ((i < a.size()) != (j < b.size())) return j < b.size();
  return a < b;  // equal but for case or zeros: any fixed order will do
}

// The base is tried before the home, so a game folder inside the home is shown relative to the
// game. With base "/g", "/g/Level" becomes "Level/" and "/g" itself "./". The work is done on path
// text alone, without resolving symbolic links.
std::string ShownFolder(const fs::path& folder, const fs::path& base, const fs::path& home) {
  // The part of `folder` below `root`, or nothing when it lies elsewhere.
  auto below = [&](const fs::path& root, std::string& out) {
    if (root.empty()) return false;
    std::error_code ec;
    const fs::path rel =
        folder.lexically_normal().lexically_relative(fs::absolute(root, ec).lexically_normal());
    // An empty result means the paths have no common root; a leading ".." means the folder lies
    // outside. Whole path parts are compared, so "/a/bc" is not taken to be below "/a/b", as a
    // plain prefix test would have it.
    if (rel.empty() || *rel.begin() == "..") return false;
    out = rel == "." ? std::string() : rel.generic_string() + "/";
    return true;
  };
  std::string rel;
  if (below(base, rel)) return rel.empty() ? "./" : rel;
  if (below(home, rel)) return "~/" + rel;
  std::string full = folder.generic_string();
  // The root already ends in a slash and must not get a second one.
  if (full.empty() || full.back() != '/') full += '/';
  return full;
}

std::string FileDialogModal::FolderShown() const {
  // HOME may be unset; an empty path then stands for it, and ShownFolder skips that root.
  const char* home = std::getenv("HOME");
  return ShownFolder(folder_, base_, home != nullptr ? fs::path(home) : fs::path());
}

FileDialogModal::FileDialogModal(FileDialog::Kind kind, std::string title, const std::string& initialDir,
                                 const std::string& filter, std::vector<std::string> filterFolders,
                                 std::vector<FileDialog::Place> places, PreviewHook preview)
    : kind_(kind),
      title_(std::move(title)),
      filters_(FileFilter::ParseAll(filter)),
      filterFolders_(std::move(filterFolders)),
      filter_(filters_.front()),
      places_(std::move(places)),
      previewHook_(std::move(preview)) {
  if (title_.empty()) title_ = kind_ == FileDialog::Kind::Open ? Tr("Open") : Tr("Save");
  std::error_code ec;
  // current_path returns an empty path on failure, and the next line falls back to the root.
  fs::path start = initialDir.empty() ? fs::current_path(ec) : fs::path(initialDir);
  if (start.empty()) start = "/";
  // Made absolute and normal because going up a folder and the test for the root both work on the
  // path's text.
  start = fs::absolute(start, ec).lexically_normal();
  // "dir/" normalises to "dir/" with an empty file name: drop the separator.
  if (!start.has_filename() && start != start.root_path()) start = start.parent_path();
  // A provisional screen size, so that the rectangles and the row count exist before the first
  // Paint lays out for the real one.
  Layout(1024, 768);
  Navigate(start);
}

// Places everything from the outside in: buttons from the bottom, the name field above them, and
// the list in what is left. HandleEvent tests the pointer against these same rectangles, so clicks
// follow the layout last computed.
void FileDialogModal::Layout(int screenWidth, int screenHeight) {
  // A preview pane widens the dialog; the list keeps its width.
  const int pane = previewHook_ ? kPreviewWidth : 0;
  const int width = std::min(640 + pane, screenWidth - 20);
  const int height = std::min(600, screenHeight - 20);
  const int left = screenWidth / 2 - width / 2;
  const int top = screenHeight / 2 - height / 2;
  frame_ = Rect{left, top, left + width, top + height};
  const int buttonTop = frame_.Bottom - 18 - 44;
  cancel_ = Rect{frame_.Right - 16 - 120, buttonTop, frame_.Right - 16, buttonTop + 44};
  ok_ = Rect{cancel_.Left - 20 - 120, buttonTop, cancel_.Left - 20, buttonTop + 44};
  const int nameTop = buttonTop - 14 - 36;
  nameField_ = Rect{frame_.Left + 96, nameTop, frame_.Right - 16, nameTop + 36};
  const int listTop = frame_.Top + 92;
  const int listBottom = nameTop - 14;
  // Whole rows only, and at least one. On a screen 768 high the frame runs from 84 to 684 and the
  // list may use 176 to 558; less 8 for padding that is 374 pixels, so 11 rows of 32. The list is
  // then shrunk to fit them exactly.
  visibleRows_ = std::max(1, (listBottom - listTop - 8) / kRowHeight);
  list_ =
      Rect{frame_.Left + 16, listTop, frame_.Right - 16 - 16 - pane, listTop + visibleRows_ * kRowHeight + 8};
  scrollBar_ = Rect{list_.Right + 2, list_.Top, frame_.Right - 16 - pane, list_.Bottom};
  preview_ = pane ? Rect{scrollBar_.Right + 16, list_.Top, frame_.Right - 16, list_.Bottom} : Rect{};
  // A taller window shows more rows, so the old scroll position may now lie past the end.
  scroll_ = std::clamp(scroll_, 0, std::max(0, int(entries_.size()) - visibleRows_));
  types_ = Rect{frame_.Left + 16, ok_.Top, ok_.Left - 16, ok_.Bottom};
}

// The order is applied while the folder is read, so it must be read again. This also drops the
// selection.
void FileDialogModal::SetNewestFirst(std::vector<bool> flags) {
  newestFirst_ = std::move(flags);
  Navigate(folder_);
}

// Steps to the next filter and wraps round; with one filter there is nothing to step to. The
// folder is read again even when it stays the same, since entries_ holds only files that passed
// the old filter.
void FileDialogModal::NextFilter() {
  if (filters_.size() < 2) return;
  filterIndex_ = (filterIndex_ + 1) % filters_.size();
  filter_ = filters_[filterIndex_];
  // filterFolders_ may be shorter than the list of filters, hence the range test.
  const bool own = filterIndex_ < filterFolders_.size() && !filterFolders_[filterIndex_].empty();
  std::error_code ec;
  Navigate(own ? fs::absolute(filterFolders_[filterIndex_], ec).lexically_normal() : folder_);
}

// Places sit right-aligned in the title bar, the first leftmost, so the list
// and its keys stay exactly as they are without them.
Rect FileDialogModal::PlaceButton(int i) const {
  if (i < 0 || i >= int(places_.size())) return Rect{};
  constexpr int kWidth = 150, kGap = 8;
  // Counted back from the right edge: of two buttons the second ends at Right - 10 and the first
  // 158 pixels (150 and a gap of 8) before that.
  const int right = frame_.Right - 10 - (int(places_.size()) - 1 - i) * (kWidth + kGap);
  return Rect{right - kWidth, frame_.Top + 8, right, frame_.Top + 38};
}

// Takes a row on screen, not an index into entries_; callers add or subtract scroll_. The 4 pixels
// above the first row are half of the 8 that Layout adds to the list's height.
Rect FileDialogModal::RowArea(int visibleRow) const {
  const int top = list_.Top + 4 + visibleRow * kRowHeight;
  return Rect{list_.Left + 4, top, list_.Right - 4, top + kRowHeight};
}

// Opens a folder and resets what referred to the old list. `selectName` is matched against folders
// only: it names the one just left, so that going up leaves it highlighted and in view.
void FileDialogModal::Navigate(const fs::path& folder, const std::string& selectName) {
  folder_ = folder;
  ReadFolder();
  selected_ = -1;
  scroll_ = 0;
  // A name picked from the old list means nothing here; a typed one is kept,
  // so a name can be typed first and its folder chosen afterwards.
  if (!nameTyped_) name_.clear();
  for (size_t i = 0; i < entries_.size() && !selectName.empty(); ++i) {
    if (entries_[i].Folder && entries_[i].Name == selectName) {
      selected_ = int(i);
      ScrollToSelection();
    }
  }
}

void FileDialogModal::ReadFolder() {
  entries_.clear();
  // The way up comes first, except at the root, which has no parent. It is added before the folder
  // is opened, so an unreadable folder can still be left.
  if (folder_ != folder_.root_path()) entries_.push_back({kParent, true});
  std::vector<Entry> folders, files;
  const bool newestFirst = filterIndex_ < newestFirst_.size() && newestFirst_[filterIndex_];
  std::vector<std::pair<fs::file_time_type, std::string>> byTime;
  std::error_code ec;
  fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec);
  // Tells only whether the folder could be opened. A failure later in the listing ends the loop
  // but leaves this true.
  readable_ = !ec;
  // Every step may fail (a folder removed while listed): stop there, keep what was read.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Hidden files and folders are left out.
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      folders.push_back({std::move(name), true});
    } else if (it->is_regular_file(typeError) && filter_.Matches(name)) {
      // The name is copied here because the next line moves it away. If the time cannot be read,
      // the call returns the smallest time there is and the file sorts last.
      if (newestFirst) byTime.emplace_back(it->last_write_time(typeError), name);
      files.push_back({std::move(name), false});
    }
  }
  auto byName = [](const Entry& a, const Entry& b) { return NaturalLess(a.Name, b.Name); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  if (newestFirst) {
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    files.clear();
    for (auto& [time, name] : byTime) files.push_back({std::move(name), false});
  }
  // Folders come before files in either order.
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
}

// Clamps the index, so callers may step past either end. A file's name goes into the field as
// picked, not typed, so Navigate will clear it; selecting a folder leaves the field alone.
void FileDialogModal::Select(int index) {
  if (entries_.empty()) return;
  selected_ = std::clamp(index, 0, int(entries_.size()) - 1);
  listFocus_ = true;
  if (!entries_[selected_].Folder) {
    name_ = entries_[selected_].Name;
    nameTyped_ = false;
  }
  ScrollToSelection();
}

void FileDialogModal::MoveSelection(int delta) {
  if (entries_.empty()) return;
  // With nothing selected, the first key press goes to the first row, whatever its direction.
  Select(selected_ < 0 ? 0 : selected_ + delta);
}

void FileDialogModal::ScrollBy(int rows) {
  scroll_ = std::clamp(scroll_ + rows, 0, std::max(0, int(entries_.size()) - visibleRows_));
}

// Scrolls by the least that brings the selection into view: with 11 rows shown from 0, selecting
// entry 11 sets the scroll to 1.
void FileDialogModal::ScrollToSelection() {
  if (selected_ < 0) return;
  if (selected_ < scroll_) scroll_ = selected_;
  if (selected_ >= scroll_ + visibleRows_) scroll_ = selected_ - visibleRows_ + 1;
}

void FileDialogModal::Open(int index) {
  // A copy, because Navigate empties entries_ and a reference into it would dangle.
  const Entry entry = entries_[index];
  if (entry.Name == kParent && entry.Folder) {
    Navigate(folder_.parent_path(), folder_.filename().string());
  } else if (entry.Folder) {
    Navigate(folder_ / entry.Name);
  } else {
    name_ = entry.Name;
    nameTyped_ = false;
    AcceptName();
  }
}

// A folder selected in the list wins while the list has the focus, even over a name in the field.
// Otherwise the name counts, and with a blank name whatever is selected is opened.
void FileDialogModal::Enter() {
  if (listFocus_ && selected_ >= 0 && entries_[selected_].Folder) {
    Open(selected_);
  } else if (!Trim(name_).empty()) {
    AcceptName();
  } else if (selected_ >= 0) {
    Open(selected_);
  }
}

void FileDialogModal::AcceptName() {
  const std::string name = Trim(name_);
  if (name.empty()) return;
  const fs::path typed(name);
  // An absolute path replaces the current folder. In "/a/b" a typed ".." becomes "/a/", which ends
  // in a separator; it is dropped below so that filename() on the folder works later.
  fs::path target = (typed.is_absolute() ? typed : folder_ / typed).lexically_normal();
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    // A folder's name (or "..", or a path) typed into the field opens it.
    if (!target.has_filename() && target != target.root_path()) target = target.parent_path();
    name_.clear();
    nameTyped_ = false;
    listFocus_ = false;
    Navigate(target);
    return;
  }
  if (name.back() == '/') return;  // a folder that does not exist
  // The file itself is not checked for existence, so a save dialog can accept a new name.
  chosen_ = target.string();
  result_ = ModalResult::Ok;
}

// Inserts at the caret and marks the name as typed. Backspace and DeleteForward call it with no
// text after their own change, just for that marking and for the list to follow.
void FileDialogModal::EditName(const std::string& text) {
  if (!nameTyped_ || listFocus_) caret_ = name_.size();  // typing after a pick goes at the end
  for (char c : text) {
    // The cast keeps UTF-8 bytes, which are 0x80 and above, from being taken for control
    // characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    if (name_.size() >= kMaxName) break;
    name_.insert(name_.begin() + std::ptrdiff_t(caret_++), c);
  }
  nameTyped_ = true;
  listFocus_ = false;
  // The list follows the field: a name typed in full shows its file selected.
  selected_ = -1;
  // The match is exact, case included, and a folder's name selects nothing.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].Folder && entries_[i].Name == name_) {
      selected_ = int(i);
      ScrollToSelection();
    }
  }
}

size_t FileDialogModal::CharBefore(size_t at) const {
  // The qualifier is needed: the bare name would find this member, not the function that works on
  // strings.
  return tk::CharBefore(name_, at);
}

size_t FileDialogModal::CharAfter(size_t at) const {
  if (at >= name_.size()) return name_.size();
  // Past the first byte, then past its continuation bytes: a two-byte letter at 0 gives 2.
  ++at;
  while (at < name_.size() && (name_[at] & 0xC0) == 0x80) ++at;
  return at;
}

void FileDialogModal::Backspace() {
  // On a name picked from the list the caret may be stale, so the last character goes. The
  // shortened name then counts as typed.
  if (!EditingName()) caret_ = name_.size();
  if (caret_ == 0) return;
  const size_t cut = CharBefore(caret_);
  name_.erase(cut, caret_ - cut);
  caret_ = cut;
  EditName({});
}

void FileDialogModal::DeleteForward() {
  if (!EditingName() || caret_ >= name_.size()) return;
  name_.erase(caret_, CharAfter(caret_) - caret_);
  EditName({});
}

void FileDialogModal::SetName(const std::string& name) {
  name_.clear();
  // The old caret could lie past the end of the emptied name, where an insert would be invalid.
  caret_ = 0;
  EditName(name);
}

// True when the key belonged to the name field, even if the caret could not move. On false, Home
// and End go to the list instead.
bool FileDialogModal::MoveCaret(uint16_t key) {
  if (!EditingName()) return false;
  switch (key) {
    case vk::Left:
      caret_ = CharBefore(caret_);
      return true;
    case vk::Right:
      caret_ = CharAfter(caret_);
      return true;
    case vk::Home:
      caret_ = 0;
      return true;
    case vk::End:
      caret_ = name_.size();
      return true;
    default:
      return false;
  }
}

int FileDialogModal::RowAt(int x, int y) const {
  for (int row = 0; row < visibleRows_; ++row) {
    if (RowArea(row).Contains(x, y)) {
      const int index = scroll_ + row;
      // Rows below the last entry are blank and count as no row.
      return index < int(entries_.size()) ? index : -1;
    }
  }
  return -1;
}

void FileDialogModal::HandleEvent(const Event& event) {
  switch (event.Type) {
    case Event::Kind::MouseMove:
      // 0 is OK, 1 is Cancel, 2 + i is place button i and -1 is nothing; Paint reads the same
      // numbers.
      hover_ = ok_.Contains(event.X, event.Y) ? 0 : cancel_.Contains(event.X, event.Y) ? 1 : -1;
      for (int i = 0; i < int(places_.size()); ++i) {
        if (PlaceButton(i).Contains(event.X, event.Y)) hover_ = 2 + i;
      }
      break;
    case Event::Kind::MouseDown: {
      if (event.Button != MouseButton::Left) break;
      for (int i = 0; i < int(places_.size()); ++i) {
        if (PlaceButton(i).Contains(event.X, event.Y)) {
          listFocus_ = false;
          Navigate(fs::path(places_[size_t(i)].Folder).lexically_normal());
          return;
        }
      }
      if (ok_.Contains(event.X, event.Y)) {
        Enter();
      } else if (cancel_.Contains(event.X, event.Y)) {
        result_ = ModalResult::Cancel;
      } else if (nameField_.Contains(event.X, event.Y)) {
        listFocus_ = false;
      } else if (types_.Contains(event.X, event.Y)) {
        NextFilter();
      } else if (const int row = RowAt(event.X, event.Y); row >= 0) {
        Select(row);
        // RowAt already returned an index into entries_, with the scroll included, so it serves
        // both calls.
        if (event.Clicks == 2) Open(row);
      } else if (scrollBar_.Contains(event.X, event.Y)) {
        // The track pages towards the pointer.
        const int middle = scrollBar_.Top + scrollBar_.Height() / 2;
        ScrollBy(event.Y < middle ? -visibleRows_ : visibleRows_);
      }
      break;
    }
    case Event::Kind::MouseWheel:
      // The delta is positive away from the user, which must move the list towards its start.
      ScrollBy(-event.WheelDelta * kWheelRows);
      break;
    case Event::Kind::KeyDown:
      switch (event.Key) {
        case vk::Up:
          MoveSelection(-1);
          break;
        case vk::Down:
          MoveSelection(1);
          break;
        case vk::Prior:
          MoveSelection(-visibleRows_);
          break;
        case vk::Next:
          MoveSelection(visibleRows_);
          break;
        case vk::Left:
        case vk::Right:
          MoveCaret(event.Key);
          break;
        case vk::Home:
          if (!MoveCaret(event.Key) && !entries_.empty()) Select(0);
          break;
        case vk::End:
          if (!MoveCaret(event.Key) && !entries_.empty()) Select(int(entries_.size()) - 1);
          break;
        case vk::Delete:
          DeleteForward();
          break;
        case 'V':
          // Pasted text goes in as typed, one line of it.
          if (event.Shift.Ctrl && Paste) {
            std::string text = Paste();
            text = text.substr(0, text.find_first_of("\r\n"));
            if (!EditingName()) caret_ = name_.size();
            EditName(text);
          }
          break;
        case vk::Return:
          Enter();
          break;
        case vk::Escape:
          result_ = ModalResult::Cancel;
          break;
        case vk::Back:
          Backspace();
          break;
        case vk::Tab:
          NextFilter();
          break;
        default:
          break;  // letters arrive again as text
      }
      break;
    case Event::Kind::TextInput:
      EditName(event.Text);
      break;
    default:
      break;
  }
}

void FileDialogModal::Paint(Canvas& canvas, int screenWidth, int screenHeight) {
  Layout(screenWidth, screenHeight);
  style::Shadow(canvas, frame_);
  style::Panel(canvas, frame_);
  Fill(canvas, Rect{frame_.Left + 3, frame_.Top + 3, frame_.Right - 3, frame_.Top + 42}, style::kPanelLight);
  style::Text(canvas, frame_.Left + 16, frame_.Top + 8, title_, kTextPoints, style::kBorder);
  for (int i = 0; i < int(places_.size()); ++i) {
    const Rect r = PlaceButton(i);
    style::Panel(canvas, r, hover_ == 2 + i ? style::kButtonHover : style::kButton);
    // The font is set before measuring, or FitHead would cut the label for the wrong size.
    canvas.Font.Name = style::kFace;
    canvas.Font.Size = style::kSmall;
    const std::string label = FitHead(canvas, places_[size_t(i)].Label, r.Width() - 12);
    style::Text(canvas, r.Left + r.Width() / 2 - canvas.TextWidth(label) / 2,
                r.Top + r.Height() / 2 - canvas.TextHeight(label) / 2, label, style::kSmall);
  }

  canvas.Font.Name = style::kFace;
  canvas.Font.Size = kTextPoints;
  // Measured rather than fixed, since the translated label may have any width. The path starts
  // after it and gets the rest of the line.
  const int labelWidth = canvas.TextWidth(std::string(Tr("Folder:")) + " ");
  style::Text(canvas, frame_.Left + 16, frame_.Top + 52, Tr("Folder:"), kTextPoints, style::kBorder);
  canvas.Font.Size = kTextPoints;
  style::Text(canvas, frame_.Left + 16 + labelWidth, frame_.Top + 52,
              FitTail(canvas, FolderShown(), frame_.Width() - 32 - labelWidth), kTextPoints);

  Fill(canvas, list_, style::kBorder);
  Fill(canvas, Rect{list_.Left + 1, list_.Top + 1, list_.Right - 1, list_.Bottom - 1}, Color{14, 26, 34});
  canvas.Font.Size = kTextPoints;
  for (int row = 0; row < visibleRows_; ++row) {
    const int index = scroll_ + row;
    if (index >= int(entries_.size())) break;
    const Rect r = RowArea(row);
    if (index == selected_) Fill(canvas, r, style::kSelection);
    const Entry& e = entries_[index];
    const int iconTop = r.Top + (kRowHeight - 18) / 2;
    if (e.Folder)
      FolderIcon(canvas, r.Left + 6, iconTop);
    else
      FileIcon(canvas, r.Left + 6, iconTop);
    canvas.Font.Size = kTextPoints;
    const int textTop = r.Top + kRowHeight / 2 - canvas.TextHeight(e.Name) / 2;
    style::Text(canvas, r.Left + 38, textTop, FitHead(canvas, e.Name, r.Width() - 46), kTextPoints);
  }
  if (!readable_) {
    // Goes in the row below the entries, which after a failed opening hold at most the way up.
    style::Text(canvas, list_.Left + 42, RowArea(int(entries_.size())).Top, Tr("This folder cannot be read."),
                kTextPoints, style::kBorder);
  }

  Fill(canvas, scrollBar_, style::kPanelLight);
  const int total = int(entries_.size());
  if (total > visibleRows_) {
    const int track = scrollBar_.Height() - 4;
    // The thumb is to the track as the rows shown are to all rows, but at least 20 pixels. With 22
    // entries, 11 shown and a track of 356, it is 178 long, and at the last scroll position, 11,
    // it starts 178 down and ends flush with the track. The test above keeps the divisor from
    // being zero.
    const int thumb = std::max(20, track * visibleRows_ / total);
    const int top = scrollBar_.Top + 2 + (track - thumb) * scroll_ / (total - visibleRows_);
    Fill(canvas, Rect{scrollBar_.Left + 2, top, scrollBar_.Right - 2, top + thumb}, style::kButtonHover);
  }

  canvas.Font.Size = kTextPoints;
  const int nameText = nameField_.Top + nameField_.Height() / 2 - canvas.TextHeight("Name") / 2;
  style::Text(canvas, frame_.Left + 16, nameText, Tr("Name:"), kTextPoints, style::kBorder);
  Fill(canvas, nameField_, listFocus_ ? style::kButton : style::kBorder);
  Fill(canvas, Rect{nameField_.Left + 2, nameField_.Top + 2, nameField_.Right - 2, nameField_.Bottom - 2},
       Color{14, 26, 34});
  canvas.Font.Size = kTextPoints;
  const std::string shown = FitTail(canvas, name_, nameField_.Width() - 24);
  style::Text(canvas, nameField_.Left + 8, nameText, shown, kTextPoints);
  if (!listFocus_) {
    canvas.Font.Size = kTextPoints;
    // The caret sits after the characters before it; a name cut at its head
    // shifts it left by what was cut.
    const size_t at = EditingName() ? std::min(caret_, name_.size()) : name_.size();
    // If the name is 300 pixels wide and its shown tail 200, a caret 250 in is drawn at 150. One
    // inside the hidden part is held at the left edge.
    const int cut = canvas.TextWidth(name_) - canvas.TextWidth(shown);
    const int caret = nameField_.Left + 9 + std::max(0, canvas.TextWidth(name_.substr(0, at)) - cut);
    Fill(canvas, Rect{caret, nameField_.Top + 7, caret + 2, nameField_.Bottom - 7}, style::kText);
  }

  std::string types = filter_.Description;
  std::string patterns;
  for (const std::string& p : filter_.Patterns) patterns += (patterns.empty() ? "" : ";") + p;
  // Reads "A (*.a;*.b)", or just the part in brackets when there is no description.
  if (!patterns.empty()) types += (types.empty() ? "" : " ") + ("(" + patterns + ")");
  if (filters_.size() > 1) {
    // Several kinds of file: the field is a button that steps through them.
    Fill(canvas, types_, style::kBorder);
    Fill(canvas, Rect{types_.Left + 2, types_.Top + 2, types_.Right - 2, types_.Bottom - 2},
         style::kPanelLight);
    types += std::string("  (") + Tr("Tab") + ")";
  }
  if (!types.empty()) {
    canvas.Font.Size = kTextPoints;
    const int left = frame_.Left + 16 + (filters_.size() > 1 ? 8 : 0);
    style::Text(canvas, left, ok_.Top + ok_.Height() / 2 - canvas.TextHeight(types) / 2,
                FitHead(canvas, types, ok_.Left - left - 16), kTextPoints, style::kBorder);
  }
  if (previewHook_) {
    Fill(canvas, preview_, style::kBorder);
    Fill(canvas, Rect{preview_.Left + 1, preview_.Top + 1, preview_.Right - 1, preview_.Bottom - 1},
         Color{14, 26, 34});
    // A folder or no selection leaves the pane blank. The hook runs at every Paint while a file is
    // selected.
    if (selected_ >= 0 && !entries_[selected_].Folder) {
      const Rect inside{preview_.Left + 8, preview_.Top + 8, preview_.Right - 8, preview_.Bottom - 8};
      previewHook_(canvas, inside, (folder_ / entries_[selected_].Name).string());
    }
  }
  style::Button(canvas, ok_, Tr("OK"), hover_ == 0);
  style::Button(canvas, cancel_, Tr("Cancel"), hover_ == 1);
}

std::unique_ptr<Modal> CreateFileDialogModal(FileDialog& dialog) {
  // A name to start with opens its own folder, when that folder is there.
  std::string folder = dialog.InitialDir;
  const fs::path initial(dialog.InitialName);
  std::error_code ec;
  // A bare file name has an empty parent path, which is no directory, so InitialDir stays in
  // force.
  if (!dialog.InitialName.empty() && fs::is_directory(initial.parent_path(), ec)) {
    folder = initial.parent_path().string();
  }
  // Only an open dialog previews: a save dialog names a file that may not be there yet.
  auto modal = std::make_unique<FileDialogModal>(
      dialog.GetKind(), dialog.Title, folder, dialog.Filter, dialog.FilterFolders, dialog.Places,
      dialog.GetKind() == FileDialog::Kind::Open ? dialog.Preview : FileDialogModal::PreviewHook{});
  modal->SetBaseDir(dialog.BaseDir);
  // Must come before SetName: it reads the folder again, which would drop the selection SetName
  // makes.
  if (!dialog.FilterNewestFirst.empty()) modal->SetNewestFirst(dialog.FilterNewestFirst);
  if (!dialog.InitialName.empty()) modal->SetName(initial.filename().string());
  return modal;
}

bool FileDialogModalChose(Modal& modal, FileDialog& dialog) {
  auto* files = dynamic_cast<FileDialogModal*>(&modal);
  // Another kind of modal or a cancelled dialog leaves FileName as it was.
  if (!files || !files->Accepted()) return false;
  dialog.FileName = files->ChosenPath();
  return true;
}

}  // namespace tk
