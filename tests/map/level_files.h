// Small helpers for the tests that write level files for the main window.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace leveltest {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards whatever its permissions.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::path(::testing::TempDir()) / "kessarine_map.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec))
      if (entry.is_directory())
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> Names(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_ / sub)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A level file written by hand: the header, then `cells` bytes of `terrain`.
inline std::vector<uint8_t> LevelBytes(uint16_t maxX, uint16_t maxY, uint16_t s1x, uint16_t s1y, uint16_t s2x,
                                       uint16_t s2y, size_t cells, uint8_t terrain = 1) {
  std::vector<uint8_t> bytes;
  for (uint16_t v : {maxX, maxY, s1x, s1y, s2x, s2y}) {
    bytes.push_back(uint8_t(v & 0xFF));
    bytes.push_back(uint8_t(v >> 8));
  }
  bytes.insert(bytes.end(), cells, terrain);
  return bytes;
}

inline size_t CellCount(uint16_t maxX, uint16_t maxY) {
  return (size_t(maxX) + 1) * (size_t(maxY) + 1);
}

// Everything a refused load or a failed save must leave alone: every field of the game state
// (through the driver's dump), every cell, and the spin controls.
struct Snapshot {
  std::string State;
  std::vector<uint8_t> Cells;
  int UpDown1 = 0, UpDown2 = 0;
  size_t Columns = 0, Rows = 0;
};

inline Snapshot Take(ScriptRunner& runner) {
  TForm1& form = runner.Form();
  Snapshot s{runner.DumpJson(), {}, form.UpDown1.Position(), form.UpDown2.Position()};
  const TMap& map = form.Game.Map;
  for (size_t x = 0; x < map.Columns(); ++x) {
    for (size_t y = 0; y < map.Rows(); ++y) {
      const TCell& c = map[x][y];
      s.Cells.insert(s.Cells.end(), {c.Terrain, c.Element, c.Life, c.Owner, c.Units});
    }
  }
  s.Columns = map.Columns();
  s.Rows = map.Rows();
  return s;
}

inline void ExpectSame(const Snapshot& after, const Snapshot& before) {
  EXPECT_EQ(after.State, before.State);
  EXPECT_EQ(after.Columns, before.Columns);
  EXPECT_EQ(after.Rows, before.Rows);
  EXPECT_TRUE(after.Cells == before.Cells) << "cells changed";
  EXPECT_EQ(after.UpDown1, before.UpDown1);
  EXPECT_EQ(after.UpDown2, before.UpDown2);
}

// How often the driver printed a box with this text and caption.
inline int BoxCount(const std::string& output, const std::string& text, const std::string& caption) {
  const std::string line = "{\"box\": {\"text\": \"" + text + "\", \"caption\": \"" + caption + "\"";
  int count = 0;
  for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) ++count;
  return count;
}

}  // namespace leveltest
