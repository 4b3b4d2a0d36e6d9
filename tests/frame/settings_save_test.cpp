// Reading and writing all settings files at start and exit.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "frame/controls/frame_windows.h"
#include "frame/main/settings_save.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/settings_env.h"
#include "frame/settings/settings_records.h"
#include "tests/frame/settings_fixture.h"

namespace {

// A panel window at a given screen rectangle, set as one of the frame's
// panels for its lifetime.
class Panel {
 public:
  // A popup without a border has exactly the given rectangle as its window rectangle, so the saved
  // place can be compared without allowing for a frame. The handle goes straight into the frame's
  // own variable, where saving looks for it.
  Panel(HWND* slot, int x, int y, int w, int h) : m_slot(slot) {
    *slot = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "panel", WS_POPUP, x, y, w, h, nullptr, nullptr, nullptr,
                            nullptr);
  }
  // The slot is cleared after the window is destroyed, so the panel counts as closed afterwards
  // and no dead handle stays behind.
  ~Panel() {
    DestroyWindow(*m_slot);
    *m_slot = nullptr;
  }
  // A copy would destroy the same window a second time.
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

 private:
  HWND* m_slot;
};

using AllSettings = SettingsTest;

// The first load finds an empty folder and fills in the defaults, the changes go on top, and the
// save writes them out. The pen list starts as 1 by 1 alone, so setting index 1 adds a second
// line; for canvases just the first width changes and its default height 32 stays.
TEST_F(AllSettings, ExitWritesEveryFileAndStartReadsThemBack) {
  SettingsLoadAll();
  g_EnvData.newImageWidth = 1234;
  FileHistInsert("C:\\a.jpg");
  std::strcpy(g_AppState.startFolder, "C:\\start");
  g_AppState.penSizeWidths[1] = 9;
  g_AppState.penSizeHeights[1] = 9;
  g_AppState.canvSizeWidths[0] = 4000;
  g_PenPresets[5].radiusX = 33.5;
  SettingsSaveAll(nullptr);
  const struct {
    std::string path;
    size_t size;
  } files[] = {{File("env_.env"), 2864},   {PaletteFile(), 18560},    {File("fhist.dat"), 2048},
               {File("initdir.dat"), 265}, {File("pen.dat"), 6400}};
  for (const auto& f : files) EXPECT_EQ(ReadFileBytes(f.path).size(), f.size) << f.path;
  EXPECT_EQ(ReadFileBytes(File("pensize.dat")), "1 1\r\n9 9\r\n");
  // 16 characters cover exactly the first two lines: 9 for "4000 32" and 7 for "64 64", CR LF
  // included.
  EXPECT_EQ(ReadFileBytes(File("canvsize.dat")).substr(0, 16), "4000 32\r\n64 64\r\n");

  // These blocks are emptied so that the values checked after the second load must come from the
  // files.
  std::memset(&g_EnvData, 0, sizeof(g_EnvData));
  FileHistEmpty();
  std::memset(g_PenPresets, 0, sizeof(g_PenPresets));
  SettingsLoadAll();
  EXPECT_EQ(g_EnvData.newImageWidth, 1234);
  EXPECT_STREQ(g_FileHist.path[0], "C:\\a.jpg");
  EXPECT_STREQ(g_AppState.startFolder, "C:\\start");
  EXPECT_EQ(g_AppState.penSizeWidths[1], 9);
  EXPECT_EQ(g_AppState.canvSizeWidths[0], 4000);
  EXPECT_EQ(g_PenPresets[5].radiusX, 33.5);
}

TEST_F(AllSettings, AnUnwritableSettingsBlockSkipsOnlyItsCompanions) {
  SettingsLoadAll();
  // A folder under the name of the settings file makes its rewrite fail. The palette and the file
  // history are then left out, while the other four files are written regardless.
  ASSERT_TRUE(PlatFolderCreate(File("env_.env").c_str()));
  SettingsSaveAll(nullptr);
  EXPECT_FALSE(FileExistsNow(PaletteFile()));
  EXPECT_FALSE(FileExistsNow(File("fhist.dat")));
  for (const char* name : {"initdir.dat", "pensize.dat", "canvsize.dat", "pen.dat"})
    EXPECT_TRUE(FileExistsNow(File(name))) << name;
}

// A place is packed with left or width in the low 16 bits and top or height in the high 16. The
// brush panel has no window, so its open flag drops to 0 but its place and size stay for the next
// opening.
TEST_F(AllSettings, OpenPanelsStoreTheirPlaceAndClosedOnesKeepIt) {
  EnvLoad(Folder().c_str());
  g_EnvData.brushPanelOpen = 1;
  g_EnvData.brushPanelPos = 0x12345678;
  g_EnvData.brushPanelSize = 0x00400080;
  {
    Panel color(&g_hColorPanel, -10, 20, 200, 300);
    Panel exif(&g_hExifPanel, 100, 50, 250, 120);
    EXPECT_EQ(EnvSave(nullptr, Folder().c_str()), 1);
  }
  EXPECT_EQ(g_EnvData.colorPanelOpen, 1);
  // -10 as 16 bits is 65536 - 10 = 65526; without the cut to 16 bits its sign would overwrite the
  // top coordinate.
  EXPECT_EQ(static_cast<uint32_t>(g_EnvData.colorPanelPos), 65526u | 20u << 16);  // left -10 as 16 bits
  EXPECT_EQ(g_EnvData.colorPanelSize, 200 | 300 << 16);
  EXPECT_EQ(g_EnvData.exifPanelOpen, 1);
  EXPECT_EQ(g_EnvData.exifPanelPos, 100 | 50 << 16);
  EXPECT_EQ(g_EnvData.exifPanelSize, 250 | 120 << 16);
  EXPECT_EQ(g_EnvData.brushPanelOpen, 0);
  EXPECT_EQ(g_EnvData.brushPanelPos, 0x12345678);
  EXPECT_EQ(g_EnvData.brushPanelSize, 0x00400080);
  // The save updates g_EnvData before writing it, so file and memory agree byte for byte.
  EXPECT_EQ(ReadFileBytes(File("env_.env")), BytesOf(g_EnvData));
}

}  // namespace
