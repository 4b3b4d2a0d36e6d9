// The selection manager, the selection commands and the selection and shape
// tools, with the bezier drafts.
//
// STAND-IN until the selection tools are written (select_stand_in.cpp):
// nothing is ever selected (no selection mask is made, so every mask row
// reads 0), the tools' mouse handlers take no click, and no draft is kept.
#pragma once

#include <cstdint>

#include "core/model/sel_mask_row.h"
#include "core/model/sel_records.h"

struct CanvData;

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

// Bezier drafts.
int32_t DrfRead(CanvData* canvas, int commit);
int32_t DrfWrite(CanvData* canvas, int clear);
void DrfDelete(CanvData* canvas);
