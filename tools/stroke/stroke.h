// The brush stroke engine, the brush sources, the shape painting and the
// eyedropper.
#pragma once

#include <cstdint>

#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"

struct CanvData;

// STAND-INS until the rim pen, the pressure strokes, the shape painting and
// the eyedropper are written (stroke_stand_in.cpp): the rim pen's and the
// pressure stroke follow their button and report that they painted nothing
// (0), the shapes paint nothing, and the eyedropper waits for its button.
int32_t PaintStrokeRim(CanvData* canvas, int rightButton);
int32_t PaintStrokeTablet(CanvData* canvas, int rightButton);
void PaintFillRect(CanvData* canvas, int mode, int left, int top, int right, int bottom);
void PaintRectOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintEllipseOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintPolyline(CanvData* canvas);
void PaintSplinePath(CanvData* canvas);
void PaintPolyOutline(CanvData* canvas, int record);
void PaintSpoit(CanvData* canvas, int leftButton);
