// File dialogs, drawn inside the window in the game's style (or answered by
// the headless backend's script).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/types.h"

namespace tk {

class Application;
class Canvas;

class FileDialog {
 public:
  enum class Kind { Open, Save };
  FileDialog(Application& app, Kind kind) : app_(app), kind_(kind) {}

  std::string InitialDir;
  std::string DefaultExt;  // "gjl": added to a typed name without an extension
  std::string Filter;      // "Description|*.ext", or several: "A|*.a|B|*.b"
  // With several filters: the folder to show when the player steps to each
  // (by index; an empty or missing one keeps the folder shown).
  std::vector<std::string> FilterFolders;
  // By filter index: list that filter's files newest first instead of by name (saved games).
  std::vector<bool> FilterNewestFirst;
  std::string FileName;     // full path of the choice, after Execute returned true
  std::string InitialName;  // full path the name field starts with ("" for an empty field)
  std::string Title;
  // Folders offered as buttons in the title bar, by name (for example the
  // game's own levels and the user's).
  struct Place {
    std::string Label;
    std::string Folder;
  };
  std::vector<Place> Places;
  // Folders inside BaseDir are shown relative to it ("Level/"), others inside the user's home as "~/...".
  std::string BaseDir;
  // When set, an open dialog grows a pane beside its list, and this draws the
  // file selected there (full path) into the pane's area.
  std::function<void(Canvas& canvas, const Rect& area, const std::string& path)> Preview;

  Kind GetKind() const { return kind_; }
  // Modal: true when the user chose a file.
  bool Execute();
  // A save name that does not end in the default extension gets it ("arena v1.2"
  // becomes "arena v1.2.gjl"); an open name gets it when the name as typed has
  // no extension or names no file.
  void AddDefaultExtension();

 private:
  Application& app_;
  Kind kind_;
};

}  // namespace tk
