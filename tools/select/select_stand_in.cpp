// Stand-ins until the selection tools exist: see select.h.
#include "tools/select/select.h"

c_SelMgr g_SelMgr;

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

int32_t DrfRead(CanvData*, int) { return 0; }
int32_t DrfWrite(CanvData*, int) { return 0; }
void DrfDelete(CanvData*) {}
