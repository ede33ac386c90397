// Decoded pictures kept across windows: a kept picture is the file's pixels,
// a changed or damaged file is read again, with the same errors; a frame's
// pixels kept from a closed window come back cleared.
#include "toolkit/picture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "toolkit/bitmap.h"

namespace {

void SavePlain(const std::string& path, tk::Color colour) {
  tk::Bitmap b;
  b.SetSize(6, 5);
  b.GetCanvas().Brush.Colour = colour;
  b.GetCanvas().FillRect(tk::Rect{0, 0, 6, 5});
  b.GetCanvas().Brush.Colour = tk::clKeyGreen;
  b.GetCanvas().FillRect(tk::Rect{2, 2, 4, 4});
  ASSERT_TRUE(b.SaveToFile(path));
}

tk::Color Loaded(const std::string& path, tk::Point at) {
  tk::Bitmap b;
  b.LoadFromFileLater(path, tk::Point{6, 5});
  return b.GetCanvas().Pixel(at.X, at.Y);
}

TEST(KeptPictures, AreTheFilesPixelsAndFollowTheFile) {
  const std::string path = ::testing::TempDir() + "kept_" + std::to_string(getpid()) + ".bmp";
  tk::KeepDecodedPictures(true);
  SavePlain(path, tk::Color{10, 120, 230});
  {
    // Keyed and drawn (run-length encoded in place): the kept pixels are not touched.
    tk::Bitmap first, target;
    first.LoadFromFileLater(path, tk::Point{6, 5});
    first.SetTransparent(true);
    target.SetSize(6, 5);
    target.GetCanvas().Draw(0, 0, first);
  }
  EXPECT_EQ(Loaded(path, {0, 0}), (tk::Color{10, 120, 230}));
  EXPECT_EQ(Loaded(path, {2, 2}), tk::clKeyGreen);

  SavePlain(path, tk::Color{200, 10, 20});  // rewritten: another modification time
  EXPECT_EQ(Loaded(path, {0, 0}), (tk::Color{200, 10, 20}));

  std::ofstream(path, std::ios::binary | std::ios::trunc) << "BM damaged";
  try {
    Loaded(path, {0, 0});
    ADD_FAILURE() << "a damaged picture was taken from the kept pixels";
  } catch (const tk::Error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  tk::KeepDecodedPictures(false);
  std::remove(path.c_str());
}

// A large picture's pixels kept from a closed one come back as a new picture would: cleared.
TEST(KeptPictures, AReusedFrameIsClearedLikeANewOne) {
  tk::KeepDecodedPictures(true);
  for (int round = 0; round < 2; ++round) {
    tk::Bitmap frame;
    frame.SetSize(1024, 768);
    EXPECT_EQ(frame.GetCanvas().Pixel(0, 0), tk::clBlack) << "round " << round;
    EXPECT_EQ(frame.GetCanvas().Pixel(1023, 767), tk::clBlack) << "round " << round;
    frame.GetCanvas().Brush.Colour = tk::clWhite;
    frame.GetCanvas().FillRect(tk::Rect{0, 0, 1024, 768});
  }
  tk::KeepDecodedPictures(false);
}

}  // namespace
