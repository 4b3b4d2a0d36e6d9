// The plane record of a document. A canvas holds a fixed table of 128 layers
// of 8 planes each; a plane is named by one integer, the plane index
// layer * 8 + plane number. Plane 0 of a layer is its colour image, plane 1
// its alpha (255 opaque), planes 2-7 optional masks that protect painting or
// multiply the alpha.
#pragma once

#include <cstdint>

#include "res/ids.h"

struct c_Vms;
struct DibRec;

constexpr int kLayerMax = 128;
constexpr int kPlanesPerLayer = 8;
constexpr int kPlaneIndexCount = kLayerMax * kPlanesPerLayer;
constexpr int kPlaneColor = 0;
constexpr int kPlaneAlpha = 1;
constexpr int kPlaneFirstMask = 2;
constexpr int kPlaneNameBytes = 57;  // with the terminating zero

// Display kinds: how the current plane is shown. Colour planes are stored
// with kind 1, 8-bit planes with kind 10; the renderer also knows 0, 11, 12
// and 13.
constexpr uint8_t kDispLayer = 0;
constexpr uint8_t kDispComposite = 1;
constexpr uint8_t kDispPlaneRed = 10;
constexpr uint8_t kDispPlaneTint = 11;
constexpr uint8_t kDispComposite2 = 12;
constexpr uint8_t kDispPlaneGrey = 13;

// The blend modes of a layer; their names are the string-table entries
// IDS_BLEND_HIDDEN + mode.
enum BlendMode {
  BlendHidden = 0,
  BlendNormal = 1,
  BlendMultiply = 2,
  BlendLighter = 3,
  BlendDarker = 4,
  BlendLuminosity = 5,
  BlendHueSat = 6,
  BlendHighlight = 7,
  BlendDifference = 8,
  BlendOverlay = 9,
};
constexpr int kBlendModeCount = 10;

struct PlaneData {
  int32_t x, y;           // the layer's top-left corner in canvas pixels (same in all 8 planes)
  int32_t width, height;  // the layer's size
  int32_t bits;           // 24 (a reader may give 32) for plane 0, 8 otherwise
  c_Vms* image;           // the pixels; null = the plane does not exist
  c_Vms* imageDbl;        // high-precision companion; nothing creates one
  DibRec* cachedDib;      // display bitmap, dropped when the geometry changes
  uint8_t colorTable[256][4];  // blue, green, red, reserved
  uint8_t dispKind;
  uint8_t protectSet;     // this mask protects painting where its value is set
  uint8_t protectClear;   // ... where its value is clear
  uint8_t mulAlpha;       // the layer alpha is multiplied by this mask
  uint8_t mulAlpha2;      // and once more when this flag is set too
  uint8_t reserved[6];
  char name[kPlaneNameBytes];  // plane 0's name is the layer's
  int32_t transparency;   // plane 0: 0 opaque .. 255 invisible
  int32_t blendMode;      // plane 0: BlendMode
  int32_t layerFlag;      // plane 0: handed to the writers with the layer
  int32_t maskDisabled;   // non-zero: the protect and alpha rows ignore this mask
  int32_t picked;         // set by the layer tool
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(PlaneData) == 1144, "PlaneData keeps its 32-bit layout");
#endif

inline int PlaneLayerOf(int planeIndex) { return planeIndex / kPlanesPerLayer; }
inline int PlaneNumberOf(int planeIndex) { return planeIndex % kPlanesPerLayer; }
inline int PlaneIndexOf(int layer, int plane) { return layer * kPlanesPerLayer + plane; }
inline bool PlaneIndexValid(int planeIndex) { return planeIndex >= 0 && planeIndex < kPlaneIndexCount; }
