// The effect and camera-effect dialogs on the virtual display, opened by the
// canvas commands and driven from a second thread with the real plug-ins
// copied into a program folder of the test's own: the mosaic's preview and
// two Applies against a reference mosaic, two Reverts back to the start,
// sepia applied, a missing DLL that changes neither pixels nor history, a
// plug-in writing other planes taken back by Revert and kept out by the
// brush button, and a Close without Apply that changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "frame/canvas/canv_command.h"
#include "frame/main/app_engine.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/effects/filter_host_fixture.h"
#include "tests/plugins/filter/filter_reference.h"
#include "tests/rig/address_hog.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr int kWidth = 160, kHeight = 24;
constexpr int kMosaicRow = 7, kSepiaRow = 2;
constexpr char kEffectCaption[] = "エフェクト";
constexpr char kCameraCaption[] = "カメラ効果";
constexpr char kCanvasClass[] = "LumivoEffectTestCanvas";

RefPic Picture(DocCanvas& canvas) {
  RefPic pic(canvas->width, canvas->height);
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      const Bgr p = canvas.GetColor(0, x, y);
      pic.Set(x, y, 0, p.b);
      pic.Set(x, y, 1, p.g);
      pic.Set(x, y, 2, p.r);
    }
  return pic;
}

void Fill(DocCanvas& canvas) {
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) canvas.SetColor(0, x, y, {(x * 7 + y * 3) % 256, (x * x + 5 * y) % 256, (255 - x + y * 9) % 256});
}

// The region the preview control shows, as the screen has it.
RefPic ShownRegion(HWND panel, int w, int h) {
  HWND control = GetDlgItem(panel, IDC_EFFECT_REGION);
  RefPic pic(w, h);
  HDC dc = GetDC(control);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      pic.Set(x, y, 0, GetBValue(c));
      pic.Set(x, y, 1, GetGValue(c));
      pic.Set(x, y, 2, GetRValue(c));
    }
  ReleaseDC(control, dc);
  return pic;
}

void Command(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void Choose(HWND panel, int row) {
  SendMessageA(GetDlgItem(panel, IDC_EFFECT_COMBO), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_EFFECT_COMBO, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_EFFECT_COMBO)));
}

// Dismisses the program's message boxes that appear within the wait; the
// lines of each, one after the other.
std::vector<std::string> DismissBoxes(int waitMs) {
  std::vector<std::string> lines;
  while (HWND box = dlgdrv::FindWindowOfProcess("#32770", "Lumivo", waitMs)) {
    for (const std::string& line : dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST)) lines.push_back(line);
    dlgdrv::PressButton(box, IDOK);
    dlgdrv::WaitGone(box, 3000);
  }
  return lines;
}

bool Enabled(HWND panel, int id) { return IsWindowEnabled(GetDlgItem(panel, id)) != 0; }

// The full-strength paint settings of the host's tests, put back afterwards.
class EffectDlg : public FilterHostFixture {
 protected:
  static void SetUpTestSuite() {
    AppRegisterClasses(GetModuleHandleA(nullptr));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kCanvasClass;
    RegisterClassA(&wc);
  }

  explicit EffectDlg(int width = kWidth, int height = kHeight) : canvas(width, height) {}

  void SetUp() override {
    FilterHostFixture::SetUp();
    Fill(canvas);
    CreateDirectoryA(folder.File("filter").c_str(), nullptr);
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.Path().c_str());
    window = CreateWindowExA(0, kCanvasClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(canvas.get()));
  }
  void TearDown() override {
    SetWindowLongPtrA(window, 0, 0);
    DestroyWindow(window);
    FilterHostFixture::TearDown();
  }

  // The plug-ins the case needs, copied beside the test's program, with
  // those of the rows a dialog may open with (the first rows, or the last
  // chosen), so that no first preview misses its DLL.
  void Install(std::vector<std::string> names) {
    names.insert(names.end(), {"zk_lowp2.dll", "zk_rev.dll", "zk_mos.dll", "zk_sep.dll"});
    for (const std::string& name : names) {
      const std::string from = std::string(LUMIVO_FILTER_DIR) + name;
      ASSERT_TRUE(CopyFileA(from.c_str(), folder.File("filter\\" + name).c_str(), FALSE)) << name;
    }
  }
  bool InFilterFolder(const char* name) { return GetFileAttributesA(folder.File(std::string("filter\\") + name).c_str()) != INVALID_FILE_ATTRIBUTES; }

  // Runs the canvas command while steps drive the dialog from a second
  // thread; false when the dialog never appeared. The dialog shows once
  // its first preview has run: the message boxes that preview raises are
  // dismissed first, their lines kept in boxes.
  bool Run(int command, const char* caption, const std::function<void(HWND outer, HWND panel)>& steps,
           std::vector<std::string>* boxes = nullptr) {
    bool found = false;
    {
      dlgdrv::Driver driver([&] {
        if (boxes) *boxes = DismissBoxes(1500);
        HWND outer = dlgdrv::FindWindowOfProcess("#32770", caption);
        if (!outer) return dlgdrv::CloseAllDialogs();
        found = true;
        HWND panel = FindWindowExA(outer, nullptr, "#32770", nullptr);
        Sleep(300);  // the first preview has run
        steps(outer, panel);
        if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
        if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
      });
      CanvOnCommand(window, command, 0, 0);
    }
    return found;
  }

  DocCanvas canvas;
  TestFolder folder;
  HWND window = nullptr;
};

TEST_F(EffectDlg, MosaicAppliedTwiceAndRevertedTwice) {
  Install({"zk_mos.dll"});
  const RefPic start = Picture(canvas);
  const RefPic once = RefFind("zk_mos")(start, 4, {});
  const RefPic twice = RefFind("zk_mos")(once, 4, {});
  const int undoStart = canvas->undoCount;
  RefPic shown, afterOne, afterTwo, afterRevert;
  bool revertOffAtStart = false, revertOnAfterApply = false, revertOffAtEnd = false, datGone = false;
  ASSERT_TRUE(Run(CMD_CRCT_EFFECT, kEffectCaption, [&](HWND, HWND panel) {
    revertOffAtStart = !Enabled(panel, IDC_CRCT_REVERT);
    Choose(panel, kMosaicRow);
    Command(panel, IDC_EFFECT_LEVEL + 4);

    shown = ShownRegion(panel, kWidth, kHeight);
    Command(panel, IDC_CRCT_APPLY);
    afterOne = Picture(canvas);
    revertOnAfterApply = Enabled(panel, IDC_CRCT_REVERT);
    Command(panel, IDC_CRCT_APPLY);
    afterTwo = Picture(canvas);
    datGone = !InFilterFolder("zk_mos.dat");
    Command(panel, IDC_CRCT_REVERT);
    afterRevert = Picture(canvas);
    Command(panel, IDC_CRCT_REVERT);
    revertOffAtEnd = !Enabled(panel, IDC_CRCT_REVERT);
    Command(panel, IDC_CRCT_CLOSE);
  }));
  EXPECT_TRUE(revertOffAtStart);
  EXPECT_EQ(shown.px, once.px) << "the preview shows the mosaic of the whole plane";
  EXPECT_EQ(afterOne.px, once.px);
  EXPECT_EQ(afterTwo.px, twice.px);
  EXPECT_EQ(afterRevert.px, once.px);
  EXPECT_EQ(Picture(canvas).px, start.px);
  EXPECT_TRUE(revertOnAfterApply);
  EXPECT_TRUE(revertOffAtEnd);
  EXPECT_TRUE(datGone);
  EXPECT_EQ(canvas->undoPos, undoStart);
}

TEST_F(EffectDlg, SepiaAppliedOnTheCurrentPlane) {
  Install({"zk_sep.dll"});
  const RefPic start = Picture(canvas);
  const RefPic sepia = RefFind("zk_sep")(start, 4, {});
  ASSERT_TRUE(Run(CMD_CRCT_CAMERA, kCameraCaption, [&](HWND, HWND panel) {
    Choose(panel, kSepiaRow);
    Command(panel, IDC_EFFECT_LEVEL + 4);  // a blend row at level 5 mixes nothing away
    Command(panel, IDC_CRCT_APPLY);
    Command(panel, IDC_CRCT_CLOSE);
  }));
  EXPECT_EQ(Picture(canvas).px, sepia.px);
  EXPECT_EQ(canvas->modified, 1);
}

// A DLL that is missing, or one that tells a negative kind: "DLL ERROR" once
// at opening and once on Apply, and neither the pixels nor the history
// change.
TEST_F(EffectDlg, ADllThatCannotRunLeavesPixelsAndHistoryAlone) {
  for (const char* faultyMode : {static_cast<const char*>(nullptr), "kind-1"}) {
    SCOPED_TRACE(faultyMode ? faultyMode : "missing");
    if (faultyMode) {
      // In place of the rows the dialog may open with.
      const std::string faulty = std::string(LUMIVO_FAULTY_DIR) + "flt_faulty.dll";
      for (const char* name : {"zk_lowp2.dll", "zk_mos.dll"})
        ASSERT_TRUE(CopyFileA(faulty.c_str(), folder.File(std::string("filter\\") + name).c_str(), FALSE));
      SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", faultyMode);
    }
    const RefPic start = Picture(canvas);
    const int undoCount = canvas->undoCount, undoPos = canvas->undoPos;
    std::vector<std::string> boxesAtOpening, boxesOnApply;
    bool revertOff = false;
    ASSERT_TRUE(Run(
        CMD_CRCT_EFFECT, kEffectCaption,
        [&](HWND, HWND panel) {
          PostMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_CRCT_APPLY, BN_CLICKED), 0);
          boxesOnApply = DismissBoxes(1500);
          revertOff = !Enabled(panel, IDC_CRCT_REVERT);
          Command(panel, IDC_CRCT_CLOSE);
        },
        &boxesAtOpening));
    SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", nullptr);
    EXPECT_EQ(boxesAtOpening, std::vector<std::string>{"DLL ERROR"});
    EXPECT_EQ(boxesOnApply, std::vector<std::string>{"DLL ERROR"});
    EXPECT_TRUE(revertOff);
    EXPECT_EQ(Picture(canvas).px, start.px);
    EXPECT_EQ(canvas->undoCount, undoCount);
    EXPECT_EQ(canvas->undoPos, undoPos);
    EXPECT_EQ(canvas->modified, 0);
  }
}

// A plug-in that writes a mask plane and the alpha besides the colours:
// one Revert takes the whole Apply back, and the brush button leaves every
// plane as it was and the canvas unmodified.
TEST_F(EffectDlg, RevertAndTheBrushTakeBackThePlanesThePlugInWrote) {
  const std::string faulty = std::string(LUMIVO_FAULTY_DIR) + "flt_faulty.dll";
  for (const char* name : {"zk_lowp2.dll", "zk_mos.dll"})
    ASSERT_TRUE(CopyFileA(faulty.c_str(), folder.File(std::string("filter\\") + name).c_str(), FALSE));
  SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", "probe");
  canvas.AddMask(0, 0);
  canvas->modified = 0;
  const RefPic start = Picture(canvas);
  const int undoStart = canvas->undoPos;
  int maskAfterApply = -1;
  ASSERT_TRUE(Run(CMD_CRCT_EFFECT, kEffectCaption, [&](HWND, HWND panel) {
    Command(panel, IDC_CRCT_APPLY);
    maskAfterApply = canvas.GetValue(0, kPlaneFirstMask, 3, 2);
    Command(panel, IDC_CRCT_REVERT);
    Command(panel, IDC_CRCT_CLOSE);
  }));
  EXPECT_NE(maskAfterApply, 0) << "the plug-in wrote the mask";
  EXPECT_EQ(canvas.GetValue(0, kPlaneFirstMask, 3, 2), 0);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 3, 2), 255);
  EXPECT_EQ(Picture(canvas).px, start.px);
  EXPECT_EQ(canvas->undoPos, undoStart);

  canvas->modified = 0;
  ASSERT_TRUE(Run(CMD_CRCT_EFFECT, kEffectCaption,
                  [&](HWND, HWND panel) { PostMessageA(panel, WM_COMMAND, IDC_CRCT_BRUSH, 0); }));
  SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", nullptr);
  EXPECT_EQ(canvas.GetValue(0, kPlaneFirstMask, 3, 2), 0);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 3, 2), 255);
  EXPECT_EQ(Picture(canvas).px, start.px);
  EXPECT_EQ(canvas->modified, 0);
  g_Vms.VmsFree(&g_AppState.paint.patternImage);
}

// A canvas 25,000 pixels wide: the effect's bitmap of the whole canvas
// (4.8 MB) finds no room where no free stretch of 4 MB is left. Apply
// shows the memory message and records no undo level, counts no run and
// leaves the pixels alone.
class EffectDlgWide : public EffectDlg {
 protected:
  EffectDlgWide() : EffectDlg(25000, 64) {}
};

TEST_F(EffectDlgWide, AnApplyWhoseBitmapCannotBeMadeRecordsNothing) {
  Install({"zk_mos.dll"});
  const Bgr before[2] = {canvas.GetColor(0, 3, 3), canvas.GetColor(0, 24000, 60)};
  const int undoCount = canvas->undoCount, undoPos = canvas->undoPos;
  std::vector<std::string> boxesOnApply;
  bool revertOff = false;
  ASSERT_TRUE(Run(CMD_CRCT_EFFECT, kEffectCaption, [&](HWND, HWND panel) {
    Choose(panel, kMosaicRow);
    {
      AddressHog hog(4u << 20);
      PostMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_CRCT_APPLY, BN_CLICKED), 0);
      boxesOnApply = DismissBoxes(3000);
    }
    revertOff = !Enabled(panel, IDC_CRCT_REVERT);
    Command(panel, IDC_CRCT_CLOSE);
  }));
  EXPECT_EQ(boxesOnApply, std::vector<std::string>{"メモリーが不足しました。"});
  EXPECT_TRUE(revertOff) << "no run was counted";
  EXPECT_EQ(canvas->undoCount, undoCount);
  EXPECT_EQ(canvas->undoPos, undoPos);
  EXPECT_EQ(canvas.GetColor(0, 3, 3), before[0]);
  EXPECT_EQ(canvas.GetColor(0, 24000, 60), before[1]);
  EXPECT_EQ(canvas->modified, 0);
}

TEST_F(EffectDlg, ClosingWithoutApplyChangesNothing) {
  Install({"zk_mos.dll"});
  const RefPic start = Picture(canvas);
  const int undoCount = canvas->undoCount;
  canvas->curPlane = 1;  // the effect works on the base layer's colour plane
  RefPic shown;
  ASSERT_TRUE(Run(CMD_CRCT_EFFECT, kEffectCaption, [&](HWND, HWND panel) {
    Choose(panel, kMosaicRow);
    Command(panel, IDC_EFFECT_LEVEL + 4);
    shown = ShownRegion(panel, kWidth, kHeight);
    Command(panel, IDC_CRCT_CLOSE);
  }));
  EXPECT_EQ(canvas->curPlane, 0);
  EXPECT_EQ(shown.px, RefFind("zk_mos")(start, 4, {}).px);
  EXPECT_EQ(Picture(canvas).px, start.px);
  EXPECT_EQ(canvas->undoCount, undoCount);
  EXPECT_EQ(canvas->modified, 0);
  EXPECT_FALSE(InFilterFolder("zk_mos.dat"));
}

}  // namespace
