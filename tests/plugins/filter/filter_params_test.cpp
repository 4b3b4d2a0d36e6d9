// The parameter files, the script call's option text, the paths of the
// files, the packed bitmap's header, the parameter templates and the test
// hook's log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_hook.h"
#include "plugins/filter/kernel/filter_path.h"
#include "plugins/filter/kernel/filter_run.h"
#include "plugins/filter/kernel/filter_template.h"
#include "tests/plugins/filter/filter_fixture.h"
#include "tests/rig/test_folder.h"

namespace {
// Lays the values out low byte first whatever the machine's order. The cast to unsigned keeps the
// shift well defined for negatives: -1 becomes four bytes of 0xFF.
std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> out;
  for (int32_t v : values)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  return out;
}

// A missing file is passed as null with size -1, an empty one as size 0, so the two cases stay
// distinct. The result holds the plug-in's first fieldCount values, which lets a case list just
// the fields it has.
std::vector<int32_t> Params(const FilterPlugin& plugin, const std::vector<uint8_t>& bytes, bool missing = false,
                            const char* options = nullptr) {
  int32_t values[kFilterMaxFields] = {};
  FilterPluginParams(plugin, missing ? nullptr : bytes.data(), missing ? -1 : static_cast<int32_t>(bytes.size()),
                     options, values);
  return std::vector<int32_t>(values, values + plugin.fieldCount);
}

// A value byte is set only when the size reaches past its offset. A size of 228 ends just before
// offset 228, so the third value is absent, while 229 is the shortest block that holds all three.
std::vector<uint8_t> Template(size_t size, int b84, int b156, int b228) {
  std::vector<uint8_t> out(size, 0);
  if (size > 84) out[84] = static_cast<uint8_t>(b84);
  if (size > 156) out[156] = static_cast<uint8_t>(b156);
  if (size > 228) out[228] = static_cast<uint8_t>(b228);
  return out;
}

struct DatCase {
  const char* what;
  const FilterPlugin* plugin;
  std::vector<uint8_t> bytes;
  bool missing;
  std::vector<int32_t> want;
};

// Missing or short: the values of the default level (the third button);
// long: the extra bytes are ignored; out of range: clamped.
TEST(FilterDatTest, ReadsEachValueOrFallsBackOrClamps) {
  // The two values fill 8 bytes and the rest is 0xFF, so a reader that strayed into the tail would
  // get -1 instead of 16 and 64.
  std::vector<uint8_t> longMosaic = Int32s({16, 64});
  longMosaic.resize(4000, 0xFF);
  // A value counts only when all its bytes are there: the cut mosaic has 16 whole but two of the
  // four bytes of 64, so the height falls back to 32. The edge values are the fifteenth and
  // sixteenth integers, hence bytes 56 and 60.
  const std::vector<DatCase> cases = {
      {"missing mosaic", &kFilterMosaic, {}, true, {32, 32}},
      {"empty mosaic", &kFilterMosaic, {}, false, {32, 32}},
      {"mosaic cut inside its height", &kFilterMosaic, {16, 0, 0, 0, 64, 0}, false, {16, 32}},
      {"long mosaic", &kFilterMosaic, longMosaic, false, {16, 64}},
      {"mosaic out of range", &kFilterMosaic, Int32s({2, 100000}), false, {8, 128}},
      {"negative mosaic", &kFilterMosaic, Int32s({-8, -1}), false, {8, 8}},
      {"negative flags", &kFilterNegative, Int32s({7, -1, 0}), false, {1, 0, 0}},
      {"short negative", &kFilterNegative, Int32s({0, 0}), false, {0, 0, 1}},
      {"mono mode and threshold", &kFilterMono, Int32s({9, 300}), false, {3, 255}},
      {"edge width at 56 and 60", &kFilterEdgeLines, Int32s({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 2, 0}), false,
       {2, 0}},
      {"edge file without its values", &kFilterEdgeLines, Int32s({3, 1}), false, {1, 1}},
      {"full template", &kFilterBumps, Template(500, 80, 2, 40), false, {80, 2, 40}},
      {"template of 229 bytes", &kFilterBumps, Template(229, 80, 2, 40), false, {80, 2, 40}},
      {"template under 229 bytes", &kFilterBumps, Template(228, 80, 2, 40), false, {80, 2, 60}},
      {"template under 157 bytes", &kFilterBumps, Template(156, 80, 2, 40), false, {80, 60, 60}},
      {"bump count 0 from a tiny preview", &kFilterBumps, Template(500, 80, 0, 40), false, {80, 1, 40}},
      {"template out of range", &kFilterWatercolour, Template(500, 255, 0, 0), false, {10, 20}},
      {"soft focus", &kFilterSoftGlow, Template(500, 100, 10, 0), false, {100, 10}},
      {"missing soft focus", &kFilterSoftGlow, {}, true, {60, 6}},
      {"missing blur", &kFilterGauss, {}, true, {6}},
  };
  // The label is printed on failure, since one loop runs the whole table.
  for (const DatCase& c : cases) EXPECT_EQ(Params(*c.plugin, c.bytes, c.missing), c.want) << c.what;
}

TEST(FilterDatTest, TouchScalesOnlyTheStrength) {
  // The first value, 6, must come through unchanged. The strength of 100 moves by 5 percent for
  // each step of Touch: level 0 sends -4 and gives 80, level 4 sends 4 and gives 120.
  const std::vector<uint8_t> dat = Template(500, 6, 100, 0);
  EXPECT_EQ(Params(kFilterWatercolour, dat, false, OptionsForLevel(0).c_str()), (std::vector<int32_t>{6, 80}));
  EXPECT_EQ(Params(kFilterWatercolour, dat, false, OptionsForLevel(4).c_str()), (std::vector<int32_t>{6, 120}));
  EXPECT_EQ(Params(kFilterWatercolour, dat, false, OptionsForLevel(2).c_str()), (std::vector<int32_t>{6, 100}));
  // FilterProc gets no option text: the strength stays as the file says.
  EXPECT_EQ(Params(kFilterWatercolour, dat, false, nullptr), (std::vector<int32_t>{6, 100}));
}

TEST(FilterDatTest, TouchIsReadFromItsOwnKeyOnly) {
  // The key has to start the text or follow a comma, so XTouch and Scale=Touch do not match. The
  // first of two keys wins, text without a number gives 0, and results are held within -4 to 4
  // even when the digits overflow an integer.
  const std::vector<std::pair<const char*, int32_t>> cases = {
      {"Touch=4", 4},
      {"Scale=0,Base=0,Touch=-4,Color=-4", -4},
      {"Scale=0,Touch=2,Touch=-2", 2},
      {"Scale=0,XTouch=3", 0},
      {"Scale=Touch=3", 0},
      {"Touch=", 0},
      {"Touch=-", 0},
      {"Touch=x3", 0},
      {"Touch=99999999999999999999", 4},
      {"Touch=-12", -4},
      {"Touch=+1", 1},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FilterTouch(c.first), c.second) << c.first;
  EXPECT_EQ(FilterTouch(nullptr), 0);
  // 60 * 110 / 100 is 66. The -9 is first held to -4, which gives 60 * 80 / 100 = 48.
  EXPECT_EQ(FilterTouchStrength(60, 2), 66);
  EXPECT_EQ(FilterTouchStrength(60, -9), 48);
  EXPECT_EQ(FilterTouchStrength(0, 4), 0);
}

// Code-page-932 paths: the second byte of a character may be a backslash
// (0x5C), which is no separator.
TEST(FilterPathTest, JoinsAndReplacesExtensionsCharacterByCharacter) {
  char out[64];
  struct JoinCase {
    const char* folder;
    const char* want;
  };
  // In the third and fourth cases 0x83 0x5C is one character. A folder that ends in it still needs
  // a separator added, while one with a further backslash already has it.
  const std::vector<JoinCase> joins = {
      {"C:\\prog\\filter\\", "C:\\prog\\filter\\zk_mos.dat"},
      {"C:\\prog\\filter", "C:\\prog\\filter\\zk_mos.dat"},
      {"C:\\\x83\x5C", "C:\\\x83\x5C\\zk_mos.dat"},
      {"C:\\\x83\x5C\\", "C:\\\x83\x5C\\zk_mos.dat"},
      {"", "zk_mos.dat"},
  };
  for (const JoinCase& c : joins) {
    ASSERT_EQ(FilterJoinPath(out, sizeof(out), c.folder, "zk_mos.dat"), 1) << c.folder;
    EXPECT_STREQ(out, c.want);
  }
  // The joined path needs 8 + 10 characters and a terminator, 19 bytes in all, so 12 are too few.
  // The call must then leave an empty string, not a cut path that could name another file.
  EXPECT_EQ(FilterJoinPath(out, 12, "C:\\prog\\", "zk_mos.dat"), 0);
  EXPECT_STREQ(out, "");

  // Here the folder field holds a whole path. Only a dot after the last real separator starts an
  // extension, so the dot in a.b stays and flt6 gets .dat appended, and of two dots in the name
  // the last one counts.
  const std::vector<JoinCase> extensions = {
      {"C:\\prog\\filter\\flt6.dll", "C:\\prog\\filter\\flt6.dat"},
      {"C:\\a.b\\flt6", "C:\\a.b\\flt6.dat"},
      {"C:\\a.b\\flt6.x.dll", "C:\\a.b\\flt6.x.dat"},
      {"C:\\\x95\x5C.dll", "C:\\\x95\x5C.dat"},
      {"C:\\x.y\\\x95\x5C", "C:\\x.y\\\x95\x5C.dat"},
  };
  for (const JoinCase& c : extensions) {
    ASSERT_EQ(FilterReplaceExtension(out, sizeof(out), c.folder, ".dat"), 1) << c.folder;
    EXPECT_STREQ(out, c.want);
  }
  // The result would take 16 characters and a terminator.
  EXPECT_EQ(FilterReplaceExtension(out, 8, "C:\\prog\\flt6.dll", ".dat"), 0);
}

TEST(FilterPathTest, ReadsAtMostTheCapacityAndTellsAMissingFile) {
  TestFolder folder;
  uint8_t buffer[8];
  // -1 means that no file could be read and 0 that the file was empty. Callers need the
  // difference, because the hook's log and the parameter reader treat size -1 as no file.
  EXPECT_EQ(FilterReadFile(folder.File("none.dat").c_str(), buffer, sizeof(buffer)), -1);
  EXPECT_EQ(FilterReadFile("", buffer, sizeof(buffer)), -1);
  ASSERT_TRUE(WriteFileBytes(folder.File("long.dat"), std::vector<uint8_t>(100, 7)));
  EXPECT_EQ(FilterReadFile(folder.File("long.dat").c_str(), buffer, sizeof(buffer)), 8);
  ASSERT_TRUE(WriteFileBytes(folder.File("empty.dat"), {}));
  EXPECT_EQ(FilterReadFile(folder.File("empty.dat").c_str(), buffer, sizeof(buffer)), 0);
}

// A header that is not the host's 24-bit one is refused and its block left
// as it was; a top-down bitmap (negative height) is read top-down.
TEST(FilterBitmapTest, RefusesForeignHeadersAndReadsBothRowOrders) {
  const RefPic source = RefFixture(5, 3);
  // Each case overwrites size bytes at offset at in an otherwise good header, so a refusal can be
  // put down to that one field.
  struct HeaderCase {
    const char* what;
    int at;
    int size;
    int32_t value;
  };
  const std::vector<HeaderCase> refused = {
      {"header of 12 bytes", 0, 4, 12}, {"32 bits", 14, 2, 32},     {"two planes", 12, 2, 2},
      {"compressed", 16, 4, 1},         {"no width", 4, 4, 0},      {"negative width", 4, 4, -5},
      {"no height", 8, 4, 0},           {"huge width", 4, 4, 1 << 20},
  };
  for (const HeaderCase& c : refused) {
    std::vector<uint8_t> packed = PackPicture(source);
    for (int k = 0; k < c.size; ++k) packed[c.at + k] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * k));
    // The copy is taken after the header is changed. Comparing the whole block with it shows that
    // a refused call wrote neither header nor pixels.
    const std::vector<uint8_t> before = packed;
    EXPECT_EQ(FilterRunBitmap(kFilterNegative, packed.data(), nullptr, nullptr, nullptr), 0) << c.what;
    EXPECT_EQ(packed, before) << c.what;
  }
  EXPECT_EQ(FilterRunBitmap(kFilterNegative, nullptr, nullptr, nullptr, nullptr), 0);

  // The same rows stored top-down: the negative's top row is the source's.
  std::vector<uint8_t> packed = PackPicture(source);
  // Five pixels take 15 bytes, padded to 16.
  const int stride = 16;
  std::vector<uint8_t> topDown = packed;
  // Reverses the rows, so that the block together with the height of -3 describes the same picture
  // as before.
  for (int y = 0; y < 3; ++y) std::memcpy(&topDown[40 + stride * y], &packed[40 + stride * (2 - y)], stride);
  const int32_t height = -3;
  std::memcpy(&topDown[8], &height, 4);
  FilterImage view = FilterPackedView(topDown.data());
  ASSERT_FALSE(view.Empty());
  EXPECT_EQ(view.height, 3);
  // Compares 15 bytes and leaves the padding out. Row 2 starts at 2 * 15 = 30 in the source, which
  // has no padding.
  EXPECT_EQ(std::memcmp(view.Row(0), &source.px[0], 15), 0);
  EXPECT_EQ(std::memcmp(view.Row(2), &source.px[30], 15), 0);
}

TEST(FilterTemplateTest, HoldsTheDefaultLevelsAtTheValueBytes) {
  uint8_t shared[kFilterTemplateBytes], soft[kFilterTemplateBytes];
  FilterTemplate(kFilterTemplateShared, shared);
  FilterTemplate(kFilterTemplateSoft, soft);
  // Reading the template back through Params ties it to the offsets the plug-ins use. Its values
  // must equal those of a missing file, 60 and 6 for the soft glow. Taking 500 bytes needs
  // kFilterTemplateBytes to be at least that.
  EXPECT_EQ(Params(kFilterSoftGlow, std::vector<uint8_t>(soft, soft + 500)), (std::vector<int32_t>{60, 6}));
  EXPECT_EQ(Params(kFilterBumps, std::vector<uint8_t>(shared, shared + 500)), (std::vector<int32_t>{60, 60, 60}));
  // The 24 characters are compared without a terminator.
  EXPECT_EQ(std::memcmp(shared, "Lumivo filter parameters", 24), 0);
}

// Binary mode returns line ends as they were written. A file that cannot be opened gives an empty
// string, so a log that was never made fails the comparison.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An empty path removes the variable on both platforms, which switches the hook off.
void SetHook(const std::string& path) {
#ifdef _WIN32
  _putenv_s("LUMIVO_TEST_HOOK", path.c_str());
#else
  if (path.empty())
    unsetenv("LUMIVO_TEST_HOOK");
  else
    setenv("LUMIVO_TEST_HOOK", path.c_str(), 1);
#endif
}

// With the hook set each run appends what it got; without it nothing is
// written.
TEST(FilterHookTest, LogsKindSpanFileOptionsAndParameterBlock) {
  TestFolder folder;
  const std::string log = folder.File("hook.log");
  ASSERT_TRUE(WriteFileBytes(folder.File("zk_mos.dat"), Int32s({8, 16})));
  SetHook(log);
  std::vector<uint8_t> packed = PackPicture(RefFixture(4, 2));
  FilterRunBitmap(kFilterMosaic, packed.data(), folder.File("zk_mos.dat").c_str(), nullptr, nullptr);
  uint8_t param[20] = {};
  param[4] = 0x11, param[5] = 0x22, param[6] = 0x33, param[8] = 0xFF;
  FilterRunBitmap(kFilterShade, packed.data(), nullptr, nullptr, param);
  // No flt8.dat was written, so the log must say dat=none although a path is given. The space,
  // line feed and backslash in the options are logged as hex escapes to keep one call on one line.
  FilterRunBitmap(kFilterPastel, packed.data(), folder.File("flt8.dat").c_str(), "Touch=2, \n\\", nullptr);
  RowsFromPicture rows(RefFixture(3, 2));
  FilterRunLines(kFilterShake, rows.Rows(), 8, folder.File("flt12.dat").c_str());
  // Unsetting the variable before the last run makes that run the proof that nothing is logged
  // without it. It also keeps the hook from reaching later tests in the same process.
  SetHook("");
  FilterRunBitmap(kFilterMosaic, packed.data(), nullptr, nullptr, nullptr);

  // The file's 8 and 16 appear as their raw bytes, low byte first, and the parameter block as its
  // 20 bytes in order. The number after the size is the bit depth, 8 for the line run as passed
  // above.
  EXPECT_EQ(ReadText(log),
            "filter=zk_mos kind=2 bitmap=4x2x24 dat=0800000010000000 options=none param=none\n"
            "filter=zk_shdw kind=0 bitmap=4x2x24 dat=none options=none "
            "param=0000000011223300ff0000000000000000000000\n"
            "filter=flt8 kind=3 bitmap=4x2x24 dat=none options=Touch=2,\\x20\\x0a\\x5c param=none\n"
            "filter=flt12 kind=10 line=3x2x8 dat=none options=none param=none\n");
}

TEST(FilterHookTest, CutsAnOverlongLineAndMarksARefusedCall) {
  FilterHookRecord record;
  record.name = "zk_rev";
  record.extra = "refused";
  // 8999 letters and a terminator, meant to be longer than the line buffer. The cut line must
  // still end in a line feed, or the next record would run on from it.
  std::vector<char> options(9000, 'a');
  options.back() = 0;
  record.options = options.data();
  char line[kFilterHookLineMax];
  const size_t length = FilterHookFormat(record, line, sizeof(line));
  EXPECT_EQ(length, kFilterHookLineMax - 1);
  EXPECT_EQ(line[length - 1], '\n');
  char small[128];
  record.options = nullptr;
  FilterHookFormat(record, small, sizeof(small));
  EXPECT_STREQ(small, "filter=zk_rev kind=0 bitmap=0x0x24 dat=none options=none param=none refused\n");
}
}  // namespace
