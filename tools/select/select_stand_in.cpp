// STAND-INS until the paint and selection tools exist; see the header.
#include "tools/tool_placeholders.h"

#include "frame/stand_in_proc.h"

#include <cstring>

#include "tools/input.h"

c_SelMgr g_SelMgr;
int32_t ToneChoice[kToneChoiceCount];
int32_t SkipNearDabs = 0;
int32_t PenCloneSrcX = -10000, PenCloneSrcY = 0;

// A stroke follows its button until the release and paints nothing; without
// a layer snapshot a restore stroke reports that it could not run.
int32_t PaintStroke(CanvData*, int, int, int rightButton) {
  if (rightButton) {
    g_Input.InputWaitRUp();
    return 0;
  }
  g_Input.InputWaitLUp();
  return 1;
}

int32_t PaintStrokeDabs(CanvData* canvas, int x, int y, int rightButton, int, int) {
  return PaintStroke(canvas, x, y, rightButton);
}

int32_t PaintStrokeRim(CanvData* canvas, int rightButton) { return PaintStroke(canvas, 0, 0, rightButton); }

void PaintFillRect(CanvData*, int, int, int, int, int) {}
void PaintRectOutline(CanvData*, int, int, int, int, int) {}
void PaintEllipseOutline(CanvData*, int, int, int, int, int) {}

void PaintLine(CanvData*, HDC, double, double, double, double, int, int, int*, int*, int*, int*, int, double,
               int*) {}

void PaintPolyline(CanvData*) {}
void PaintSplinePath(CanvData*) {}
void PaintPolyOutline(CanvData*, int) {}

void PaintSpoit(CanvData*, int leftButton) {
  if (leftButton) g_Input.InputWaitLUp();
  else g_Input.InputWaitRUp();
}

int32_t PenCloneSetSource(HWND) {
  g_Input.InputWaitLUp();
  return 0;
}

void PenTipBuild(int, int) {}
void PenTipFree() {}
int32_t PenTipSize() { return 2; }  // the smallest tip, 2 by 2
int32_t PenEditDlg(HWND, int) { return 0; }

const char SelPenBaseClass[] = "SelPenBaseClass";
LRESULT CALLBACK SelPenBaseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void SelCommit(CanvData*, int) {}
void SelNone(CanvData*) {}
void SelAll(CanvData*) {}
void SelInvert(CanvData*) {}
void SelLayerRect(CanvData*) {}
void SelGrow(CanvData*) {}
void SelShrink(CanvData*) {}
void SelSoften(CanvData*, int) {}

void SelKindClass(CanvData*, int* hasArea, int* hasOutline) {
  // Nothing selected: an area (the whole canvas) without an outline.
  if (hasArea) *hasArea = 1;
  if (hasOutline) *hasOutline = 0;
}

void SelCancelDraft(CanvData*) {}
int32_t SelBoxToBezie(CanvData*) { return 0; }
int32_t SelLineToBezie(CanvData*) { return 0; }
int32_t SelCircleToBezie(CanvData*) { return 0; }
void SelXorDraw(CanvData*, int) {}
void SelHover(CanvData*) {}
int32_t SelMouseDown(CanvData*) { return 0; }
int32_t SelRClick(CanvData*) { return 0; }
int32_t SelPolyRClick(CanvData*, int, int) { return 0; }
int32_t SelAreaPopup(CanvData*) { return 0; }
int32_t SelLayerPopup(CanvData*) { return 0; }
void SelHistInit() {}

int32_t PasteStart(CanvData*, int, const char*) { return 0; }
void PasteDraw(CanvData*, int) {}
int32_t PasteMouseDown(CanvData*) { return 0; }
int32_t PastePopup(CanvData*) { return 0; }
void PasteEnd(CanvData*) {}
void PastePlanes(CanvData*, c_Vms*, c_Vms*, c_Vms*, int, int, int, int, int, int, int) {}
int32_t DrfRead(CanvData*, int) { return 0; }
int32_t DrfWrite(CanvData*, int) { return 0; }
void DrfDelete(CanvData*) {}

int32_t TextDlg(HWND, CanvData*) { return -1; }  // as cancelled
INT_PTR CALLBACK TextPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

int32_t TextRenderMask(c_Vms** image, c_Vms** mask, int) {
  if (image) *image = nullptr;
  if (mask) *mask = nullptr;
  return 0;
}

int32_t StickerRenderImage(HWND, int, c_Vms** image, c_Vms** companion1, c_Vms** companion2) {
  if (image) *image = nullptr;
  if (companion1) *companion1 = nullptr;
  if (companion2) *companion2 = nullptr;
  return 0;  // as without the decorated-text plug-in
}

int32_t ToneDlg(HWND) { return 0; }
int32_t ToneMaskLoad() { return 0; }
int32_t ToneMaskSave() { return 1; }
void ToneMaskReset() { std::memset(ToneChoice, 0, sizeof(ToneChoice)); }
void TabletCurveBuild() {}
void TabletInit() {}
void TabletCursorInfo() {}
void TabletClose() {}

LUMIVO_DEFAULT_WNDPROC(SelPenPenWndProc)
LUMIVO_DEFAULT_WNDPROC(ToneSelBaseWndProc)
LUMIVO_DEFAULT_WNDPROC(ToneSelWndProc)
LUMIVO_DEFAULT_WNDPROC(TextViewProc)
INT_PTR CALLBACK TabletDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
