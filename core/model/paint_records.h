// The paint settings and the pen presets.
#pragma once

#include <cstddef>
#include <cstdint>

struct c_Vms;
struct DibRec;

// The current colour in four models at once: RGB; HSV and HLS with hues in
// degrees 0..359; the program's CMY. Only the colour-model code brings the
// models in step after one of them was written.
struct CurColorRec {
  int32_t r, g, b;
  int32_t hsvH, hsvS, hsvV;
  int32_t c, m, y;
  int32_t hlsH, hlsL, hlsS;
};
static_assert(sizeof(CurColorRec) == 48, "the current colour is 48 bytes in the settings file");

// The pen settings that the settings file keeps as one 64-byte block: the
// radii, the tip and what goes with them. It holds no pointers, so a block
// read back from the file can never bring stale addresses along.
struct PenBlock {
  double radiusX, radiusY;  // pen radii in canvas pixels
  int32_t rx2, ry2, rx2ry2;  // squares of the truncated radii and their product
  int32_t TipType;           // tip generator type
  int32_t tipRandom;         // 1 when the tip is rebuilt before every dab
  int32_t tipAngle;          // whole degrees, 0 at start-up
  int32_t curPreset;         // index into the pen preset table
  uint8_t reserved[20];
};
static_assert(sizeof(PenBlock) == 64, "the pen block is 64 bytes in the settings file");

// The current paint settings, inside the application state.
struct PaintState {
  CurColorRec CurColor;  // first, so that the colour opens the record
  // Paint-source images owned by the settings: freed with VmsFree and left
  // null when a new colour is set.
  c_Vms* patternImage;     // 32-bit pattern image
  c_Vms* patternAlpha;     // its 8-bit alpha
  c_Vms* snapshotImage;    // layer snapshot of restore painting
  c_Vms* snapshotAlpha;    // and its alpha
  int32_t patternMode;     // 1 = the pattern has a transparent mask, stamped as the tip
  c_Vms* snapshotColorPlane;  // the layer planes the snapshot was taken from
  c_Vms* snapshotAlphaPlane;
  int32_t snapshotX, snapshotY;  // the plane's position when taken
  int32_t ToolId;        // current tool, the tool's command id
  int32_t penFlag;       // the pen flag before the brush kind
  int32_t PenKind;       // brush kind; 11 = clone
  int32_t opacity;       // 0..255
  int32_t density;       // 0..255
  int32_t dabDelay;      // milliseconds between dabs, 0 = none
  int32_t dabCounter;
  PenBlock pen;          // saved in the settings file
  DibRec* tipHigh;       // the two byte images of the tip
  DibRec* tipLow;
  int32_t colorModel;    // colour panel's picker: 0 RGB, 1 CMY, 2 HSV, 3 HLS
  DibRec* customTip;     // the custom tip bitmap of the brush tools
  int32_t customTipFlag;
};

static_assert(offsetof(PaintState, CurColor) == 0, "the colour opens the paint settings");
static_assert(offsetof(PaintState, patternImage) == sizeof(CurColorRec), "the pattern image follows the colour");

// One record of pen.dat.
struct PenPreset {
  double radiusX, radiusY;
  int32_t shape;         // 0 soft, 1 hard soft, 2 sparse soft, 3 square, 4 rim pen
  uint32_t rimColor;     // 0x00BBGGRR
  uint8_t unused[40];    // carried unchanged
};
static_assert(sizeof(PenPreset) == 64, "a pen preset is 64 bytes in pen.dat");

constexpr int kPenPresetCount = 100;
