// The JPEG reader applies the file's Exif Orientation: every orientation of
// the same stored picture is handed over upright, at its upright size and
// resolution, also in the quick preview. (The TIFF reader's orientations
// are checked against ImageMagick with the other fixtures.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/plugins/plug_harness.h"
#include "tests/rig/test_folder.h"

namespace {
std::string Reader(const std::string& name) {
  return PluginFile(BuildFolder() + "file_r" + BuildFolder().back(), name);
}

TEST(Orientation, JpegIsHandedOverUpright) {
  TestFolder folder;
  PlugLib jpeg(Reader("l_jpg")), bmp(Reader("l_bmp"));
  ASSERT_TRUE(jpeg.Loaded());
  const std::vector<uint8_t> plain = LoadBytes(FixtureFolder() + "dpi300.jpg");
  ASSERT_FALSE(plain.empty());
  // The stored picture as the reader decodes it without an orientation.
  const ReadResult stored = ReadWith(jpeg, FixtureFolder() + "dpi300.jpg", 1);
  ASSERT_NE(stored.execResult, 0);
  const Picture& s = stored.pictures[0];
  ASSERT_EQ(s.width, 64);
  ASSERT_EQ(s.height, 48);
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE("orientation " + std::to_string(o));
    const bool turned = o >= 5;
    const std::string path = folder.File("o" + std::to_string(o) + ".jpg");
    ASSERT_TRUE(SaveBytes(path, JpegWithOrientation(plain, o, o % 2 == 1)));
    const ReadResult r = ReadWith(jpeg, path, 1);
    ASSERT_NE(r.sizeResult, 0);
    ASSERT_NE(r.execResult, 0);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    EXPECT_EQ(r.entries[0].width, turned ? 48 : 64);
    EXPECT_EQ(r.entries[0].height, turned ? 64 : 48);
    EXPECT_EQ(r.head.dpiX, 300);
    const Picture& p = r.pictures[0];
    ASSERT_EQ(p.width, turned ? 48 : 64);
    ASSERT_EQ(p.height, turned ? 64 : 48);
    EXPECT_EQ(r.rowsDelivered[0], p.height);
    int wrong = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        int sx = 0, sy = 0;
        StoredPixelOf(o, 64, 48, x, y, &sx, &sy);
        for (int c = 0; c < 3; ++c) wrong += p.Pixel(x, y)[c] != s.Pixel(sx, sy)[c];
      }
    EXPECT_EQ(wrong, 0);
    // The quick preview: an eighth of the upright sides.
    char bmpPath[260] = {};
    ASSERT_NE(FastImage(jpeg, path, bmpPath), 0);
    const ReadResult preview = ReadWith(bmp, bmpPath, 0);
    EXPECT_EQ(preview.entries[0].width, turned ? 6 : 8);
    EXPECT_EQ(preview.entries[0].height, turned ? 8 : 6);
    std::remove(bmpPath);
  }
}
}  // namespace
