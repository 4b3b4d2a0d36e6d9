// The previews of the open dialog and the parts box: the embedded Exif
// thumbnail, the reader's quick preview, and the whole file decoded into a
// preview of bounded size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/plat/plat.h"
#include "io/plugin/plug_exif.h"
#include "io/plugin/plugin.h"
#include "tests/io/host_fixture.h"

namespace {

struct Size {
  int width, height;
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << "x" << s.height; }

// The preview's size, freeing it; 0 x 0 for none. The block's length is
// taken by reference, so it is read once the call that makes the block in
// the same expression has written it.
Size Take(PackedDib dib, const uint64_t& bytes) {
  Size size = {0, 0};
  int bits = 0;
  if (dib) PackedDibGetDims(dib, bytes, &size.width, &size.height, &bits);
  PackedDibFree(&dib);
  return size;
}

TEST(PlugPreviewFiles, AWholeDecodeGivesThePictureShrunkToThePreviewSide) {
  uint64_t bytes = 0;
  HostFolder host;
  host.AddRealReaders();
  host.AddStub("file_r", "stub", StubKind::Reader, "extensions stb\nentry 3000 2000 24\n");
  host.Load();
  const std::string big = host.File("big.stb"), photo = host.File("alpha.png");
  ASSERT_TRUE(WriteAll(big, "x"));
  ASSERT_TRUE(WriteAll(photo, ReadAll(PluginFixture("alpha.png"))));
  EXPECT_EQ(Take(PlugDecodePreview(big.c_str(), nullptr, &bytes), bytes), (Size{1024, 682}));
  PackedDib dib = PlugDecodePreview(photo.c_str(), nullptr, &bytes);
  ASSERT_NE(dib, nullptr);
  // The fixture's alpha runs from opaque at the top to clear at the bottom:
  // its last row is the white behind it.
  const LayerPixels want = ReferenceOf("alpha.png", 64, 48);
  int r = 0, g = 0, b = 0;
  PackedDibGetRgb(dib, bytes, 10, 47, &r, &g, &b);
  EXPECT_GE(std::min({r, g, b}), 250);
  PackedDibGetRgb(dib, bytes, 10, 0, &r, &g, &b);
  EXPECT_LE(std::abs(r - want.rgb[30]), 1);
  EXPECT_EQ(Take(dib, bytes), (Size{64, 48}));
  // Nothing to decode: no preview.
  const std::string empty = host.File("empty.png");
  ASSERT_TRUE(WriteAll(empty, ""));
  EXPECT_EQ(PlugDecodePreview(empty.c_str(), nullptr), nullptr);
  EXPECT_EQ(PlugDecodePreview(host.File("missing.png").c_str(), nullptr), nullptr);
}

TEST(PlugPreviewFiles, APsdFileIsDecodedWithoutPlaneAndLayerRecords) {
  uint64_t bytes = 0;
  HostFolder host;
  const std::string path = host.StubbedFile("extensions psd\nentry 4 4 24\nlog\n", "layers.psd");
  EXPECT_EQ(Take(PlugDecodePreview(path.c_str(), nullptr, &bytes), bytes), (Size{4, 4}));
  EXPECT_NE(host.StubLog("file_r", "stub").find("planes=null layers=null"), std::string::npos);
}

TEST(PlugPreviewFiles, TheQuickPreviewIsTheReadersOwnAndItsFileGoes) {
  uint64_t bytes = 0;
  HostFolder host;
  host.AddRealReaders();
  host.Load();
  const std::string path = host.File("photo.jpg");
  ASSERT_TRUE(WriteAll(path, ReadAll(PluginFixture("photo.jpg"))));
  {
    ScopedTempFolder scoped(host.File("temp"));
    EXPECT_EQ(Take(PlugLoadPreview(nullptr, path.c_str(), &bytes), bytes), (Size{8, 6}));  // 1/8 scale
    EXPECT_TRUE(ListFolder(host.File("temp")).empty());
  }
  // A reader without a quick preview gives none.
  const std::string png = host.File("rgb.png");
  ASSERT_TRUE(WriteAll(png, ReadAll(PluginFixture("rgb.png"))));
  EXPECT_EQ(PlugLoadPreview(nullptr, png.c_str()), nullptr);
}

int g_thumbCalls = 0;
std::string g_thumbBytes;
int GiveThumb(const char*, uint8_t** bytes, int32_t* size) {
  ++g_thumbCalls;
  *bytes = g_PlugExif.blobAlloc(static_cast<int32_t>(g_thumbBytes.size()));
  std::memcpy(*bytes, g_thumbBytes.data(), g_thumbBytes.size());
  *size = static_cast<int32_t>(g_thumbBytes.size());
  return 1;
}

// The JPEG thumbnail of a file's Exif data comes first, decoded by the
// program's JPEG reader; only JPEG, TIFF and camera raw files are asked.
TEST(PlugPreviewFiles, TheEmbeddedThumbnailComesFirst) {
  uint64_t bytes = 0;
  HostFolder host;
  host.AddRealReaders();
  host.Load();
  g_thumbBytes = ReadAll(PluginFixture("grey.jpg"));
  const PlugExifHooks saved = g_PlugExif;
  g_PlugExif.readThumbnail = GiveThumb;
  g_thumbCalls = 0;
  const std::string tif = host.File("scan.tif"), png = host.File("rgb.png");
  ASSERT_TRUE(WriteAll(tif, ReadAll(PluginFixture("lzw.tif"))));
  ASSERT_TRUE(WriteAll(png, ReadAll(PluginFixture("rgb.png"))));
  EXPECT_EQ(Take(PlugLoadPreview(nullptr, tif.c_str(), &bytes), bytes), (Size{64, 48}));
  EXPECT_EQ(g_thumbCalls, 1);
  EXPECT_EQ(PlugLoadPreview(nullptr, png.c_str()), nullptr);
  EXPECT_EQ(g_thumbCalls, 1);
  // A thumbnail that is no JPEG gives no preview from it.
  g_thumbBytes = "not a picture";
  EXPECT_EQ(PlugLoadEmbeddedThumb(nullptr, tif.c_str(), host.Path().c_str()), nullptr);
  g_PlugExif = saved;
}

}  // namespace
