// The shipped plug-ins: each loads, exports what its kind needs, names its
// formats in terminated texts, and every writer takes 24-bit pictures only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/plugins/plug_harness.h"

namespace {
// One row per plug-in with the exports and texts expected of it; reader selects which set of calls
// is checked.
struct Shipped {
  // Empty for a plug-in that lies in the build folder itself.
  const char* folder;  // below the build folder
  const char* name;
  bool reader;
  const char* extensions;
  // Compared for readers only; writer rows carry false.
  bool fastImage;
};

const Shipped kShipped[] = {
    {"file_r", "l_jpg", true, "jpg;jpeg", true},   {"file_r", "l_png", true, "png", false},
    {"file_r", "l_bmp", true, "bmp;dib", false},   {"file_r", "l_tif", true, "tif;tiff", false},
    {"file_r", "l_zka", true, "zka;lmv", true},    {"file_w", "s_jpg", false, "jpg;jpeg", false},
    {"file_w", "s_png", false, "png", false},      {"file_w", "s_bmp", false, "bmp", false},
    {"file_w", "s_tif", false, "tif;tiff", false}, {"file_w", "s_zka", false, "zka;lmv", false},
    {"", "exfile", false, "jpg;jpeg", false},
};

// Borrows the build folder's trailing separator for the subfolder, and adds nothing when folder is
// empty, which would otherwise double the separator.
std::string PathOf(const Shipped& s) {
  std::string folder = BuildFolder();
  if (s.folder[0]) folder += std::string(s.folder) + BuildFolder().back();
  return PluginFile(folder, s.name);
}

TEST(ShippedPlugins, ExportTheirKindsCallsAndNameTheirFormats) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.name);
    PlugLib lib(PathOf(s));
    ASSERT_TRUE(lib.Loaded()) << PathOf(s);
    PlugFormatInfo info;
    // Starts from zeros, so a field the plug-in leaves alone reads as 0 and not as stack
    // leftovers.
    std::memset(&info, 0, sizeof(info));
    if (s.reader) {
      ASSERT_TRUE(lib.readInfo && lib.readGetSize && lib.readExec);
      // Checked both ways: a reader without the quick preview must not export the call.
      EXPECT_EQ(lib.readFast != nullptr, s.fastImage);
      EXPECT_FALSE(lib.writeInfo || lib.writeExec);
      lib.readInfo(nullptr, &info);
    } else {
      ASSERT_TRUE(lib.writeInfo && lib.writeInit && lib.writeExec);
      EXPECT_FALSE(lib.readInfo || lib.readExec);
      lib.writeInfo(nullptr, &info);
      EXPECT_EQ(info.palette, 0);
      EXPECT_EQ(info.rgb24, 1);
    }
    // The terminator has to be found inside each array first, because the string comparison and
    // strlen below would otherwise read past its end.
    ASSERT_TRUE(std::memchr(info.extensions, 0, sizeof(info.extensions)));
    ASSERT_TRUE(std::memchr(info.description, 0, sizeof(info.description)));
    // The whole list must match, order and semicolons included, so "jpeg;jpg" would fail.
    EXPECT_STREQ(info.extensions, s.extensions);
    EXPECT_GT(std::strlen(info.description), 3u);
  }
}

// Interactive or not, no writer asks anything before a save.
TEST(ShippedPlugins, WritersGoOnWithoutAsking) {
  // Readers are skipped, as the first test requires writeInit of writers only. The last argument
  // switches between interactive and not, and a nonzero result, meaning go on, is required for
  // both.
  for (const Shipped& s : kShipped) {
    if (s.reader) continue;
    SCOPED_TRACE(s.name);
    PlugLib lib(PathOf(s));
    ASSERT_TRUE(lib.Loaded());
    EXPECT_NE(lib.writeInit(nullptr, "x.out", 1), 0);
    EXPECT_NE(lib.writeInit(nullptr, "x.out", 0), 0);
  }
}
}  // namespace
