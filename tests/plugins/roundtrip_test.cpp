// Pictures written by each writer and read back by the reader of the same
// format: lossless formats give every byte back, JPEG stays within a bound;
// the resolution comes back; a writer whose rows fail leaves no file. The
// written files also go to the written folder, where ImageMagick reads them
// after this test (check-written).
#include <gtest/gtest.h>

#include <string>

#include "tests/plugins/plug_harness.h"
#include "tests/rig/test_folder.h"

namespace {
std::string Reader(const char* name) { return PluginFile(BuildFolder() + "file_r" + BuildFolder().back(), name); }
std::string Writer(const char* name) { return PluginFile(BuildFolder() + "file_w" + BuildFolder().back(), name); }

struct Trip {
  const char* writer;
  const char* reader;
  const char* extension;
  int maxDiff;  // 0: lossless
};

const Trip kTrips[] = {
    {"s_png", "l_png", "png", 0}, {"s_bmp", "l_bmp", "bmp", 0},   {"s_tif", "l_tif", "tif", 0},
    {"s_zka", "l_zka", "zka", 0}, {"s_jpg", "l_jpg", "jpg", 40},
};

TEST(RoundTrip, EachFormatGivesThePictureAndResolutionBack) {
  TestFolder folder;
  // Odd sides: rows with padding and bands that do not fill up.
  const Picture photo = MakePhoto(67, 45, 3);
  for (const Trip& t : kTrips) {
    SCOPED_TRACE(t.extension);
    PlugLib writer(Writer(t.writer)), reader(Reader(t.reader));
    ASSERT_TRUE(writer.Loaded() && reader.Loaded());
    const std::string path = folder.File(std::string("photo.") + t.extension);
    const WriteResult w = WriteWith(writer, path, FlatJob(photo, 300));
    EXPECT_TRUE(w.faults.empty()) << w.faults.front();
    ASSERT_NE(w.execResult, 0);
    const ReadResult r = ReadWith(reader, path, 0);
    ASSERT_NE(r.sizeResult, 0);
    ASSERT_NE(r.execResult, 0);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(r.entries[0].bits, 24);
    EXPECT_EQ(r.head.dpiX, 300);
    EXPECT_EQ(r.head.dpiY, 300);
    EXPECT_EQ(r.rowsDelivered[0], photo.height);
    EXPECT_EQ(r.planes[0].present[0], 0) << "no alpha";
    if (t.maxDiff == 0) {
      EXPECT_EQ(r.pictures[0].rgb, photo.rgb);
    } else {
      EXPECT_LE(MaxDiff(r.pictures[0], photo), t.maxDiff);
      EXPECT_LT(MeanDiff(r.pictures[0], photo), 6.0);
    }
    // For ImageMagick's look at the files.
    if (t.writer != std::string("s_zka")) {
      CopyFile(path, WrittenFolder() + "photo." + t.extension);
      SaveBytes(WrittenFolder() + "photo.rgb", photo.rgb);
    }
  }
}

// The PNG writer deflates stripes of rows on several threads: pictures of
// several stripes, of stripes of a few wide rows (a dictionary of one row),
// and of one stripe of a narrow picture give every byte back.
TEST(RoundTrip, PngOfManyStripesGivesThePictureBack) {
  TestFolder folder;
  PlugLib writer(Writer("s_png")), reader(Reader("l_png"));
  ASSERT_TRUE(writer.Loaded() && reader.Loaded());
  for (auto [width, height] : {std::pair{700, 1600}, {30000, 40}, {1, 3000}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Picture photo = MakePhoto(width, height, width % 7);
    const std::string path = folder.File("stripes.png");
    ASSERT_NE(WriteWith(writer, path, FlatJob(photo, 72)).execResult, 0);
    const ReadResult r = ReadWith(reader, path, 0);
    ASSERT_NE(r.execResult, 0);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(r.head.dpiX, 72);
    EXPECT_TRUE(r.pictures[0].rgb == photo.rgb);
  }
}

TEST(RoundTrip, ExfileWritesTheSameJpegAsTheJpegWriter) {
  TestFolder folder;
  const Picture photo = MakePhoto(40, 30, 8);
  PlugLib exfile(PluginFile(BuildFolder(), "exfile")), jpeg(Writer("s_jpg"));
  ASSERT_TRUE(exfile.Loaded() && jpeg.Loaded());
  ASSERT_NE(WriteWith(exfile, folder.File("a.jpg"), FlatJob(photo, 0)).execResult, 0);
  ASSERT_NE(WriteWith(jpeg, folder.File("b.jpg"), FlatJob(photo, 0)).execResult, 0);
  EXPECT_EQ(LoadBytes(folder.File("a.jpg")), LoadBytes(folder.File("b.jpg")));
}

// The JPEG writer's settings: JFIF with the resolution, no Exif segment,
// every component at full resolution.
TEST(RoundTrip, JpegIsFourFourFourWithoutApp1) {
  TestFolder folder;
  PlugLib jpeg(Writer("s_jpg"));
  ASSERT_NE(WriteWith(jpeg, folder.File("a.jpg"), FlatJob(MakePhoto(32, 16, 1), 72)).execResult, 0);
  const std::vector<uint8_t> bytes = LoadBytes(folder.File("a.jpg"));
  bool sof = false, app1 = false;
  for (size_t i = 2; i + 4 < bytes.size() && bytes[i] == 0xFF;) {
    const int marker = bytes[i + 1];
    const size_t length = (bytes[i + 2] << 8) | bytes[i + 3];
    if (marker == 0xE1) app1 = true;
    if (marker == 0xC0) {
      sof = true;
      ASSERT_GE(length, 17u);
      EXPECT_EQ(bytes[i + 9], 3);  // components
      for (int c = 0; c < 3; ++c) EXPECT_EQ(bytes[i + 11 + 3 * c], 0x11) << "component " << c;
    }
    if (marker == 0xDA) break;
    i += 2 + length;
  }
  EXPECT_TRUE(sof);
  EXPECT_FALSE(app1);
}

TEST(RoundTrip, FailedWritesLeaveNoFile) {
  TestFolder folder;
  const Picture photo = MakePhoto(20, 80, 2);
  for (const char* name : {"s_png", "s_bmp", "s_tif", "s_jpg", "s_zka"}) {
    SCOPED_TRACE(name);
    PlugLib writer(Writer(name));
    WriteJob job = FlatJob(photo, 96);
    job.failAtRow = 70;
    const std::string path = folder.File(std::string(name) + ".out");
    EXPECT_EQ(WriteWith(writer, path, job).execResult, 0);
    EXPECT_FALSE(FileThere(path));
    // A folder that does not exist.
    EXPECT_EQ(WriteWith(writer, folder.File("none/x.out"), FlatJob(photo, 96)).execResult, 0);
  }
}
}  // namespace
