// The selection and shape records of a canvas and its selection mask.
#pragma once

#include <cstdint>

class c_Vms;

constexpr int kSelPointMax = 5120;

// Kinds: the tool id of the shape that made the record, the mask-only kind,
// or nothing selected.
constexpr int32_t kSelKindNone = 0;
constexpr int32_t kSelKindMask = 100;
constexpr int32_t kSelKindRect = 20001;
constexpr int32_t kSelKindLine = 20002;
constexpr int32_t kSelKindEllipse = 20003;
constexpr int32_t kSelKindPolygon = 20004;
constexpr int32_t kSelKindWand = 20007;
constexpr int32_t kSelKindPolyline = 20008;
constexpr int32_t kSelKindWire = 20009;
constexpr int32_t kSelKindSpline = 20010;
constexpr int32_t kSelKindBezier = 20011;
constexpr int32_t kSelKindFreeBezier = 20012;
constexpr int32_t kSelKindLayerFrames = 20014;
constexpr int32_t kSelKindGradEllipse = 20024;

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
