// Opening files through the reader plug-ins: the pixels, transparency and
// resolution of every format; refused files, reports and layer records that
// no document can hold; the Exif side file of a layered read; the loads of
// single images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "io/plugin/plugin.h"
#include "tests/io/host_fixture.h"

namespace {

class PlugLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    host.AddRealReaders();
    host.Load();
  }
  // A copy of a fixture in the test's folder under another name.
  std::string Fixture(const std::string& name, const std::string& as = "") {
    const std::string to = host.File(as.empty() ? name : as);
    EXPECT_TRUE(WriteAll(to, ReadAll(PluginFixture(name)))) << name;
    return to;
  }
  HostFolder host;
};

TEST_F(PlugLoad, EveryFormatOpensWithItsPixelsAndResolution) {
  struct Case {
    const char* fixture;
    int tolerance;  // JPEG decoders may round apart
    int dpi;
  } cases[] = {
      {"dpi300.png", 0, 300}, {"dpi300.bmp", 0, 300}, {"dpi300.tif", 0, 300}, {"dpi300.jpg", 3, 300},
      {"pal8.png", 0, 0},     {"pal4.bmp", 0, 0},     {"bw1.png", 0, 0},      {"grey16.png", 1, 0},
      {"palette.tif", 1, 0},  {"rle8.bmp", 0, 0},     {"core.bmp", 0, 0},
  };
  g_EnvData.newImageResolution = 72;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto doc = OpenDocument(Fixture(c.fixture));
    ASSERT_TRUE(doc && doc->ok());
    EXPECT_EQ((*doc)->width, 64);
    EXPECT_EQ((*doc)->height, 48);
    // A file without a resolution takes the one of new pictures.
    EXPECT_EQ((*doc)->resolution, c.dpi ? c.dpi : 72);
    const LayerPixels got = PixelsOf(doc->get(), 0), want = ReferenceOf(c.fixture, 64, 48);
    ASSERT_EQ(want.rgb.size(), got.rgb.size());
    EXPECT_LE(MaxDiff(got.rgb, want.rgb), c.tolerance);
    EXPECT_EQ(MaxDiff(got.alpha, want.alpha), 0);
    EXPECT_TRUE(host.TakeMessages().empty());
  }
  g_EnvData.newImageResolution = 0;
  auto doc = OpenDocument(Fixture("rgb.png"));
  ASSERT_TRUE(doc && doc->ok());
  EXPECT_EQ((*doc)->resolution, 96);
}

TEST_F(PlugLoad, TransparencyArrivesAsTheLayersAlpha) {
  for (const char* fixture : {"alpha.png", "trns.png", "alpha.tif", "alpha.bmp"}) {
    SCOPED_TRACE(fixture);
    auto doc = OpenDocument(Fixture(fixture));
    ASSERT_TRUE(doc && doc->ok());
    const LayerPixels got = PixelsOf(doc->get(), 0), want = ReferenceOf(fixture, 64, 48);
    EXPECT_EQ(MaxDiff(got.alpha, want.alpha), 0);
    // The colour is the file's, not blended with anything.
    for (size_t i = 0; i < want.alpha.size(); ++i)
      if (want.alpha[i] == 255) { EXPECT_LE(std::abs(got.rgb[3 * i] - want.rgb[3 * i]), 0) << i; }
  }
}

// Cut short, empty, or named for a format they are not: no reader takes
// them, and no canvas is made that could pass for the file.
TEST_F(PlugLoad, DamagedEmptyAndMislabelledFilesDoNotOpen) {
  for (const char* fixture :
       {"truncated-rgb.png", "truncated-photo.jpg", "truncated-lzw.tif", "truncated-rgb24.bmp", "png-named.jpg",
        "jpeg-named.png", "bmp-named.tif", "tiff-named.bmp", "png-named.zka", "empty.jpg", "empty.png", "empty.bmp",
        "empty.tif", "empty.zka"}) {
    SCOPED_TRACE(fixture);
    auto doc = OpenDocument(Fixture(fixture));
    EXPECT_TRUE(!doc || !doc->ok());
  }
  EXPECT_EQ(OpenDocument(host.File("missing.png")), nullptr);
  EXPECT_EQ(OpenDocument(Fixture("rgb.png", "no-extension")), nullptr);
  EXPECT_EQ(OpenDocument(Fixture("rgb.png", "rgb.unknown")), nullptr);
}

// A reader's report is checked before anything is made of it.
TEST(PlugLoadStub, ReportsNoDocumentCanHoldAreRefused) {
  struct Case {
    const char* text;
    bool opens;
  } cases[] = {
      {"entry 40000 10 24\n", false},  {"entry 10 30001 24\n", false}, {"entry 0 5 24\n", false},
      {"entry 5 -3 24\n", false},      {"entry 5 5 13\n", false},      {"entry 5 5 16\n", false},
      {"entry 30000 1 24\n", true},    {"entry 5 5 24 0 1 2 3 4 5 6 7\n", false},  // eight extra planes
      {"entry 5 5 24 0 1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HostFolder stubs;
    const std::string path = stubs.StubbedFile(std::string("extensions stb\n") + c.text, "picture.stb");
    auto doc = OpenDocument(path);
    EXPECT_EQ(doc && doc->ok(), c.opens);
  }
}

// A psd file's records hold 3,000 entries: 129 pass the information call
// and no document takes them; more than the 1,024 the callers' arrays
// hold are refused by the call itself.
TEST(PlugLoadStub, EntriesBeyondADocumentOrTheArraysAreRefused) {
  for (int entries : {129, 1025}) {
    SCOPED_TRACE(entries);
    std::string text = "extensions psd\n";
    for (int i = 0; i < entries; ++i) text += "entry 2 2 24\n";
    HostFolder stubs;
    const std::string path = stubs.StubbedFile(text, "many.psd");
    int width = 0, height = 0, count = 0;
    std::vector<int> arrays(4096);
    EXPECT_EQ(PlugGetImageInfo(path.c_str(), &width, &height, arrays.data(), arrays.data() + 1024,
                               arrays.data() + 2048, arrays.data() + 3072, &count, 0),
              entries <= 1024 ? 1 : 0);
    auto doc = OpenDocument(path);
    EXPECT_TRUE(!doc || !doc->ok());
  }
}

// The reader's layer records hold positions and attributes that reach the
// document only within the ranges a document has.
TEST(PlugLoadStub, LayerRecordsAreTakenWithinRange) {
  HostFolder stubs;
  const std::string path = stubs.StubbedFile(
      "extensions zka\n"
      "entry 8 6 24 0\nentry 4 4 24 0\nentry 4 4 24 0\nentry 4 4 24 0\n"
      "layer 0 5 5 2 10 3 base\n"
      "layer 1 3 2 2 40 7 second\n"
      "layer 2 999999999 -999999999 99 999 0 third\n"
      "layer 3 1 1 -1 -5 0 fourth\n",
      "layers.zka");
  auto doc = OpenDocument(path);
  ASSERT_TRUE(doc && doc->ok());
  const PlaneData* base = (*doc)->planes[0];
  EXPECT_EQ(base[0].x, 0);  // the base layer stays at the origin
  EXPECT_EQ(base[0].y, 0);
  EXPECT_STREQ(base[0].name, "base");
  const PlaneData& second = (*doc)->planes[1][kPlaneColor];
  EXPECT_EQ(second.x, 3);
  EXPECT_EQ(second.y, 2);
  EXPECT_EQ(second.blendMode, 2);
  EXPECT_EQ(second.transparency, 40);
  EXPECT_EQ(second.layerFlag, 7);
  EXPECT_STREQ(second.name, "second");
  EXPECT_EQ((*doc)->planes[1][kPlaneAlpha].x, 3);
  EXPECT_EQ((*doc)->planes[1][kPlaneAlpha].dispKind, kDispPlaneRed);
  const PlaneData& third = (*doc)->planes[2][kPlaneColor];
  EXPECT_EQ(third.x, 30000);
  EXPECT_EQ(third.y, -30000);
  EXPECT_EQ(third.blendMode, BlendNormal);
  EXPECT_EQ(third.transparency, 255);
  const PlaneData& fourth = (*doc)->planes[3][kPlaneColor];
  EXPECT_EQ(fourth.blendMode, BlendNormal);
  EXPECT_EQ(fourth.transparency, 0);
}

TEST(PlugLoadStub, ALayerNameIsCutToWhatAPlaneHolds) {
  HostFolder stubs;
  const std::string name(70, 'n');
  const std::string path = stubs.StubbedFile("extensions zka\nentry 2 2 24\nlayer 0 0 0 1 0 0 " + name + "\n", "long.zka");
  auto doc = OpenDocument(path);
  ASSERT_TRUE(doc && doc->ok());
  EXPECT_EQ(std::string((*doc)->planes[0][0].name), name.substr(0, 56));
}

// Only what the reader of this open leaves as exif.buf, of a size a block
// can have, becomes the document's Exif block; the file never stays.
TEST(PlugLoadStub, TheExifSideFileIsTakenOnlyFromThisReadAndOfASensibleSize) {
  struct Case {
    const char* line;
    bool stale;
    int size;
  } cases[] = {
      {"exif 400\n", false, 400}, {"exif 328\n", false, 328},  {"exif 327\n", false, 0},
      {"exif 2000000\n", false, 0}, {"", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.stale ? "stale" : ""));
    HostFolder stubs;
    stubs.AddStub("file_r", "stub", StubKind::Reader, std::string("extensions zka\nentry 2 2 24\n") + c.line);
    stubs.Load();
    const std::string side = stubs.In("file_r", "exif.buf");
    if (c.stale) { ASSERT_TRUE(WriteAll(side, std::string(500, 'e'))); }
    const std::string path = stubs.File("doc.zka");
    ASSERT_TRUE(WriteAll(path, "x"));
    auto doc = OpenDocument(path);
    ASSERT_TRUE(doc && doc->ok());
    EXPECT_EQ((*doc)->exifSize, c.size);
    EXPECT_EQ((*doc)->exifBlock != nullptr, c.size > 0);
    if (c.size > 0) { EXPECT_EQ((*doc)->exifBlock[c.size - 1], static_cast<uint8_t>(c.size - 1)); }
    EXPECT_FALSE(Exists(side));
  }
}

TEST(PlugLoadStub, AReaderThatFailsPartWayGivesNothing) {
  HostFolder stubs;
  const std::string path = stubs.StubbedFile("extensions stb\nentry 6 4 24\nrows 2\nexec 0\n", "cut.stb");
  auto doc = OpenDocument(path);
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->ok());
  c_Vms* colour = reinterpret_cast<c_Vms*>(1);
  c_Vms* alpha = reinterpret_cast<c_Vms*>(1);
  EXPECT_EQ(PlugLoadImage(path.c_str(), &colour, &alpha), 0);
  EXPECT_EQ(colour, nullptr);
  EXPECT_EQ(alpha, nullptr);
}

TEST_F(PlugLoad, OneImageComesWithItsAlphaAtFullDepth) {
  for (const char* fixture : {"alpha.png", "pal8.png", "bw1.png"}) {
    SCOPED_TRACE(fixture);
    const std::string path = Fixture(fixture);
    c_Vms* colour = nullptr;
    c_Vms* alpha = nullptr;
    ASSERT_EQ(PlugLoadImage(path.c_str(), &colour, &alpha), 1);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(colour->bits, 32);
    EXPECT_EQ(alpha->bits, 8);
    const LayerPixels want = ReferenceOf(fixture, 64, 48);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        int r = 0, g = 0, b = 0, a = 0;
        g_Vms.VmsGetPixelRGB(colour, x, y, &r, &g, &b);
        g_Vms.VmsGetPixel(alpha, x, y, &a);
        const size_t i = static_cast<size_t>(y) * 64 + x;
        worst = std::max({worst, std::abs(r - want.rgb[3 * i]), std::abs(g - want.rgb[3 * i + 1]),
                          std::abs(b - want.rgb[3 * i + 2]), std::abs(a - want.alpha[i])});
      }
    EXPECT_EQ(worst, 0);
    g_Vms.VmsFree(&colour);
    g_Vms.VmsFree(&alpha);
  }
}

}  // namespace
