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
#include "frame/main/app_engine.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/effects/dlg_screen.h"
#include "tests/rig/dialog_driver.h"

namespace {

constexpr int kSide = 16;

struct Dialog {
  const char* caption;
  const char* viewClass;
  int (*open)(HWND, CanvData*);
};
const Dialog kCurve = {"トーンカーブ", "CurveViewClass", CurveOpen};
const Dialog kLevels = {"ヒストグラム", "HistgViewClass", HistgOpen};
const Dialog kBrCont = {"色調補正", "BrContViewClass", BrContOpen};

struct Windows {
  HWND outer, panel, view;
};

void FillGradient(DocCanvas& canvas) {
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x)
      canvas.SetColor(0, x, y, {(x * 16) % 256, (y * 16) % 256, ((x + y) * 8) % 256});
}

// The preview's pixels as the screen shows them (the image is centred).
std::vector<COLORREF> PreviewPixels(HWND view) { return CentredPixels(view, kSide, 3); }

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

class CrctDlg : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AppRegisterClasses(GetModuleHandleA(nullptr)); }
  void SetUp() override {
    saved = g_AppState;
    g_AppState.paint.opacity = 255;
  }
  void TearDown() override {
    g_Vms.VmsFree(&g_AppState.paint.patternImage);
    g_AppState = saved;
  }

  // Runs the dialog on the canvas while steps drive it from a second
  // thread; the opener's result, or -1 when the dialog never appeared.
  static int Run(const Dialog& d, DocCanvas& canvas, const std::function<void(const Windows&)>& steps) {
    bool found = false;
    int result = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND outer = dlgdrv::FindWindowOfProcess("#32770", d.caption);
        if (!outer) return dlgdrv::CloseAllDialogs();
        found = true;
        Windows w{outer, FindWindowExA(outer, nullptr, "#32770", nullptr), FindWindowExA(outer, nullptr, d.viewClass, nullptr)};
        Sleep(400);  // the preview is painted
        steps(w);
        if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
        if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
      });
      result = d.open(nullptr, canvas.get());
    }
    return found ? result : -1;
  }

  AppState saved;
};

// The change each test makes, and what the plane becomes when it is applied.
struct Change {
  const Dialog* dialog;
  void (*make)(const Windows& w);
  void (*reference)(DocCanvas& canvas);
};

void CurveDrag(const Windows& w) {
  // The last point of the default curve from (255, 255) down to (255, 128).
  DragLeft(GetDlgItem(w.panel, IDC_CURVE_GRAPH), {255, 0}, {255, 127});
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
  DragLeft(GetDlgItem(w.panel, IDC_HISTG_GRAPH), {8, 60}, {58, 60});
}
void LevelsReference(DocCanvas& canvas) {
  HistgLevels l = {0, 128, 255, kHistgBrightness};
  HistgSetHandle(&l, kHistgBlack, 50);
  HistgDragEnd(&l, kHistgBlack, 128, 127);
  HistgApply(1, l, canvas.get(), nullptr, nullptr);
}
void BrContArrows(const Windows& w) {
  // Brightness up to +8, contrast down to -4, the red balance up to +4.
  for (int id : {IDC_BRCONT_UP, IDC_BRCONT_UP, IDC_BRCONT_DOWN + 1, IDC_BRCONT_UP + 3}) PanelCommand(w.panel, id);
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
      PanelCommand(w.panel, IDC_CRCT_APPLY);
      dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
    });
    EXPECT_EQ(result, 1) << c.dialog->caption << ": an Apply remains";
    EXPECT_TRUE(previewChanged) << c.dialog->caption;
    EXPECT_EQ(BasePixels(canvas), BasePixels(reference)) << c.dialog->caption;
    EXPECT_EQ(canvas->undoCount, undoBefore + 1) << c.dialog->caption;
  }
}

TEST_F(CrctDlg, RevertTwiceRestoresThePlaneAndCloseWithoutApplyChangesNothing) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    const std::vector<Bgr> original = BasePixels(canvas);
    bool revertOff = false;
    int result = Run(*c.dialog, canvas, [&](const Windows& w) {
      c.make(w);
      PanelCommand(w.panel, IDC_CRCT_APPLY);
      PanelCommand(w.panel, IDC_CRCT_APPLY);
      PanelCommand(w.panel, IDC_CRCT_REVERT);
      PanelCommand(w.panel, IDC_CRCT_REVERT);
      revertOff = !IsWindowEnabled(GetDlgItem(w.panel, IDC_CRCT_REVERT));
      dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
    });
    EXPECT_EQ(result, 0) << c.dialog->caption << ": no Apply remains";
    EXPECT_TRUE(revertOff) << c.dialog->caption;
    EXPECT_EQ(BasePixels(canvas), original) << c.dialog->caption;

    const int undoBefore = canvas->undoCount;
    canvas->modified = 0;
    result = Run(*c.dialog, canvas, [&](const Windows& w) {
      c.make(w);
      Sleep(300);
      dlgdrv::PressClose(w.outer);
    });
    EXPECT_EQ(result, 0) << c.dialog->caption;
    EXPECT_EQ(BasePixels(canvas), original) << c.dialog->caption;
    EXPECT_EQ(canvas->undoCount, undoBefore) << c.dialog->caption;
    EXPECT_EQ(canvas->modified, 0) << c.dialog->caption;
  }
}

TEST_F(CrctDlg, BrushButtonKeepsTheLayerAndMakesTheCorrectedPictureThePattern) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    const std::vector<Bgr> original = BasePixels(canvas);
    DocCanvas reference(kSide, kSide);
    FillGradient(reference);
    c.reference(reference);
    Run(*c.dialog, canvas, [&](const Windows& w) {
      c.make(w);
      SettledPreview(w.view);
      PostMessageA(w.panel, WM_COMMAND, IDC_CRCT_BRUSH, 0);
    });
    EXPECT_EQ(BasePixels(canvas), original) << c.dialog->caption;
    c_Vms* pattern = g_AppState.paint.patternImage;
    ASSERT_NE(pattern, nullptr) << c.dialog->caption;
    int r, g, b;
    g_Vms.VmsGetPixelRGB(pattern, 5, 7, &r, &g, &b);
    EXPECT_EQ((Bgr{b, g, r}), reference.GetColor(0, 5, 7)) << c.dialog->caption;
    g_Vms.VmsFree(&g_AppState.paint.patternImage);
  }
}

TEST_F(CrctDlg, ClosingWhileAWorkerRunsLeaksNothing) {
  DocCanvas canvas(1600, 1200);
  ExpectNothingLeaks([&] {
    for (const Dialog* d : {&kCurve, &kLevels, &kBrCont}) {
      for (int i = 0; i < 50; ++i) {
        Run(*d, canvas, [&](const Windows& w) {
          if (d == &kBrCont) {
            PanelCommand(w.panel, IDC_BRCONT_UP + 2);
          } else {
            // A change through the channel choice starts a worker too.
            const int id = d == &kCurve ? IDC_CURVE_POINTS : IDC_HISTG_CHANNEL + 1;
            if (d == &kCurve) {
              SendDlgItemMessageA(w.panel, id, CB_SETCURSEL, i % 6, 0);
              SendMessageA(w.panel, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
            } else {
              PanelCommand(w.panel, id);
            }
          }
          Sleep(200 + (i % 5) * 10);
          CloseByButtonOrBox(w.outer, w.panel, i);
        });
      }
    }
  });
}

}  // namespace
