// The selection manager, the selection commands and the selection and shape
// tools, with the bezier drafts.
#pragma once

#include <cstdint>

#include "core/model/sel_mask_row.h"
#include "core/model/sel_records.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_layer.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"

struct CanvData;

// STAND-INS until the other selection commands, the other area and shape
// tools and the bezier drafts are written (select_stand_in.cpp): the
// commands change nothing, the shapes whose tools are missing rasterise to
// nothing selected and report that they did not, the tools take no click,
// and no draft is kept.
void SelAll(CanvData* canvas);
void SelInvert(CanvData* canvas);
void SelLayerRect(CanvData* canvas);
void SelGrow(CanvData* canvas);
void SelShrink(CanvData* canvas);
void SelSoften(CanvData* canvas, int mode);
int32_t SelBoxToBezie(CanvData* canvas);
int32_t SelLineToBezie(CanvData* canvas);
int32_t SelCircleToBezie(CanvData* canvas);
int32_t SelPolyRClick(CanvData* canvas, int kind, int record);
int32_t SelCircleRaster(CanvData* canvas);
int32_t SelWandRaster(CanvData* canvas);
int32_t SelWireRaster(CanvData* canvas);
int32_t SelBezieRaster(CanvData* canvas);
// Empties the bezier path of the selection manager.
void BezieClear();

// Bezier drafts.
int32_t DrfRead(CanvData* canvas, int commit);
int32_t DrfWrite(CanvData* canvas, int clear);
void DrfDelete(CanvData* canvas);
