// Row and pixel access to the planes of a document in canvas coordinates.
// Each layer's planes are paged images of the layer's size at the layer's
// position; these calls subtract the position and clip to the layer. Row
// spans are inclusive (x0..x1) and buffers are indexed from the span's first
// pixel; entries of pixels outside the layer are neither read nor written.
// Colour rows are 4 bytes a pixel (blue, green, red, fourth byte), 8-bit rows
// one byte a pixel.
//
// "The current layer" is the layer that holds the canvas's current plane.
// The calls keep their scratch rows on the calling thread's stack, so the
// tone-curve preview thread may read and write rows while the user-interface
// thread composites.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vms/vms_column_plan.h"

struct CanvData;
struct PlaneData;

// The entries of an ascending list of canvas columns that fall inside one
// plane's image, planned once for reads of many of its rows.
struct PlaneColumns {
  const PlaneData* rec = nullptr;  // null: the plane is not read
  int first = 0, count = 0;         // the entries inside the image
  VmsColumnPlan plan;
};

// What the effective alpha of a layer at a list of columns reads: its alpha
// plane and the enabled masks that multiply it, each planned.
struct LayerAlphaColumns {
  struct Mask {
    PlaneColumns columns;
    int times;  // 1 or 2: the mask's two multiplying flags
  };
  int count = 0;  // entries of the list
  PlaneColumns alpha;
  std::vector<Mask> masks;
  std::vector<uint8_t> values;  // a mask's values, for the row being read
};

class c_LayerIo {
 public:
  static constexpr uint32_t kDabWorkBytes = 410;
  static constexpr uint32_t kDabRowBytes = 160010;

  c_LayerIo();
  ~c_LayerIo();
  c_LayerIo(const c_LayerIo&) = delete;
  c_LayerIo& operator=(const c_LayerIo&) = delete;

  // The current plane as 4-byte pixels: an 8-bit plane's value v reads as
  // (v, v, v, v) and is written as max(blue, green, red). 1 when a part of
  // the span lay inside the layer.
  int PlaneReadRow(CanvData* canvas, int y, int x0, int x1, void* buffer);
  int PlaneWriteRow(CanvData* canvas, int y, int x0, int x1, const void* buffer);
  // The point is clamped into the current plane first; an 8-bit plane gives
  // its value in all three outputs and receives max(red, green, blue).
  int PlaneGetPixel(CanvData* canvas, int x, int y, int* red, int* green, int* blue);
  int PlaneSetPixel(CanvData* canvas, int x, int y, int red, int green, int blue);
  // The same rows on the current plane's high-precision image.
  int PlaneReadRowDbl(CanvData* canvas, int y, int x0, int x1, void* buffer);
  int PlaneWriteRowDbl(CanvData* canvas, int y, int x0, int x1, const void* buffer);

  // Plane P (0-7) of the current layer, raw. Without the plane the read sets
  // the span's x1 - x0 + 1 bytes to 0 and gives 0.
  int LayerReadPlaneRow(CanvData* canvas, int y, int x0, int x1, void* buffer, int plane);
  int LayerWritePlaneRow(CanvData* canvas, int y, int x0, int x1, const void* buffer, int plane);
  // 0 when the plane does not exist or the point lies outside the layer.
  int LayerGetPlanePixel(CanvData* canvas, int x, int y, int plane, int* value);
  // The point clamped into the layer first.
  int LayerGetPlanePixelClamped(CanvData* canvas, int x, int y, int plane, int* value);
  int LayerSetPlanePixel(CanvData* canvas, int x, int y, int plane, int value);

  // Derived rows of the layer whose colour plane is planeIndex (layer * 8).
  // The protect row: x1 - x0 + 1 bytes, 0 where painting is allowed, non-zero
  // where an enabled mask plane protects the pixel (its value where it
  // protects where set, 255 - value where it protects where clear, ORed).
  int LayerGetProtectRow(CanvData* canvas, int y, int x0, int x1, void* buffer, int planeIndex);
  int LayerGetProtectPixel(CanvData* canvas, int x, int y, int planeIndex, int* value);
  // The effective alpha: the alpha plane multiplied by every enabled mask
  // plane that multiplies it (twice with both of its flags). Entries outside
  // the layer are left as they are.
  int LayerGetAlphaRow(CanvData* canvas, int y, int x0, int x1, void* buffer, int planeIndex);
  // The same effective alpha at canvas columns[0..count - 1] (never
  // decreasing), one value each; columns outside the layer get 0. Canvas row
  // nextY, read next (-1 for none), is fetched toward the caches meanwhile.
  int LayerGetAlphaColumns(CanvData* canvas, int y, const int* columns, int count, void* buffer, int planeIndex,
                           int nextY = -1);
  // The same in two steps for the same columns of many rows: the plan, then
  // each row through it. The plan holds the planes' records and is good
  // while the layer keeps its planes and their places.
  void LayerPlanAlphaColumns(CanvData* canvas, const int* columns, int count, int planeIndex,
                             LayerAlphaColumns* plan);
  int LayerGetAlphaColumns(LayerAlphaColumns* plan, int y, void* buffer, int nextY = -1);

  // Work blocks of the paint tools' dab blending, zero-filled, for the run.
  uint8_t* DabWork(int k) { return m_dabWork[k & 1]; }
  uint8_t* DabRow(int k) { return m_dabRow[k & 1]; }

 private:
  uint8_t* m_dabWork[2];
  uint8_t* m_dabRow[2];
};

extern c_LayerIo g_LayerIo;
