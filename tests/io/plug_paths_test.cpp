// The extension that picks a plug-in comes from the file name alone, and
// each record size and side file follows from it.
#include <gtest/gtest.h>

#include <string>

#include "io/plugin/plug_abi.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_paths.h"

namespace {

TEST(PlugPaths, TheExtensionIsTheFileNamesLastDotOn) {
  struct Case {
    const char* path;
    bool has;
    const char* ext;
  } cases[] = {
      {"C:\\pictures\\PICTURE.JPG", true, "JPG"},
      {"C:\\backup\\archive.tar.gz", true, "gz"},
      {"C:\\docs\\README", false, ""},
      {"C:\\a.b\\file", false, ""},  // a dot in a folder is no extension
      {"C:\\a.b\\file.png", true, "png"},
      {"/home/a.b/file", false, ""},
      {"name.", true, ""},
      // A double-byte character whose trail byte is a backslash (0x5C)
      // does not end the folder part.
      {"C:\\\x95\x5C.tif", true, "tif"},
      {"C:\\dir\\\x95\x5Cfile", false, ""},
  };
  for (const Case& c : cases) {
    char ext[16] = "x";
    EXPECT_EQ(PlugPathExt(c.path, ext, sizeof(ext)), c.has) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char tiny[3];
  EXPECT_TRUE(PlugPathExt("a.jpeg", tiny, sizeof(tiny)));
  EXPECT_STREQ(tiny, "jp");  // cut, never overrun
}

TEST(PlugPaths, AnExtensionListMatchesWholeItemsIgnoringCase) {
  struct Case {
    const char* list;
    const char* ext;
    bool match;
  } cases[] = {
      {"jpg;jpeg", "JPG", true}, {"jpg;jpeg", "jpeg", true}, {"jpg;jpeg", "jp", false},
      {"jpg;jpeg", "jpegx", false}, {"tif;tiff;", "tiff", true}, {"tif;tiff;", "", false},
      {";;", "", false},          {"", "jpg", false},         {"bmp", "BMP", true},
  };
  for (const Case& c : cases) EXPECT_EQ(PlugExtListHas(c.list, c.ext), c.match) << c.list << " / " << c.ext;
}

TEST(PlugPaths, RecordSizesSideFilesAndExifFollowTheExtension) {
  struct Case {
    const char* path;
    int entries;
    bool layered, family;
    int exif;
  } cases[] = {
      {"a\\PICT.PSD", PLUG_ENTRIES_LARGE, true, false, 0}, {"a\\icon.ico", PLUG_ENTRIES_LARGE, false, false, 0},
      {"a\\pict.jpg", PLUG_ENTRIES_SMALL, false, false, 1}, {"a\\pict.JPEG", PLUG_ENTRIES_SMALL, false, false, 1},
      {"a\\doc.zka", PLUG_ENTRIES_SMALL, true, true, 0},  {"a\\doc.LMV", PLUG_ENTRIES_SMALL, true, true, 0},
      {"a\\scan.tiff", PLUG_ENTRIES_SMALL, false, false, 2}, {"a\\raw.orf", PLUG_ENTRIES_SMALL, false, false, 3},
      {"a\\scan.png", PLUG_ENTRIES_SMALL, false, false, 4}, {"a.psd\\file", PLUG_ENTRIES_SMALL, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlugEntriesFor(c.path), c.entries) << c.path;
    EXPECT_EQ(PlugIsLayeredExt(c.path), c.layered) << c.path;
    EXPECT_EQ(PlugIsFamilyExt(c.path), c.family) << c.path;
    EXPECT_EQ(PlugExifKind(c.path), c.exif) << c.path;
  }
  // A 128-layer document fits the small records.
  EXPECT_GE(PLUG_ENTRIES_SMALL, 128);
}

TEST(PlugPaths, ProgramFilesAreJoinedOrRefused) {
  char out[32];
  ASSERT_TRUE(PlugProgramFile(out, sizeof(out), "P\\", "file_r", "exif.buf"));
  const std::string joined = out;
  EXPECT_EQ(joined.substr(0, 8), "P\\file_r");
  EXPECT_EQ(joined.substr(9), "exif.buf");
  ASSERT_TRUE(PlugProgramFile(out, sizeof(out), "P\\", "", "exfile"));
  EXPECT_STREQ(out, "P\\exfile");
  EXPECT_FALSE(PlugProgramFile(out, 10, "P\\", "file_r", "exif.buf"));
  EXPECT_STREQ(out, "");
  // A module's name takes the platform's suffix; one that would not fit
  // with it is refused.
  ASSERT_TRUE(PlugProgramModule(out, sizeof(out), "P\\", "", "exfile"));
  EXPECT_EQ(std::string(out), std::string("P\\exfile") + kPlugModuleSuffix);
  EXPECT_FALSE(PlugProgramModule(out, 10, "P\\", "", "exfile"));
  EXPECT_STREQ(out, "");
}

}  // namespace
