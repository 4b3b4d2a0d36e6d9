// The brush stroke engine, the brush sources, the shape painting and the
// eyedropper.
#pragma once

#include <cstdint>

#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/stroke/pressure_stroke.h"
#include "tools/stroke/rim_pen.h"

struct CanvData;

// STAND-INS until the shape painting and the eyedropper are written
// (stroke_stand_in.cpp): the shapes paint nothing, and the eyedropper waits
// for its button.
void PaintFillRect(CanvData* canvas, int mode, int left, int top, int right, int bottom);
void PaintRectOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintEllipseOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintPolyline(CanvData* canvas);
void PaintSplinePath(CanvData* canvas);
void PaintPolyOutline(CanvData* canvas, int record);
void PaintSpoit(CanvData* canvas, int leftButton);
