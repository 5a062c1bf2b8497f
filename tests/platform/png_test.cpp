// PNG files in and out: what writePng writes, readPng gives back pixel for pixel; anything
// else is refused with a reason and leaves the image as it was.
#include "platform/png.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace mb {
namespace {

TEST(Png, AWrittenImageReadsBackPixelForPixelWithItsAlpha) {
  test::TempDir dir;
  Image image;
  image.width = 3;
  image.height = 2;
  // Rows top to bottom; every pixel different, some see-through.
  image.rgba = {255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0,
                10,  20, 30, 40,  250, 240, 230, 220, 1, 2, 3,   255};
  std::string error;
  ASSERT_TRUE(writePng(image, dir / "x.png", error)) << error;
  Image back;
  ASSERT_TRUE(readPng(dir / "x.png", back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, image.rgba);
}

TEST(Png, WhatIsNotAReadablePngIsRefusedWithAReason) {
  test::TempDir dir;
  std::ofstream(dir / "notes.png") << "just words, long enough to be read";
  std::ofstream(dir / "cut.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.png", "cannot read"},
      {"notes.png", "is not a PNG file"},
      {"cut.png", "cannot decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image kept;
    kept.width = 1;
    kept.height = 1;
    kept.rgba = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(readPng(dir / c.name, kept, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << "names the file: " << error;
    EXPECT_EQ(kept.width, 1);
    EXPECT_EQ(kept.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
  }
}

}  // namespace
}  // namespace mb
