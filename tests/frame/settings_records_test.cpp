// The start folder of the file dialogs (initdir.dat) and the pen presets
// (pen.dat).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "core/model/app_state.h"
#include "frame/settings/settings_records.h"
#include "tests/frame/settings_fixture.h"

namespace {

// Takes the whole record with the bytes after the terminator, which a string made from the pointer
// alone would drop.
std::string StartFolder() { return std::string(g_AppState.startFolder, kStartFolderBytes); }

// Noise fills the record first and the three checked fields are set over it. The remaining bytes
// are thus unlikely to be zero, and a load or save that loses them shows up in a comparison. The
// same seed gives the same record again.
PenPreset Preset(double rx, double ry, int32_t shape, uint32_t seed) {
  PenPreset p;
  const std::string noise = NoiseBytes(sizeof(p), seed);
  std::memcpy(&p, noise.data(), sizeof(p));
  p.radiusX = rx;
  p.radiusY = ry;
  p.shape = shape;
  return p;
}

// Joins the records without header or gap, which is the layout of pen.dat.
std::string PenFile(const PenPreset* presets, int count) {
  return std::string(reinterpret_cast<const char*>(presets), count * sizeof(PenPreset));
}

using StartFolderFile = SettingsTest;
using PenTableFile = SettingsTest;

TEST_F(StartFolderFile, TheRecordComesBackByteForByte) {
  std::string record = NoiseBytes(kStartFolderBytes, 21);
  const char path[] = "D:\\画像\\2024";
  // sizeof(path) counts the terminator, so the folder ends there and noise follows it. The bytes
  // behind the terminator must survive loading and saving too.
  record.replace(0, sizeof(path), path, sizeof(path));
  WriteBytes(File("initdir.dat"), record);
  EXPECT_EQ(InitDirLoad(), 1);
  EXPECT_STREQ(g_AppState.startFolder, path);
  WriteBytes(File("initdir.dat"), "old");
  EXPECT_EQ(InitDirSave(), 1);
  EXPECT_EQ(ReadFileBytes(File("initdir.dat")), record);
}

// The last byte of the record is kept for the terminator, so 265 bytes of 'a' give a folder of
// 264. In the cut case 0x89 would be the last byte before the terminator and its partner 0xE6 has
// no room; a lone lead byte would swallow the terminator in double-byte text, so it is dropped and
// 263 characters remain.
TEST_F(StartFolderFile, TheFolderAlwaysEndsWithinItsRecord) {
  struct Case {
    const char* name;
    std::string file;
    std::string expected;
  } cases[] = {
      {"short", "C:\\pics", "C:\\pics"},
      {"unterminated", std::string(kStartFolderBytes, 'a'), std::string(kStartFolderBytes - 1, 'a')},
      {"long", std::string(1000, 'b'), std::string(kStartFolderBytes - 1, 'b')},
      // The cut falls between the two bytes of a character: the lead byte goes.
      {"cut character", std::string(kStartFolderBytes - 2, 'c') + "\x89\xE6\x89\xE6",
       std::string(kStartFolderBytes - 2, 'c')},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    // The old content has no terminator, so a load that forgets to set one gives a string that
    // differs from the expected folder.
    std::memset(g_AppState.startFolder, 'z', kStartFolderBytes);
    WriteBytes(File("initdir.dat"), c.file);
    EXPECT_EQ(InitDirLoad(), 1) << c.name;
    EXPECT_EQ(std::string(g_AppState.startFolder), c.expected) << c.name;
  }
}

TEST_F(StartFolderFile, WithoutTheFileTheFolderIsEmpty) {
  std::memset(g_AppState.startFolder, 'z', kStartFolderBytes);
  EXPECT_EQ(InitDirLoad(), 0);
  // The whole record has to be zero, not just its first byte, since a save writes all of it.
  EXPECT_EQ(StartFolder(), std::string(kStartFolderBytes, 0));
}

TEST_F(PenTableFile, TheTableComesBackByteForByte) {
  PenPreset presets[kPenPresetCount];
  // The values stay within the ranges that loading enforces, radius 1 to 127 and shape 0 to 4, so
  // nothing is changed on the way. Preset 99, for example, has the radii 100 and 77.5 and shape 4.
  for (int i = 0; i < kPenPresetCount; ++i) presets[i] = Preset(1.0 + i % 127, 127.0 - i * 0.5, i % 5, 300 + i);
  const std::string file = PenFile(presets, kPenPresetCount);
  WriteBytes(File("pen.dat"), file);
  EXPECT_EQ(PenTableLoad(), 1);
  WriteBytes(File("pen.dat"), "");
  EXPECT_EQ(PenTableSave(), 1);
  EXPECT_EQ(ReadFileBytes(File("pen.dat")), file);
}

// Radii are held to 1 to 127 and shapes to 0 to 4. NaN of either sign becomes 1: it compares false
// with both limits, so a plain test for below and above would let it through. The infinities go to
// the limit on their side.
TEST_F(PenTableFile, PresetsAreHeldToTheirRanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double rx, ry;
    int32_t shape;
    double wantRx, wantRy;
    int32_t wantShape;
  } cases[] = {
      {0.5, 0.5, 9, 1.0, 1.0, 4},       {1.0, 127.0, 4, 1.0, 127.0, 4},   {127.5, 300.0, -1, 127.0, 127.0, 0},
      {nan, -nan, 2, 1.0, 1.0, 2},       {inf, -inf, INT32_MIN, 127.0, 1.0, 0},
      {-0.0, 0.0, INT32_MAX, 1.0, 1.0, 4}, {63.5, 2.5, 0, 63.5, 2.5, 0},
      {std::numeric_limits<double>::denorm_min(), 1e308, 3, 1.0, 127.0, 3},
  };
  PenPreset presets[kPenPresetCount];
  const int count = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
  // The eight cases repeat over the whole table, so preset 8 gets case 0 again and the clamping is
  // checked up to the last record.
  for (int i = 0; i < kPenPresetCount; ++i) {
    const Case& c = cases[i % count];
    presets[i] = Preset(c.rx, c.ry, c.shape, i);
  }
  WriteBytes(File("pen.dat"), PenFile(presets, kPenPresetCount));
  PenTableLoad();
  for (int i = 0; i < kPenPresetCount; ++i) {
    const Case& c = cases[i % count];
    EXPECT_EQ(g_PenPresets[i].radiusX, c.wantRx) << i;
    EXPECT_EQ(g_PenPresets[i].radiusY, c.wantRy) << i;
    EXPECT_EQ(g_PenPresets[i].shape, c.wantShape) << i;
    // Colour and unused bytes carry noise and must pass through loading without being held to a
    // range.
    EXPECT_EQ(g_PenPresets[i].rimColor, presets[i].rimColor) << i;
    EXPECT_EQ(std::memcmp(g_PenPresets[i].unused, presets[i].unused, sizeof(presets[i].unused)), 0) << i;
  }
}

TEST_F(PenTableFile, ShortLongAndMissingFiles) {
  // Without the file every preset is a round pen of radius 1.
  EXPECT_EQ(PenTableLoad(), 0);
  for (const PenPreset& p : g_PenPresets) {
    EXPECT_EQ(p.radiusX, 1.0);
    EXPECT_EQ(p.radiusY, 1.0);
    EXPECT_EQ(p.shape, 0);
  }

  // One and a half records: the second keeps what it held.
  PenPreset two[2] = {Preset(5.0, 6.0, 1, 1), Preset(50.0, 60.0, 3, 2)};
  // A record takes 64 bytes, so the 96 bytes written next hold one record and half of another. The
  // copy is taken before the load to show that the half record leaves no trace in preset 1.
  const PenPreset before = g_PenPresets[1];
  WriteBytes(File("pen.dat"), PenFile(two, 2).substr(0, 96));
  EXPECT_EQ(PenTableLoad(), 1);
  EXPECT_EQ(BytesOf(g_PenPresets[0]), BytesOf(two[0]));
  EXPECT_EQ(BytesOf(g_PenPresets[1]), BytesOf(before));

  // A longer file gives its first 100 records.
  PenPreset many[kPenPresetCount + 3];
  // Three records more than the table has room for; distinct seeds make a shifted or swapped
  // record visible.
  for (int i = 0; i < kPenPresetCount + 3; ++i) many[i] = Preset(2.0, 3.0, 1, 500 + i);
  WriteBytes(File("pen.dat"), PenFile(many, kPenPresetCount + 3));
  PenTableLoad();
  EXPECT_EQ(PenFile(g_PenPresets, kPenPresetCount), PenFile(many, kPenPresetCount));
}

}  // namespace
