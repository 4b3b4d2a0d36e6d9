// The parts box on the screen: a folder of small pictures fills its cells
// through the loader thread and the cache; a cell is chosen by a click and
// OK or by a double click on the selected cell; Cancel chooses nothing; the
// cache folder is empty after the box closes; a file no reader can read
// still gets a cell.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/dib/packed_dib.h"
#include "io/partsbox/partsbox.h"
#include "io/partsbox/thumb_cache.h"
#include "io/partsbox/thumb_names.h"
#include "tests/io/host_fixture.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/screen_pixels.h"
#include "tests/rig/test_window.h"

namespace {

void RegisterPartsBoxClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterTestClass("PartsBoxBaseClass", PartsBoxBaseWndProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
  RegisterTestClass("PartsBoxThmlClass", PartsCellWndProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
}

std::vector<HWND> Cells(HWND grid) { return dlgdrv::ChildWindows(grid); }

HWND CellWithId(HWND grid, int id) {
  for (HWND cell : Cells(grid))
    if (GetDlgCtrlID(cell) == id) return cell;
  return nullptr;
}

class PartsBox : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPartsBoxClasses();
    m_host.AddRealReaders();
    m_host.Load();
    m_pictures = m_host.File("pics\\");
    CreateDirectoryA(m_pictures.c_str(), nullptr);
    // Three readable pictures named out of order and in both cases, and a
    // damaged one whose reader gives no preview.
    const struct {
      const char* name;
      int width, height;
    } files[] = {{"c.bmp", 40, 20}, {"A.bmp", 16, 16}, {"b.bmp", 8, 30}};
    for (const auto& f : files) {
      BmpLayout layout;
      layout.width = f.width;
      layout.height = f.height;
      ASSERT_TRUE(WriteBytes(m_pictures + f.name,
                             BuildBmp(layout, [](int x, int y) { return BmpPattern(24, x, y); })));
    }
    ASSERT_TRUE(WriteBytes(m_pictures + "d.bmp", {'B', 'M', 1, 2, 3}));
  }

  // Shows the box while steps drive it from a second thread once every
  // cell is loaded (the cache holds one file per cell); the box's answer,
  // or -1 when it never appeared or never filled.
  int Run(const std::string& folder, const std::function<void(HWND dialog, HWND grid)>& steps,
          const char* pattern = "*.*") {
    bool ran = false;
    int answer = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND dialog = dlgdrv::FindWindowOfProcess("#32770", "素材フォルダ");
        if (!dialog) return dlgdrv::CloseAllDialogs();
        HWND grid = GetDlgItem(dialog, kPartsBoxGridId);
        const size_t expected = Cells(grid).size();
        for (int i = 0; i < 1000 && CacheFiles().size() < expected; ++i) Sleep(20);
        if (CacheFiles().size() < expected) return dlgdrv::CloseAllDialogs();
        ran = true;
        steps(dialog, grid);
      });
      answer = PartsBoxShow(nullptr, folder.c_str(), m_chosen, pattern, "素材フォルダ");
    }
    return ran ? answer : -1;
  }

  // The finished cache entries (a name ending in ten digits and ".tmp"; one
  // being written ends in ".tmp.tmp") and all files of the cache folder.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    for (const std::string& name : ListFolder(m_host.File("cache88\\")))
      if (name.size() > 8 && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
          name.compare(name.size() - 8, 8, ".tmp.tmp") != 0)
        names.push_back(name);
    return names;
  }
  size_t FilesInCache() const { return ListFolder(m_host.File("cache88\\")).size(); }

  HostFolder m_host;
  std::string m_pictures;
  char m_chosen[256] = "";
};

TEST_F(PartsBox, CellsFillInListOrderAndAClickWithOkChoosesAFile) {
  std::vector<std::string> ids;
  bool okBefore = true, okAfter = false;
  PackedDib good = nullptr, bad = nullptr;
  uint64_t goodSize = 0, badSize = 0;
  COLORREF pictureMiddle = 0, damagedMiddle = 1, face = 0, selectedCorner = 0;
  const int answer = Run(m_pictures, [&](HWND dialog, HWND grid) {
    for (int id = 0; id < 4; ++id)
      if (CellWithId(grid, id)) ids.push_back(std::to_string(id));
    good = ThumbCacheLoad((m_pictures + "c.bmp").c_str(), kPartsCacheNumber, &goodSize);
    bad = ThumbCacheLoad((m_pictures + "d.bmp").c_str(), kPartsCacheNumber, &badSize);
    okBefore = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0;
    // The middle of the thumbnail area: the picture of a readable file, the
    // black picture of the damaged one; the face colour around it.
    pictureMiddle = PaintedPixel(CellWithId(grid, 0), 47, 41);
    damagedMiddle = PaintedPixel(CellWithId(grid, 3), 47, 41);
    face = PaintedPixel(CellWithId(grid, 0), 4, 4);
    SendMessageA(CellWithId(grid, 2), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    okAfter = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0;
    selectedCorner = PaintedPixel(CellWithId(grid, 2), 0, 0);
    dlgdrv::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(1, answer);
  EXPECT_EQ(4u, ids.size());
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(RGB(245, 248, 249), face);
  EXPECT_NE(face, pictureMiddle);
  EXPECT_NE(RGB(0, 0, 0), pictureMiddle);
  EXPECT_EQ(RGB(0, 0, 0), damagedMiddle);
  EXPECT_EQ(RGB(255, 0, 0), selectedCorner);
  // The list is sorted ignoring case: A, b, c, d; cell 2 is c.bmp.
  EXPECT_EQ(m_pictures + "c.bmp", std::string(m_chosen));
  // A 40 by 20 picture keeps its aspect and is not enlarged; the damaged
  // file gets a black 78 by 66 picture.
  ASSERT_NE(nullptr, good);
  int width = 0, height = 0, bits = 0;
  PackedDibGetDims(good, goodSize, &width, &height, &bits);
  EXPECT_EQ(40, width);
  EXPECT_EQ(20, height);
  ASSERT_NE(nullptr, bad);
  PackedDibGetDims(bad, badSize, &width, &height, &bits);
  EXPECT_EQ(kThumbWidth, width);
  EXPECT_EQ(kThumbHeight, height);
  PackedDibFree(&good);
  PackedDibFree(&bad);
  // The cache is emptied when the box closes.
  EXPECT_EQ(0u, FilesInCache());
}

TEST_F(PartsBox, ADoubleClickChoosesOnlyTheSelectedCell) {
  bool openAfterFirst = false;
  const int answer = Run(m_pictures, [&](HWND dialog, HWND grid) {
    HWND cell = CellWithId(grid, 0);
    SendMessageA(cell, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    openAfterFirst = IsWindow(dialog) && !IsWindowEnabled(GetDlgItem(dialog, IDOK));
    SendMessageA(cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(cell, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  });
  EXPECT_TRUE(openAfterFirst);
  ASSERT_EQ(1, answer);
  EXPECT_EQ(m_pictures + "A.bmp", std::string(m_chosen));
}

TEST_F(PartsBox, CancelChoosesNothingAndTheBoxReopensWhereItWasClosed) {
  RECT moved = {};
  MINMAXINFO limits = {};
  ASSERT_EQ(0, Run(m_pictures, [&](HWND dialog, HWND grid) {
    SendMessageA(CellWithId(grid, 1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    MoveWindow(dialog, 70, 60, 400, 300, TRUE);
    GetWindowRect(dialog, &moved);
    SendMessageA(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    dlgdrv::PressButton(dialog, IDCANCEL);
  }));
  EXPECT_STREQ("", m_chosen);
  EXPECT_EQ(0u, FilesInCache());
  EXPECT_EQ(256, limits.ptMinTrackSize.x);
  EXPECT_EQ(128, limits.ptMinTrackSize.y);
  RECT again = {};
  ASSERT_EQ(0, Run(m_pictures, [&](HWND dialog, HWND) {
    GetWindowRect(dialog, &again);
    dlgdrv::PressButton(dialog, IDCANCEL);
  }));
  EXPECT_EQ(moved.left, again.left);
  EXPECT_EQ(moved.top, again.top);
  EXPECT_EQ(moved.right, again.right);
  EXPECT_EQ(moved.bottom, again.bottom);
}

TEST_F(PartsBox, AFilePathShowsItsFolderAndOneExtensionFilterListsOnlyIt) {
  ASSERT_TRUE(WriteBytes(m_pictures + "e.png", {'x'}));
  size_t all = 0, bmpOnly = 0;
  ASSERT_EQ(0, Run(m_pictures, [&](HWND dialog, HWND grid) {
    all = Cells(grid).size();
    dlgdrv::PressButton(dialog, IDCANCEL);
  }));
  ASSERT_EQ(0, Run(m_pictures + "A.bmp", [&](HWND dialog, HWND grid) {
    bmpOnly = Cells(grid).size();
    dlgdrv::PressButton(dialog, IDCANCEL);
  }, "*.bmp"));
  EXPECT_EQ(5u, all);
  EXPECT_EQ(4u, bmpOnly);
  // A folder argument without any backslash shows nothing.
  EXPECT_EQ(0, PartsBoxShow(nullptr, "nofolder", m_chosen, "*.*", "素材フォルダ"));
}

TEST_F(PartsBox, ScrollingStopsAtTheLastFullPage) {
  for (int i = 0; i < 12; ++i) {
    BmpLayout layout;
    ASSERT_TRUE(WriteBytes(m_pictures + "m" + std::to_string(10 + i) + ".bmp",
                           BuildBmp(layout, [](int x, int y) { return BmpPattern(24, x, y); })));
  }
  int columns = 0, rows = 0, page = 0, afterPage = -1, afterBottom = -1, afterTop = -1;
  ASSERT_EQ(0, Run(m_pictures, [&](HWND dialog, HWND grid) {
    // Four columns and one visible row: 16 cells make 4 rows.
    SetWindowPos(dialog, nullptr, 0, 0, 96 * 4 + 40, 96 + 28 + 80, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    GetClientRect(grid, &client);
    columns = client.right / 96;
    page = client.bottom / 96;
    rows = (16 + columns - 1) / columns;
    SendMessageA(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageA(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
    afterPage = GetScrollPos(grid, SB_VERT);
    SendMessageA(grid, WM_VSCROLL, SB_BOTTOM, 0);
    afterBottom = GetScrollPos(grid, SB_VERT);
    SendMessageA(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    afterTop = GetScrollPos(grid, SB_VERT);
    dlgdrv::PressButton(dialog, IDCANCEL);
  }));
  ASSERT_GT(page, 0);
  EXPECT_EQ(rows - page, afterPage);
  EXPECT_EQ(rows - page, afterBottom);
  EXPECT_EQ(rows - page - 1, afterTop);
}

}  // namespace
