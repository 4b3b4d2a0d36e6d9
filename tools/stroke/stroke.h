// The brush stroke engine, the brush sources, the shape painting and the
// eyedropper.
#pragma once

#include <cstdint>

#include "tools/stroke/paint_shapes.h"
#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"

struct CanvData;

// STAND-INS until the rim pen and the pressure strokes are written
// (stroke_stand_in.cpp): both follow their button and report that they
// painted nothing (0).
int32_t PaintStrokeRim(CanvData* canvas, int rightButton);
int32_t PaintStrokeTablet(CanvData* canvas, int rightButton);
