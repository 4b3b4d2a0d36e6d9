// Saving through the writer plug-ins: every format round trip with its
// pixels and resolution, layered files with every layer record, the side
// files of a layered save, the Exif block handed back for JPEG and TIFF,
// the 256-colour reduction, one-image saves of a rectangle, and every
// failure keeping the file that was there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/time.h>
#endif

#include "core/doc/layers.h"
#include "core/port/doc_ui.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "io/exif/exif_model.h"
#include "io/plugin/plug_exif.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_scratch.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/io/exif_builder.h"
#include "tests/io/exif_fixture.h"
#include "tests/io/host_fixture.h"
#if !defined(_WIN32)
#include "tests/io/worker_alloc_failure.h"
#endif

namespace {

// Shading, edges and a little noise, the same for the same seed.
Bgr PhotoPixel(int x, int y, int seed) {
  const int noise = (x * 7919 + y * 104729 + seed * 31) % 13;
  const int edge = (x / 16 + y / 12) % 2 ? 60 : 0;
  return {(x * 4 + noise + edge) % 256, (y * 5 + seed * 9 + noise) % 256, (x * y / 8 + edge + seed) % 256};
}

void Paint(DocCanvas& doc, int layer, int seed) {
  const PlaneData& plane = doc.Plane(layer, kPlaneColor);
  for (int y = 0; y < plane.height; ++y)
    for (int x = 0; x < plane.width; ++x) doc.SetColor(layer, x, y, PhotoPixel(x, y, seed));
}

void SetReadOnly(const std::string& path, bool readOnly) {
#if defined(_WIN32)
  SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
  chmod(path.c_str(), readOnly ? 0444 : 0644);
#endif
}

// Sets the file's write time an hour back.
bool MakeHourOld(const std::string& path) {
#if defined(_WIN32)
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER stamp;
  stamp.LowPart = now.dwLowDateTime;
  stamp.HighPart = now.dwHighDateTime;
  stamp.QuadPart -= 3600ull * 10000000;
  const FILETIME then = {stamp.LowPart, stamp.HighPart};
  const bool set = SetFileTime(file, nullptr, nullptr, &then) != 0;
  CloseHandle(file);
  return set;
#else
  struct timeval times[2];
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  return utimes(path.c_str(), times) == 0;
#endif
}

// True when a scratch file of a save is left in the folder.
bool ScratchLeft(const HostFolder& host) {
  for (const std::string& name : ListFolder(host.Path()))
    if (name.rfind("~lmv", 0) == 0) return true;
  return false;
}

class PlugSave : public ::testing::Test {
 protected:
  void SetUp() override {
    host.AddRealReaders();
    host.AddRealWriters();
    host.Load();
  }
  int Save(DocCanvas& doc, const std::string& path, int x0 = -1, int y0 = -1, int x1 = -1, int y1 = -1,
           int mode = 0) {
    int saved = -1;
    const int result = PlugSaveFile(doc.get(), x0, y0, x1, y1, path.c_str(), mode, &saved);
    EXPECT_EQ(saved, result ? 1 : 0);
    return result;
  }
  HostFolder host;
};

TEST_F(PlugSave, EveryFormatRoundTripsItsPixelsAndResolution) {
  DocCanvas doc(64, 48);
  Paint(doc, 0, 1);
  doc->resolution = 300;
  const LayerPixels original = PixelsOf(doc.get(), 0);
  struct Case {
    const char* name;
    int tolerance;
  } cases[] = {{"saved.png", 0}, {"saved.bmp", 0}, {"saved.tif", 0}, {"saved.zka", 0}, {"saved.lmv", 0},
               {"saved.jpg", 40}, {"saved.JPEG", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = host.File(c.name);
    ASSERT_EQ(Save(doc, path), 1);
    auto back = OpenDocument(path);
    ASSERT_TRUE(back && back->ok());
    EXPECT_EQ((*back)->resolution, 300);
    const LayerPixels got = PixelsOf(back->get(), 0);
    EXPECT_LE(MaxDiff(got.rgb, original.rgb), c.tolerance);
    EXPECT_TRUE(host.TakeMessages().empty());
    EXPECT_FALSE(ScratchLeft(host));
  }
  // What ImageMagick reads of them outside the program (check-saved).
  const std::string out = SavedFolder();
  WriteAll(out + "saved.rgb", std::string(original.rgb.begin(), original.rgb.end()));
  for (const char* name : {"saved.png", "saved.bmp", "saved.tif", "saved.jpg"})
    EXPECT_TRUE(WriteAll(out + name, ReadAll(host.File(name)))) << name;
}

// A flat format gets the picture as the canvas shows it.
TEST_F(PlugSave, FlatFormatsGetTheLayersAsTheCanvasShowsThem) {
  DocCanvas doc(8, 6, {10, 20, 30});
  doc.AddLayer(2, 1, 4, 3, {200, 100, 50}, 255);
  const std::string path = host.File("flat.png");
  ASSERT_EQ(Save(doc, path), 1);
  auto back = OpenDocument(path);
  ASSERT_TRUE(back && back->ok());
  EXPECT_EQ(CanvLayerCount(back->get()), 1);
  const LayerPixels got = PixelsOf(back->get(), 0);
  auto at = [&](int x, int y) {
    const size_t i = 3 * (static_cast<size_t>(y) * 8 + x);
    return Bgr{got.rgb[i + 2], got.rgb[i + 1], got.rgb[i]};
  };
  EXPECT_EQ(at(0, 0), (Bgr{10, 20, 30}));
  EXPECT_EQ(at(3, 2), (Bgr{200, 100, 50}));
}

TEST_F(PlugSave, ALayeredFileKeepsEveryLayerWithItsRecords) {
  DocCanvas doc(20, 16);
  Paint(doc, 0, 3);
  const int second = doc.AddLayer(4, 3, 10, 8, {0, 0, 0}, 200, BlendMultiply, 30);
  Paint(doc, second, 4);
  const int third = doc.AddLayer(-2, 5, 6, 6, {0, 0, 0}, 90, BlendOverlay, 0);
  Paint(doc, third, 5);
  const int mask = doc.AddMask(second, 77);
  PlaneData& maskPlane = doc.Plane(second, mask);
  PlaneSetName(&maskPlane, "shield");
  maskPlane.protectSet = 1;
  maskPlane.mulAlpha = 1;
  maskPlane.maskDisabled = 1;
  maskPlane.reserved[0] = 5;
  doc.Plane(second, kPlaneColor).layerFlag = 3;
  PlaneSetName(&doc.Plane(second, kPlaneColor), "second");
  doc->rememberedPlane = PlaneIndexOf(second, mask);
  doc->resolution = 150;
  for (int y = 0; y < 8; ++y) doc.SetValue(second, kPlaneAlpha, y, y, 17);

  const std::string path = host.File("layers.zka");
  ASSERT_EQ(Save(doc, path), 1);
  auto back = OpenDocument(path);
  ASSERT_TRUE(back && back->ok());
  ASSERT_EQ(CanvLayerCount(back->get()), 3);
  EXPECT_EQ((*back)->resolution, 150);
  EXPECT_EQ((*back)->rememberedPlane, doc->rememberedPlane);
  for (int layer = 0; layer < 3; ++layer) {
    SCOPED_TRACE(layer);
    const PlaneData& want = doc.Plane(layer, kPlaneColor);
    const PlaneData& got = (*back)->planes[layer][kPlaneColor];
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.blendMode, want.blendMode);
    EXPECT_EQ(got.transparency, want.transparency);
    EXPECT_EQ(got.layerFlag, want.layerFlag);
    EXPECT_STREQ(got.name, want.name);
    const LayerPixels a = PixelsOf(doc.get(), layer), b = PixelsOf(back->get(), layer);
    EXPECT_EQ(MaxDiff(a.rgb, b.rgb), 0);
    EXPECT_EQ(MaxDiff(a.alpha, b.alpha), 0);
  }
  const PlaneData& gotMask = (*back)->planes[second][mask];
  ASSERT_NE(gotMask.image, nullptr);
  EXPECT_STREQ(gotMask.name, "shield");
  EXPECT_EQ(gotMask.protectSet, 1);
  EXPECT_EQ(gotMask.mulAlpha, 1);
  EXPECT_EQ(gotMask.maskDisabled, 1);
  EXPECT_EQ(gotMask.reserved[0], 5);
  int value = -1;
  g_Vms.VmsGetPixel(gotMask.image, 3, 3, &value);
  EXPECT_EQ(value, 77);
}

// A document of 128 layers fits the records of every call of a read.
TEST_F(PlugSave, AHundredAndTwentyEightLayersReopen) {
  DocCanvas doc(4, 4);
  for (int i = 1; i < kLayerMax; ++i) doc.AddLayer(i % 3, i % 2, 2, 2, {i, 255 - i, i / 2}, 255);
  ASSERT_EQ(CanvLayerCount(doc.get()), kLayerMax);
  const std::string path = host.File("full.zka");
  ASSERT_EQ(Save(doc, path), 1);
  auto back = OpenDocument(path);
  ASSERT_TRUE(back && back->ok());
  ASSERT_EQ(CanvLayerCount(back->get()), kLayerMax);
  int r = 0, g = 0, b = 0;
  g_Vms.VmsGetPixelRGB((*back)->planes[127][kPlaneColor].image, 1, 1, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{127, 128, 63}));
  EXPECT_EQ((*back)->planes[127][kPlaneColor].x, 127 % 3);
}

TEST_F(PlugSave, ALayeredSaveWritesItsThumbnailKeepingTheAspect) {
  DocCanvas doc(300, 100);
  Paint(doc, 0, 2);
  const std::string path = host.File("wide.zka");
  ASSERT_EQ(Save(doc, path), 1);
  uint64_t bytes = 0;
  PackedDib preview = PlugLoadPreview(nullptr, path.c_str(), &bytes);
  ASSERT_NE(preview, nullptr);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(preview, bytes, &w, &h, &bits);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 85);
  PackedDibFree(&preview);
  EXPECT_FALSE(Exists(host.In("file_w", "tmb.jpg")));
}

// The side files exist while a layered writer runs and are gone after.
TEST(PlugSaveStub, SideFilesLiveOnlyWhileTheLayeredWriterRuns) {
  HostFolder host;
  host.AddReal("", "exfile");
  host.AddStub("file_w", "stub", StubKind::Writer, "extensions zka;stb\nlog\nwrite\n");
  host.Load();
  DocCanvas doc(8, 8);
  uint8_t* exif = static_cast<uint8_t*>(g_PlugExif.blobAlloc(400));
  std::memset(exif, 0x45, 400);
  doc->exifBlock = exif;
  doc->exifSize = 400;
  for (const char* name : {"with.zka", "flat.stb"}) {
    int saved = 0;
    ASSERT_EQ(PlugSaveFile(doc.get(), -1, -1, -1, -1, host.File(name).c_str(), 0, &saved), 1) << name;
  }
  const std::string log = host.StubLog("file_w", "stub");
  const size_t flat = log.find("flat.stb");
  ASSERT_NE(flat, std::string::npos) << log;
  const std::string layered = log.substr(0, flat), plain = log.substr(flat);
  EXPECT_NE(layered.find("exif.buf 400"), std::string::npos) << layered;
  EXPECT_EQ(layered.find("tmb.jpg -1"), std::string::npos) << layered;
  EXPECT_NE(plain.find("tmb.jpg -1"), std::string::npos) << plain;
  EXPECT_NE(plain.find("exif.buf -1"), std::string::npos) << plain;
  EXPECT_FALSE(Exists(host.In("file_w", "tmb.jpg")));
  EXPECT_FALSE(Exists(host.In("file_w", "exif.buf")));
  g_PlugExif.blobFree(doc->exifBlock);
  doc->exifBlock = nullptr;
  doc->exifSize = 0;
}

struct Inserted {
  int calls = 0, kind = 0, width = 0, height = 0, blockSize = 0;
  std::string thumbStart;
};
Inserted g_inserted;

int RecordInsert(const char*, const uint8_t* thumb, int32_t thumbSize, int width, int height, const uint8_t*,
                 int32_t blockSize, int kind) {
  ++g_inserted.calls;
  g_inserted.kind = kind;
  g_inserted.width = width;
  g_inserted.height = height;
  g_inserted.blockSize = blockSize;
  g_inserted.thumbStart.assign(reinterpret_cast<const char*>(thumb), thumbSize >= 2 ? 2 : 0);
  return 1;
}

TEST_F(PlugSave, JpegAndTiffGetTheExifBlockBackWithANewThumbnail) {
  DocCanvas doc(40, 30);
  Paint(doc, 0, 6);
  uint8_t* exif = static_cast<uint8_t*>(g_PlugExif.blobAlloc(340));
  doc->exifBlock = exif;
  doc->exifSize = 340;
  const PlugExifHooks saved = g_PlugExif;
  g_PlugExif.insertIntoFile = RecordInsert;
  struct Case {
    const char* name;
    int kind;
  } cases[] = {{"e.jpg", 1}, {"e.jpeg", 1}, {"e.tif", 2}, {"e.tiff", 2}, {"e.png", 0}, {"e.bmp", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_inserted = Inserted();
    ASSERT_EQ(Save(doc, host.File(c.name)), 1);
    EXPECT_EQ(g_inserted.calls, c.kind ? 1 : 0);
    if (!c.kind) continue;
    EXPECT_EQ(g_inserted.kind, c.kind);
    EXPECT_EQ(g_inserted.width, 40);
    EXPECT_EQ(g_inserted.height, 30);
    EXPECT_EQ(g_inserted.blockSize, 340);
    EXPECT_EQ(g_inserted.thumbStart, "\xFF\xD8");  // the thumbnail is a JPEG
  }
  g_PlugExif = saved;
  g_PlugExif.blobFree(doc->exifBlock);
  doc->exifBlock = nullptr;
  doc->exifSize = 0;
}

int FailInsert(const char*, const uint8_t*, int32_t, int, int, const uint8_t*, int32_t, int) { return 0; }

// A rewrite that fails is a failed save: the file that was there stays.
TEST_F(PlugSave, AFailedExifRewriteKeepsTheOldFileAndFailsTheSave) {
  DocCanvas doc(40, 30);
  Paint(doc, 0, 6);
  doc->exifBlock = static_cast<uint8_t*>(g_PlugExif.blobAlloc(340));
  doc->exifSize = 340;
  const PlugExifHooks saved = g_PlugExif;
  g_PlugExif.insertIntoFile = FailInsert;
  for (const char* name : {"old.jpg", "old.tif"}) {
    SCOPED_TRACE(name);
    const std::string path = host.File(name);
    ASSERT_TRUE(WriteAll(path, "the user's picture"));
    EXPECT_EQ(Save(doc, path), 0);
    EXPECT_EQ(ReadAll(path), "the user's picture");
    EXPECT_FALSE(ScratchLeft(host));
    const auto messages = host.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, DocText(IDS_SAVE_FAILED));
  }
  g_PlugExif = saved;
  g_PlugExif.blobFree(doc->exifBlock);
  doc->exifBlock = nullptr;
  doc->exifSize = 0;
}

// The samples per pixel of a little-endian TIFF file's first IFD; 0 when
// not found.
int TiffSamples(const std::string& bytes) {
  auto u16 = [&](size_t at) {
    return at + 2 <= bytes.size() ? static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 : 0;
  };
  if (bytes.size() < 8 || bytes[0] != 'I') return 0;
  const size_t ifd = u16(4) | static_cast<size_t>(u16(6)) << 16;
  for (int i = 0, n = u16(ifd); i < n; ++i)
    if (u16(ifd + 2 + 12 * i) == 277) return u16(ifd + 2 + 12 * i + 8);
  return 0;
}

// Transparency goes into PNG, TIFF and layered files and comes back exactly,
// colour under it included; a picture without transparency is saved
// without an alpha channel.
TEST_F(PlugSave, TransparencyRoundTripsExactlyAndOpaquePicturesGetNone) {
  DocCanvas made(40, 30);
  Paint(made, 0, 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) made.SetValue(0, kPlaneAlpha, x, y, (x * 7 + y * 13) % 256);
  auto fixture = OpenDocument(PluginFixture("alpha.png"));
  ASSERT_TRUE(fixture && fixture->ok());
  struct Source {
    const char* name;
    CanvData* canvas;
  } sources[] = {{"made", made.get()}, {"alpha.png", fixture->get()}};
  for (const Source& source : sources) {
    const LayerPixels want = PixelsOf(source.canvas, 0);
    for (const char* ext : {".png", ".tif", ".lmv"}) {
      SCOPED_TRACE(std::string(source.name) + ext);
      const std::string path = host.File(std::string("clear-") + source.name + ext);
      int saved = 0;
      ASSERT_EQ(PlugSaveFile(source.canvas, -1, -1, -1, -1, path.c_str(), 0, &saved), 1);
      auto back = OpenDocument(path);
      ASSERT_TRUE(back && back->ok());
      const LayerPixels got = PixelsOf(back->get(), 0);
      ASSERT_EQ(got.alpha.size(), want.alpha.size());
      EXPECT_EQ(MaxDiff(got.alpha, want.alpha), 0);
      EXPECT_EQ(MaxDiff(got.rgb, want.rgb), 0);
    }
  }
  // Opaque pictures: three samples a pixel.
  DocCanvas opaque(20, 10);
  Paint(opaque, 0, 5);
  ASSERT_EQ(Save(opaque, host.File("opaque.png")), 1);
  ASSERT_EQ(Save(opaque, host.File("opaque.tif")), 1);
  const std::string png = ReadAll(host.File("opaque.png"));
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[25], 2);  // IHDR colour type: RGB
  EXPECT_EQ(TiffSamples(ReadAll(host.File("opaque.tif"))), 3);
  EXPECT_EQ(TiffSamples(ReadAll(host.File("clear-made.tif"))), 4);
}

// A saved rectangle's Exif data give the rectangle's size, and its
// thumbnail shows the rectangle's proportions.
TEST_F(PlugSave, ASavedRectangleGetsItsOwnSizeInTheExifData) {
  DocCanvas doc(64, 48);
  Paint(doc, 0, 3);
  c_Exif source;
  PutEntry(&source.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
  PutEntry(&source.ifd0, 0x8769, kIfdLong, 1, U32({1}));
  PutEntry(&source.exif, 0xA002, kIfdShort, 1, U16({64}));
  PutEntry(&source.exif, 0xA003, kIfdShort, 1, U16({48}));
  const std::vector<uint8_t> block = BlobOf(source);
  doc->exifBlock = static_cast<uint8_t*>(g_PlugExif.blobAlloc(static_cast<int32_t>(block.size())));
  std::memcpy(doc->exifBlock, block.data(), block.size());
  doc->exifSize = static_cast<int32_t>(block.size());
  const std::string path = host.File("part.jpg");
  ASSERT_EQ(Save(doc, path, 8, 4, 47, 13, 1), 1);
  c_Exif back;
  ASSERT_EQ(back.Open(path.c_str()), 0);
  EXPECT_EQ(back.exif.FirstValue("PixelXDimension"), 40);
  EXPECT_EQ(back.exif.FirstValue("PixelYDimension"), 10);
  std::vector<uint8_t> thumb(static_cast<size_t>(back.thumbLength));
  ASSERT_GT(back.thumbLength, 0);
  ASSERT_EQ(back.GetThumbnail(thumb.data(), back.thumbLength, nullptr), back.thumbLength);
  const std::string thumbPath = host.File("thumb.jpg");
  ASSERT_TRUE(WriteAll(thumbPath, std::string(thumb.begin(), thumb.end())));
  auto shown = OpenDocument(thumbPath);
  ASSERT_TRUE(shown && shown->ok());
  ASSERT_EQ((*shown)->width, 160);
  ASSERT_EQ((*shown)->height, 120);
  // The rectangle, four times as wide as high, fills a band across the
  // middle; above it the box is empty (one colour).
  const LayerPixels t = PixelsOf(shown->get(), 0);
  auto spread = [&t](int y) {
    int lo = 255, hi = 0;
    for (int x = 0; x < 160; ++x) {
      lo = std::min<int>(lo, t.rgb[3 * (y * 160 + x)]);
      hi = std::max<int>(hi, t.rgb[3 * (y * 160 + x)]);
    }
    return hi - lo;
  };
  EXPECT_LT(spread(10), 12);
  EXPECT_GT(spread(60), 40);
  g_PlugExif.blobFree(doc->exifBlock);
  doc->exifBlock = nullptr;
  doc->exifSize = 0;
}

TEST_F(PlugSave, OneImageOfARectangleComesFromItsLayer) {
  DocCanvas doc(30, 30);
  Paint(doc, 0, 7);
  const int layer = doc.AddLayer(5, 5, 20, 20, {0, 0, 0}, 255);
  Paint(doc, layer, 8);
  doc->curPlane = PlaneIndexOf(layer, kPlaneColor);
  // A layered file of the rectangle takes the current layer at the
  // rectangle's canvas position; a flat one the picture as it shows.
  for (const char* name : {"part.zka", "part.png"}) {
    SCOPED_TRACE(name);
    const std::string path = host.File(name);
    ASSERT_EQ(Save(doc, path, 10, 10, 19, 19, 1), 1);
    auto back = OpenDocument(path);
    ASSERT_TRUE(back && back->ok());
    EXPECT_EQ((*back)->width, 10);
    EXPECT_EQ((*back)->height, 10);
    const LayerPixels got = PixelsOf(back->get(), 0);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const Bgr want = PhotoPixel(x + 5, y + 5, 8);  // canvas (10 + x) is layer column 5 + x
        const size_t i = 3 * (static_cast<size_t>(y) * 10 + x);
        ASSERT_EQ((Bgr{got.rgb[i + 2], got.rgb[i + 1], got.rgb[i]}), want) << x << "," << y;
      }
  }
}

// A flat file of a layered picture holds the picture as the canvas shows
// it, which is opaque: the alpha of the current layer does not go with
// it. A red base under a green layer whose left half is clear shows red
// there.
TEST_F(PlugSave, AFlatSaveOfLayersIsWhatTheCanvasShows) {
  DocCanvas doc(30, 20, {0, 0, 255});
  const int layer = doc.AddLayer(0, 0, 30, 20, {0, 255, 0}, 255);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 15; ++x) doc.SetValue(layer, kPlaneAlpha, x, y, 0);
  doc->curPlane = PlaneIndexOf(layer, kPlaneColor);
  struct Case {
    const char* what;
    int x0, y0, x1, y1, mode;
  } cases[] = {{"a rectangle", 5, 4, 24, 15, 1}, {"the whole picture", -1, -1, -1, -1, 0}};
  for (const Case& c : cases) {
    for (const char* ext : {".png", ".tif"}) {
      SCOPED_TRACE(std::string(c.what) + ext);
      const std::string path = host.File(std::string("shown") + ext);
      ASSERT_EQ(Save(doc, path, c.x0, c.y0, c.x1, c.y1, c.mode), 1);
      auto back = OpenDocument(path);
      ASSERT_TRUE(back && back->ok());
      const LayerPixels got = PixelsOf(back->get(), 0);
      const int left = c.x0 < 0 ? 0 : c.x0;
      ASSERT_EQ(got.width, c.x0 < 0 ? 30 : c.x1 - c.x0 + 1);
      int wrong = 0;
      for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
          const size_t i = static_cast<size_t>(y) * got.width + x;
          const bool red = left + x < 15;
          const Bgr want = red ? Bgr{0, 0, 255} : Bgr{0, 255, 0};
          wrong += !(Bgr{got.rgb[3 * i + 2], got.rgb[3 * i + 1], got.rgb[3 * i]} == want) || got.alpha[i] != 255;
        }
      EXPECT_EQ(wrong, 0) << "pixels unlike the screen; alpha at (0, 0): " << int(got.alpha[0]);
    }
  }
}

// A flat file of layers over a picture with transparency holds the alpha
// of their composite, as the one-layer save holds the layer's: a pixel that
// no layer covers stays clear, one covered in part gets the union of the
// layers' weights, w = a (255 - t) / 255 a layer, and the layers' own colour
// blended by those weights, not blended with the white the canvas shows
// through. A base with a clear left third and a half-clear middle third,
// under a green layer of transparency 40 whose left half has alpha 100.
TEST_F(PlugSave, AFlatSaveOfLayersKeepsTheAlphaOfTheirComposite) {
  DocCanvas doc(30, 20, {0, 0, 255});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) doc.SetValue(0, kPlaneAlpha, x, y, x < 10 ? 0 : 128);
  const int layer = doc.AddLayer(5, 5, 20, 10, {0, 255, 0}, 255, BlendNormal, 40);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) doc.SetValue(layer, kPlaneAlpha, x, y, 100);
  // The composite by the usual "over", in real numbers.
  struct Want {
    double alpha, red, green;
  };
  auto want = [](int x, int y) {
    const double base = x < 10 ? 0 : x < 20 ? 128 / 255.0 : 1;
    const bool on = x >= 5 && x < 25 && y >= 5 && y < 15;
    const double top = on ? (x < 15 ? 100 : 255) / 255.0 * (255 - 40) / 255.0 : 0;
    const double alpha = 1 - (1 - base) * (1 - top);
    const double red = base * (1 - top), green = top;
    return Want{255 * alpha, alpha > 0 ? 255 * red / alpha : 0, alpha > 0 ? 255 * green / alpha : 0};
  };
  struct Case {
    const char* what;
    int x0, y0, x1, y1, mode;
  } cases[] = {{"the whole picture", -1, -1, -1, -1, 0}, {"a rectangle", 2, 3, 27, 16, 1}};
  const std::string out = SavedFolder();
  for (const Case& c : cases) {
    for (const char* ext : {".png", ".tif"}) {
      SCOPED_TRACE(std::string(c.what) + ext);
      const std::string name = std::string(c.mode ? "layers-part" : "layers") + ext;
      const std::string path = host.File(name);
      ASSERT_EQ(Save(doc, path, c.x0, c.y0, c.x1, c.y1, c.mode), 1);
      auto back = OpenDocument(path);
      ASSERT_TRUE(back && back->ok());
      const LayerPixels got = PixelsOf(back->get(), 0);
      const int left = c.x0 < 0 ? 0 : c.x0, top = c.y0 < 0 ? 0 : c.y0;
      ASSERT_EQ(got.width, c.x0 < 0 ? 30 : c.x1 - c.x0 + 1);
      ASSERT_EQ(got.alpha.size(), static_cast<size_t>(got.width) * got.height) << "no alpha channel";
      int wrong = 0;
      std::string first;
      for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
          const size_t i = static_cast<size_t>(y) * got.width + x;
          const Want w = want(left + x, top + y);
          const int alpha = got.alpha[i], red = got.rgb[3 * i], green = got.rgb[3 * i + 1], blue = got.rgb[3 * i + 2];
          bool bad = std::abs(alpha - w.alpha) > 1.01;
          if (alpha >= 64) bad = bad || std::abs(red - w.red) > 3 || std::abs(green - w.green) > 3 || blue > 3;
          if (bad && first.empty())
            first = "at (" + std::to_string(left + x) + ", " + std::to_string(top + y) + ") alpha " +
                    std::to_string(alpha) + " red " + std::to_string(red) + " green " + std::to_string(green) +
                    ", the composite's alpha " + std::to_string(w.alpha) + " red " + std::to_string(w.red) +
                    " green " + std::to_string(w.green);
          wrong += bad;
        }
      EXPECT_EQ(wrong, 0) << first;
      // ImageMagick must read the same alpha and colour (check-saved).
      WriteAll(out + name + ".rgba", [&] {
        std::string rgba;
        for (size_t i = 0; i < got.alpha.size(); ++i) {
          rgba.append(reinterpret_cast<const char*>(&got.rgb[3 * i]), 3);
          rgba.push_back(static_cast<char>(got.alpha[i]));
        }
        return rgba;
      }());
      EXPECT_TRUE(WriteAll(out + name, ReadAll(path)));
    }
  }
}

#if !defined(_WIN32)
// Memory that runs out on a thread of the PNG writer fails the save with
// the memory message; the program goes on with its canvas as it was, the
// file that was there stays, and the next save succeeds.
TEST_F(PlugSave, MemoryThatRunsOutOnAWritersThreadFailsTheSaveAlone) {
  DocCanvas doc(400, 300);
  Paint(doc, 0, 3);
  const LayerPixels before = PixelsOf(doc.get(), 0);
  const std::string path = host.File("big.png");
  ASSERT_TRUE(WriteAll(path, "the user's picture"));
  const int failures = WorkerAllocFailure::Failures();
  {
    WorkerAllocFailure failing(64 << 10);
    EXPECT_EQ(Save(doc, path), 0);
  }
  EXPECT_GT(WorkerAllocFailure::Failures(), failures) << "an allocation failed on a worker";
  const auto messages = host.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, DocText(IDS_NO_MEMORY));
  EXPECT_EQ(ReadAll(path), "the user's picture");
  EXPECT_FALSE(ScratchLeft(host));
  const LayerPixels after = PixelsOf(doc.get(), 0);
  EXPECT_EQ(after.rgb, before.rgb);
  EXPECT_EQ(after.alpha, before.alpha);
  ASSERT_EQ(Save(doc, path), 1);
  auto back = OpenDocument(path);
  ASSERT_TRUE(back && back->ok());
  EXPECT_EQ(PixelsOf(back->get(), 0).rgb, before.rgb);
}
#endif

// A save killed before it put its new file in place leaves its scratch
// files; the next save into the folder removes those whose process has
// ended and that lay unwritten for an hour, and nothing else.
TEST_F(PlugSave, TheNextSaveRemovesTheScratchFilesOfAKilledOne) {
  char own[16];
  std::snprintf(own, sizeof(own), "%08lx", static_cast<unsigned long>(PlugProcessId()));
  // No process has this id: ids stay below it on both systems.
  const std::string gone = "7ffffff0";
  const struct {
    std::string name;
    bool removed;
  } files[] = {{"~lmv" + gone + "-12345.tmp", true},
               {"~lmv" + gone + "-12345.tmp.exf0", true},
               {"~lmv" + gone + "-12345.tmp.xmp0", true},
               {"~LMV" + gone + "-7.TMP", true},
               {"~lmv" + std::string(own) + "-00001.tmp", false},  // this process's own
               {"~lmv12345.tmp", false},                           // no process id
               {"~lmv" + gone + "-12345.tmp.bak", false},
               {"~lmv" + gone + ".tmp", false},
               {"notes.tmp", false}};
  for (const auto& f : files) {
    ASSERT_TRUE(WriteAll(host.File(f.name), "left"));
    ASSERT_TRUE(MakeHourOld(host.File(f.name)));
  }
  DocCanvas doc(8, 8);
  Paint(doc, 0, 2);
  ASSERT_EQ(Save(doc, host.File("next.png")), 1);
  for (const auto& f : files) EXPECT_EQ(Exists(host.File(f.name)), !f.removed) << f.name;
  uint32_t owner = 0;
  EXPECT_TRUE(PlugSaveScratchOwner(("~lmv" + gone + "-1.tmp").c_str(), &owner));
  EXPECT_EQ(owner, 0x7ffffff0u);
  // The save's own scratch file carries this process's id, and goes.
  for (const std::string& name : ListFolder(host.Path()))
    EXPECT_FALSE(name.rfind("~lmv" + std::string(own), 0) == 0 && name != files[4].name) << name;
}

TEST(PlugSaveStub, WriterCallsThatNameNothingGetNothing) {
  HostFolder host;
  host.AddStub("file_w", "stub", StubKind::Writer,
               "extensions stb\nlog\nwrite\n"
               "call getline 0 0 3 5\ncall getline -1 0 3 0\ncall getline 4 0 3 0\ncall getline 0 3 0 0\n"
               "call getplane 0 0 3 0 3\ncall getplane 0 0 3 0 9\ncall getline 0 -2 1 0\ncall getpalette\n");
  host.Load();
  DocCanvas doc(4, 4);
  int saved = 0;
  ASSERT_EQ(PlugSaveFile(doc.get(), -1, -1, -1, -1, host.File("a.stb").c_str(), 0, &saved), 1);
  const std::string log = host.StubLog("file_w", "stub");
  for (const char* line :
       {"call getline 0 0 3 5 -> 0", "call getline -1 0 3 0 -> 0", "call getline 4 0 3 0 -> 0",
        "call getline 0 3 0 0 -> 0", "call getplane 0 0 3 0 3 -> 0", "call getplane 0 0 3 0 9 -> 0",
        "call getline 0 -2 1 0 -> 1", "call getpalette -> 0"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(PlugSaveStub, APaletteOnlyWriterGetsThePictureInTwoHundredAndFiftySixColours) {
  HostFolder host;
  host.AddStub("file_w", "stub", StubKind::Writer, "extensions stb\npalette 1\nrgb24 0\nwrite\nlog\n");
  host.AddReal("file_r", "l_bmp");
  host.Load();
  DocCanvas doc(5, 3, {50, 100, 200});
  const std::string path = host.File("pal.stb");
  int saved = 0;
  ASSERT_EQ(PlugSaveFile(doc.get(), -1, -1, -1, -1, path.c_str(), 0, &saved), 1);
  EXPECT_NE(host.StubLog("file_w", "stub").find("entry 0 5 3 8"), std::string::npos);
  // The stub wrote the picture back through the palette as a BMP.
  const std::string bmp = host.File("pal.bmp");
  ASSERT_TRUE(WriteAll(bmp, ReadAll(path)));
  auto back = OpenDocument(bmp);
  ASSERT_TRUE(back && back->ok());
  const LayerPixels got = PixelsOf(back->get(), 0);
  EXPECT_EQ(got.rgb[0], 204);  // red 200 on the 16-step grid
  EXPECT_EQ(got.rgb[1], 102);
  EXPECT_EQ(got.rgb[2], 51);
}

TEST(PlugReduce, TheCommonestColoursOnTheGridMakeThePalette) {
  DocCanvas flat(6, 1, {50, 100, 200});
  uint64_t bytes = 0;
  PackedDib dib = PlugReduceTo8(flat.get(), -1, -1, -1, -1, &bytes);
  ASSERT_NE(dib, nullptr);
  const uint8_t* palette = dib + 40;
  EXPECT_EQ(palette[0], 51);  // blue, green, red of entry 0
  EXPECT_EQ(palette[1], 102);
  EXPECT_EQ(palette[2], 204);
  for (int k = 1; k < 256; ++k) EXPECT_EQ(palette[4 * k] | palette[4 * k + 1] | palette[4 * k + 2], 0) << k;
  uint8_t indices[6] = {9, 9, 9, 9, 9, 9};
  PackedDibGetRun8(dib, bytes, 0, 0, 5, indices);
  for (uint8_t index : indices) EXPECT_EQ(index, 0);
  PackedDibFree(&dib);

  // Two colours, the rarer one second; a rectangle counts only its pixels.
  DocCanvas two(4, 2, {0, 0, 0});
  two.SetColor(0, 3, 1, {255, 255, 255});
  dib = PlugReduceTo8(two.get(), 2, 0, 3, 1, &bytes);
  ASSERT_NE(dib, nullptr);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(dib, bytes, &w, &h, &bits);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(bits, 8);
  EXPECT_EQ(dib[40 + 4], 255);
  PackedDibGetRun8(dib, bytes, 1, 0, 1, indices);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 1);
  PackedDibFree(&dib);
}

// Whatever goes wrong, the file that was there keeps its bytes, and the
// user is told (of the memory when the writer says it ran out of it),
// except when the writer itself declined.
TEST(PlugSaveStub, AFailedSaveKeepsTheOriginalAndSaysSo) {
  struct Case {
    const char* name;
    const char* writerText;
    bool readOnly;
    bool told;
    int message = IDS_SAVE_FAILED;
  } cases[] = {
      {"m.stb", "extensions stb\nwrite\nexec 0\nnomemory\n", false, true, IDS_NO_MEMORY},
      {"a.stb", "extensions stb\nwrite\nexec 0\n", false, true},  // writes, then reports failure
      {"b.stb", "extensions stb\nexec 1\n", false, true},         // succeeds but writes nothing
      {"c.stb", "extensions stb\nwrite\n", true, true},           // a read-only target
      {"d.xyz", "extensions stb\nwrite\n", false, true},          // no writer for the extension
      {"noextension", "extensions stb\nwrite\n", false, true},
      {"e.stb", "extensions stb\nwrite\ninit 0\n", false, false},  // the writer declines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostFolder host;
    host.AddStub("file_w", "stub", StubKind::Writer, c.writerText);
    host.Load();
    const std::string path = host.File(c.name);
    ASSERT_TRUE(WriteAll(path, "the original bytes"));
    if (c.readOnly) SetReadOnly(path, true);
    DocCanvas doc(4, 4);
    int saved = -1;
    EXPECT_EQ(PlugSaveFile(doc.get(), -1, -1, -1, -1, path.c_str(), 0, &saved), 0);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadAll(path), "the original bytes");
    const auto messages = host.TakeMessages();
    EXPECT_FALSE(ScratchLeft(host));
    if (c.told) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].first, DocText(c.message));
      EXPECT_EQ(messages[0].second, "Lumivo");
    } else {
      EXPECT_TRUE(messages.empty());
    }
    if (c.readOnly) SetReadOnly(path, false);
  }
}

}  // namespace

namespace {

// A photo's Exif data survives opening it and saving it again, with a new
// thumbnail that previews the saved picture.
TEST_F(PlugSave, APhotoSavedAgainKeepsItsExifData) {
  // The fixture JPEG with an APP1 Exif segment after its start marker.
  const std::vector<uint8_t> tiff = BuildTiff(true, {TiffIfd{{Text(0x010F, "LumivoCam"), Text(0x0110, "L-1")}}});
  const std::string jpeg = ReadAll(PluginFixture("photo.jpg"));
  ASSERT_GT(jpeg.size(), 4u);
  std::string app1 = "Exif";
  app1 += std::string(2, '\0');
  app1 += std::string(tiff.begin(), tiff.end());
  const size_t length = app1.size() + 2;
  std::string withExif = jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
                         static_cast<char>(length & 0xFF) + app1 + jpeg.substr(2);
  const std::string source = host.File("camera.jpg"), copy = host.File("copy.jpg");
  ASSERT_TRUE(WriteAll(source, withExif));
  auto doc = OpenDocument(source);
  ASSERT_TRUE(doc && doc->ok());
  ASSERT_GT((*doc)->exifSize, 0);
  int saved = 0;
  ASSERT_EQ(PlugSaveFile(doc->get(), -1, -1, -1, -1, copy.c_str(), 0, &saved), 1);
  const std::string written = ReadAll(copy);
  EXPECT_NE(written.find("Exif"), std::string::npos);
  EXPECT_NE(written.find("LumivoCam"), std::string::npos);
  auto back = OpenDocument(copy);
  ASSERT_TRUE(back && back->ok());
  EXPECT_GT((*back)->exifSize, 0);
  uint64_t bytes = 0;
  PackedDib thumb = PlugLoadEmbeddedThumb(nullptr, copy.c_str(), host.Path().c_str(), &bytes);
  ASSERT_NE(thumb, nullptr);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(thumb, bytes, &w, &h, &bits);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  PackedDibFree(&thumb);
}

}  // namespace
