// The document record of one canvas window: its view state, windows, path,
// plane table, selection records and mask, ruler and grid settings, Exif
// block, colour profile and XMP packet, and undo list. One zero-filled block
// per canvas window, kept locked for the window's life.
#pragma once

#include <cstdint>

#include "core/model/plane_data.h"
#include "core/model/sel_records.h"
#include "core/plat/handles.h"

constexpr int kZoomMapSize = 30005;
enum ZoomMap { kZoomViewToImageX = 0, kZoomViewToImageY = 1, kZoomImageToViewX = 2, kZoomImageToViewY = 3 };

constexpr int kCanvPathMax = 260;
constexpr int kCanvMargin = 8;
constexpr int kUndoRoom = 104;   // history slots; at most kUndoMax are used
constexpr int kUndoMax = 81;

// The grid settings, in this order.
enum CanvGrid { kGridStepX, kGridStepY, kGridSnap, kGridShown, kGridRed, kGridGreen, kGridBlue, kGridOption };

// Id of the untitled name "名前なし" in the string table.

struct CanvData {
  int32_t vScrollPos;     // view pixels
  int32_t vScrollRange;   // zoomed height plus 16
  int32_t clientHeight;   // of the scroll container
  int32_t hScrollPos;
  int32_t hScrollRange;   // zoomed width plus 16
  int32_t clientWidth;
  int32_t marginLeft, marginTop;
  double zoom;            // per cent, 10..1000
  int32_t zoomMaps[4][kZoomMapSize];  // ZoomMap
  int32_t serial;         // unique per run; names the canvas's draft file
  int32_t modified;       // 1 while there are changes not saved
  HWND hScroll;           // the scroll container (id 9)
  HWND hDisplay;          // the display window inside it
  HWND hCanvas;           // the canvas window itself
  HWND hRulerH, hRulerV;  // rulers (ids 19, 20)
  char path[kCanvPathMax];
  PlaneData planes[kLayerMax][kPlanesPerLayer];
  int32_t curPlane;       // plane index that tools and corrections work on
  int32_t reserved1;
  int32_t width, height;  // canvas size (layer 0's)
  int32_t resolution;     // dots per inch
  SelShape selShapes[kSelShapeCount];
  SelMask* selMask;       // 0 selected, 255 outside; null = everything selected
  int32_t rulerMode;      // 0 off, 1 pixels, 2 millimetres, 3 inches
  int32_t closing;        // 1 while the window is being destroyed
  int32_t grid[8];        // CanvGrid
  int32_t selMaskStale;   // 1 when the mask must be rebuilt before the next command
  int32_t exifSize;       // bytes of the Exif block
  uint8_t* exifBlock;
  int32_t rememberedPlane;  // plane index carried from the reader to the writer; -1 none
  int32_t reservedFlag;
  int32_t undoHistory[kUndoRoom];  // plane indexes of the last edits
  int32_t undoPos;        // entries currently applied
  int32_t undoCount;      // entries recorded
  SelMask* selMaskBase;   // a mask-only selection's mask before feathering; null otherwise
  // The ICC colour profile and the XMP packet of the opened photo, kept
  // like the Exif block and written back when it is saved again.
  int32_t profileSize;
  uint8_t* profileBlock;
  int32_t xmpSize;
  uint8_t* xmpBlock;
  // The texts and colour-space chunks of the PNG file the picture was
  // opened from, whole chunks as the file held them, kept like the Exif
  // block and written back when it is saved again as PNG.
  int32_t pngChunksSize;
  uint8_t* pngChunks;
  // Photoshop's image resources with the IPTC record (keywords, caption,
  // credits) of the opened photo, kept and written back the same way.
  int32_t resourceSize;
  uint8_t* resourceBlock;
};

// The plane record of a plane index (which the caller has checked).
inline PlaneData* CanvPlane(CanvData* canvas, int planeIndex) {
  return &canvas->planes[planeIndex / kPlanesPerLayer][planeIndex % kPlanesPerLayer];
}

// One axis of grid snapping: ((v + step / 2) / step) * step + offset % step,
// integer division truncating toward zero. A step of 0 or less snaps
// nothing and gives v unchanged.
int CanvGridSnap(int v, int step, int offset);

// Snaps the image point to the canvas's grid when its snap and shown flags
// are both set; the offsets keep a grab point off the grid lines.
void CanvSnapPoint(const CanvData* canvas, int* x, int* y, int offsetX, int offsetY);

// Geometry of one layer of a new canvas.
struct CanvLayerGeom {
  int32_t x, y, width, height;
  int32_t bits;  // of the colour plane: 24 or 32
};

// Fills a zero-filled record with its start values: margins 8, zoom 100, the
// untitled path, the canvas window, the plane records of the given layers
// (geometry, bits, display kind, blend mode 1, layer flag 1, no images), the
// canvas size of layer 0, the committed selection's box over the whole
// canvas, the grid (16, 16, off, hidden, the grid colour of the settings,
// option 1) and no remembered plane. The serial number is the caller's.
void CanvDataInit(CanvData* record, HWND window, const CanvLayerGeom* layers, int layerCount);

// Application-wide: the serial counter of the canvases (grows by one per
// canvas) and the count of canvas commands running, which is above 0 while
// one runs: a command run from within another (trim runs crop) leaves it
// above 0 for the outer one when it ends.
extern int32_t g_CanvSerialCounter;
extern int32_t g_CanvBusy;
