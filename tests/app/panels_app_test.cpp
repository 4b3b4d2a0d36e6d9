// The bars and panels of the running program as a user sees them, read
// back from the screen: a first start from a scratch program folder without
// env_.env shows every button in the state its rules give, the panels open
// with their tabs and caption strips, a canvas makes the palette usable, the
// paint tab and the brush select the brush tool; what was changed is in the
// settings files at exit and a restart shows it again. The cursor is parked
// away from every window, so no button is lit.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/color_models.h"
#include "core/dib/dib_rec.h"
#include "core/dib/packed_dib.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/bars/tool_palette_table.h"
#include "program_run.h"
#include "res/ids.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/screen_pixels.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr int kTabLabelTop = 4, kTabLabelBottom = 6;

HWND Child(HWND parent, const char* cls) { return FindWindowExA(parent, nullptr, cls, nullptr); }

// Pixels of the window's rectangle that lie outside the box (client
// coordinates of the window, right and bottom excluded).
std::vector<COLORREF> Outside(const std::vector<COLORREF>& pixels, int width, const RECT& box) {
  std::vector<COLORREF> out;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) out.push_back(pixels[i]);
  }
  return out;
}

// The button shows the bitmap of the base name with the suffix.
void ExpectBitmap(HWND button, const std::string& name, const std::string& what) {
  RECT r;
  GetWindowRect(button, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  ASSERT_GT(w, 0) << what;
  EXPECT_EQ(WindowPixels(button), BitmapPixels(name.c_str(), w, h)) << what << " should show " << name;
}

// An owner-drawn tab shows its bitmap around the box its label is fitted in.
void ExpectTab(HWND tab, const char* bitmap, const RECT& label, const std::string& what) {
  RECT r;
  GetWindowRect(tab, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  ASSERT_GT(w, 0) << what;
  EXPECT_EQ(Outside(WindowPixels(tab), w, label), Outside(BitmapPixels(bitmap, w, h), w, label))
      << what << " should show " << bitmap;
}

// A caption strip: RGB (180, 195, 210) shaded toward white row by row, as
// its first columns show (the title stands in the middle).
void ExpectCaptionStrip(HWND strip, const std::string& what) {
  RECT r;
  GetWindowRect(strip, &r);
  const int rows = r.bottom - r.top;
  ASSERT_EQ(rows, 12) << what;
  const std::vector<COLORREF> pixels = ScreenPixels(r.left, r.top, 6, rows);
  for (int k = 0; k < rows; ++k) {
    const int w = 128 * k / rows;
    auto shade = [w](int c) { return (255 * w + c * (255 - w)) / 255; };
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(pixels[static_cast<size_t>(k * 6 + x)], RGB(shade(180), shade(195), shade(210)))
          << what << " row " << k;
  }
}

// The panels are top-level dialogs of the program: the brush panel's text
// is "ペン", the colour panel is the one with the tab buttons.
HWND FindPanel(DWORD pid, const char* text) {
  if (text[0]) return FindProcessWindow(pid, "#32770", text, 10000);
  return FindProcessWindowWhere(pid, nullptr, [](HWND w) { return GetDlgItem(w, IDC_PANEL_TAB_PICKER) != nullptr; });
}

int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t v = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&v, &bytes[offset], 4);
  return v;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof(block), f)) > 0) bytes.insert(bytes.end(), block, block + n);
  std::fclose(f);
  return bytes;
}

class PanelsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first start's settings beside the program: the frame at a usable
    // size with its tool bar.
    std::string defaults = LUMIVO_EXE;
    defaults = defaults.substr(0, defaults.find_last_of("\\/") + 1) + "env_2.env";
    CopyFileA(defaults.c_str(), m_folder.File("env_2.env").c_str(), FALSE);
    m_run = new ProgramRun(m_folder.Path());
    ASSERT_TRUE(m_run->StartFrame());
    ASSERT_TRUE(m_run->WaitLog("splash closed", 15000));
    Park();
  }
  void TearDown() override { delete m_run; }
  void Park() {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Sleep(300);
  }
  HWND Frame() const { return m_run->Frame(); }
  HWND Palette() const { return Child(Frame(), "ToolBarClass2"); }
  HWND OptionsBar() const { return Child(Frame(), "ToolBarClass3"); }
  // Serves every message posted so far before the test looks.
  void Settle() {
    DWORD_PTR result;
    SendMessageTimeoutA(Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    Sleep(300);
  }
  void ExpectPalette(int group, bool canvas, int selected, const std::string& what) {
    ToolBarSlot slots[kPaletteButtons];
    PaletteLayout(group, slots);
    for (int i = 0; i < kPaletteButtons; ++i) {
      if (slots[i].width == 0) continue;
      const PaletteEntry& e = kPaletteTable[i];
      const std::string suffix = !canvas ? "___" : e.command == selected ? "__" : "";
      ExpectBitmap(GetDlgItem(Palette(), i), std::string(e.bitmap) + suffix, what + " " + e.bitmap);
    }
  }
  void ExpectPanels(const std::string& what) {
    HWND colour = FindPanel(m_run->FramePid(), ""), brush = FindPanel(m_run->FramePid(), "ペン");
    ASSERT_NE(colour, nullptr) << what;
    ASSERT_NE(brush, nullptr) << what;
    ExpectTab(GetDlgItem(colour, IDC_PANEL_TAB_PICKER), "pal_tab1", RECT{4, 2, 95, 15}, what + " picker tab");
    ExpectTab(GetDlgItem(colour, IDC_PANEL_TAB_TEXTURE), "pal_tab2", RECT{4, 2, 95, 15}, what + " texture tab");
    ExpectCaptionStrip(GetDlgItem(colour, IDC_PANEL_CAPTION), what + " colour panel");
    ExpectCaptionStrip(GetDlgItem(brush, IDC_PANEL_CAPTION), what + " brush panel");
  }

  TestFolder m_folder;
  ProgramRun* m_run = nullptr;
};

TEST_F(PanelsScreenTest, BarsAndPanelsShowTheirButtonsAndKeepWhatWasChanged) {
  // The main tool bar without a canvas: what the frame's menu offers works.
  HWND toolBar = Child(Frame(), "ToolBarClass");
  ASSERT_NE(toolBar, nullptr);
  for (int i = 0; i < kToolBarButtons; ++i) {
    const ToolBarEntry& e = kToolBarTable[i];
    if (!e.bitmap) continue;
    const bool works = e.command == CMD_FILE_NEW || e.command == CMD_FILE_OPEN || e.command == CMD_FILE_CAMERA_INPUT ||
                       e.command == CMD_FILE_LIST;
    ExpectBitmap(GetDlgItem(toolBar, i), std::string(e.bitmap) + (works ? "" : "___"), "tool bar");
  }
  ExpectPalette(0, false, -1, "first start");
  for (int i = 0; i < 4; ++i)
    ExpectTab(GetDlgItem(OptionsBar(), 100 + i), i == 0 ? "tb_tab1" : "tb_tab2",
              RECT{4, kTabLabelTop, 96, 24 - kTabLabelBottom}, "options tab " + std::to_string(i));

  // The panels, opened with their keys.
  for (WPARAM key : {VK_F2, VK_F3}) PostMessageA(Frame(), WM_KEYDOWN, key, 0);
  ASSERT_NE(FindPanel(m_run->FramePid(), "ペン"), nullptr);
  Settle();
  ExpectPanels("opened");

  // A canvas: the palette works, layer select is the tool.
  PostMessageA(Frame(), WM_COMMAND, CMD_FILE_NEW, 0);
  HWND dialog = FindProcessWindow(m_run->FramePid(), "#32770", "新規作成");
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(m_run->WaitLog("command 10002 frame 0"));
  Park();
  Settle();
  ExpectPalette(0, true, CMD_TOOL_LAYER, "with a canvas");

  // The paint tab, then the brush.
  PostMessageA(OptionsBar(), WM_COMMAND, 103, 0);
  Settle();
  ExpectTab(GetDlgItem(OptionsBar(), 103), "tb_tab1", RECT{4, kTabLabelTop, 96, 24 - kTabLabelBottom}, "paint tab");
  ExpectPalette(3, true, CMD_TOOL_LAYER, "paint group");
  PostMessageA(GetDlgItem(Palette(), ToolBar2FindTool(CMD_TOOL_BRUSH)), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ASSERT_TRUE(m_run->WaitLog("command 20005 frame 0"));
  Settle();
  ExpectBitmap(GetDlgItem(Palette(), ToolBar2FindTool(CMD_TOOL_BRUSH)), "tb2_pen__", "brush chosen");

  // A colour typed into the picker, stored into swatch 3; then another
  // colour picked.
  HWND colourPanel = FindPanel(m_run->FramePid(), "");
  HWND picker = nullptr;
  for (HWND w = GetWindow(colourPanel, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, IDC_PICK_RED)) picker = w;
  ASSERT_NE(picker, nullptr);
  SendMessageA(GetDlgItem(picker, IDC_PICK_RED), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("50"));
  HWND swatch = nullptr;
  for (HWND w = GetWindow(picker, GW_CHILD); w && !swatch; w = GetWindow(w, GW_HWNDNEXT)) {
    HWND s = GetDlgItem(w, 3);
    char cls[32] = "";
    if (s) GetClassNameA(s, cls, sizeof(cls));
    if (std::string(cls) == "PalPokClass") swatch = s;
  }
  ASSERT_NE(swatch, nullptr);
  SendMessageA(swatch, WM_RBUTTONDOWN, MK_RBUTTON, 0);
  SendMessageA(GetDlgItem(picker, IDC_PICK_GREEN), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("100"));
  // Both panels moved: the brush panel hangs under the colour panel and
  // follows it.
  SetWindowPos(colourPanel, nullptr, 300, 200, 240, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  HWND brushPanel = FindPanel(m_run->FramePid(), "ペン");
  RECT colourRect, brushRect;
  GetWindowRect(colourPanel, &colourRect);
  GetWindowRect(brushPanel, &brushRect);
  EXPECT_EQ(brushRect.left, 300);
  EXPECT_EQ(brushRect.top, 500);
  EXPECT_EQ(brushRect.right - brushRect.left, 240);

  // The exit writes what was changed; the canvas is unchanged, so it closes
  // without asking.
  ASSERT_TRUE(m_run->Close());
  const std::vector<uint8_t> env = FileBytes(m_folder.File("env_.env"));
  ASSERT_EQ(env.size(), 2864u);
  int h, s, v, c, m, y, hh, l, ss;
  RgbToHsv(128, 255, 0, &h, &s, &v, 0);
  RgbToCmy(128, 255, 0, &c, &m, &y);
  RgbToHls(128, 255, 0, &hh, &l, &ss, 0);
  const int32_t colour[12] = {128, 255, 0, h, s, v, c, m, y, hh, l, ss};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(IntAt(env, 36 + 4 * i), colour[i]) << "colour field " << i;
  struct Field {
    size_t offset;
    int32_t value;
  };
  const Field fields[] = {
      {924, 0},                      // the picker's model
      {928, 1},   {936, 1},          // both panels open
      {948, 300 | 200 << 16},        // colour panel place
      {960, 240 | 300 << 16},
      {944, 300 | 500 << 16},        // brush panel place
      {956, 240 | (brushRect.bottom - brushRect.top) << 16},
  };
  for (const Field& f : fields) EXPECT_EQ(IntAt(env, f.offset), f.value) << "env_.env at " << f.offset;
  const std::vector<uint8_t> palette = FileBytes(m_folder.File("palette\\pal.env"));
  ASSERT_EQ(palette.size(), 18560u);
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint8_t want = i == 48 * 3 ? 128 : 0;  // swatch 3: red 128, green and blue 0
    if (palette[i] != want) {
      ADD_FAILURE() << "pal.env byte " << i << " is " << int(palette[i]);
      break;
    }
  }

  // A restart reopens both panels where they were, their buttons drawn.
  ASSERT_TRUE(m_run->StartFrame());
  ASSERT_TRUE(m_run->WaitLog("splash closed", 15000));
  HWND again = FindPanel(m_run->FramePid(), "ペン");
  ASSERT_NE(again, nullptr);
  Park();
  Settle();
  RECT r;
  GetWindowRect(FindPanel(m_run->FramePid(), ""), &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  GetWindowRect(again, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 500);
  ExpectPanels("after a restart");
  ExpectPalette(0, false, -1, "after a restart");
  EXPECT_TRUE(m_run->Close());
}

// A click with no hold at all, as a touchpad's tap gives it: the press and
// the release in one input, at the middle of the window once the cursor
// stands over it.
void QuickClick(HWND target, int x, int y) {
  RECT r;
  GetWindowRect(target, &r);
  const POINT at = {r.left + x, r.top + y};
  SetCursorPos(at.x, at.y);
  // (A static's clicks go to the window under it.)
  auto over = [&] { return WindowFromPoint(at) == target || WindowFromPoint(at) == GetParent(target); };
  for (int i = 0; i < 100 && !over(); ++i) Sleep(30);
  INPUT click[2] = {};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
}
void QuickClickMiddle(HWND target) {
  RECT r;
  GetWindowRect(target, &r);
  QuickClick(target, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
}

// Finds the brush panel's first shown preset cell.
BOOL CALLBACK PenCell(HWND child, LPARAM found) {
  char cls[32] = "";
  GetClassNameA(child, cls, sizeof(cls));
  if (std::string(cls) != "SelPenPenClass" || !IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

bool Gone(HWND window) {
  for (int i = 0; i < 200 && IsWindow(window) && IsWindowVisible(window); ++i) Sleep(25);
  return !IsWindow(window) || !IsWindowVisible(window);
}

// Clicks with no hold act as held ones do: the colour field picks the hue
// under the cursor, the correction dialog's 閉じる closes it and the pen
// editor's OK ends it.
TEST_F(PanelsScreenTest, ClicksWithoutAHoldAct) {
  PostMessageA(Frame(), WM_COMMAND, CMD_FILE_NEW, 0);
  HWND dialog = FindProcessWindow(m_run->FramePid(), "#32770", "新規作成");
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(m_run->WaitLog("command 10002 frame 0"));

  // The colour field: black at first; three quarters across its width is
  // the hue 269 or so.
  for (WPARAM key : {VK_F2, VK_F3}) PostMessageA(Frame(), WM_KEYDOWN, key, 0);
  ASSERT_NE(FindPanel(m_run->FramePid(), "ペン"), nullptr);
  HWND colourPanel = FindPanel(m_run->FramePid(), "");
  ASSERT_NE(colourPanel, nullptr);
  HWND picker = nullptr;
  for (HWND w = GetWindow(colourPanel, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, IDC_PICK_FIELD)) picker = w;
  ASSERT_NE(picker, nullptr);
  Settle();
  EXPECT_EQ(TextOf(GetDlgItem(picker, IDC_PICK_HUE)), "0");
  HWND field = GetDlgItem(picker, IDC_PICK_FIELD);
  RECT fr;
  GetWindowRect(field, &fr);
  QuickClick(field, (fr.right - fr.left) * 3 / 4, (fr.bottom - fr.top) / 2);
  // (The cursor stays where it clicked until the program has served the
  // click, as a hand leaves it.)
  Settle();
  Park();
  const int hue = std::atoi(TextOf(GetDlgItem(picker, IDC_PICK_HUE)).c_str());
  EXPECT_NEAR(hue, 359 * 3 / 4, 8) << "the colour field's pick";

  // The brightness and contrast dialog's 閉じる.
  PostMessageA(Frame(), WM_COMMAND, CMD_CRCT_BRIGHTNESS, 0);
  HWND correction = FindProcessWindow(m_run->FramePid(), "#32770", "色調補正");
  ASSERT_NE(correction, nullptr);
  HWND panel = FindWindowExA(correction, nullptr, "#32770", nullptr);
  ASSERT_NE(panel, nullptr);
  Settle();
  QuickClickMiddle(GetDlgItem(panel, IDC_CRCT_CLOSE));
  EXPECT_TRUE(Gone(correction)) << "閉じる did not close the correction dialog";
  if (IsWindow(correction)) PostMessageA(panel, WM_COMMAND, IDC_CRCT_CLOSE, 0);
  Park();

  // The pen editor, opened from the brush panel's preset, and its OK.
  HWND brushPanel = FindPanel(m_run->FramePid(), "ペン");
  HWND cell = nullptr;
  EnumChildWindows(brushPanel, PenCell, reinterpret_cast<LPARAM>(&cell));
  ASSERT_NE(cell, nullptr);
  PostMessageA(cell, WM_LBUTTONDBLCLK, 0, MAKELPARAM(4, 4));
  HWND editor = FindProcessWindow(m_run->FramePid(), "#32770", "ブラシ");
  ASSERT_NE(editor, nullptr);
  Settle();
  QuickClickMiddle(GetDlgItem(editor, IDOK));
  EXPECT_TRUE(Gone(editor)) << "OK did not end the pen editor";
  if (IsWindow(editor)) PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
  Park();
}

// The texture fixture of slot 1: 80 by 40 pixels in blocks of 20, each of
// one colour and one mask level.
uint32_t TextureBlock(int bx, int by) { return 0x2050A0u + 0x280000u * bx + 0x000030u * by; }
int TextureMask(int bx, int by) { return 240 - 50 * bx - 60 * by; }

TEST_F(PanelsScreenTest, ATextureClickedOnTheTexturePageBecomesTheBrushsPattern) {
  ASSERT_TRUE(m_run->Close());
  const std::string pattern = m_folder.File("pattern");
  CreateDirectoryA(pattern.c_str(), nullptr);
  BmpLayout layout;
  layout.width = 80;
  layout.height = 40;
  layout.bits = 24;
  ASSERT_TRUE(WriteBytes(pattern + "\\00001.bmp", BuildBmp(layout, [](int x, int y) { return TextureBlock(x / 20, y / 20); })));
  layout.bits = 8;
  ASSERT_TRUE(WriteBytes(pattern + "\\00001t.bmp",
                         BuildBmp(layout, [](int x, int y) { return uint32_t(TextureMask(x / 20, y / 20)); })));
  ASSERT_TRUE(m_run->StartFrame());
  ASSERT_TRUE(m_run->WaitLog("splash closed", 15000));

  // A canvas, the paint group, the colour panel's texture page.
  PostMessageA(Frame(), WM_COMMAND, CMD_FILE_NEW, 0);
  HWND dialog = FindProcessWindow(m_run->FramePid(), "#32770", "新規作成");
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(m_run->WaitLog("command 10002 frame 0"));
  PostMessageA(OptionsBar(), WM_COMMAND, 103, 0);
  PostMessageA(Frame(), WM_KEYDOWN, VK_F2, 0);
  HWND colourPanel = FindPanel(m_run->FramePid(), "");
  ASSERT_NE(colourPanel, nullptr);
  PostMessageA(colourPanel, WM_COMMAND, IDC_PANEL_TAB_TEXTURE, 0);
  Settle();
  HWND cell = nullptr;
  for (HWND page = GetWindow(colourPanel, GW_CHILD); page && !cell; page = GetWindow(page, GW_HWNDNEXT))
    if (HWND base = GetDlgItem(page, 100)) cell = GetDlgItem(base, 0);
  ASSERT_NE(cell, nullptr);
  RECT cellRect;
  GetWindowRect(cell, &cellRect);
  EXPECT_EQ(cellRect.right - cellRect.left, 80);

  // Slot 1, the size set to 50 % in the dialog, OK.
  PostMessageA(cell, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  HWND texture = FindProcessWindow(m_run->FramePid(), "#32770", "テクスチャ");
  ASSERT_NE(texture, nullptr);
  HWND panel = nullptr;
  for (HWND w = GetWindow(texture, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, IDC_TEX_TRACK_SIZE)) panel = w;
  ASSERT_NE(panel, nullptr);
  RECT track;
  GetWindowRect(GetDlgItem(panel, IDC_TEX_TRACK_SIZE), &track);
  const int w = track.right - track.left, sizeMax = 50000 / 80;
  int x = 4;
  while (sizeMax * (x - 4) / (w - 9) < 50) ++x;
  const POINT at = {track.left + x, track.top + 8};
  SetCursorPos(at.x, at.y);
  for (int i = 0; i < 100 && WindowFromPoint(at) != GetDlgItem(panel, IDC_TEX_TRACK_SIZE); ++i) Sleep(30);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  SendInput(1, &input, sizeof(input));
  Sleep(300);
  input.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(1, &input, sizeof(input));
  Sleep(800);  // the program serves the press in its own time
  Park();
  PostMessageA(panel, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(m_run->WaitLog("command 20005 frame 0"));
  Settle();

  // The options bar's swatch shows the pattern at half its size: blocks of
  // 10 pixels, inside its two frames.
  HWND swatch = GetDlgItem(OptionsBar(), 120);
  RECT sr;
  GetWindowRect(swatch, &sr);
  const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  const std::vector<COLORREF> shown = ScreenPixels(sr.left, sr.top, sw, sh);
  int wrong = 0;
  for (int y = 2; y < sh - 2; ++y)
    for (int x = 2; x < sw - 2; ++x) {
      const uint32_t c = TextureBlock(x / 10, y / 10);
      if (shown[static_cast<size_t>(y * sw + x)] != RGB(c >> 16, (c >> 8) & 255, c & 255)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "swatch pixels that are not the pattern's";
  ExpectBitmap(GetDlgItem(Palette(), ToolBar2FindTool(CMD_TOOL_BRUSH)), "tb2_pen__", "brush chosen by the texture");

  // The cell's cache: what the BMP writer makes of the composite.
  DibRec* expected = DibRecMake(80, 40, 32);
  ASSERT_NE(expected, nullptr);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      const uint32_t c = TextureBlock(x / 20, y / 20);
      const int m = TextureMask(x / 20, y / 20);
      const int channels[3] = {int(c & 255), int((c >> 8) & 255), int(c >> 16)};
      uint8_t* p = DibRecRow(expected, y) + 4 * x;
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255, (m * channels[k] + 128) / 255 + 255 - m));
    }
  const std::string want = m_folder.File("expected.bmp");
  ASSERT_TRUE(PackedDibSaveBmp(want.c_str(), expected->block, DibRecBlockBytes(expected)));
  DibRecRelease(&expected);
  EXPECT_EQ(FileBytes(pattern + "\\00001_t.bmp"), FileBytes(want));
  EXPECT_TRUE(m_run->Close());
}

// The program's top-level X windows from the highest down, as the X server
// stacks them (xwininfo lists the root's children top first): what a user
// sees and where a click lands, whatever Wine's own order of the windows
// says. Wine names each window's X window in its property
// __wine_x11_whole_window.
std::vector<unsigned long> XStacking() {
  const std::string out = "/tmp/lumivo_xstack_" + std::to_string(GetCurrentProcessId()) + ".txt";
  std::string line =
      "/bin/sh -c \"xwininfo -root -children >" + out + ".part 2>&1; mv " + out + ".part " + out + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  std::vector<unsigned long> ids;
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return ids;
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // (A Unix program's handle does not say when it ends: the file's rename does.)
  const std::string path = "Z:" + out;
  for (int i = 0; i < 400 && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(25);
  const std::vector<uint8_t> bytes = FileBytes(path);
  DeleteFileA(path.c_str());
  const std::string text(bytes.begin(), bytes.end());
  for (size_t at = text.find("\n     0x"); at != std::string::npos; at = text.find("\n     0x", at + 1))
    ids.push_back(std::strtoul(text.c_str() + at + 6, nullptr, 16));
  return ids;
}

unsigned long XWindowOf(HWND window) {
  return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(GetPropA(window, "__wine_x11_whole_window")));
}

// Where the window lies in the X stacking, 0 the highest; -1 when it is
// not there.
int XPlace(const std::vector<unsigned long>& stacking, HWND window) {
  const auto it = std::find(stacking.begin(), stacking.end(), XWindowOf(window));
  return it == stacking.end() ? -1 : static_cast<int>(it - stacking.begin());
}

// The colour panel's page that the tab shows: the picker with its field,
// the texture page with its grid.
HWND PageOfTab(HWND colourPanel, int tab) {
  for (HWND page = GetWindow(colourPanel, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT)) {
    if (tab == IDC_PANEL_TAB_PICKER && GetDlgItem(page, IDC_PICK_FIELD)) return page;
    if (tab == IDC_PANEL_TAB_TEXTURE && FindWindowExA(page, nullptr, "TexSelBaseClass", nullptr)) return page;
  }
  return nullptr;
}

// A maximised frame and both panels open: after each modal dialog the
// panels lie above the frame on the screen, and a click on a panel reaches
// it (the colour panel's tab turns the page). Wine used to leave the frame
// over them once the dialog had gone.
TEST_F(PanelsScreenTest, PanelsStayAboveTheMaximisedFrameAfterEachDialog) {
  PostMessageA(Frame(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  for (WPARAM key : {VK_F2, VK_F3}) PostMessageA(Frame(), WM_KEYDOWN, key, 0);
  ASSERT_NE(FindPanel(m_run->FramePid(), "ペン"), nullptr);
  Settle();
  ASSERT_TRUE(IsZoomed(Frame()));
  HWND colour = FindPanel(m_run->FramePid(), ""), brush = FindPanel(m_run->FramePid(), "ペン");
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(XWindowOf(Frame()), 0u) << "no X window: the display is not Wine's X11 one";

  struct Dialog {
    const char* what;
    int command;
    const char* caption;
    int close;  // the command that ends it, sent to the dialog or its inner panel
  };
  const Dialog dialogs[] = {
      {"新規作成 OK", CMD_FILE_NEW, "新規作成", IDOK},
      {"色調補正 閉じる", CMD_CRCT_BRIGHTNESS, "色調補正", IDC_CRCT_CLOSE},
      {"新規作成 Cancel", CMD_FILE_NEW, "新規作成", IDCANCEL},
  };
  int tab = IDC_PANEL_TAB_TEXTURE;
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.what);
    PostMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(d.command), 0);
    HWND dialog = FindProcessWindow(m_run->FramePid(), "#32770", d.caption);
    ASSERT_NE(dialog, nullptr);
    Settle();
    HWND inner = FindWindowExA(dialog, nullptr, "#32770", nullptr);
    PostMessageA(inner && GetDlgItem(inner, d.close) ? inner : dialog, WM_COMMAND, static_cast<WPARAM>(d.close), 0);
    ASSERT_TRUE(Gone(dialog));
    Settle();

    // On the screen: both panels above the frame (waited for: the program
    // puts them back in its own time).
    std::vector<unsigned long> stacking;
    auto above = [&] {
      stacking = XStacking();
      const int frame = XPlace(stacking, Frame());
      return frame >= 0 && XPlace(stacking, colour) >= 0 && XPlace(stacking, colour) < frame &&
             XPlace(stacking, brush) >= 0 && XPlace(stacking, brush) < frame;
    };
    bool ok = above();
    for (int i = 0; i < 20 && !ok; ++i) {
      Sleep(100);
      ok = above();
    }
    EXPECT_TRUE(ok) << "X stacking places: frame " << XPlace(stacking, Frame()) << ", colour panel "
                    << XPlace(stacking, colour) << ", brush panel " << XPlace(stacking, brush);

    // A real click on the colour panel's other tab turns its page.
    HWND button = GetDlgItem(colour, tab);
    ASSERT_NE(button, nullptr);
    RECT r;
    GetWindowRect(button, &r);
    const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(middle), button) << "the tab is not what lies at its place";
    QuickClickMiddle(button);
    HWND page = PageOfTab(colour, tab);
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 100 && !IsWindowVisible(page); ++i) Sleep(30);
    EXPECT_TRUE(IsWindowVisible(page)) << "the click on the tab did not reach the panel";
    Park();
    tab = tab == IDC_PANEL_TAB_TEXTURE ? IDC_PANEL_TAB_PICKER : IDC_PANEL_TAB_TEXTURE;
  }
  EXPECT_TRUE(m_run->Close());
}

}  // namespace
