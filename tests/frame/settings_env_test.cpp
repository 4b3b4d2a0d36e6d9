// The settings block env_.env with pal.env and fhist.dat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/settings_env.h"
#include "tests/frame/settings_fixture.h"

namespace {

// Loads and writes the settings block, the palette and the file history in a test folder, and
// compares them with bytes built here. The builders start from seeded noise and set only the
// fields that a load would alter, so a settled block must survive loading and writing unchanged.
// Other tests store one value out of range, cut files short or block a write, then look at the
// globals that the load fills. Fields are addressed by byte offset, as the block has the same
// layout in memory and on disk.
constexpr size_t kEnvBytes = 2864;

// Copies the four bytes out rather than casting the address, so no alignment is assumed. The
// offset plus 4 must stay within the block.
int32_t LoadedAt(size_t offset) {
  int32_t value;
  std::memcpy(&value, reinterpret_cast<const char*>(&g_EnvData) + offset, sizeof(value));
  return value;
}

// The fields that every load sets, with the value it gives them.
const struct Forced {
  // In bytes from the start of the block, the same in the file as in g_EnvData.
  size_t offset;
  int32_t value;
} kForced[] = {{412, 1},  {420, 0},   {444, 10},   {452, 0},    {872, 0},    {880, 0},   {964, 10}, {968, 1},
               {992, 1},  {996, 0},   {1000, 1},   {1364, 1},   {1384, 100}, {1388, 100}, {1392, 100}};

// A block as a load leaves it: forced fields at their values, limited
// fields and the saved colour and pen in range, everything else noise.
std::string SettledEnv(uint32_t seed) {
  // Noise comes first and the settled values go over it. A field that the load altered without
  // being listed here would show up as a difference in the round trip.
  std::string bytes = NoiseBytes(kEnvBytes, seed);
  for (const Forced& f : kForced) PutAt(&bytes, f.offset, f.value);
  // A single byte, so it can't be an entry of the table, whose values are four bytes wide.
  bytes[1363] = 0;
  PutAt(&bytes, 864, int32_t{120});   // tablet curve
  PutAt(&bytes, 1404, int32_t{1920});  // new image
  PutAt(&bytes, 1408, int32_t{1080});
  PutAt(&bytes, 924, int32_t{2});  // colour model
  // Twelve values already within the limits of the load: hues up to 359, the others up to 255.
  const CurColorRec color = {10, 20, 30, 210, 170, 30, 245, 235, 225, 210, 20, 170};
  PutAt(&bytes, 36, color);
  PenBlock pen = {};
  pen.radiusX = 12.5;
  // Radii within 1 to 127 and a preset within 0 to 99 pass the load as they are.
  pen.radiusY = 3.0;
  pen.TipType = 13;
  pen.curPreset = 42;
  // A pattern other than zero shows that the reserved bytes are carried through too.
  std::memset(pen.reserved, 0x5A, sizeof(pen.reserved));
  PutAt(&bytes, 88, pen);
  return bytes;
}

// A palette of noise whose swatch colours lie in 0..255, as the load leaves them.
std::string SettledPalette(uint32_t seed) {
  std::string bytes = NoiseBytes(kPaletteDataBytes, seed);
  // The first three 32-bit values of each swatch are its colour; the rest stays noise. The
  // remainder keeps them in range: swatch 2, channel 2 gives 74 + 182 = 256, so 0.
  for (int k = 0; k < kPaletteSwatches; ++k)
    for (int c = 0; c < 3; ++c) PutAt(&bytes, k * kPaletteSwatchBytes + 4 * c, int32_t{(k * 37 + c * 91) % 256});
  return bytes;
}

// Eight used records of fhist.dat, each path followed by noise.
std::string HistoryFile(uint32_t seed) {
  std::string bytes = NoiseBytes(kFileHistFileBytes, seed);
  for (int i = 0; i < kFileHistCount; ++i) {
    const std::string path = "C:\\写真\\img" + std::to_string(i) + ".jpg";
    // Replaces as many bytes as it inserts, so the file keeps its length and each record its
    // place. The extra byte is the terminating zero, which ends the path before the noise.
    bytes.replace(i * kFileHistRecordBytes, path.size() + 1, path.c_str(), path.size() + 1);
  }
  return bytes;
}

using EnvFile = SettingsTest;

TEST_F(EnvFile, EveryFileOfTheBlockComesBackByteForByte) {
  const std::string env = SettledEnv(7), palette = SettledPalette(8), history = HistoryFile(9);
  // The palette lies in a subfolder, which must exist before the test can put its file there.
  ASSERT_TRUE(PlatFolderCreate(File("palette").c_str()));
  WriteBytes(File("env_.env"), env);
  WriteBytes(PaletteFile(), palette);
  WriteBytes(File("fhist.dat"), history);
  EXPECT_EQ(EnvLoad(Folder().c_str()), 1);
  EXPECT_EQ(FileHistCount(), 8);
  // Rewrite over files of other lengths, so that only the writer's bytes count.
  WriteBytes(File("env_.env"), "x");
  // Old contents left behind the new ones, or a length left as it was, would fail the comparisons
  // below.
  WriteBytes(PaletteFile(), std::string(20000, 'p'));
  WriteBytes(File("fhist.dat"), "");
  EXPECT_EQ(EnvWriteFiles(Folder().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(File("env_.env")), env);
  EXPECT_EQ(ReadFileBytes(PaletteFile()), palette);
  EXPECT_EQ(ReadFileBytes(File("fhist.dat")), history);
}

TEST_F(EnvFile, WithoutFilesTheDefaultsStand) {
  // The result is 0 when no settings file was found, yet the globals are still filled.
  EXPECT_EQ(EnvLoad(Folder().c_str()), 0);
  for (size_t offset : {0u, 4u, 8u, 12u, 16u, 928u, 936u, 1420u, 944u, 948u, 956u, 960u, 1424u, 1428u})
    EXPECT_EQ(LoadedAt(offset), 0) << offset;
  for (const Forced& f : kForced) EXPECT_EQ(LoadedAt(f.offset), f.value) << f.offset;
  EXPECT_EQ(g_EnvData.newImageWidth, 640);
  EXPECT_EQ(g_EnvData.newImageHeight, 480);
  EXPECT_EQ(g_EnvData.tabletCurve, 16);
  for (int i = 0; i < kToolBarEntryCount; ++i) EXPECT_EQ(g_ToolBarShown[i], 1) << i;
  // The entry after the last flag holds -1, so the array is one longer than the number of tool
  // bars.
  EXPECT_EQ(g_ToolBarShown[kToolBarEntryCount], -1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_PaletteData.raw), kPaletteDataBytes),
            std::string(kPaletteDataBytes, 0));
  EXPECT_EQ(FileHistCount(), 0);
  // Opening a file for writing doesn't create missing folders, so it succeeds only if the palette
  // folder is there.
  EXPECT_TRUE(std::ofstream(PaletteFile()).good());  // the load made the folder
}

TEST_F(EnvFile, LimitsAndFixedValuesOfTheLoad) {
  struct Case {
    // The limits are not symmetrical for the image sizes: below 10 the default comes back, so a
    // width of 5 gives 640, while 40000 is cut to 30000. The tablet curve is simply held to 16 to
    // 200.
    size_t offset;
    int32_t stored, loaded;
  } cases[] = {
      {864, 300, 200},     {864, 3, 16},         {864, 16, 16},        {864, 200, 200},   {864, INT32_MIN, 16},
      {1404, 5, 640},      {1404, 9, 640},       {1404, 10, 10},       {1404, -1, 640},   {1404, 40000, 30000},
      {1404, 30000, 30000}, {1408, 5, 480},      {1408, 10, 10},       {1408, 30001, 30000},
      {412, 2, 1},         {420, 7, 0},          {444, 0, 10},         {452, 2, 0},       {872, 1, 0},
      {880, 1, 0},         {964, 3, 10},         {968, 2, 1},          {992, 0, 1},       {996, 5, 0},
      {1000, 0, 1},        {1364, 0, 1},         {1384, 1, 100},       {1388, 0, 100},    {1392, -1, 100},
      // Fields taken as they are.
      {408, 1000, 1000},   {884, 3, 3},          {1436, -77, -77},     {1432, 350, 350},  {4, 0x00640032, 0x00640032},
  };
  for (const Case& c : cases) {
    // Everything else is zero, and each case loads a new file, so the checked result comes from
    // the one stored value.
    std::string bytes(kEnvBytes, 0);
    PutAt(&bytes, c.offset, c.stored);
    WriteBytes(File("env_.env"), bytes);
    EnvLoad(Folder().c_str());
    EXPECT_EQ(LoadedAt(c.offset), c.loaded) << "offset " << c.offset << " stored " << c.stored;
  }
  // The single byte before the brush outline flag.
  std::string bytes(kEnvBytes, 0);
  bytes[1363] = '\x7F';
  WriteBytes(File("env_.env"), bytes);
  EnvLoad(Folder().c_str());
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&g_EnvData)[1363], 0);
  // The flag right behind the cleared byte must still get its forced 1.
  EXPECT_EQ(g_EnvData.brushOutlineShown, 1);
}

TEST_F(EnvFile, ToolBarFlagsAndColourModelAreHandedOn) {
  std::string bytes(kEnvBytes, 0);
  // The flags start at byte 456, four bytes to a tool bar. They are stored as hidden but kept in
  // memory as shown, so a nonzero value becomes 0 and a zero becomes 1.
  PutAt(&bytes, 456 + 4 * 3, int32_t{1});
  PutAt(&bytes, 456 + 4 * 14, int32_t{-5});  // anything but 0 hides
  PutAt(&bytes, 924, int32_t{3});
  WriteBytes(File("env_.env"), bytes);
  EnvLoad(Folder().c_str());
  for (int i = 0; i < kToolBarEntryCount; ++i) EXPECT_EQ(g_ToolBarShown[i], i == 3 || i == 14 ? 0 : 1) << i;
  EXPECT_EQ(g_AppState.paint.colorModel, 3);

  // Only the four models of the picker pass.
  for (int32_t model : {4, -1, 1000}) {
    PutAt(&bytes, 924, model);
    WriteBytes(File("env_.env"), bytes);
    EnvLoad(Folder().c_str());
    // A model out of range falls back to 0 and isn't cut to the nearest, as 4 would otherwise give
    // 3.
    EXPECT_EQ(g_AppState.paint.colorModel, 0) << model;
  }
}

TEST_F(EnvFile, SavedColourAndPenAreHeldToTheirRanges) {
  // NaN compares false with everything, so a plain pair of limit checks could let it through; the
  // load must turn it into the lower bound, 1.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double rx, ry;
    int32_t preset;
    double wantRx, wantRy;
    // A preset outside 0 to 99 becomes 0, also from above: 100 gives 0, not 99.
    int32_t wantPreset;
  } cases[] = {
      {12.5, 0.0, 99, 12.5, 1.0, 99},  {nan, -nan, 100, 1.0, 1.0, 0}, {inf, -inf, -1, 127.0, 1.0, 0},
      {-3.0, 500.0, 0, 1.0, 127.0, 0}, {0.5, 1.0, 1, 1.0, 1.0, 1},
  };
  for (const Case& c : cases) {
    std::string bytes(kEnvBytes, 0);
    PenBlock pen = {};
    pen.radiusX = c.rx;
    pen.radiusY = c.ry;
    pen.curPreset = c.preset;
    PutAt(&bytes, 88, pen);
    const CurColorRec color = {300, -1, 255, 360, 256, -7, 0, 999, 128, -360, 255, 1000};
    PutAt(&bytes, 36, color);
    WriteBytes(File("env_.env"), bytes);
    EnvLoad(Folder().c_str());
    EXPECT_EQ(g_EnvData.savedPen.radiusX, c.wantRx) << c.rx;
    EXPECT_EQ(g_EnvData.savedPen.radiusY, c.wantRy) << c.ry;
    EXPECT_EQ(g_EnvData.savedPen.curPreset, c.wantPreset) << c.preset;
    // Hue is cut, not wrapped: 360 gives 359 and -360 gives 0. The other channels are held to 0 to
    // 255.
    const CurColorRec want = {255, 0, 255, 359, 255, 0, 0, 255, 128, 0, 255, 255};
    EXPECT_EQ(BytesOf(g_EnvData.savedColor), BytesOf(want));
  }
}

TEST_F(EnvFile, DamagedFilesLoadAsDefaultsAndLimits) {
  // Short: the bytes it has, defaults for the rest.
  std::string shortFile(100, 0);
  // The 100 bytes reach the frame position at 4 and the tool bar flag at 16, but not the image
  // width at 1404, which therefore shows its default.
  PutAt(&shortFile, 4, int32_t{0x00200010});
  PutAt(&shortFile, 16, int32_t{1});
  WriteBytes(File("env_.env"), shortFile);
  // A file that is too short still counts as loaded.
  EXPECT_EQ(EnvLoad(Folder().c_str()), 1);
  EXPECT_EQ(g_EnvData.framePos, 0x00200010);
  EXPECT_EQ(g_EnvData.toolBarShown, 1);
  EXPECT_EQ(g_EnvData.newImageWidth, 640);
  EXPECT_EQ(g_EnvData.noticeFlag, 0);

  // Long: the block, the rest ignored.
  std::string longFile = SettledEnv(3);
  WriteBytes(File("env_.env"), longFile + std::string(500, '\xFF'));
  EnvLoad(Folder().c_str());
  // The 500 surplus bytes are all 0xFF, so any that reached the block would show.
  EXPECT_EQ(BytesOf(g_EnvData), longFile);

  // Noise: whatever it holds, every checked field ends in its range.
  for (uint32_t seed = 100; seed < 140; ++seed) {
    WriteBytes(File("env_.env"), NoiseBytes(kEnvBytes, seed));
    EnvLoad(Folder().c_str());
    for (const Forced& f : kForced) ASSERT_EQ(LoadedAt(f.offset), f.value) << seed;
    EXPECT_GE(g_EnvData.tabletCurve, 16);
    EXPECT_LE(g_EnvData.tabletCurve, 200);
    EXPECT_GE(g_EnvData.newImageWidth, 10);
    EXPECT_LE(g_EnvData.newImageWidth, 30000);
    EXPECT_GE(g_EnvData.newImageHeight, 10);
    EXPECT_LE(g_EnvData.newImageHeight, 30000);
    EXPECT_GE(g_AppState.paint.colorModel, 0);
    EXPECT_LE(g_AppState.paint.colorModel, 3);
    // Random bytes can form a NaN, which fails both comparisons and so can't slip past as in
    // range.
    EXPECT_TRUE(g_EnvData.savedPen.radiusX >= 1.0 && g_EnvData.savedPen.radiusX <= 127.0) << seed;
    EXPECT_TRUE(g_EnvData.savedPen.radiusY >= 1.0 && g_EnvData.savedPen.radiusY <= 127.0) << seed;
    EXPECT_TRUE(g_EnvData.savedPen.curPreset >= 0 && g_EnvData.savedPen.curPreset < kPenPresetCount);
    EXPECT_TRUE(g_EnvData.savedColor.r >= 0 && g_EnvData.savedColor.r <= 255);
    EXPECT_TRUE(g_EnvData.savedColor.hsvH >= 0 && g_EnvData.savedColor.hsvH <= 359);
  }
}

TEST_F(EnvFile, TheFallbackFileIsReadOnlyWhenTheFirstIsMissingAndNeverWritten) {
  const std::string fallback = SettledEnv(11);
  WriteBytes(File("env_2.env"), fallback);
  EXPECT_EQ(EnvLoad(Folder().c_str()), 1);
  EXPECT_EQ(BytesOf(g_EnvData), fallback);
  // Makes the block in memory differ from the fallback file, so a write to the wrong name would be
  // noticed.
  g_EnvData.newImageWidth = 777;
  EXPECT_EQ(EnvWriteFiles(Folder().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(File("env_2.env")), fallback);
  EXPECT_EQ(BytesOf(g_EnvData), ReadFileBytes(File("env_.env")));

  // Once env_.env exists it is read, even when it is empty.
  WriteBytes(File("env_.env"), "");
  EnvLoad(Folder().c_str());
  // The default of 640 rules out both the 1920 in the fallback file and the 777 left in memory.
  EXPECT_EQ(g_EnvData.newImageWidth, 640);
}

TEST_F(EnvFile, ThePaletteTakesWhatItsFileHolds) {
  ASSERT_TRUE(PlatFolderCreate(File("palette").c_str()));
  const std::string settled = SettledPalette(5);
  // With 12 bytes of colour and 36 others to a swatch, 100 bytes end after the first channel of
  // the third swatch. The cut falls inside a record on purpose, and zeros must follow it.
  const std::string hundred = settled.substr(0, 100);
  WriteBytes(PaletteFile(), hundred);
  EnvLoad(Folder().c_str());
  const std::string loaded(reinterpret_cast<const char*>(g_PaletteData.raw), kPaletteDataBytes);
  EXPECT_EQ(loaded, hundred + std::string(kPaletteDataBytes - 100, 0));
  EXPECT_EQ(EnvWriteFiles(Folder().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(PaletteFile()), loaded);  // always the whole block

  // The surplus of 4000 bytes must be ignored.
  const std::string big = SettledPalette(6) + NoiseBytes(4000, 6);
  WriteBytes(PaletteFile(), big);
  EnvLoad(Folder().c_str());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_PaletteData.raw), kPaletteDataBytes),
            big.substr(0, kPaletteDataBytes));
}

TEST_F(EnvFile, PaletteColoursAreHeldToTheirRange) {
  ASSERT_TRUE(PlatFolderCreate(File("palette").c_str()));
  std::string bytes = NoiseBytes(kPaletteDataBytes, 11);
  const int32_t stored[] = {300, -1, 255, INT32_MIN, INT32_MAX, 0};
  // Three values to a swatch: i = 4 goes to swatch 1, channel 1, and stores INT32_MAX there, which
  // must load as 255.
  for (int i = 0; i < 6; ++i) PutAt(&bytes, (i / 3) * kPaletteSwatchBytes + 4 * (i % 3), stored[i]);
  WriteBytes(PaletteFile(), bytes);
  EnvLoad(Folder().c_str());
  auto channel = [](int k, int c) {
    int32_t v;
    std::memcpy(&v, g_PaletteData.raw + k * kPaletteSwatchBytes + 4 * c, 4);
    return v;
  };
  const int32_t loaded[] = {255, 0, 255, 0, 255, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(channel(i / 3, i % 3), loaded[i]) << i;
  // The swatches not set above hold random 32-bit colours, so most of them need the limit as well.
  for (int k = 0; k < kPaletteSwatches; ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(channel(k, c) >= 0 && channel(k, c) <= 255) << k;
    // The rest of each swatch is carried unchanged.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_PaletteData.raw) + k * kPaletteSwatchBytes + 12, 36),
              bytes.substr(k * kPaletteSwatchBytes + 12, 36));
  }
  // What follows the last swatch is no colour and must not be limited.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_PaletteData.raw) + kPaletteSwatches * kPaletteSwatchBytes,
                        kPaletteDataBytes - kPaletteSwatches * kPaletteSwatchBytes),
            bytes.substr(kPaletteSwatches * kPaletteSwatchBytes));
}

TEST_F(EnvFile, AWriteThatFailsStopsTheFilesAfterIt) {
  // The load also makes the palette folder, so a missing folder can't be the reason why pal.env is
  // absent later.
  EnvLoad(Folder().c_str());
  FileHistInsert("C:\\a.jpg");
  // env_.env cannot be written: neither pal.env nor fhist.dat is.
  ASSERT_TRUE(PlatFolderCreate(File("env_.env").c_str()));
  // A folder bearing the file's name can't be opened for writing, which makes the first write
  // fail.
  EXPECT_EQ(EnvWriteFiles(Folder().c_str()), 0);
  EXPECT_FALSE(FileExistsNow(PaletteFile()));
  EXPECT_FALSE(FileExistsNow(File("fhist.dat")));

  // pal.env cannot be written: env_.env is, fhist.dat is not.
  TestFolder other;
  // The program folder and the argument now name the same new folder, so a path built from either
  // leads there.
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", other.Path().c_str());
  ASSERT_TRUE(PlatFolderCreate(other.File("palette").c_str()));
  ASSERT_TRUE(PlatFolderCreate(other.File(std::string("palette") + kPlatPathSeparator + "pal.env").c_str()));
  EXPECT_EQ(EnvWriteFiles(other.Path().c_str()), 0);
  // The block was written before the palette failed and stays on disk; the write isn't undone as a
  // whole.
  EXPECT_EQ(ReadFileBytes(other.File("env_.env")), BytesOf(g_EnvData));
  EXPECT_FALSE(FileExistsNow(other.File("fhist.dat")));
}

TEST_F(EnvFile, TheRunsStateGoesBackIntoTheBlock) {
  // Twelve different values, so two fields exchanged in the copy would show.
  g_AppState.paint.CurColor = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  g_AppState.paint.pen.radiusX = 7.5;
  g_AppState.paint.pen.curPreset = 12;
  g_AppState.paint.colorModel = 2;
  for (int i = 0; i < kToolBarEntryCount; ++i) g_ToolBarShown[i] = i % 2;
  // An old value that must be replaced: tool bar 0 is not shown, so its hidden flag has to become
  // 1.
  g_EnvData.toolBarHidden[0] = 55;
  EnvStoreState();
  EXPECT_EQ(BytesOf(g_EnvData.savedColor), BytesOf(g_AppState.paint.CurColor));
  EXPECT_EQ(BytesOf(g_EnvData.savedPen), BytesOf(g_AppState.paint.pen));
  EXPECT_EQ(g_EnvData.colorPanelSetting, 2);
  // The reverse of the load: shown flags are turned back into hidden ones, 1 for each even entry.
  for (int i = 0; i < kToolBarEntryCount; ++i) EXPECT_EQ(g_EnvData.toolBarHidden[i], i % 2 ? 0 : 1) << i;
}

}  // namespace
