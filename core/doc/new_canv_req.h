// The new-canvas request: what the next canvas window is made of. One record
// for the application; a builder clears it and fills it, the canvas window's
// creation reads it once right after. The builders here take their source
// canvas as an argument and hold no window logic, so the frame commands and
// the tests share them.
#pragma once

#include <cstdint>

#include "core/model/canv_data.h"
#include "core/model/plane_data.h"

// Where the picture of the new canvas comes from.
enum NewCanvKind {
  kNewCanvBlank = 0,
  kNewCanvFile = 1,
  kNewCanvMerge = 2,
  kNewCanvClipboard = 3,
  kNewCanvScanner = 4,
  kNewCanvDuplicate = 5,
  kNewCanvResizedDup = 6,
  kNewCanvRotation = 7,
  kNewCanvMergeHidden = 8,   // no builder makes it
  kNewCanvResize = 9,
  kNewCanvCrop = 10,
  kNewCanvFileUntitled = 11,  // no builder makes it
  kNewCanvDupFlipV = 12,      // no builder makes it
  kNewCanvDupFlipH = 13,      // no builder makes it
};

// What a reader reports of one plane of a layered file: its name (nine
// characters used) and the protect-set, protect-clear and the two
// alpha-multiply flags.
struct NewCanvPlaneAttr {
  char name[10];
  uint8_t flags[4];
};
static_assert(sizeof(NewCanvPlaneAttr) == 14, "a reader's plane entry is 14 bytes");

// The reader's entries of planes 1..8 of one layer in a 128-byte row.
struct NewCanvLayerAttr {
  NewCanvPlaneAttr plane[8];
  uint8_t unused[16];
};
static_assert(sizeof(NewCanvLayerAttr) == 128, "a layer's plane attributes fill 128 bytes");

// The sides and counts that a picture may have.
constexpr int kNewCanvSideMax = 30000;
constexpr int kNewCanvPlanesMax = kPlanesPerLayer - 1;

struct NewCanvReq {
  int32_t width[kLayerMax];
  int32_t height[kLayerMax];
  int32_t x[kLayerMax];
  int32_t y[kLayerMax];
  int32_t bits[kLayerMax];    // of the colour plane: 24, or 32 from a reader
  int32_t planes[kLayerMax];  // planes after the colour plane (1 = alpha only)
  int32_t shiftX[kLayerMax];  // canvas size: where the old layer's pixels go
  int32_t shiftY[kLayerMax];
  int32_t layerCount;
  int32_t resolution;         // dots per inch
  char path[kCanvPathMax];
  int32_t kind;               // NewCanvKind
  NewCanvLayerAttr planeAttr[kLayerMax];
  CanvData* source;           // the canvas copied from; null for new, file, clipboard, scanner
  float angle;                // degrees, rotated copy
  int32_t alphaFlag;          // merge: carry the flattened alpha
};

extern NewCanvReq g_NewCanvReq;

// Empties the request before a builder fills it, so that nothing of an
// earlier request reaches the next canvas: every field 0, the path the
// untitled name.
void NewCanvReqClear(NewCanvReq* req);

// The layer geometry of the request for the canvas record (at most
// kLayerMax entries); the number of layers.
int NewCanvReqGeometry(const NewCanvReq& req, CanvLayerGeom* layers);

// True when the request describes a canvas that can be built: 1..128
// layers, every side 1..30,000, plane counts 0..7, a colour depth of 24 or
// 32 bits.
bool NewCanvReqValid(const NewCanvReq& req);

// A picture file as a reader reported it: the picture's size and per layer
// width, height and plane count. Reader output is untrusted: a layer count
// outside 1..128, a side outside 1..30,000 or a plane count outside 0..7
// refuses the file (false; the request is then left cleared). On success
// the request holds the layers (bits 24, layer 0 of the picture's size), the
// path and kind 1; the plane attributes stay as the reader wrote them.
bool NewCanvReqTakeImageInfo(NewCanvReq* req, const char* path, int width, int height, const int* widths,
                             const int* heights, const int* planeCounts, int layerCount);

// The builders from a source canvas. Each clears the request, describes
// the new canvas and names the source; the new canvas keeps the source's
// resolution. They return 1 when the request is ready and 0 when they
// decline.
//
// One layer of the canvas's size, opaque (the alpha flag clear).
int NewCanvReqMerge(NewCanvReq* req, CanvData* source);
// Every layer as it is.
int NewCanvReqDuplicate(NewCanvReq* req, CanvData* source);
// Every layer scaled to a canvas of newWidth by newHeight; no side becomes
// smaller than 1. 0 for a size below 1.
int NewCanvReqResizedDup(NewCanvReq* req, CanvData* source, int newWidth, int newHeight);
// Every layer turned by the angle (degrees) about the canvas centre; 0 for
// an angle of exactly 0 or a turned layer that no canvas can hold.
int NewCanvReqRotation(NewCanvReq* req, CanvData* source, float degrees);
// The layers that meet the committed selection's box, each cut to it and
// placed relative to the box's top-left corner. The box is first cut to the
// canvas; a box that lies outside the canvas declines (0).
int NewCanvReqCrop(NewCanvReq* req, CanvData* source);

// The crop box of a canvas: the committed selection's box with its corners
// ordered, cut to the canvas (inclusive). False when nothing of it lies on
// the canvas.
struct CanvRect {
  int x0, y0, x1, y1;
};
bool CanvCropBox(const CanvData* canvas, CanvRect* box);
// The part of a layer inside the crop box (inclusive, canvas coordinates);
// false when they do not meet.
bool CanvCropLayerPart(const CanvData* canvas, int layer, const CanvRect& box, CanvRect* part);

// The number of planes 1..7 of a layer that have an image.
int CanvLayerPlaneCount(const CanvData* canvas, int layer);
