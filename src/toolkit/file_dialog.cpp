#include "toolkit/dialogs.h"
#include "toolkit/message_box.h"

namespace tk {

// The drawn file dialog comes with the level editor; until then a dialog that
// cannot be shown counts as cancelled.
std::unique_ptr<Modal> CreateFileDialogModal(FileDialog&) { return nullptr; }

bool FileDialogModalChose(Modal&, FileDialog&) { return false; }

}  // namespace tk
