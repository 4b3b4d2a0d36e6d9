// The brush stroke engine, the brush sources, the shape painting and the
// eyedropper.
#pragma once

#include <cstdint>

#include "tools/stroke/paint_shapes.h"
#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/stroke/pressure_stroke.h"
#include "tools/stroke/rim_pen.h"

