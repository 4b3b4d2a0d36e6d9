// Compositing: the layers of a document flattened over white, bottom layer
// first, each blended by its mode and weighed by
// w = MulTable[a][255 - t] (a its effective alpha, t its transparency):
// below := MulTable[below][255 - w] + MulTable[F][w] per channel, F being the
// mode's colour. Optional overlays shade what lies outside the selection and
// dim what lies outside the current layer.
//
// Every call keeps its work rows to itself, so any number of threads may
// composite at once, each through its own calls. A call cuts a large
// picture into bands of rows that the worker threads composite at once,
// each with work rows of its own. A band works layer by layer and, inside a
// layer, one tile column at a time, so that every tile of a layer is paged
// in once per band however few cache slots its image holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/doc/layer_io.h"
#include "core/vms/vms_column_plan.h"

struct CanvData;
struct DibRec;

// The flattened picture of the inclusive canvas rectangle as a new 32-bit
// record (row 0 is canvas row y0), or null when it cannot be made. Pixels
// outside every layer stay white (all four bytes 255). With rawBase the first
// layer drawn on a row is copied as it is, whatever its alpha, transparency
// or mode.
DibRec* CanvComposite(CanvData* canvas, int x0, int y0, int x1, int y1, int rawBase, int overlays);
// The union of the shown layers' weights as a new 8-bit record, or null.
// Layers of modes BlendHidden and BlendHighlight add nothing.
DibRec* CanvCompositeAlpha(CanvData* canvas, int x0, int y0, int x1, int y1);

// The overlays on one composited row of 4-byte pixels (x0..x1 of canvas row
// y), in place. Shading weighs each channel v toward a shaded value by the
// selection mask m: MulTable[255 - m][v] + MulTable[m][S], S by the
// selection display style of the settings. Dimming makes every channel of a
// pixel outside the current layer 4 * v / 5.
void CanvShadeSelRow(CanvData* canvas, int y, int x0, int x1, void* row);
void CanvDimOutsideLayerRow(CanvData* canvas, int y, int x0, int x1, void* row);

// Both overlays that are in force on one row: the shading when the canvas
// has a committed selection, the dimming when the settings ask for it.
// CanvHasOverlays tells whether either is in force.
bool CanvHasOverlays(const CanvData* canvas);
void CanvOverlayRow(CanvData* canvas, int y, int x0, int x1, void* row);

// The same into an existing record of 32 (colour) or 8 (alpha) bits whose
// top-left pixel is canvas pixel (x0, y0), for callers that composite a
// picture in strips through one record. 0 when the record has another depth.
int CanvCompositeInto(CanvData* canvas, int x0, int y0, DibRec* out, int rawBase, int overlays);
int CanvCompositeAlphaInto(CanvData* canvas, int x0, int y0, DibRec* out);

// The composite of the pixels of canvas row y at the given columns (in
// ascending order; a column may repeat), without overlays, as count 4-byte
// pixels: each the same as in the composite of the whole row. A zoomed-out
// view composites this way only the pixels it shows. 0 for no columns. The
// layers' pixels at the same columns of row nextY, which the caller
// composites next (-1 for none), are fetched toward the caches meanwhile.
int CanvCompositeColumns(CanvData* canvas, int y, const int* columns, int count, void* out, int rawBase,
                         int nextY = -1);

// The same for the same columns of many rows (a view tile's): each layer's
// share of the columns and its planes' reads are planned once, so that a
// row only reads and blends. Good while the layers keep their planes and
// places; the calling thread's own.
class c_ShownColumns {
 public:
  c_ShownColumns() = default;
  c_ShownColumns(CanvData* canvas, const int* columns, int count) { Plan(canvas, columns, count); }
  // Plans other columns (of any canvas), keeping the memory of the last plan.
  void Plan(CanvData* canvas, const int* columns, int count);
  // CanvCompositeColumns(canvas, y, columns, count, out, rawBase, nextY).
  int Composite(int y, void* out, int rawBase, int nextY = -1);

 private:
  struct Layer {
    int index;
    int first, count;  // the entries of the list inside the layer
    VmsColumnPlan colour;
    LayerAlphaColumns alpha;
  };
  CanvData* m_canvas = nullptr;
  int m_count = 0;
  std::vector<Layer> m_layers;  // those planned, and the memory of more
  size_t m_planned = 0;          // the layers planned
  std::vector<uint8_t> m_pixels, m_alpha;  // one layer's share of a row
};
