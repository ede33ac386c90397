/*
 * Exercises the level byte format in both directions: levels built in memory go through
 * EncodeLevel and are compared with expected bytes, or go on through DecodeLevel and are compared
 * field by field. Refusals mostly start from one good encoding that is cut or patched, or from a
 * level with a start off the grid, and are decoded into a prefilled target. The expected layout is
 * a 12-byte header of six 16-bit values, then one terrain byte per cell, column by column.
 */
#include "map/level_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace level {
namespace {

// Every cell gets a value that depends on both coordinates, so a row/column mix-up shows.
LevelData MakeLevel(uint16_t maxX, uint16_t maxY, uint16_t s1x, uint16_t s1y, uint16_t s2x, uint16_t s2y) {
  // Terrain is filled with x outermost, so cell (x, y) lands at x * (maxY + 1) + y. The % 10 keeps
  // values within 0 to 9, which the decoder accepts. Starts are not checked here, which lets the
  // refusal cases put them outside the grid.
  LevelData level{maxX, maxY, s1x, s1y, s2x, s2y, {}};
  for (unsigned x = 0; x <= maxX; ++x) {
    for (unsigned y = 0; y <= maxY; ++y) level.Terrain.push_back(static_cast<uint8_t>((x * 7 + y * 3) % 10));
  }
  return level;
}

void ExpectSameLevel(const LevelData& a, const LevelData& b) {
  EXPECT_EQ(a.MaxX, b.MaxX);
  EXPECT_EQ(a.MaxY, b.MaxY);
  EXPECT_EQ(a.Start1X, b.Start1X);
  EXPECT_EQ(a.Start1Y, b.Start1Y);
  EXPECT_EQ(a.Start2X, b.Start2X);
  EXPECT_EQ(a.Start2Y, b.Start2Y);
  EXPECT_EQ(a.Terrain, b.Terrain);
}

TEST(LevelCodec, EncodesTheSixteenByFourteenExampleByteForByte) {
  const LevelData level = MakeLevel(15, 13, 2, 3, 12, 9);
  const std::vector<uint8_t> bytes = EncodeLevel(level);

  // 12 header bytes plus 16 * 14 = 224 cells. A wrong size must stop the test, because fixed
  // positions up to 235 are read below.
  ASSERT_EQ(bytes.size(), 236u);
  const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 12);
  // Each value is stored low byte first, so MaxX 15 becomes 0x0F, 0x00.
  EXPECT_EQ(header,
            (std::vector<uint8_t>{0x0F, 0x00, 0x0D, 0x00, 0x02, 0x00, 0x03, 0x00, 0x0C, 0x00, 0x09, 0x00}));
  // A cell's offset is 12 + x * 14 + y, here 12 + 2 * 14 + 3 = 43.
  EXPECT_EQ(bytes[43], (2 * 7 + 3 * 3) % 10);     // cell (2, 3)
  EXPECT_EQ(bytes[189], (12 * 7 + 9 * 3) % 10);   // cell (12, 9)
  EXPECT_EQ(bytes[235], (15 * 7 + 13 * 3) % 10);  // cell (15, 13), the last byte
  for (unsigned x = 0; x <= 15; ++x) {
    for (unsigned y = 0; y <= 13; ++y) {
      ASSERT_EQ(bytes[12 + x * 14 + y], (x * 7 + y * 3) % 10) << "cell (" << x << ", " << y << ")";
    }
  }
}

TEST(LevelCodec, RoundTripsLevelsOfEveryShape) {
  const LevelData levels[] = {
      MakeLevel(15, 13, 2, 3, 12, 9), MakeLevel(0, 0, 0, 0, 0, 0),  // a single cell
      MakeLevel(1000, 100, 1000, 100, 0, 0),  // the editor's largest, starts in the corners
      MakeLevel(300, 0, 299, 0, 1, 0),        // wide and flat: >255 needs the high byte
  };
  for (const LevelData& level : levels) {
    SCOPED_TRACE(std::to_string(level.MaxX) + " x " + std::to_string(level.MaxY));
    LevelData decoded;
    ASSERT_EQ(DecodeLevel(EncodeLevel(level), decoded), DecodeError::None);
    ExpectSameLevel(decoded, level);
  }
}

TEST(LevelCodec, IgnoresBytesAfterTheLastCell) {
  const LevelData level = MakeLevel(10, 10, 1, 1, 9, 9);
  std::vector<uint8_t> bytes = EncodeLevel(level);
  // 0xFF and 42 would be refused as terrain inside the grid, so success shows that the tail is not
  // validated.
  bytes.insert(bytes.end(), {0xFF, 0xFF, 42});

  LevelData decoded;
  ASSERT_EQ(DecodeLevel(bytes, decoded), DecodeError::None);
  ExpectSameLevel(decoded, level);
}

struct RefusedCase {
  const char* name;
  std::vector<uint8_t> bytes;
  DecodeError expected;
};

std::vector<uint8_t> Encoded(LevelData level) {
  return EncodeLevel(level);
}

std::vector<uint8_t> WithCell(std::vector<uint8_t> bytes, size_t cell, uint8_t terrain) {
  // The cell index counts from the end of the header; in the 16 x 14 level the last one is 15 * 14
  // + 13 = 223.
  bytes[12 + cell] = terrain;
  return bytes;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(LevelCodec, RefusesMalformedInputAndLeavesTheTargetUntouched) {
  const std::vector<uint8_t> good = Encoded(MakeLevel(15, 13, 2, 3, 12, 9));
  const RefusedCase cases[] = {
      {"empty", {}, DecodeError::TooShort},
      {"half a header", Truncated(good, 6), DecodeError::TooShort},
      {"header only", Truncated(good, 12), DecodeError::TooShort},
      {"short by one byte", Truncated(good, good.size() - 1), DecodeError::TooShort},
      // (65535 + 1)^2 wraps to 0 in 32 bits; the size must be computed wide enough to refuse this
      // without trying to hold four gigabytes.
      {"claims 65536 x 65536",
       {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4},
       DecodeError::TooShort},
      {"start 1 right of the grid", Encoded(MakeLevel(15, 13, 16, 3, 12, 9)), DecodeError::StartOutside},
      {"start 1 below the grid", Encoded(MakeLevel(15, 13, 2, 14, 12, 9)), DecodeError::StartOutside},
      {"start 2 right of the grid", Encoded(MakeLevel(15, 13, 2, 3, 16, 9)), DecodeError::StartOutside},
      {"start 2 below the grid", Encoded(MakeLevel(15, 13, 2, 3, 12, 14)), DecodeError::StartOutside},
      {"start 2 far outside", Encoded(MakeLevel(15, 13, 2, 3, 65535, 65535)), DecodeError::StartOutside},
      {"terrain 10 in the first cell", WithCell(good, 0, 10), DecodeError::BadTerrain},
      {"terrain 255 in the last cell", WithCell(good, 223, 255), DecodeError::BadTerrain},
  };

  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The 4 x 5 target differs from the inputs in size and starts, so a decoder that stored fields
    // before refusing would be noticed.
    LevelData target = MakeLevel(3, 4, 1, 1, 2, 2);
    const LevelData before = target;
    EXPECT_EQ(DecodeLevel(c.bytes, target), c.expected);
    ExpectSameLevel(target, before);
    EXPECT_STRNE(DescribeError(c.expected), DescribeError(DecodeError::None));
  }
}

}  // namespace
}  // namespace level
