// A picture whose file records an orientation opens upright (the JPEG's
// Exif Orientation, the TIFF's own tag) and is saved upright: every saved
// JPEG or TIFF file says Orientation 1, the document's Exif block keeps
// the value the file had for the Exif panel, and what was saved as PNG,
// TIFF, JPEG and as a layered file (saved again as JPEG) is left for
// ImageMagick, which turns each by its tag and must find the same upright
// picture (check-saved).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/canv_data.h"
#include "io/exif/exif_model.h"
#include "io/plugin/plugin.h"
#include "tests/io/host_fixture.h"
#include "tests/plugins/plug_harness.h"

namespace {
// The Orientation an Exif reading of the file or block finds; 0 for none.
int OrientationOfFile(const std::string& path) {
  c_Exif exif;
  if (exif.Open(path.c_str()) != kExifOk) return 0;
  return exif.ifd0.Find("Orientation") ? exif.ifd0.FirstValue("Orientation") : 0;
}
int OrientationOfBlock(const CanvData* canvas) {
  c_Exif exif;
  if (!canvas->exifBlock || exif.FromBlob(canvas->exifBlock, static_cast<size_t>(canvas->exifSize)) != 0) return 0;
  return exif.ifd0.Find("Orientation") ? exif.ifd0.FirstValue("Orientation") : 0;
}

int Save(CanvData* canvas, const std::string& path) {
  int saved = 0;
  return PlugSaveFile(canvas, -1, -1, -1, -1, path.c_str(), 0, &saved);
}

const char* const kTiffNames[9] = {"",        "TopLeft",  "TopRight",    "BottomRight", "BottomLeft",
                                   "LeftTop", "RightTop", "RightBottom", "LeftBottom"};

TEST(PlugOrientation, PicturesOpenUprightAndAreSavedUpright) {
  HostFolder host;
  host.AddRealReaders();
  host.AddRealWriters();
  host.Load();
  const std::vector<uint8_t> plain = LoadBytes(PluginFixture("dpi300.jpg"));
  ASSERT_FALSE(plain.empty());
  auto stored = OpenDocument(PluginFixture("dpi300.jpg"));
  ASSERT_TRUE(stored && stored->ok());
  const LayerPixels s = PixelsOf(stored->get(), 0);
  const std::string out = SavedFolder();
  for (const bool tiff : {false, true})
    for (int o = 1; o <= 8; ++o) {
      const std::string name = std::string(tiff ? "orient-tif-" : "orient-jpg-") + std::to_string(o);
      SCOPED_TRACE(name);
      std::string source = host.File(name + (tiff ? ".tif" : ".jpg"));
      if (tiff) {
        source = PluginFixture(std::string("orient-") + kTiffNames[o] + ".tif");
      } else {
        ASSERT_TRUE(SaveBytes(source, JpegWithOrientation(plain, o, o % 2 == 0)));
      }
      auto doc = OpenDocument(source);
      ASSERT_TRUE(doc && doc->ok());
      const bool turned = o >= 5;
      ASSERT_EQ((*doc)->width, turned ? 48 : 64);
      ASSERT_EQ((*doc)->height, turned ? 64 : 48);
      const LayerPixels got = PixelsOf(doc->get(), 0);
      if (tiff) {
        EXPECT_EQ(MaxDiff(got.rgb, ReferenceOf(std::string("orient-") + kTiffNames[o] + ".tif",
                                               got.width, got.height)
                                       .rgb),
                  0);
      } else {
        int wrong = 0;
        for (int y = 0; y < got.height; ++y)
          for (int x = 0; x < got.width; ++x) {
            int sx = 0, sy = 0;
            StoredPixelOf(o, 64, 48, x, y, &sx, &sy);
            for (int c = 0; c < 3; ++c)
              wrong += got.rgb[3 * (static_cast<size_t>(y) * got.width + x) + c] !=
                       s.rgb[3 * (static_cast<size_t>(sy) * 64 + sx) + c];
          }
        EXPECT_EQ(wrong, 0);
      }
      // The panel shows what the file said.
      EXPECT_EQ(OrientationOfBlock(doc->get()), o);
      // Saved in every format: a plain one, one turned a quarter and one
      // turned and mirrored (each save loads several plug-ins).
      if (o != 1 && o != 6 && o != 7) continue;
      for (const char* ext : {".jpg", ".tif", ".png", ".lmv"}) {
        const std::string saved = host.File(name + ext);
        ASSERT_EQ(Save(doc->get(), saved), 1) << ext;
        EXPECT_TRUE(host.TakeMessages().empty());
        if (std::string(ext) == ".jpg" || std::string(ext) == ".tif") {
          EXPECT_EQ(OrientationOfFile(saved), 1) << ext;
        }
        if (std::string(ext) == ".lmv") {
          auto again = OpenDocument(saved);
          ASSERT_TRUE(again && again->ok());
          EXPECT_EQ(MaxDiff(PixelsOf(again->get(), 0).rgb, got.rgb), 0);
          ASSERT_EQ(Save(again->get(), host.File(name + "-lmv.jpg")), 1);
          EXPECT_EQ(OrientationOfFile(host.File(name + "-lmv.jpg")), 1);
          EXPECT_TRUE(WriteAll(out + name + "-lmv.jpg", ReadAll(host.File(name + "-lmv.jpg"))));
        } else {
          EXPECT_TRUE(WriteAll(out + name + ext, ReadAll(saved)));
        }
      }
      // The upright picture, for ImageMagick's reading of the saved files.
      EXPECT_TRUE(WriteAll(out + name + "." + std::to_string(got.width) + "x" + std::to_string(got.height) + ".rgb",
                           std::string(got.rgb.begin(), got.rgb.end())));
    }
}
}  // namespace
