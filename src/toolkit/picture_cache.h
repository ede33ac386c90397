// Decoded pictures kept for the whole process, for programs that open many
// windows one after another (the input fuzzer): a picture whose file is still
// the same (device, inode, size, modification time) is copied from the kept
// pixels instead of being read and decoded again. Its file is still opened and
// checked on every load, with the same errors. Off by default: the game opens
// one window, and keeping the pixels twice would only cost memory.
#pragma once

namespace tk {

void KeepDecodedPictures(bool on);

}  // namespace tk
