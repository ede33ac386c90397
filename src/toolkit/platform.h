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
// Milliseconds from the wall clock, for seeding.
uint64_t WallClockSeed();

}  // namespace tk
