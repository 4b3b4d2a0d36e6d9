// The lens correction dialog on the virtual display, opened as the canvas
// command opens it and driven from a second thread with real mouse input on
// its sliders: the preview shows the corrected picture, a slider drag
// changes it, Apply corrects the plane as the model does (and every Apply
// works on the result of the one before), Revert steps back byte for byte,
// and closing without Apply changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/vms/vms.h"
#include "effects/geometry/geometry.h"
#include "effects/geometry/lens_model.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/effects/preview_dlg_rig.h"
#include "tests/rig/dialog_driver.h"

namespace {

constexpr int kSide = 24;

using dlgrig::Command;
using dlgrig::Pixels;
using dlgrig::Windows;

int OpenLens(HWND owner, CanvData* canvas) { return LensOpen(nullptr, owner, canvas, nullptr); }
const dlgrig::Dialog kLens = {"レンズ補正", "LensViewClass", OpenLens};

// Colour and layer alpha of the base layer (the alpha is corrected too).
void FillGradient(DocCanvas& canvas) {
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) {
      canvas.SetColor(0, x, y, {(x * 11) % 256, (y * 10) % 256, ((x + y) * 5 + (x * y) % 7 * 20) % 256});
      canvas.SetValue(0, kPlaneAlpha, x, y, 255 - (x * 3 + y * 5) % 120);
    }
}

std::vector<int> AlphaValues(DocCanvas& canvas) {
  std::vector<int> out;
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) out.push_back(canvas.GetValue(0, kPlaneAlpha, x, y));
  return out;
}

// The preview's pixels as the screen shows them (the image is centred).
std::vector<COLORREF> PreviewPixels(HWND view) { return dlgrig::CentredPixels(view, kSide, 2); }

// What the preview shows for these settings: the plane (it fits the view)
// rendered by the model.
std::vector<COLORREF> ExpectedPreview(DocCanvas& canvas, const LensParams& params) {
  c_Vms *preview = nullptr, *source = nullptr;
  LensBuildPreview(canvas.get(), 0, 288, 448, &preview, &source);
  c_Vms* rendered = LensPreviewRender(params, source);
  std::vector<COLORREF> out;
  for (int y = 0; y < kSide; y += 2)
    for (int x = 0; x < kSide; x += 2) {
      int r = 0, g = 0, b = 0;
      if (rendered) g_Vms.VmsGetPixelRGB(rendered, x, y, &r, &g, &b);
      out.push_back(RGB(r, g, b));
    }
  g_Vms.VmsFree(&rendered);
  g_Vms.VmsFree(&preview);
  g_Vms.VmsFree(&source);
  return out;
}

// Waits up to 15 s for the preview to show the expected pixels: on a loaded
// machine the preview's timer and worker come late.
bool WaitPreview(HWND view, const std::vector<COLORREF>& expected) {
  for (int i = 0; i < 300; ++i) {
    if (PreviewPixels(view) == expected) return true;
    Sleep(50);
  }
  return false;
}

// A drag with the left button on slider i's track from its middle to the
// client x given (far outside the track clamps the value). The track lets
// clicks through to its panel.
void DragTrack(const Windows& w, int i, int toX) {
  HWND track = GetDlgItem(w.panel, IDC_LENS_TRACK + i);
  RECT rc;
  GetClientRect(track, &rc);
  dlgrig::Drag(track, {rc.right / 2, rc.bottom / 2}, {toX, rc.bottom / 2}, w.panel);
}

class LensDlg : public dlgrig::PreviewDlgTest {};

void Reference(DocCanvas& canvas, const LensParams& params, int times = 1) {
  c_Lens model;
  LensInit(&model);
  for (int i = 0; i < times; ++i) LensApply(&model, canvas.get(), &params);
}

TEST_F(LensDlg, ADraggedSettingIsPreviewedAndAppliedAndRevertStepsBack) {
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  const std::vector<int> originalAlpha = AlphaValues(canvas);
  // The curve slider dragged past its left end: curve 0, the others at
  // their defaults.
  const LensParams dragged = {100, 0, 50};
  DocCanvas reference(kSide, kSide);
  FillGradient(reference);
  Reference(reference, dragged, 2);
  const std::vector<COLORREF> atOpening = ExpectedPreview(canvas, kLensDefaults);
  const std::vector<COLORREF> afterDrag = ExpectedPreview(canvas, dragged);
  ASSERT_NE(atOpening, afterDrag);
  bool openingShown = false, dragShown = false, revertOn = false, revertOff = false;
  std::vector<Bgr> applied;
  std::vector<int> appliedAlpha;
  COLORREF gridFace = 0, gridAgain = 0;
  const int result = Run(kLens, canvas, [&](const Windows& w) {
    openingShown = WaitPreview(w.view, atOpening);
    HWND box = GetDlgItem(w.panel, IDC_LENS_MONITOR);
    for (int i = 0; i < 40 && gridFace != RGB(111, 125, 164); ++i) {
      Sleep(50);
      HDC dc = GetDC(box);
      gridFace = GetPixel(dc, 2, 2);
      ReleaseDC(box, dc);
    }
    // The box repainted on its own still shows the grid.
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(box);
    gridAgain = GetPixel(dc, 2, 2);
    ReleaseDC(box, dc);
    DragTrack(w, 1, -200);
    dragShown = WaitPreview(w.view, afterDrag);
    Command(w.panel, IDC_CRCT_APPLY);
    Command(w.panel, IDC_CRCT_APPLY);
    applied = Pixels(canvas);
    appliedAlpha = AlphaValues(canvas);
    revertOn = dlgdrv::Enabled(w.panel, IDC_CRCT_REVERT);
    Command(w.panel, IDC_CRCT_REVERT);
    Command(w.panel, IDC_CRCT_REVERT);
    revertOff = !dlgdrv::Enabled(w.panel, IDC_CRCT_REVERT);
    Command(w.panel, IDC_CRCT_REVERT);  // nothing left to revert
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 0) << "Close ends the dialog with 0";
  EXPECT_TRUE(openingShown) << "the preview shows the default correction";
  EXPECT_EQ(gridFace, RGB(111, 125, 164));
  EXPECT_EQ(gridAgain, RGB(111, 125, 164));
  EXPECT_TRUE(dragShown) << "the preview follows the slider";
  EXPECT_EQ(applied, Pixels(reference)) << "two Applies, each on the result of the one before";
  EXPECT_EQ(appliedAlpha, AlphaValues(reference));
  EXPECT_NE(appliedAlpha, originalAlpha);
  EXPECT_TRUE(revertOn);
  EXPECT_TRUE(revertOff);
  EXPECT_EQ(Pixels(canvas), original);
  EXPECT_EQ(AlphaValues(canvas), originalAlpha) << "Revert brings the layer alpha back too";
}

TEST_F(LensDlg, ApplyAtOnceUsesTheDefaultsAndMarksTheCanvasModified) {
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  DocCanvas reference(kSide, kSide);
  FillGradient(reference);
  Reference(reference, kLensDefaults);
  canvas->modified = 0;
  const int undoBefore = canvas->undoCount;
  Run(kLens, canvas, [&](const Windows& w) {
    Command(w.panel, IDC_CRCT_APPLY);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_EQ(Pixels(canvas), Pixels(reference));
  EXPECT_EQ(canvas->undoCount, undoBefore + 1);
  EXPECT_NE(canvas->modified, 0);
}

TEST_F(LensDlg, RevertAndClosingWithoutApplyChangeNothing) {
  ExpectRevertAndCloseChangeNothing(
      kLens, [](const Windows& w) { DragTrack(w, 0, 10); }, [](const Windows&) { Sleep(300); });
}

TEST_F(LensDlg, ClosingWhileAWorkerRunsLeaksNothing) {
  // A tick starts a worker whenever none runs.
  ExpectClosingMidPreviewLeaksNothing(
      kLens, [](const Windows& w, int) { SendMessageA(w.panel, WM_TIMER, 0, 0); }, 10);
}

TEST_F(LensDlg, NoPlaneNoDialog) {
  DocCanvas canvas(8, 8);
  canvas->curPlane = PlaneIndexOf(0, 7);
  EXPECT_EQ(LensOpen(nullptr, nullptr, canvas.get(), nullptr), 0);
  EXPECT_EQ(LensOpen(nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
