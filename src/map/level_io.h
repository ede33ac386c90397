// Reading and writing level files on disk: bounded reads and crash-safe replacement.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace level {

// Reads a level file into `bytes`, never more than its header asks for: the 12-byte header first, then
// at most the cells it announces, bounded by the file's real size, so a forged header costs nothing.
// A file shorter than its header claims is returned as it is (DecodeLevel then reports it). Returns
// false when the file cannot be opened or read, or is not a regular file.
bool ReadLevelFile(const std::string& path, std::vector<uint8_t>& bytes);

// Writes to a temporary file in the same folder, flushes and fsyncs it, renames it over `path` (and
// fsyncs the folder). On any failure removes the temporary file, leaves `path` untouched and returns
// false.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace level
