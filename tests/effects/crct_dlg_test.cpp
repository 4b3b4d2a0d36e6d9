// The correction dialogs on the virtual display, driven from a second
// thread with real mouse input where the user drags: the preview follows a
// change, Apply corrects the plane as the models do, Revert steps back byte
// for byte, Close without Apply changes nothing, the brush button leaves the
// layer and makes the corrected picture the pattern, and closing while a
// worker runs leaks nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "effects/crct/brcont_model.h"
#include "effects/crct/crct.h"
#include "effects/crct/curve_lut.h"
#include "effects/crct/histg_model.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/effects/preview_dlg_rig.h"
#include "tests/rig/dialog_driver.h"

namespace {

constexpr int kSide = 16;

using dlgrig::Command;
using dlgrig::Dialog;
using dlgrig::Drag;
using dlgrig::FillGradient;
using dlgrig::Pixels;
using dlgrig::Windows;

const Dialog kCurve = {"トーンカーブ", "CurveViewClass", CurveOpen};
const Dialog kLevels = {"ヒストグラム", "HistgViewClass", HistgOpen};
const Dialog kBrCont = {"色調補正", "BrContViewClass", BrContOpen};

// The preview's pixels as the screen shows them (the image is centred).
std::vector<COLORREF> PreviewPixels(HWND view) { return dlgrig::CentredPixels(view, kSide, 3); }

bool WaitPreviewChange(HWND view, const std::vector<COLORREF>& before) {
  for (int i = 0; i < 60; ++i) {
    Sleep(50);
    if (PreviewPixels(view) != before) return true;
  }
  return false;
}

// The preview once it has stayed the same for 300 ms (up to 6 s): the first
// picture of a dialog just opened, or the last of a change, drawn only after
// the dialog has taken every input queued before.
std::vector<COLORREF> SettledPreview(HWND view) {
  std::vector<COLORREF> last = PreviewPixels(view);
  for (int i = 0, same = 0; i < 120 && same < 6; ++i) {
    Sleep(50);
    std::vector<COLORREF> now = PreviewPixels(view);
    same = now == last ? same + 1 : 0;
    last = std::move(now);
  }
  return last;
}

class CrctDlg : public dlgrig::PreviewDlgTest {};

// The change each test makes, and what the plane becomes when it is applied.
struct Change {
  const Dialog* dialog;
  void (*make)(const Windows& w);
  void (*reference)(DocCanvas& canvas);
};

void CurveDrag(const Windows& w) {
  // The last point of the default curve from (255, 255) down to (255, 128).
  Drag(GetDlgItem(w.panel, IDC_CURVE_GRAPH), {255, 0}, {255, 127});
}
void CurveReference(DocCanvas& canvas) {
  CrctData r{};
  r.pointCount = 5;
  r.channelMode = kCrctRgb;
  CurveReset(&r);
  r.points[4][1] = 128;
  CurveBuild(&r, nullptr, nullptr);
  CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr);
}
void LevelsDrag(const Windows& w) {
  // The black handle from 0 to 50; mid keeps its place between black and
  // white.
  Drag(GetDlgItem(w.panel, IDC_HISTG_GRAPH), {8, 60}, {58, 60});
}
void LevelsReference(DocCanvas& canvas) {
  HistgLevels l = {0, 128, 255, kHistgBrightness};
  HistgSetHandle(&l, kHistgBlack, 50);
  HistgDragEnd(&l, kHistgBlack, 128, 127);
  HistgApply(1, l, canvas.get(), nullptr, nullptr);
}
void BrContArrows(const Windows& w) {
  // Brightness up to +8, contrast down to -4, the red balance up to +4.
  for (int id : {IDC_BRCONT_UP, IDC_BRCONT_UP, IDC_BRCONT_DOWN + 1, IDC_BRCONT_UP + 3}) Command(w.panel, id);
}
void BrContReference(DocCanvas& canvas) {
  const int32_t sliders[kBrContSliders] = {8, -4, 0, 4, 0, 0};
  BrContTables t;
  BrContBuildTables(sliders, kBrContRgb, &t);
  CrctData r{};
  BrContApply(t, canvas.get(), &r);
}

const Change kChanges[] = {
    {&kCurve, CurveDrag, CurveReference},
    {&kLevels, LevelsDrag, LevelsReference},
    {&kBrCont, BrContArrows, BrContReference},
};

TEST_F(CrctDlg, PreviewFollowsAndApplyCorrectsThePlane) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    DocCanvas reference(kSide, kSide);
    FillGradient(reference);
    c.reference(reference);
    const int undoBefore = canvas->undoCount;
    bool previewChanged = false;
    const int result = Run(*c.dialog, canvas, [&](const Windows& w) {
      const std::vector<COLORREF> before = SettledPreview(w.view);
      c.make(w);
      previewChanged = WaitPreviewChange(w.view, before);
      SettledPreview(w.view);
      Command(w.panel, IDC_CRCT_APPLY);
      dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
    });
    EXPECT_EQ(result, 1) << c.dialog->caption << ": an Apply remains";
    EXPECT_TRUE(previewChanged) << c.dialog->caption;
    EXPECT_EQ(Pixels(canvas), Pixels(reference)) << c.dialog->caption;
    EXPECT_EQ(canvas->undoCount, undoBefore + 1) << c.dialog->caption;
  }
}

TEST_F(CrctDlg, RevertTwiceRestoresThePlaneAndCloseWithoutApplyChangesNothing) {
  for (const Change& c : kChanges)
    ExpectRevertAndCloseChangeNothing(*c.dialog, c.make, [](const Windows&) { Sleep(300); });
}

TEST_F(CrctDlg, BrushButtonKeepsTheLayerAndMakesTheCorrectedPictureThePattern) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    const std::vector<Bgr> original = Pixels(canvas);
    DocCanvas reference(kSide, kSide);
    FillGradient(reference);
    c.reference(reference);
    Run(*c.dialog, canvas, [&](const Windows& w) {
      // The brush takes the correction as it stands: the preview changes
      // once the drag has ended, and only then is the change complete.
      const std::vector<COLORREF> before = SettledPreview(w.view);
      c.make(w);
      EXPECT_TRUE(WaitPreviewChange(w.view, before)) << c.dialog->caption;
      SettledPreview(w.view);
      PostMessageA(w.panel, WM_COMMAND, IDC_CRCT_BRUSH, 0);
    });
    EXPECT_EQ(Pixels(canvas), original) << c.dialog->caption;
    c_Vms* pattern = g_AppState.paint.patternImage;
    ASSERT_NE(pattern, nullptr) << c.dialog->caption;
    int r, g, b;
    g_Vms.VmsGetPixelRGB(pattern, 5, 7, &r, &g, &b);
    EXPECT_EQ((Bgr{b, g, r}), reference.GetColor(0, 5, 7)) << c.dialog->caption;
    g_Vms.VmsFree(&g_AppState.paint.patternImage);
  }
}

TEST_F(CrctDlg, ClosingWhileAWorkerRunsLeaksNothing) {
  ExpectClosingMidPreviewLeaksNothing(kBrCont, [](const Windows& w, int) { Command(w.panel, IDC_BRCONT_UP + 2); });
  // A change through the channel choice starts a worker too.
  ExpectClosingMidPreviewLeaksNothing(kCurve, [](const Windows& w, int i) {
    SendDlgItemMessageA(w.panel, IDC_CURVE_POINTS, CB_SETCURSEL, i % 6, 0);
    SendMessageA(w.panel, WM_COMMAND, MAKEWPARAM(IDC_CURVE_POINTS, CBN_SELCHANGE), 0);
  });
  ExpectClosingMidPreviewLeaksNothing(kLevels, [](const Windows& w, int) { Command(w.panel, IDC_HISTG_CHANNEL + 1); });
}

}  // namespace
