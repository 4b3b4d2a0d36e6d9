// The keystone dialog on the virtual display, driven from a second thread
// with real mouse input on the corner editor: the preview follows a dragged
// corner, Apply warps the plane and its layer alpha as the warp does from
// the copies taken at opening, a second Apply replaces the first under the
// same undo level, Revert brings the plane back and an Apply after it
// records a level of its own; closing without Apply changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "core/vms/vms.h"
#include "effects/geometry/geometry.h"
#include "effects/geometry/quad_warp.h"
#include "frame/main/app_engine.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/rig/dialog_driver.h"

namespace {

constexpr int kSide = 40;
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Windows {
  HWND outer, panel, view, editor;
};

void Fill(DocCanvas& canvas) {
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      canvas.SetColor(0, x, y, {(x * 6) % 256, (y * 6) % 256, 100});
      canvas.SetValue(0, kPlaneAlpha, x, y, 100 + 3 * x);
    }
}

// Colour and alpha of every pixel of the base layer.
struct Picture {
  std::vector<Bgr> colour;
  std::vector<int> alpha;
  bool operator==(const Picture& o) const { return colour == o.colour && alpha == o.alpha; }
};
Picture Read(DocCanvas& canvas) {
  Picture p;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      p.colour.push_back(canvas.GetColor(0, x, y));
      p.alpha.push_back(canvas.GetValue(0, kPlaneAlpha, x, y));
    }
  return p;
}

// What the plane becomes when the corners are applied to the picture.
Picture Warped(const TrpCorners& corners) {
  DocCanvas canvas(kSide, kSide);
  Fill(canvas);
  c_Vms* colour = g_Vms.VmsCreate(kSide, kSide, 24, 0, 1);
  c_Vms* alpha = g_Vms.VmsCreate(kSide, kSide, 8, 0, 1);
  g_Vms.VmsCopy(colour, canvas.Plane(0, kPlaneColor).image);
  g_Vms.VmsCopy(alpha, canvas.Plane(0, kPlaneAlpha).image);
  WarpQuad(corners, {colour, alpha, canvas.Plane(0, kPlaneColor).image, canvas.Plane(0, kPlaneAlpha).image},
           kWarpApply);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);
  return Read(canvas);
}

// The top-left pixel of the preview as the screen shows it (the picture is
// shown 1:1, centred).
COLORREF PreviewCorner(HWND view) {
  RECT rc;
  GetClientRect(view, &rc);
  HDC dc = GetDC(view);
  const COLORREF c = GetPixel(dc, (rc.right - kSide) / 2, (rc.bottom - kSide) / 2);
  ReleaseDC(view, dc);
  return c;
}

bool WaitPreview(HWND view, COLORREF wanted) {
  for (int i = 0; i < 300; ++i) {
    if (PreviewCorner(view) == wanted) return true;
    Sleep(50);
  }
  return false;
}

// The preview's picture as the screen shows it.
std::vector<COLORREF> PreviewPixels(HWND view) {
  RECT rc;
  GetClientRect(view, &rc);
  HDC dc = GetDC(view);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pixels.push_back(GetPixel(dc, (rc.right - kSide) / 2 + x, (rc.bottom - kSide) / 2 + y));
  ReleaseDC(view, dc);
  return pixels;
}

// Waits until the preview shows another picture than before: the dragged
// handle has been taken. The drag comes through the display, and a command
// sent to the panel meanwhile would be served before it.
bool WaitPreviewChange(HWND view, const std::vector<COLORREF>& before) {
  for (int i = 0; i < 300; ++i) {
    if (PreviewPixels(view) != before) return true;
    Sleep(50);
  }
  return false;
}

// A real drag of a corner handle from one point of the editor to another.
void DragHandle(HWND editor, POINT from, POINT to) {
  const POINT a = dlgdrv::ScreenPoint(editor, from.x, from.y), b = dlgdrv::ScreenPoint(editor, to.x, to.y);
  // The press must land on the panel's editor, not on a window of the case
  // before that the display has not taken away yet.
  for (int i = 0; i < 60; ++i) {
    HWND under = WindowFromPoint(a);
    if (under == editor || under == GetParent(editor)) break;
    Sleep(50);
  }
  dlgdrv::PressAndWalk(MOUSEEVENTF_LEFTDOWN, {a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b});
}

void Command(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class TrpDlg : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AppRegisterClasses(GetModuleHandleA(nullptr)); }

  // Runs the dialog on the canvas while steps drive it; the opener's
  // result, or -1 when the dialog never appeared.
  static int Run(DocCanvas& canvas, const std::function<void(const Windows&)>& steps) {
    bool found = false;
    int result = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND outer = dlgdrv::FindWindowOfProcess("#32770", "変形補正");
        if (!outer) return dlgdrv::CloseAllDialogs();
        found = true;
        HWND panel = FindWindowExA(outer, nullptr, "#32770", nullptr);
        Windows w{outer, panel, FindWindowExA(outer, nullptr, "TrpViewClass", nullptr),
                  GetDlgItem(panel, IDC_TRP_EDITOR)};
        Sleep(400);  // the preview is painted
        steps(w);
        if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
        if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
      });
      result = TrpOpen(nullptr, canvas.get());
    }
    return found ? result : -1;
  }
};

// The editor's reference square is (64, 64)-(192, 192): a handle moved by 26
// pixels stores (64 + 2600) / 129 = 20 %, which moves the picture's corner by
// (20 * 8 + 50) / 100 = 2 of its 40 pixels.
const TrpCorners kTopLeftIn = {{20, 0, 0, 0}, {20, 0, 0, 0}};
const TrpCorners kAndBottomRightOut = {{20, 0, 20, 0}, {20, 0, 0, 0}};

TEST_F(TrpDlg, DraggedCornersPreviewApplyReplaceAndRevert) {
  DocCanvas canvas(kSide, kSide);
  Fill(canvas);
  const Picture original = Read(canvas);
  const int images = g_Vms.LiveImages();
  const int undoBefore = canvas->undoCount;
  canvas->modified = 0;
  bool previewWhite = false, previewBefore = false, previewMoved = false, revertOn = false, revertOff = false;
  Picture afterFirst, afterSecond, afterRevert, afterReapply;
  int undoAfterFirst = 0, undoAfterSecond = 0, modifiedAfterFirst = 0;
  const int result = Run(canvas, [&](const Windows& w) {
    previewBefore = PreviewCorner(w.view) != kWhite;
    DragHandle(w.editor, {64, 64}, {90, 90});
    // The pulled-in corner leaves the preview's corner white.
    previewWhite = WaitPreview(w.view, kWhite);
    Command(w.panel, IDC_CRCT_APPLY);
    afterFirst = Read(canvas);
    undoAfterFirst = canvas->undoCount;
    modifiedAfterFirst = canvas->modified;
    revertOn = dlgdrv::Enabled(w.panel, IDC_CRCT_REVERT);
    const std::vector<COLORREF> beforeSecond = PreviewPixels(w.view);
    DragHandle(w.editor, {192, 192}, {218, 192});
    previewMoved = WaitPreviewChange(w.view, beforeSecond);
    Command(w.panel, IDC_CRCT_APPLY);
    afterSecond = Read(canvas);
    undoAfterSecond = canvas->undoCount;
    Command(w.panel, IDC_CRCT_REVERT);
    revertOff = !dlgdrv::Enabled(w.panel, IDC_CRCT_REVERT);
    afterRevert = Read(canvas);
    // Apply after Revert records a level of its own: the next Revert undoes it.
    Command(w.panel, IDC_CRCT_APPLY);
    afterReapply = Read(canvas);
    Command(w.panel, IDC_CRCT_REVERT);
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 0) << "the Apply was reverted";
  EXPECT_TRUE(previewBefore);
  EXPECT_TRUE(previewWhite);
  const Picture first = Warped(kTopLeftIn);
  EXPECT_TRUE(afterFirst == first) << "the first Apply warps colour and alpha";
  EXPECT_EQ(afterFirst.alpha[0], 0) << "the gap is transparent";
  EXPECT_EQ(afterFirst.colour[0], original.colour[0]) << "with the unwarped colour";
  EXPECT_EQ(undoAfterFirst, undoBefore + 1);
  EXPECT_EQ(modifiedAfterFirst, 1);
  EXPECT_TRUE(revertOn);
  EXPECT_TRUE(previewMoved) << "the second drag shows in the preview";
  EXPECT_TRUE(afterSecond == Warped(kAndBottomRightOut)) << "the second Apply starts from the copies";
  EXPECT_FALSE(afterSecond == first);
  EXPECT_EQ(undoAfterSecond, undoAfterFirst) << "one undo level for both";
  EXPECT_TRUE(revertOff);
  EXPECT_TRUE(afterRevert == original) << "Revert gives back the picture before the first Apply";
  EXPECT_TRUE(afterReapply == afterSecond);
  EXPECT_TRUE(Read(canvas) == original);
  EXPECT_EQ(g_Vms.LiveImages(), images);
}

TEST_F(TrpDlg, ClosingWithoutApplyChangesNothing) {
  DocCanvas canvas(kSide, kSide);
  Fill(canvas);
  const Picture original = Read(canvas);
  const int undoBefore = canvas->undoCount;
  canvas->modified = 0;
  bool previewWhite = false;
  const int result = Run(canvas, [&](const Windows& w) {
    DragHandle(w.editor, {64, 64}, {90, 90});
    previewWhite = WaitPreview(w.view, kWhite);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(previewWhite);
  EXPECT_TRUE(Read(canvas) == original);
  EXPECT_EQ(canvas->undoCount, undoBefore);
  EXPECT_EQ(canvas->modified, 0);
}

}  // namespace
