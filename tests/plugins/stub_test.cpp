// The stub plug-ins do what their text says, under whatever name they are
// copied.
#include <gtest/gtest.h>

#include <string>

#include "tests/plugins/plug_harness.h"
#include "tests/plugins/stub_install.h"
#include "tests/rig/test_folder.h"

namespace {
TEST(StubPlugins, ReaderFollowsItsText) {
  TestFolder folder;
  // Two entries are announced: 6 by 5 pixels at 24 bits and 3 by 2 at 8 bits. The remaining lines
  // set the records, limit the rows, and add one raw call beyond the right edge.
  ASSERT_TRUE(InstallStub(folder.Path(), "two", StubKind::Reader,
                          "extensions abc;def\ndescription Two\nentry 6 5 24 0\nentry 3 2 8\ndpi 72 96\n"
                          "remembered 9\nrows 3\nmask 1 77\nlayer 1 4 5 2 30 6 top\n"
                          "call putline 0 0 9 0\nexec 0\nlog\n"));
  PlugLib lib(PluginFile(folder.Path(), "two"));
  ASSERT_TRUE(lib.Loaded());
  PlugFormatInfo info = {};
  lib.readInfo(nullptr, &info);
  EXPECT_STREQ(info.extensions, "abc;def");
  EXPECT_STREQ(info.description, "Two");
  const ReadResult r = ReadWith(lib, folder.File("x.abc"), 1);
  ASSERT_NE(r.sizeResult, 0);
  // "exec 0" changes the returned result alone: the rows and planes checked below have still
  // arrived.
  EXPECT_EQ(r.execResult, 0);
  ASSERT_EQ(r.head.count, 2);
  EXPECT_EQ(r.head.dpiX, 72);
  EXPECT_EQ(r.head.dpiY, 96);
  EXPECT_EQ(r.entries[0].rememberedPlane, 9);
  EXPECT_EQ(r.entries[1].bits, 8);
  EXPECT_EQ(r.planes[0].present[0], 1);
  // "rows 3" stops the first entry after three of its five rows; the second has just two, so it
  // arrives complete.
  EXPECT_EQ(r.rowsDelivered[0], 3);
  EXPECT_EQ(r.rowsDelivered[1], 2);
  // "mask 1 77" fills the first plane, which the harness keeps under the alpha index, with the
  // value 77.
  EXPECT_EQ(r.pictures[0].planes[PLUG_PLANE_ALPHA].at(0), 77);
  EXPECT_EQ(r.layers[1].x, 4);
  EXPECT_STREQ(r.layers[1].name, "top");
  // The raw call's span lay outside the 6-pixel entry: the harness saw it.
  ASSERT_EQ(r.faults.size(), 1u);
  const std::string log = StubLog(folder.Path(), "two");
  EXPECT_NE(log.find("init "), std::string::npos);
  EXPECT_NE(log.find("call putline 0 0 9 0 -> -1"), std::string::npos);
}

TEST(StubPlugins, WriterFollowsItsTextAndLogsWhatItPulled) {
  TestFolder folder;
  // Three copies share one folder, so each must find the text under its own name. The third gets
  // an empty text and relies on the defaults.
  ASSERT_TRUE(InstallStub(folder.Path(), "w", StubKind::Writer, "extensions q\npalette 1\nrgb24 0\nwrite\nlog\n"));
  ASSERT_TRUE(InstallStub(folder.Path(), "no", StubKind::Writer, "init 0\n"));
  ASSERT_TRUE(InstallStub(folder.Path(), "bare", StubKind::WriterWithoutInfo, ""));
  PlugLib w(PluginFile(folder.Path(), "w")), no(PluginFile(folder.Path(), "no")), bare(PluginFile(folder.Path(), "bare"));
  PlugFormatInfo info = {};
  w.writeInfo(nullptr, &info);
  EXPECT_EQ(info.palette, 1);
  EXPECT_EQ(info.rgb24, 0);
  // The variant without file information lacks that one export but can still save.
  EXPECT_EQ(bare.writeInfo, nullptr);
  EXPECT_NE(bare.writeExec, nullptr);
  const Picture photo = MakePhoto(5, 4, 1);
  EXPECT_EQ(WriteWith(no, folder.File("a.q"), FlatJob(photo, 0)).initResult, 0);
  ASSERT_NE(WriteWith(w, folder.File("a.q"), FlatJob(photo, 0)).execResult, 0);
  // The last character of the folder path is the separator. The real BMP reader is given the file
  // despite its other extension.
  PlugLib bmp(PluginFile(BuildFolder() + "file_r" + folder.Path().back(), "l_bmp"));
  const ReadResult r = ReadWith(bmp, folder.File("a.q"), 0);
  ASSERT_NE(r.execResult, 0);
  // A 24-bit BMP loses nothing, so the pixels must match exactly.
  EXPECT_EQ(r.pictures[0].rgb, photo.rgb);
  const std::string log = StubLog(folder.Path(), "w");
  EXPECT_NE(log.find("entry 0 5 4 24"), std::string::npos);
  // One delivery for each of the photo's four rows.
  EXPECT_NE(log.find("rows 0 delivered=4"), std::string::npos);
  // A size of -1 is logged because no thumbnail lies beside the stub.
  EXPECT_NE(log.find("tmb.jpg -1"), std::string::npos);
}
}  // namespace
