// Decoded pictures kept for the whole process, for programs that open many
// windows one after another (the input fuzzer): a picture whose file is still
// the same (device, inode, size, modification time) is copied from the kept
// pixels instead of being read and decoded again. Its file is still opened and
// checked on every load, with the same errors. The large pixel blocks of
// pictures and frames that are freed are kept too (up to 256 MiB) and handed
// to the next ones of the same size, cleared where a new one would be. Off by
// default: the game opens one window, and keeping the pixels twice would only
// cost memory.
#pragma once

namespace tk {

void KeepDecodedPictures(bool on);

}  // namespace tk
