// Reading and writing level files on disk: bounded reads and crash-safe replacement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "map/level_codec.h"

namespace level {

// Reads a level file into `bytes`, never more than its header asks for: the 12-byte header first, then
// at most the cells it announces, bounded by the file's real size, so a forged header costs nothing.
// A file shorter than its header claims is returned as it is (DecodeLevel then reports it). Returns
// false when the file cannot be opened or read, or is not a regular file.
bool ReadLevelFile(const std::string& path, std::vector<uint8_t>& bytes);

// Reads a level file in one pass straight into the caller's grid. The header is checked against the
// file's real size first (so nothing is sized from a forged header); then `prepare(header)` makes room
// for the cells (false: refused; it may throw std::bad_alloc, which the caller catches), and `cells`
// receives every cell in file order (column by column, `first` counting from 0), each chunk checked
// before it is handed on. `header` gets the size and starts, never `Terrain`. Returns false for a file
// that cannot be opened or read, is not a regular file, or is damaged: the caller then discards what
// it prepared.
bool ReadLevelCells(const std::string& path, LevelData& header,
                    const std::function<bool(const LevelData&)>& prepare,
                    const std::function<void(size_t first, std::span<const uint8_t> cells)>& cells);

// Saves `bytes` as the file `path`, so that a failure never leaves a half-written file where a whole one
// was. Any file (levels, saved games) goes through here:
// - A symbolic link is followed and the file it names is written (created when the link dangles); the
//   link stays a link.
// - A name that is not a regular file (folder, FIFO, device) is refused without being opened, and so is
//   a file without write permission (0444, even for root).
// - Otherwise the bytes go to a short-named temporary file beside the target, which is flushed, synced
//   and renamed over it, keeping the old file's mode (and, where allowed, its owner).
// - A file with more than one hard link is written in place (room reserved first, then written,
//   truncated and synced) so that every name sees the new contents; so is an existing file whose folder
//   allows no temporary file.
// Returns false on any failure; the temporary file is then removed and, except for a write in place
// cut short, the old file is untouched.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Reads the regular file `path` whole into `out`, never more than `maxBytes`. It is opened without
// blocking and checked on the open file, so a FIFO or a device named like one of our files cannot
// hang the caller, nor /dev/zero fill it. `out` is empty unless the result is Ok.
enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Unreadable };
ReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out);

}  // namespace level
