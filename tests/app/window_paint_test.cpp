// Every dialog and panel of the running program shows what it holds the
// moment it opens: each is opened through its own command or click on a
// canvas, captured from the screen as first shown, then repainted whole
// (itself and every window inside it, backgrounds erased) and captured
// again. The two captures must be equal, and every static and button with
// a text, and every owner-drawn item that draws one, must lie whole inside
// the windows that hold it and hold pixels of the text colour where it
// draws its label (a button inside its edges, beside its box). The
// resizable ones are checked again after a resize.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "program_run.h"
#include "res/ids.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/screen_pixels.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;

// Dark enough to be text on the faces the program uses, black or the grey
// RGB (128, 128, 128) of its quieter labels; a disabled item draws its text
// in the system's grey.
bool TextColoured(COLORREF c, bool enabled) {
  const int top = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
  if (top <= 0x80) return true;
  return !enabled && c == GetSysColor(COLOR_GRAYTEXT);
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// Visible all the way up to the top window, and of some size.
bool Shown(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  return IsWindowVisible(child) && r.right > r.left && r.bottom > r.top;
}

// A static or button that draws the text it holds.
bool DrawsItsText(HWND child) {
  const std::string cls = ClassOf(child);
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  if (lstrcmpiA(cls.c_str(), "Static") == 0) {
    const LONG type = style & SS_TYPEMASK;
    if (type > SS_SIMPLE && type != SS_LEFTNOWORDWRAP) return false;
  } else if (lstrcmpiA(cls.c_str(), "Button") == 0) {
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW) return false;
  } else {
    return false;
  }
  return !TextOf(child).empty();
}

// Where a button draws its label, in screen coordinates: a push button's
// inside its 3-D edges, default frame and focus rectangle, a check box's
// or radio button's beside its box. The edges and the box are dark, so
// that a look at the whole of the control would take them for the label.
// Other controls, and buttons that draw a picture or draw themselves, are
// looked at whole.
RECT LabelArea(HWND child, const RECT& whole) {
  constexpr int kPushEdges = 4;  // edge 2, default frame 1, focus rectangle 1
  constexpr int kCheckBox = 16;  // the box of 13 and the gap before the label
  RECT area = whole;
  if (lstrcmpiA(ClassOf(child).c_str(), "Button") != 0) return area;
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  const LONG type = style & BS_TYPEMASK;
  if (type == BS_OWNERDRAW || type == BS_GROUPBOX || type == BS_USERBUTTON || (style & (BS_ICON | BS_BITMAP)))
    return area;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE)) {
    InflateRect(&area, -kPushEdges, -kPushEdges);
  } else if (style & BS_LEFTTEXT) {
    area.right -= kCheckBox;
  } else {
    area.left += kCheckBox;
  }
  return IsRectEmpty(&area) ? whole : area;
}

// With LUMIVO_PAINT_DUMP naming a folder, the two captures of a window that
// a repaint changes are written there as BMP files, to be looked at.
void DumpCaptures(const std::string& what, int width, const std::vector<COLORREF>& first,
                  const std::vector<COLORREF>& second) {
  char folder[MAX_PATH] = "";
  if (!GetEnvironmentVariableA("LUMIVO_PAINT_DUMP", folder, sizeof(folder))) return;
  BmpLayout layout;
  layout.width = width;
  layout.height = -static_cast<int>(first.size() / width);
  for (int k = 0; k < 2; ++k) {
    const std::vector<COLORREF>& pixels = k ? second : first;
    WriteBytes(std::string(folder) + "\\" + what + (k ? "-repainted.bmp" : "-shown.bmp"),
               BuildBmp(layout, [&](int x, int y) {
                 const COLORREF c = pixels[static_cast<size_t>(y) * width + x];
                 return (uint32_t(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
               }));
  }
}

struct Window {
  const char* what;
  // Opens the window and returns it (null when it did not appear).
  std::function<HWND(HWND frame, DWORD pid)> open;
  // Closes what open opened.
  std::function<void(HWND frame, HWND window)> close;
  // Owner-drawn items (ids among the windows inside it) that draw a text.
  std::vector<int> ownerDrawnTexts;
  bool resizable = false;
  // A change of what it shows (null: none), checked again afterwards.
  std::function<void(HWND window)> change;
};

class WindowPaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TestFolder();
    s_run = new ProgramRun(s_folder->Path());
    s_run->AddShippedSettings();
    // The effect dialogs list what the filter plug-ins beside the program
    // offer; the material folder is where the parts box opens.
    s_run->AddPluginFolder("filter");
    CreateDirectoryA(s_folder->File("material").c_str(), nullptr);
    // A texture with a mask in the first slot, which opens the texture
    // dialog when chosen.
    CreateDirectoryA(s_folder->File("pattern").c_str(), nullptr);
    BmpLayout texture;
    texture.width = texture.height = 32;
    WriteBytes(s_folder->File("pattern\\00001.bmp"), BuildBmp(texture, [](int x, int y) { return BmpPattern(24, x, y); }));
    WriteBytes(s_folder->File("pattern\\00001t.bmp"),
               BuildBmp(texture, [](int x, int) { return 0x010101u * static_cast<uint32_t>(x * 8); }));
    s_started = s_run->StartFrame() && s_run->WaitLog("splash closed", 15000);
    if (!s_started) return;
    SetWindowPos(s_run->Frame(), HWND_TOP, 0, 0, 1000, 700, SWP_NOZORDER);
    SendMessageA(s_run->Frame(), kTestHookCanvasMsg, 0, 0);
    s_started = s_run->WaitLog("test canvas made");
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  static void TearDownTestSuite() {
    delete s_run;
    delete s_folder;
  }
  void SetUp() override { ASSERT_TRUE(s_started) << "the program or its canvas did not appear"; }

  // Lets the window's thread serve what was posted and sent to it, then the
  // screen settle.
  static void Settle(HWND window) {
    DWORD_PTR result;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    Sleep(250);
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
  }

  // The window's pixels once they have stopped changing: a loaded machine can
  // leave a first paint, or a preview worker's, unfinished at the first look.
  static std::vector<COLORREF> SettledPixels(HWND window) {
    Settle(window);
    std::vector<COLORREF> last = WindowPixels(window);
    for (int i = 0; i < 40; ++i) {
      Settle(window);
      std::vector<COLORREF> now = WindowPixels(window);
      if (now == last) break;
      last = std::move(now);
    }
    return last;
  }

  // The window captured as it stands, then after a full repaint; the items
  // without their text. Empty when all is well.
  static std::string Faults(HWND window, const std::vector<int>& ownerDrawnTexts, const std::string& what) {
    std::string faults;
    const std::vector<COLORREF> first = SettledPixels(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const std::vector<COLORREF> second = SettledPixels(window);
    RECT outer;
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left;
    if (first.size() != second.size()) {
      faults += " (the window changed its size)";
    } else {
      // Where the captures differ, by the innermost window under it; the
      // blinking caret of an edit with the focus is no repaint's doing.
      RECT caret = {0, 0, 0, 0};
      GUITHREADINFO gui = {};
      gui.cbSize = sizeof(gui);
      if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui) && gui.hwndCaret &&
          IsChild(window, gui.hwndCaret)) {
        caret = gui.rcCaret;
        MapWindowPoints(gui.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
        InflateRect(&caret, 1, 1);
      }
      std::vector<std::string> differ;
      for (size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i]) continue;
        POINT p = {outer.left + static_cast<LONG>(i % width), outer.top + static_cast<LONG>(i / width)};
        if (PtInRect(&caret, p)) continue;
        HWND under = WindowFromPoint(p);
        // (Not what another window over it, or the caret of one beside it, does.)
        if (under != window && !IsChild(window, under)) continue;
        char where[96];
        std::snprintf(where, sizeof(where), " repaint changes %s %d", ClassOf(under).c_str(), GetDlgCtrlID(under));
        if (std::find(differ.begin(), differ.end(), where) == differ.end()) differ.push_back(where);
      }
      for (const std::string& d : differ) faults += d;
      if (!differ.empty()) DumpCaptures(what, width, first, second);
    }
    for (HWND child : dlgdrv::ChildWindows(window)) {
      if (!Shown(child)) continue;
      const int id = GetDlgCtrlID(child);
      const bool listed =
          std::find(ownerDrawnTexts.begin(), ownerDrawnTexts.end(), id) != ownerDrawnTexts.end();
      if (!listed && !DrawsItsText(child)) continue;
      RECT whole, seen;
      GetWindowRect(child, &whole);
      seen = whole;
      char name[96];
      std::snprintf(name, sizeof(name), " %s %d \"%s\"", ClassOf(child).c_str(), id, TextOf(child).c_str());
      // What of it its parents let show; a page laid out at size zero
      // hides what it holds on purpose.
      bool visible = true, hidden = false;
      for (HWND up = GetParent(child); visible && up; up = up == window ? nullptr : GetParent(up)) {
        RECT area;
        GetClientRect(up, &area);
        hidden = hidden || IsRectEmpty(&area);
        MapWindowPoints(up, nullptr, reinterpret_cast<POINT*>(&area), 2);
        visible = IntersectRect(&seen, &seen, &area) != FALSE;
      }
      if (hidden) continue;
      if (!visible) {
        faults += name + std::string(" outside its window");
        continue;
      }
      if (!EqualRect(&seen, &whole)) faults += name + std::string(" cut off");
      RECT label = LabelArea(child, whole);
      if (listed || !IntersectRect(&label, &label, &seen)) label = seen;
      const std::vector<COLORREF> pixels =
          ScreenPixels(label.left, label.top, label.right - label.left, label.bottom - label.top);
      const bool enabled = IsWindowEnabled(child) != FALSE;
      if (std::none_of(pixels.begin(), pixels.end(), [enabled](COLORREF c) { return TextColoured(c, enabled); }))
        faults += name + std::string(" without text");
    }
    return faults;
  }

  static void Check(const Window& w) {
    HWND window = w.open(s_run->Frame(), s_run->FramePid());
    ASSERT_NE(window, nullptr) << w.what << " did not open";
    EXPECT_EQ(Faults(window, w.ownerDrawnTexts, w.what), "") << w.what << " as first shown";
    if (w.change) {
      w.change(window);
      EXPECT_EQ(Faults(window, w.ownerDrawnTexts, std::string(w.what) + " changed"), "") << w.what << " after its change";
    }
    if (w.resizable) {
      RECT r;
      GetWindowRect(window, &r);
      SetWindowPos(window, nullptr, 0, 0, r.right - r.left + 60, r.bottom - r.top + 80, SWP_NOMOVE | SWP_NOZORDER);
      EXPECT_EQ(Faults(window, w.ownerDrawnTexts, std::string(w.what) + " resized"), "") << w.what << " after a resize";
      SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
      EXPECT_EQ(Faults(window, w.ownerDrawnTexts, std::string(w.what) + " back"), "") << w.what << " resized back";
    }
    w.close(s_run->Frame(), window);
    for (int i = 0; i < 200 && IsWindow(window) && IsWindowVisible(window); ++i) Sleep(25);
    Settle(s_run->Frame());
    // (What it held disabled while it stood takes input again.)
    EXPECT_TRUE(IsWindowEnabled(s_run->Frame())) << "the frame stays disabled after " << w.what;
  }

  static TestFolder* s_folder;
  static ProgramRun* s_run;
  static bool s_started;
};
TestFolder* WindowPaintTest::s_folder = nullptr;
ProgramRun* WindowPaintTest::s_run = nullptr;
bool WindowPaintTest::s_started = false;

// A command of the frame that opens a modal dialog with the caption.
std::function<HWND(HWND, DWORD)> ByCommand(int command, const char* caption) {
  return [command, caption](HWND frame, DWORD pid) {
    SetForegroundWindow(frame);
    PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
    return FindProcessWindow(pid, "#32770", caption);
  };
}
void Cancel(HWND, HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }
// The correction dialogs close through their panel's Close.
void ClosePanel(HWND, HWND dialog) {
  if (HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr)) PostMessageA(panel, WM_COMMAND, 1, 0);
}

// The dialogs that end by their close box.
void CloseBox(HWND, HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::vector<int> Range(int first, int count) {
  std::vector<int> ids;
  for (int k = 0; k < count; ++k) ids.push_back(first + k);
  return ids;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The labels and values of n slider rows numbered from the bases.
std::vector<int> SliderTexts(int label, int value, int n) { return Join(Range(label, n), Range(value, n)); }

// The floating panels open with their keys (and stay open, which is why
// these cases come last).
HWND ColourPanel(HWND frame, DWORD pid) {
  auto find = [pid](int timeout) {
    return FindProcessWindowWhere(
        pid, "#32770", [](HWND w) { return GetDlgItem(w, IDC_PANEL_TAB_PICKER) != nullptr; }, timeout);
  };
  if (HWND panel = find(0)) return panel;
  PostMessageA(frame, WM_KEYDOWN, VK_F2, 0);
  return find(10000);
}
HWND BrushPanel(HWND frame, DWORD pid) {
  if (HWND panel = FindProcessWindow(pid, "#32770", "ペン", 0)) return panel;
  PostMessageA(frame, WM_KEYDOWN, VK_F3, 0);
  return FindProcessWindow(pid, "#32770", "ペン");
}

TEST_F(WindowPaintTest, CorrectionDialogsShowEveryControl) {
  const Window windows[] = {
      {"brightness-contrast", ByCommand(21034, "色調補正"), ClosePanel,
       Join(SliderTexts(IDC_BRCONT_LABEL, IDC_BRCONT_VALUE, 6), {IDC_BRCONT_RGB, IDC_BRCONT_CMY}), false,
       // The balance in CMY: the labels and bars change.
       [](HWND dialog) {
         if (HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr))
           SendMessageA(panel, WM_COMMAND, IDC_BRCONT_CMY, 0);
       }},
      {"tone curve", ByCommand(21023, "トーンカーブ"), ClosePanel, {}},
      {"histogram", ByCommand(21035, "ヒストグラム"), ClosePanel, {}},
      {"focus", ByCommand(21058, "フォーカス"), ClosePanel, SliderTexts(IDC_SLIDER_LABEL, IDC_SLIDER_VALUE, 1)},
      {"dodge", ByCommand(21060, "覆い焼き"), ClosePanel, SliderTexts(IDC_SLIDER_LABEL, IDC_SLIDER_VALUE, 1)},
      {"burn", ByCommand(21061, "焼き込み"), ClosePanel, SliderTexts(IDC_SLIDER_LABEL, IDC_SLIDER_VALUE, 1)},
      {"colour temperature", ByCommand(CMD_CRCT_TEMPERATURE, "色温度"), CloseBox,
       SliderTexts(IDC_SLIDER_LABEL, IDC_SLIDER_VALUE, 1)},
      {"lens correction", ByCommand(CMD_CRCT_LENS, "レンズ補正"), CloseBox, {}},
      {"keystone correction", ByCommand(CMD_CRCT_KEYSTONE, "変形補正"), CloseBox, {}},
      {"rotation", ByCommand(CMD_CRCT_ROTATE, "回転"), CloseBox, {}},
      {"text", ByCommand(21041, "文字"), [](HWND, HWND dialog) {
         if (HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr)) PostMessageA(panel, WM_COMMAND, IDCANCEL, 0);
       }, {}},
  };
  for (const Window& w : windows) Check(w);
}

// A command that works on the selection's mask: the selection is inverted
// first, which makes one, and dropped again when the dialog has closed.
std::function<HWND(HWND, DWORD)> OnSelection(int command, const char* caption) {
  return [command, caption](HWND frame, DWORD pid) {
    SendMessageA(frame, WM_COMMAND, CMD_SEL_INVERT, 0);
    return ByCommand(command, caption)(frame, pid);
  };
}
void CancelAndDeselect(HWND frame, HWND dialog) {
  Cancel(frame, dialog);
  for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
  PostMessageA(frame, WM_COMMAND, CMD_SEL_NONE, 0);
}

// The effect dialogs' level buttons and preview switch.
std::vector<int> EffectTexts() { return Join(Range(IDC_EFFECT_LEVEL, 5), {IDC_EFFECT_SWITCH}); }
void ChooseSecondEffect(HWND dialog) {
  HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
  ASSERT_NE(panel, nullptr);
  // (The effects that the plug-ins beside the program offer.)
  ASSERT_GT(SendDlgItemMessageA(panel, IDC_EFFECT_COMBO, CB_GETCOUNT, 0, 0), 1) << "no effects listed";
  SendDlgItemMessageA(panel, IDC_EFFECT_COMBO, CB_SETCURSEL, 1, 0);
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_EFFECT_COMBO, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_EFFECT_COMBO)));
}

TEST_F(WindowPaintTest, TheEffectAndImageDialogsShowEveryControl) {
  const Window windows[] = {
      // Each with another effect chosen afterwards.
      {"effect", ByCommand(CMD_CRCT_EFFECT, "エフェクト"), ClosePanel, EffectTexts(), false, ChooseSecondEffect},
      {"camera effect", ByCommand(CMD_CRCT_CAMERA, "カメラ効果"), ClosePanel, EffectTexts(), false,
       ChooseSecondEffect},
      // The rotated copy opens the rotation dialog on the active canvas.
      {"rotated copy", ByCommand(CMD_IMAGE_ROTATED_COPY, "回転"), CloseBox, {}},
      {"channel copy", ByCommand(CMD_IMAGE_CHANNEL_COPY, "チャンネル間のコピー"), Cancel, {}},
      {"selection grow", OnSelection(CMD_SEL_GROW, "領域を太らせる"), CancelAndDeselect, {}},
      {"selection shrink", OnSelection(CMD_SEL_SHRINK, "領域を痩せさせる"), CancelAndDeselect, {}},
      {"material folder", ByCommand(CMD_EDIT_PASTE_MATERIAL, "素材フォルダ"), Cancel, {}, true},
      // The tool's panel, which the layer tool takes down again.
      {"trimming panel",
       [](HWND frame, DWORD pid) {
         PostMessageA(frame, WM_COMMAND, CMD_TOOL_TRIM, 0);
         return FindProcessWindow(pid, "#32770", "トリミング");
       },
       [](HWND frame, HWND) { PostMessageA(frame, WM_COMMAND, CMD_TOOL_LAYER, 0); },
       {IDC_TRIM_START_LABEL, IDC_TRIM_END_LABEL, IDC_TRIM_START_X_LABEL, IDC_TRIM_START_Y_LABEL,
        IDC_TRIM_END_X_LABEL, IDC_TRIM_END_Y_LABEL}},
      // Compositing with no second canvas to take from says so in a message box.
      {"message box",
       [](HWND frame, DWORD pid) {
         PostMessageA(frame, WM_COMMAND, CMD_CRCT_COMPOSITE, 0);
         return FindProcessWindowWhere(pid, "#32770", [](HWND w) { return GetDlgItem(w, IDC_MSGBOX_LIST) != nullptr; });
       },
       [](HWND, HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }, {IDC_MSGBOX_LIST}},
      // Compositing takes its source from a second canvas, made here.
      {"compositing",
       [](HWND frame, DWORD pid) {
         SendMessageA(frame, kTestHookCanvasMsg, MAKEWPARAM(48, 40), 0);
         Settle(frame);
         return ByCommand(CMD_CRCT_COMPOSITE, "画像の合成")(frame, pid);
       },
       // (Through its panel's Cancel.)
       [](HWND, HWND dialog) {
         if (HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr)) PostMessageA(panel, WM_COMMAND, IDCANCEL, 0);
       },
       {IDC_MIX_PERCENT, IDC_MIX_PERCENT + 1, IDC_MIX_LABEL, IDC_MIX_LABEL + 1, IDC_MIX_PATTERN_LABEL}},
  };
  for (const Window& w : windows) Check(w);
}

// The brush button's tooltip, drawn over the Apply button beside it, goes
// when the pointer moves on to Apply.
TEST_F(WindowPaintTest, TheBrushButtonsTooltipGoesWithThePointer) {
  HWND dialog = ByCommand(21034, "色調補正")(s_run->Frame(), s_run->FramePid());
  ASSERT_NE(dialog, nullptr);
  HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
  ASSERT_NE(panel, nullptr);
  Settle(dialog);
  RECT brush, apply;
  GetWindowRect(GetDlgItem(panel, 19997), &brush);
  GetWindowRect(GetDlgItem(panel, 19999), &apply);
  const std::vector<COLORREF> before = WindowPixels(dialog);
  SetCursorPos((brush.left + brush.right) / 2, (brush.top + brush.bottom) / 2);
  Sleep(800);
  const std::vector<COLORREF> tip = WindowPixels(dialog);
  SetCursorPos((apply.left + apply.right) / 2, (apply.top + apply.bottom) / 2);
  Sleep(800);
  const std::vector<COLORREF> after = WindowPixels(dialog);
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  Sleep(300);
  EXPECT_NE(before, tip) << "no tooltip";
  EXPECT_EQ(before, after) << "the tooltip stays";
  ClosePanel(nullptr, dialog);
  for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
}

TEST_F(WindowPaintTest, TheExifPanelShowsItsRowsAlsoAfterAResize) {
  const Window exif = {
      "Exif panel",
      [](HWND frame, DWORD pid) {
        PostMessageA(frame, WM_COMMAND, CMD_VIEW_EXIF_PANEL, 0);
        return FindProcessWindowWhere(pid, "#32770", [](HWND w) { return GetDlgItem(w, IDC_EXIF_ROWS) != nullptr; });
      },
      [](HWND frame, HWND) { PostMessageA(frame, WM_COMMAND, CMD_VIEW_EXIF_PANEL, 0); },
      {0}, true};
  Check(exif);
}

TEST_F(WindowPaintTest, TheFramesDialogsShowEveryControl) {
  const Window windows[] = {
      {"new image", ByCommand(10002, "新規作成"), Cancel, {}},
      {"display options", ByCommand(11000, "表示設定"), Cancel, {}},
      {"rulers", ByCommand(11013, "ルーラー"), Cancel, {}},
      {"grid", ByCommand(11021, "グリッド"), Cancel, {}},
      // The colour choice that the grid's colour button opens over it.
      {"colour choice",
       [](HWND frame, DWORD pid) -> HWND {
         HWND grid = ByCommand(11021, "グリッド")(frame, pid);
         if (!grid) return nullptr;
         PostMessageA(grid, WM_COMMAND, IDC_GRID_COLOR, 0);
         return FindProcessWindow(pid, "#32770", "グリッドの色");
       },
       [](HWND, HWND dialog) {
         HWND grid = GetWindow(dialog, GW_OWNER);
         PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
         for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
         if (grid) PostMessageA(grid, WM_COMMAND, IDCANCEL, 0);
       },
       {}},
      {"make blank", ByCommand(21012, "白紙作成"), Cancel, {}},
      {"resized duplicate", ByCommand(21028, "大きさを変えて複製"), Cancel, {}},
      {"channel lock", ByCommand(22001, "チャンネルロック"), Cancel, {}},
      {"layer options", ByCommand(25002, "レイヤーオプション"), Cancel, {}},
      {"name input", ByCommand(14011, "名前の入力"), Cancel, {}},
      {"camera input", ByCommand(10019, "デジタルカメラから入力"), Cancel, {}},
      {"gradation fill", ByCommand(CMD_IMAGE_GRADATION_FILL, "グラデーション作成"), Cancel, {}},
      {"canvas size", ByCommand(CMD_IMAGE_CANVAS_SIZE, "キャンバスサイズ変更"), Cancel, {}},
      {"tablet settings", ByCommand(11023, "タブレット設定"),
       [](HWND frame, HWND) { PostMessageA(frame, WM_COMMAND, 11023, 0); }, {}},
      // The part the program adds below the file dialog's own controls.
      {"File > Open",
       [](HWND frame, DWORD pid) -> HWND {
         PostMessageA(frame, WM_COMMAND, CMD_FILE_OPEN, 0);
         HWND dialog = FindProcessWindowWhere(pid, "#32770", [](HWND w) {
           HWND extra = FindWindowExA(w, nullptr, "#32770", nullptr);
           return extra && GetDlgItem(extra, IDC_FILE_LIST);
         });
         return dialog ? FindWindowExA(dialog, nullptr, "#32770", nullptr) : nullptr;
       },
       [](HWND, HWND extra) { PostMessageA(GetParent(extra), WM_COMMAND, IDCANCEL, 0); }, {}},
  };
  for (const Window& w : windows) Check(w);
}

// The glyph of a button on the screen: the pixels distinctly darker than
// the button's face (the most common colour inside its edges) within the
// face's extent, so that the edges around it are left out; rows from the
// top.
std::vector<std::vector<bool>> Glyph(const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const std::vector<COLORREF> pixels = ScreenPixels(r.left, r.top, w, h);
  std::vector<std::pair<int, COLORREF>> counts;
  for (int i = 0; i < w * h; ++i) {
    if (i % w < 3 || i % w >= w - 3 || i / w < 3 || i / w >= h - 3) continue;
    const COLORREF c = pixels[i];
    auto at = std::find_if(counts.begin(), counts.end(), [c](const auto& e) { return e.second == c; });
    if (at == counts.end()) counts.emplace_back(1, c); else ++at->first;
  }
  const COLORREF face = std::max_element(counts.begin(), counts.end())->second;
  RECT box = {w, h, -1, -1};
  for (int i = 0; i < w * h; ++i)
    if (pixels[i] == face) {
      box.left = std::min<LONG>(box.left, i % w);
      box.right = std::max<LONG>(box.right, i % w);
      box.top = std::min<LONG>(box.top, i / w);
      box.bottom = std::max<LONG>(box.bottom, i / w);
    }
  auto level = [](COLORREF c) { return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}); };
  std::vector<std::vector<bool>> dark(h, std::vector<bool>(w, false));
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      dark[y][x] = level(pixels[static_cast<size_t>(y) * w + x]) + 0x30 < level(face);
  return dark;
}

// The glyph as rows of '#' and '.', for the failure messages.
std::string Picture(const std::vector<std::vector<bool>>& dark) {
  std::string out;
  for (const auto& row : dark) {
    out += "\n";
    for (bool d : row) out += d ? '#' : '.';
  }
  return out;
}

// How the glyph lies: its dark pixels, its bounding box, and the pixels that
// differ from the glyph mirrored left to right within that box.
struct GlyphShape {
  int count = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, unmirrored = 0;
};
GlyphShape ShapeOf(const std::vector<std::vector<bool>>& dark) {
  GlyphShape s;
  for (int y = 0; y < static_cast<int>(dark.size()); ++y)
    for (int x = 0; x < static_cast<int>(dark[y].size()); ++x)
      if (dark[y][x]) {
        ++s.count;
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
        s.top = std::min(s.top, y);
        s.bottom = std::max(s.bottom, y);
      }
  for (int y = s.top; y <= s.bottom; ++y)
    for (int x = s.left; x <= s.right; ++x)
      if (dark[y][x] != dark[y][s.left + s.right - x]) ++s.unmirrored;
  return s;
}

// The screen rectangle of the window's part that answers the hit test with
// code, searched in the top rows of the window from the right; empty when
// none.
RECT HitRect(HWND window, LRESULT code) {
  RECT w;
  GetWindowRect(window, &w);
  auto hit = [window](int x, int y) {
    DWORD_PTR result = HTNOWHERE;
    SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 5000, &result);
    return static_cast<LRESULT>(result);
  };
  for (int y = w.top; y < w.top + 40 && y < w.bottom; ++y)
    for (int x = w.right - 1; x > w.right - 120 && x > w.left; --x) {
      if (hit(x, y) != code) continue;
      RECT r = {x, y, x + 1, y + 1};
      while (r.left > w.left && hit(r.left - 1, y) == code) --r.left;
      while (r.bottom < w.bottom && hit(x, r.bottom) == code) ++r.bottom;
      return r;
    }
  return RECT{0, 0, 0, 0};
}

// The caption buttons of a canvas draw the symbols of Wine's symbol font
// (Marlett): without it they show the letters "0", "1" and "r" of another
// face. The close button's cross and the maximise button's box look the
// same mirrored left to right, which an "r" or a "1" does not; the minimise
// button's bar lies flat at the bottom, where a "0" stands as tall as a
// letter.
TEST_F(WindowPaintTest, TheCanvasCaptionButtonsDrawTheirSymbols) {
  HWND client = FindWindowExA(s_run->Frame(), nullptr, "MDIClient", nullptr);
  ASSERT_NE(client, nullptr);
  HWND canvas = GetWindow(client, GW_CHILD);
  while (canvas && !IsWindowVisible(canvas)) canvas = GetWindow(canvas, GW_HWNDNEXT);
  ASSERT_NE(canvas, nullptr);
  ShowWindow(canvas, SW_RESTORE);
  BringWindowToTop(canvas);
  Settle(canvas);
  RedrawWindow(canvas, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Settle(canvas);
  const struct {
    LRESULT code;
    const char* what;
    bool mirrored;
  } buttons[] = {{HTCLOSE, "close", true}, {HTMAXBUTTON, "maximise", true}, {HTMINBUTTON, "minimise", false}};
  for (const auto& b : buttons) {
    const RECT r = HitRect(canvas, b.code);
    ASSERT_FALSE(IsRectEmpty(&r)) << "the canvas has no " << b.what << " button";
    const std::vector<std::vector<bool>> dark = Glyph(r);
    const GlyphShape s = ShapeOf(dark);
    EXPECT_GE(s.count, 4) << b.what << " button without its symbol:" << Picture(dark);
    if (s.count < 4) continue;
    if (b.mirrored)
      EXPECT_LE(s.unmirrored * 5, s.count) << b.what << " button does not show its symbol:" << Picture(dark);
    else
      EXPECT_LE(s.bottom - s.top, 2) << b.what << " button does not show its bar:" << Picture(dark);
  }
}

// The file dialog's name box shows underscores (IPAGothic's hinting lost
// them at the dialog's size) and the descenders of a name whole, in the
// face that every dialog of the program takes for the Windows UI faces.
TEST_F(WindowPaintTest, TheFileDialogShowsUnderscoresAndDescenders) {
  PostMessageA(s_run->Frame(), WM_COMMAND, CMD_FILE_OPEN, 0);
  HWND dialog = FindProcessWindowWhere(s_run->FramePid(), "#32770", [](HWND w) {
    HWND extra = FindWindowExA(w, nullptr, "#32770", nullptr);
    return extra && GetDlgItem(extra, IDC_FILE_LIST);
  });
  ASSERT_NE(dialog, nullptr);
  // The name box: an edit of its own, or the edit inside a combo box.
  HWND name = GetDlgItem(dialog, 0x480);
  if (!name || ClassOf(name) != "Edit") name = FindWindowExA(GetDlgItem(dialog, 0x47c), nullptr, "Edit", nullptr);
  ASSERT_NE(name, nullptr);
  // What the box shows of a text, its caret away in another control.
  auto ink = [&](const char* text) {
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
    Settle(dialog);
    RECT r;
    GetClientRect(name, &r);
    MapWindowPoints(name, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const std::vector<COLORREF> pixels = ScreenPixels(r.left, r.top, w, h);
    int count = 0, bottom = -1;
    for (int i = 0; i < w * h; ++i)
      if (TextColoured(pixels[i], true)) {
        ++count;
        bottom = i / w;
      }
    return std::make_tuple(count, bottom, h);
  };
  const auto underscores = ink("____");
  EXPECT_GT(std::get<0>(underscores), 8) << "the underscores do not show";
  const auto plain = ink("aaaa"), descending = ink("gggg");
  ASSERT_GT(std::get<0>(plain), 0);
  // The tails of the g reach below the a's baseline and end inside the box.
  EXPECT_GT(std::get<1>(descending), std::get<1>(plain)) << "the descenders do not show";
  EXPECT_LT(std::get<1>(descending), std::get<2>(descending) - 1) << "the descenders reach the box's edge";
  // The underscores lie below the baseline too, on the line of the tails.
  EXPECT_GT(std::get<1>(underscores), std::get<1>(plain)) << "the underscores stand above the baseline";
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
}

TEST_F(WindowPaintTest, ThePenEditorShowsEveryControl) {
  const Window editor = {
      "pen editor",
      [](HWND frame, DWORD pid) -> HWND {
        HWND brush = BrushPanel(frame, pid);
        if (!brush) return nullptr;
        HWND cell = nullptr;
        for (HWND child : dlgdrv::ChildWindows(brush))
          if (ClassOf(child) == "SelPenPenClass" && Shown(child)) {
            cell = child;
            break;
          }
        if (!cell) return nullptr;
        PostMessageA(cell, WM_LBUTTONDBLCLK, 0, MAKELPARAM(4, 4));
        return FindProcessWindow(pid, "#32770", "ブラシ");
      },
      Cancel, {}};
  Check(editor);
}

TEST_F(WindowPaintTest, TheFloatingPanelsShowEveryControl) {
  auto stay = [](HWND, HWND) {};
  const Window windows[] = {
      {"colour panel", ColourPanel, stay, {}, true},
      {"texture page",
       [](HWND frame, DWORD pid) {
         HWND panel = ColourPanel(frame, pid);
         if (panel) PostMessageA(panel, WM_COMMAND, IDC_PANEL_TAB_TEXTURE, 0);
         return panel;
       },
       [](HWND, HWND panel) { PostMessageA(panel, WM_COMMAND, IDC_PANEL_TAB_PICKER, 0); }, {}, true},
      // The dialog that the first texture slot opens with its mask.
      {"texture dialog",
       [](HWND frame, DWORD pid) -> HWND {
         HWND panel = ColourPanel(frame, pid);
         if (!panel) return nullptr;
         SendMessageA(panel, WM_COMMAND, IDC_PANEL_TAB_TEXTURE, 0);
         Settle(panel);
         for (HWND cell : dlgdrv::ChildWindows(panel))
           if (ClassOf(cell) == "TexPalPokClass" && GetDlgCtrlID(cell) == 0) {
             PostMessageA(cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
             PostMessageA(cell, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
             return FindProcessWindow(pid, "#32770", "テクスチャ");
           }
         return nullptr;
       },
       [](HWND frame, HWND dialog) {
         Cancel(frame, dialog);
         for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
         DWORD pid = 0;
         GetWindowThreadProcessId(frame, &pid);
         if (HWND panel = ColourPanel(frame, pid)) PostMessageA(panel, WM_COMMAND, IDC_PANEL_TAB_PICKER, 0);
       },
       Join(Join(Range(IDC_TEX_LABEL_SIZE, 2), Range(IDC_TEX_VALUE_SIZE, 2)), Range(IDC_TEX_ROTATE_FIRST, 5))},
      {"brush panel", BrushPanel, stay, {}, true},
  };
  for (const Window& w : windows) Check(w);
}

}  // namespace
