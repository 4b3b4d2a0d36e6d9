// The selection and shape records of a canvas and its selection mask.
#pragma once

#include <cstdint>

#include "res/ids.h"

struct c_Vms;

constexpr int kSelPointMax = 5120;

// Kinds: the tool id of the shape that made the record, the mask-only kind,
// or nothing selected.
constexpr int32_t kSelKindNone = 0;
constexpr int32_t kSelKindMask = 100;
constexpr int32_t kSelKindRect = CMD_TOOL_RECT;
constexpr int32_t kSelKindLine = CMD_TOOL_LINE;
constexpr int32_t kSelKindEllipse = CMD_TOOL_ELLIPSE;
constexpr int32_t kSelKindPolygon = CMD_TOOL_POLYGON;
constexpr int32_t kSelKindWand = CMD_TOOL_WAND;
constexpr int32_t kSelKindPolyline = CMD_TOOL_POLYLINE;
constexpr int32_t kSelKindWire = CMD_TOOL_WIRE;
constexpr int32_t kSelKindSpline = CMD_TOOL_SPLINE;
constexpr int32_t kSelKindBezier = CMD_TOOL_BEZIER;
constexpr int32_t kSelKindFreeBezier = CMD_TOOL_FREE_BEZIER;
constexpr int32_t kSelKindLayerFrames = CMD_TOOL_LAYER;
constexpr int32_t kSelKindGradEllipse = CMD_TOOL_GRAD_ELLIPSE;

struct SelShape {
  int32_t kind;
  // Inclusive canvas coordinates; ordered after a commit, except for the line,
  // whose box holds its start (left, top) and end (right, bottom).
  int32_t left, top, right, bottom;
  float points[kSelPointMax][2];  // x, y in canvas pixels
  int32_t count;                  // points in use, 0..kSelPointMax
};
static_assert(sizeof(SelShape) == 40984, "SelShape layout");

// A canvas holds 50 records.
constexpr int kSelShapeCount = 50;
constexpr int kSelCommitted = 0;  // the committed selection
constexpr int kSelPaintPoly = 1;  // polygon of the shape-paint polygon tools
constexpr int kSelWorking = 5;    // the working shape of the current tool
constexpr int kSelBackup = 6;     // backup of the working shape during curve fitting
constexpr int kSelLayerFrame = 9; // only its kind: layer frames shown

// The selection mask: an 8-bit paged image of the canvas's size, or none at
// all (everything selected). 0 = selected, 255 = outside; values between
// weigh a change by 255 minus the value.
typedef c_Vms SelMask;
constexpr uint8_t kSelMaskSelected = 0;
constexpr uint8_t kSelMaskOutside = 255;
