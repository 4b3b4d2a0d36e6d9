// The text dialog on its real templates, run in this process and driven
// from a second thread: what it shows, how it ends, the cutting of the text
// on the timer's tick, the rows that the frame type and the shadow show,
// the shadow sliders dragged by a scripted mouse, and the preview of the
// decorated text rendered by Sticker.dll.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "frame/controls/frame_windows.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/gdi_fixture.h"
#include "tests/rig/test_folder.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/text_set_guard.h"
#include "tests/tools/scripted_input.h"
#include "tools/text/sticker_block.h"
#include "tools/text/text.h"

namespace {

constexpr int kTickWaitMs = 5000;  // the preview timer is 200 ms; a loaded machine is slower

// The control's text once it reads want, or what it reads when the wait ends.
std::string WaitForText(HWND control, const std::string& want) {
  std::string text = dlgdrv::WindowText(control);
  for (int waited = 0; text != want && waited < kTickWaitMs; waited += 20) {
    Sleep(20);
    text = dlgdrv::WindowText(control);
  }
  return text;
}

void Choose(HWND panel, int id, int index) {
  HWND list = GetDlgItem(panel, id);
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void Click(HWND panel, int id) {
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(panel, id)));
}

// The control's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Shown(HWND panel, int id) {
  const RECT r = PlaceOf(GetDlgItem(panel, id));
  return r.right > r.left && r.bottom > r.top;
}

class TextDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TextSetInit();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TextViewProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TextViewClass";
    RegisterClassA(&wc);
  }
  static void TearDownTestSuite() { TextSetFree(); }
  void SetUp() override {
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", LUMIVO_STICKER_FOLDER);
    std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", m_folder.Path().c_str());
  }

  // Runs the dialog here while steps drive it from a second thread (given
  // the dialog and its panel); the dialog's answer, or -2 when it never
  // appeared.
  static int Run(const std::function<void(HWND, HWND)>& steps) {
    bool found = false;
    int answer = -2;
    {
      dlgdrv::Driver driver([&] {
        HWND dialog = dlgdrv::FindWindowOfProcess("#32770", "文字");
        HWND panel = dialog ? FindWindowExA(dialog, nullptr, "#32770", nullptr) : nullptr;
        if (!panel) return dlgdrv::CloseAllDialogs();
        found = true;
        steps(dialog, panel);
      });
      answer = TextDlg(nullptr, nullptr);
    }
    return found ? answer : -2;
  }

  PaintGuard m_guard;
  TestFolder m_folder;
  TextSetGuard m_settings{false};
};

TEST_F(TextDlgTest, OpensOnTheSettingsAndEndsAsAsked) {
  std::strcpy(g_TextSet.text, "Lumivo");
  g_TextSet.stickerWidth = 100;
  g_TextSet.stickerHeight = 40;
  g_TextSet.warpStyle = 7;
  g_TextSet.frameType = kTextFrameCircle;
  g_AppState.paint.PenKind = 5;
  struct Layout {
    RECT client, view, panel;
    std::string text, selected;
    std::vector<std::string> styles, frames, latin, japanese;
    int style, frame;
  } seen;
  EXPECT_EQ(Run([&](HWND dialog, HWND panel) {
              GetClientRect(dialog, &seen.client);
              seen.view = PlaceOf(GetDlgItem(dialog, IDC_TEXT_VIEW));
              seen.panel = PlaceOf(panel);
              seen.text = dlgdrv::WindowText(GetDlgItem(panel, IDC_TEXT_EDIT));
              seen.styles = dlgdrv::ComboBoxItems(panel, IDC_TEXT_STYLE);
              seen.frames = dlgdrv::ComboBoxItems(panel, IDC_TEXT_FRAME);
              seen.latin = dlgdrv::ComboBoxItems(panel, IDC_TEXT_FACE1);
              seen.japanese = dlgdrv::ComboBoxItems(panel, IDC_TEXT_FACE2);
              seen.style = static_cast<int>(SendDlgItemMessageA(panel, IDC_TEXT_STYLE, CB_GETCURSEL, 0, 0));
              seen.frame = static_cast<int>(SendDlgItemMessageA(panel, IDC_TEXT_FRAME, CB_GETCURSEL, 0, 0));
              dlgdrv::PressButton(panel, IDOK);
            }),
            0);
  EXPECT_EQ(seen.client.right, 640);
  EXPECT_EQ(seen.client.bottom, 480);
  EXPECT_EQ(seen.view.left, 8);
  EXPECT_EQ(seen.view.top, 80);
  EXPECT_EQ(seen.view.right - seen.view.left, 304);
  EXPECT_EQ(seen.view.bottom - seen.view.top, 256);
  EXPECT_EQ(seen.panel.left, 328);
  EXPECT_EQ(seen.panel.top, 8);
  EXPECT_EQ(seen.panel.right - seen.panel.left, 304);
  EXPECT_EQ(seen.panel.bottom - seen.panel.top, 464);
  EXPECT_EQ(seen.text, "Lumivo");
  ASSERT_EQ(seen.styles.size(), 14u);
  EXPECT_EQ(seen.styles.front(), "通常");
  EXPECT_EQ(seen.styles[7], "波形");
  EXPECT_EQ(seen.styles.back(), "下円形外側");
  EXPECT_EQ(seen.style, 7);
  EXPECT_EQ(seen.frames, (std::vector<std::string>{"枠なし", "円", "長方形"}));
  EXPECT_EQ(seen.frame, kTextFrameCircle);
  // Every horizontal face, and the Japanese ones in the second list.
  EXPECT_EQ(static_cast<int>(seen.latin.size()), g_TextSet.faceTableCount);
  int japanese = 0;
  for (int i = 0; i < g_TextSet.faceTableCount; ++i) japanese += g_TextSet.faceTable[i].charSet == SHIFTJIS_CHARSET;
  EXPECT_EQ(static_cast<int>(seen.japanese.size()), japanese);
  // The dialog's opening set the sticker size and the brush kind.
  EXPECT_EQ(g_TextSet.stickerWidth, 256);
  EXPECT_EQ(g_TextSet.stickerHeight, 72);
  EXPECT_EQ(g_AppState.paint.PenKind, 0);

  EXPECT_EQ(Run([](HWND, HWND panel) { dlgdrv::PressButton(panel, IDCANCEL); }), -1);
  // The close box pastes as OK does.
  EXPECT_EQ(Run([](HWND dialog, HWND) { dlgdrv::PressClose(dialog); }), 0);
  // The dialog itself ignores commands; only the panel's buttons end it.
  EXPECT_EQ(Run([](HWND dialog, HWND panel) {
              SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
              dlgdrv::PressButton(panel, IDOK);
            }),
            0);
}

TEST_F(TextDlgTest, EveryChangeGoesIntoTheSettingsAndStaysAfterCancel) {
  g_TextSet.frameType = kTextFrameNone;
  g_TextSet.frameThickness = 2;
  std::string edited, thickness;
  EXPECT_EQ(Run([&](HWND, HWND panel) {
              SetDlgItemTextA(panel, IDC_TEXT_EDIT, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
              Choose(panel, IDC_TEXT_STYLE, 11);
              SetDlgItemTextA(panel, IDC_TEXT_THICKNESS, "99");
              edited = WaitForText(GetDlgItem(panel, IDC_TEXT_EDIT), "1\r\n2\r\n3\r\n4\r\n5\r\n6");
              thickness = WaitForText(GetDlgItem(panel, IDC_TEXT_THICKNESS), "64");
              // The spin steps the thickness within its range.
              SendMessageA(panel, WM_VSCROLL, SB_LINEDOWN,
                           reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_TEXT_THICKNESS_SPIN)));
              dlgdrv::PressButton(panel, IDCANCEL);
            }),
            -1);
  // Cut on the tick to six lines, the thickness clamped and written back.
  EXPECT_EQ(edited, "1\r\n2\r\n3\r\n4\r\n5\r\n6");
  EXPECT_STREQ(g_TextSet.text, "1\r\n2\r\n3\r\n4\r\n5\r\n6");
  EXPECT_EQ(thickness, "64");
  EXPECT_EQ(g_TextSet.frameThickness, 63);
  EXPECT_EQ(g_TextSet.warpStyle, 11);

  std::string line;
  Run([&](HWND, HWND panel) {
    SetDlgItemTextA(panel, IDC_TEXT_EDIT, std::string(45, 'w').c_str());
    line = WaitForText(GetDlgItem(panel, IDC_TEXT_EDIT), std::string(40, 'w'));
    dlgdrv::PressButton(panel, IDOK);
  });
  EXPECT_EQ(line, std::string(40, 'w'));
}

TEST_F(TextDlgTest, TheFrameTypeAndTheShadowShowTheirRows) {
  g_TextSet.frameType = kTextFrameNone;
  g_TextSet.backingOn = 1;
  g_TextSet.shadowOn = 0;
  struct Seen {
    bool thickness, frameColour, backing, backingColour, slider, shadowColour;
  };
  std::vector<Seen> seen;
  auto look = [&](HWND panel) {
    seen.push_back({Shown(panel, IDC_TEXT_THICKNESS), Shown(panel, IDC_TEXT_FRAME_COLOR),
                    Shown(panel, IDC_TEXT_BACKING), Shown(panel, IDC_TEXT_BACKING_COLOR),
                    Shown(panel, IDC_TEXT_SHADOW_X), Shown(panel, IDC_TEXT_SHADOW_COLOR)});
  };
  int backingAfterRect = -1;
  Run([&](HWND, HWND panel) {
    look(panel);
    Click(panel, IDC_TEXT_SHADOW);
    look(panel);
    Click(panel, IDC_TEXT_BACKING);
    look(panel);
    Click(panel, IDC_TEXT_BACKING);
    Choose(panel, IDC_TEXT_FRAME, kTextFrameRect);
    look(panel);
    backingAfterRect = g_TextSet.backingOn;
    dlgdrv::PressButton(panel, IDOK);
  });
  ASSERT_EQ(seen.size(), 4u);
  const Seen expected[] = {{true, true, true, true, false, false},
                           {true, true, true, true, true, true},
                           {true, true, true, false, true, true},
                           {false, false, false, false, true, true}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].thickness, expected[i].thickness) << i;
    EXPECT_EQ(seen[i].frameColour, expected[i].frameColour) << i;
    EXPECT_EQ(seen[i].backing, expected[i].backing) << i;
    EXPECT_EQ(seen[i].backingColour, expected[i].backingColour) << i;
    EXPECT_EQ(seen[i].slider, expected[i].slider) << i;
    EXPECT_EQ(seen[i].shadowColour, expected[i].shadowColour) << i;
  }
  EXPECT_EQ(backingAfterRect, 0);  // a rectangle frame takes no backing paper
  EXPECT_EQ(g_TextSet.shadowOn, 1);
}

TEST_F(TextDlgTest, ShadowSlidersDragToTheirEnds) {
  g_TextSet.shadowOn = 1;
  g_TextSet.shadowX = 4;
  g_TextSet.shadowBlur = 3;
  struct Drag {
    int slider;
    int beyond;  // pixels past the right (positive) or left (negative) end
  } drags[] = {{IDC_TEXT_SHADOW_X, 60}, {IDC_TEXT_SHADOW_X, -60}, {IDC_TEXT_BLUR, 200}};
  std::vector<int> values;
  std::vector<std::string> numbers;
  Run([&](HWND, HWND panel) {
    for (const Drag& d : drags) {
      HWND slider = GetDlgItem(panel, d.slider);
      RECT screen;
      GetWindowRect(slider, &screen);
      const int y = (screen.top + screen.bottom) / 2;
      const int x = d.beyond > 0 ? screen.right + d.beyond : screen.left + d.beyond;
      ScriptedInput mouse({{(screen.left + screen.right) / 2, y}, {x, y}, {x, y}});
      const RECT place = PlaceOf(slider);
      SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(place.left + 5, place.top + 3));
      values.push_back(d.slider == IDC_TEXT_BLUR ? g_TextSet.shadowBlur : g_TextSet.shadowX);
      numbers.push_back(dlgdrv::WindowText(
          GetDlgItem(panel, d.slider == IDC_TEXT_BLUR ? IDC_TEXT_BLUR_VALUE : IDC_TEXT_SHADOW_X_VALUE)));
    }
    dlgdrv::PressButton(panel, IDOK);
  });
  EXPECT_EQ(values, (std::vector<int>{20, -20, 10}));
  EXPECT_EQ(numbers, (std::vector<std::string>{"20", "-20", "10"}));
}

TEST_F(TextDlgTest, ThePreviewShowsTheDecoratedText) {
  std::strcpy(g_TextSet.text, "Lumivo");
  g_TextSet.frameType = kTextFrameRect;
  g_TextSet.shadowOn = 0;
  MemoryCanvas canvas(304, 256, RGB(10, 20, 30));
  Run([&](HWND dialog, HWND panel) {
    SendMessageA(GetDlgItem(dialog, IDC_TEXT_VIEW), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()),
                 PRF_CLIENT);
    dlgdrv::PressButton(panel, IDOK);
  });
  // White below and right of the 256 by 72 sticker, a black frame round
  // the window, ink in the sticker.
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(303, 255), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(150, 200), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(280, 40), RGB(255, 255, 255));
  RECT ink;
  ASSERT_TRUE(canvas.InkBox(RGB(255, 255, 255), &ink));
  int inside = 0;
  for (int y = 1; y < 72; ++y)
    for (int x = 1; x < 256; ++x) inside += canvas.At(x, y) != RGB(255, 255, 255);
  EXPECT_GT(inside, 400);
}

}  // namespace
