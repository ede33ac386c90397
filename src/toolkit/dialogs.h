// File dialogs, drawn inside the window in the game's style (or answered by
// the headless backend's script).
#pragma once
#include <functional>
#include <string>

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
  std::string Filter;      // "Description|*.ext"
  std::string FileName;    // full path of the choice, after Execute returned true
  std::string Title;
  // When set, an open dialog grows a pane beside its list, and this draws the
  // file selected there (full path) into the pane's area.
  std::function<void(Canvas& canvas, const Rect& area, const std::string& path)> Preview;

  Kind GetKind() const { return kind_; }
  // Modal: true when the user chose a file.
  bool Execute();
  // A name chosen without an extension gets the default one.
  void AddDefaultExtension();

 private:
  Application& app_;
  Kind kind_;
};

}  // namespace tk
