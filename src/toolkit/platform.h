// Facts about the running program that the platform provides.
#pragma once
#include <string>

#include "toolkit/types.h"

namespace tk {

// Full path of the running executable ("" when unknown).
std::string ProgramPath();
// Tests and tools that run the game from elsewhere name the program's place.
void OverrideProgramPath(const std::string& path);
bool FileExists(const std::string& path);
// Whether anything at all goes by this name: a file, a folder, a FIFO, a device, a link (even dangling).
bool NameExists(const std::string& path);
// Opens a file for reading without blocking (a FIFO cannot hang the caller) and only when it is a
// regular file; -1 otherwise (errno says why). The descriptor is blocking again when returned.
int OpenRegularFile(const std::string& path);
// Milliseconds from the wall clock, for seeding.
uint64_t WallClockSeed();

}  // namespace tk
