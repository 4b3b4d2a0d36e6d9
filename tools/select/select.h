// STAND-INS for the paint and selection tools that do not exist yet.
//
// Each operation below has the name and arguments that the frame calls, and
// the least behaviour that keeps the frame working: nothing is ever selected
// (no selection mask is made, so every mask row reads 0), no floating paste
// starts, no tablet is found, no text or gradation dialog opens, and a brush
// stroke waits for its button to be released and paints nothing. They stand
// in only until the paint and selection tools are written; each is then
// replaced by the real one and removed from this file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tools/sel_mask_row.h"
#include "tools/sel_records.h"

struct CanvData;
class c_Vms;
struct DibRec;

// Floating-paste state of the selection manager that the frame reads.
struct c_SelMgr {
  int32_t floatPlaced;       // > 0 while a floating paste is placed
  int32_t shadowX, shadowY;  // drop-shadow offset of the paste
  int32_t floatX, floatY;
  int32_t floatWidth, floatHeight;
  int32_t PasteMode;         // 0 picture, 1 plain text, 2 decorated text, 4 direct write
  CanvData* draftCanvas;     // canvas of the draft polygon or the floating paste
};
extern c_SelMgr g_SelMgr;

// Gradation-mask shape choices (0..14 cleared by every canvas command).
constexpr int kToneChoiceCount = 20;
constexpr int kToneEllipseIn = 4;
extern int32_t ToneChoice[kToneChoiceCount];

// Stroke engine: 1 = a dab closer than the spacing to the previous one is
// skipped; the display window sets it before each stroke.
extern int32_t SkipNearDabs;
// Clone source offset in image pixels; x below -1000 = no source set.
extern int32_t PenCloneSrcX, PenCloneSrcY;

// Strokes and painting.
int32_t PaintStroke(CanvData* canvas, int x, int y, int rightButton);
int32_t PaintStrokeDabs(CanvData* canvas, int x, int y, int rightButton, int restore, int tablet);
int32_t PaintStrokeRim(CanvData* canvas, int rightButton);
void PaintFillRect(CanvData* canvas, int mode, int left, int top, int right, int bottom);
void PaintRectOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintEllipseOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintLine(CanvData* canvas, HDC dc, double x0, double y0, double x1, double y1, int continuing, int restore,
               int* left, int* top, int* right, int* bottom, int repaint, double spacing, int* first);
void PaintPolyline(CanvData* canvas);
void PaintSplinePath(CanvData* canvas);
void PaintPolyOutline(CanvData* canvas, int record);
void PaintSpoit(CanvData* canvas, int leftButton);
int32_t PenCloneSetSource(HWND display);
void PenTipBuild(int reload, int startUp);
void PenTipFree();
int32_t PenTipSize();
int32_t PenEditDlg(HWND owner, int index);
extern const char SelPenBaseClass[];
LRESULT CALLBACK SelPenBaseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Selection.
void SelCommit(CanvData* canvas, int repaint);
void SelNone(CanvData* canvas);
void SelAll(CanvData* canvas);
void SelInvert(CanvData* canvas);
void SelLayerRect(CanvData* canvas);
void SelGrow(CanvData* canvas);
void SelShrink(CanvData* canvas);
void SelSoften(CanvData* canvas, int mode);
void SelKindClass(CanvData* canvas, int* hasArea, int* hasOutline);
void SelCancelDraft(CanvData* canvas);
int32_t SelBoxToBezie(CanvData* canvas);
int32_t SelLineToBezie(CanvData* canvas);
int32_t SelCircleToBezie(CanvData* canvas);
void SelXorDraw(CanvData* canvas, int draw);
void SelHover(CanvData* canvas);
int32_t SelMouseDown(CanvData* canvas);
int32_t SelRClick(CanvData* canvas);
int32_t SelPolyRClick(CanvData* canvas, int kind, int record);
int32_t SelAreaPopup(CanvData* canvas);
int32_t SelLayerPopup(CanvData* canvas);
void SelHistInit();

// Floating paste and bezier drafts.
int32_t PasteStart(CanvData* canvas, int kind, const char* path);
void PasteDraw(CanvData* canvas, int draw);
int32_t PasteMouseDown(CanvData* canvas);
int32_t PastePopup(CanvData* canvas);
void PasteEnd(CanvData* canvas);
void PastePlanes(CanvData* canvas, c_Vms* colour, c_Vms* weight1, c_Vms* weight2, int x, int y, int width,
                 int height, int shadowDx, int shadowDy, int shadow);
int32_t DrfRead(CanvData* canvas, int commit);
int32_t DrfWrite(CanvData* canvas, int clear);
void DrfDelete(CanvData* canvas);

// Text, gradation mask, tablet.
int32_t TextDlg(HWND owner, CanvData* canvas);
INT_PTR CALLBACK TextPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int32_t TextRenderMask(c_Vms** image, c_Vms** mask, int shadow);
int32_t StickerRenderImage(HWND frame, int pass, c_Vms** image, c_Vms** companion1, c_Vms** companion2);
int32_t ToneDlg(HWND owner);
int32_t ToneMaskLoad();
int32_t ToneMaskSave();
void ToneMaskReset();
void TabletCurveBuild();
void TabletInit();
void TabletCursorInfo();
void TabletClose();

// Window procedures of the tools' window classes (pen list entry, gradation
// shape list and button, text preview) and the tablet-settings dialog: the
// default handling of every message, nothing of their own.
LRESULT CALLBACK SelPenPenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToneSelBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToneSelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TabletDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
