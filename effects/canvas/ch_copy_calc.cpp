// The channel copy: one channel of the current layer (a colour, the
// brightness, the alpha, a mask) or the selection into another.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/color_models.h"
#include "core/base/str_util.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layer_io.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/port/doc_ui.h"
#include "effects/canvas/canvas_ops.h"
#include "res/ids.h"
#include "tools/select/sel_mask.h"

// Copies one channel of a layer into another, row by row. The entry list offers the channels that
// the layer has, a choice's text is turned back into a code, and ChCopyApply checks both codes
// before it changes anything. For each canvas row it loads the channels into a Rows buffer, takes
// each pixel's source value, inverts it if asked, blends it into the target by the selection's
// weight and writes back the row that holds the target. The current plane is switched for the
// length of the copy and then restored.
int32_t g_ChCopyInvert = 0;
int32_t g_ChCopyInside = 1;

namespace {

constexpr int kMaskEntries = 5;

bool IsMask(int code) { return code >= kChMask1 && code < kChMask1 + kMaskEntries; }
// Mask codes start at 10 and mask planes at 2, so code 10 is plane 2 and code 14 is plane 6.
int MaskPlane(int code) { return code - 8; }

// Does not check for room, so the caller's array must hold every entry added; a text longer than
// the field is cut.
void Add(ChEntry* entries, int* count, const char* text, int code) {
  std::snprintf(entries[*count].text, sizeof(entries[*count].text), "%s", text);
  entries[*count].code = code;
  ++*count;
}

bool PlanePresent(CanvData* canvas, int plane) {
  return canvas->planes[PlaneLayerOf(canvas->curPlane)][plane].image != nullptr;
}

// Whether the code names a channel that the current layer has.
bool Names(CanvData* canvas, int code) {
  switch (code) {
    case kChRed:
    case kChGreen:
    case kChBlue:
    case kChValue:
    case kChArea: return true;
    case kChAlpha: return PlanePresent(canvas, kPlaneAlpha);
    // IsMask is tested first, so an unknown code such as -1 never becomes a plane index.
    default: return IsMask(code) && PlanePresent(canvas, MaskPlane(code));
  }
}

// The rows of one canvas row that the copy reads and writes.
struct Rows {
  // A weight of 0 takes the new value in full and 255 keeps the old one, as in the selection mask,
  // where 0 is selected.
  std::vector<uint8_t> colour, alpha, area, sourceMask, targetMask, weight;
  explicit Rows(size_t w) : colour(4 * w), alpha(w), area(w), sourceMask(w), targetMask(w), weight(w) {}
  // The row of a one-byte channel; the source and the target may be two
  // masks.
  uint8_t* Single(int code, bool target) {
    // Alpha and selection have one row for both roles, which works because each pixel is read
    // before it is stored. Masks need two rows, since source and target can be different planes.
    if (code == kChAlpha) return alpha.data();
    if (code == kChArea) return area.data();
    return target ? targetMask.data() : sourceMask.data();
  }
};

// Mixes new value v with old value d: v = 200, d = 100 and m = 51 give 160 + 20 = 180. The limit
// of 255 catches a sum pushed over by rounding.
uint8_t Blend(int v, int d, int m) { return static_cast<uint8_t>(std::min(255, MulTable[v][255 - m] + MulTable[d][m])); }

int Value(Rows& rows, int code, size_t k) {
  // Colour pixels are four bytes in the order blue, green, red, so red is c[2].
  const uint8_t* c = &rows.colour[4 * k];
  switch (code) {
    case kChRed: return c[2];
    case kChGreen: return c[1];
    case kChBlue: return c[0];
    case kChValue: return std::max({c[0], c[1], c[2]});
    default: return rows.Single(code, false)[k];
  }
}

void Store(Rows& rows, int code, size_t k, int v) {
  uint8_t* c = &rows.colour[4 * k];
  const int m = rows.weight[k];
  switch (code) {
    case kChRed: c[2] = Blend(v, c[2], m); break;
    case kChGreen: c[1] = Blend(v, c[1], m); break;
    case kChBlue: c[0] = Blend(v, c[0], m); break;
    case kChValue: {
      // The pixel keeps its hue and saturation and takes v as its value.
      int h, s, old, r, g, b;
      // The old brightness is computed but not used. The new colour is worked out in full first
      // and then blended per channel, so a partly selected pixel lies between its old and new
      // colours.
      RgbToHsv(c[2], c[1], c[0], &h, &s, &old, 1);
      HsvToRgb(h, s, v, &r, &g, &b, 1);
      c[2] = Blend(r, c[2], m);
      c[1] = Blend(g, c[1], m);
      c[0] = Blend(b, c[0], m);
      break;
    }
    default: {
      uint8_t* d = rows.Single(code, true);
      d[k] = Blend(v, d[k], m);
      break;
    }
  }
}

}  // namespace

// At most 4 fixed entries, the alpha, 5 masks and the selection are added, 11 in all, which is
// exactly kChEntryMax; a new kind of entry needs a larger array.
int ChCopyEntries(CanvData* canvas, ChEntry entries[kChEntryMax]) {
  int count = 0;
  Add(entries, &count, DocText(IDS_CH_RED), kChRed);
  Add(entries, &count, DocText(IDS_CH_GREEN), kChGreen);
  Add(entries, &count, DocText(IDS_CH_BLUE), kChBlue);
  Add(entries, &count, DocText(IDS_CH_VALUE), kChValue);
  if (PlanePresent(canvas, kPlaneAlpha)) Add(entries, &count, DocText(IDS_CH_ALPHA), kChAlpha);
  for (int n = 1; n <= kMaskEntries; ++n) {
    // Mask n lies in plane n + 1. Missing masks are skipped without renumbering, so mask 3 keeps
    // its number and code 12 even when it is the only one.
    if (!PlanePresent(canvas, n + 1)) continue;
    char text[64];
    std::snprintf(text, sizeof(text), "%s%d", DocText(IDS_CH_MASK), n);
    Add(entries, &count, text, kChMask1 + n - 1);
  }
  Add(entries, &count, DocText(IDS_CH_AREA), kChArea);
  return count;
}

int ChCopyCode(const ChEntry* entries, int count, const char* choice) {
  if (!choice) return -1;
  for (int i = 0; i < count; ++i) {
    const bool same = IsMask(entries[i].code) ? CompareNoCase(entries[i].text, choice) == 0
                                               : std::strcmp(entries[i].text, choice) == 0;
    if (same) return entries[i].code;
  }
  return -1;
}

int ChCopyApply(CanvData* canvas, int source, int target, int invert, int insideOnly) {
  if (!Names(canvas, source) || !Names(canvas, target)) return 0;
  const int saved = canvas->curPlane;
  // One undo level of the plane the copy overwrites: the layer's colour
  // plane (which stands for its alpha too) or the mask plane.
  const int first = PlaneLayerOf(saved) * kPlanesPerLayer;
  // Saved before any row is written. A selection target changes no plane of the layer, so no level
  // is taken for it here.
  if (target != kChArea) g_CanvUndo.CanvUndoSave(canvas, IsMask(target) ? first + MaskPlane(target) : first, 1);
  if (target == kChArea) SelMaskAlloc(canvas, 1);
  // PlaneReadRow and PlaneWriteRow are given no plane number, so the layer's colour plane has to
  // be the current one, even if the user was on a mask.
  canvas->curPlane = PlaneLayerOf(saved) * kPlanesPerLayer;
  const PlaneData& layer = canvas->planes[PlaneLayerOf(saved)][kPlaneColor];
  const int x0 = layer.x, x1 = layer.x + layer.width - 1;
  // At least 1, so the row buffers are never empty.
  const size_t width = static_cast<size_t>(std::max(layer.width, 1));
  Rows rows(width);
  for (int i = 0; i < layer.height; ++i) {
    const int y = layer.y + i;
    if (insideOnly) SelMaskReadRow(canvas, y, x0, x1, rows.weight.data());
    else std::fill(rows.weight.begin(), rows.weight.end(), 0);
    SelMaskReadRow(canvas, y, x0, x1, rows.area.data());
    g_LayerIo.PlaneReadRow(canvas, y, x0, x1, rows.colour.data());
    g_LayerIo.LayerReadPlaneRow(canvas, y, x0, x1, rows.alpha.data(), kPlaneAlpha);
    if (IsMask(source)) g_LayerIo.LayerReadPlaneRow(canvas, y, x0, x1, rows.sourceMask.data(), MaskPlane(source));
    if (IsMask(target)) g_LayerIo.LayerReadPlaneRow(canvas, y, x0, x1, rows.targetMask.data(), MaskPlane(target));
    for (size_t k = 0; k < width; ++k) {
      int v = Value(rows, source, k);
      // Applies to the raw byte, and a selected pixel is 0 in the mask: copying the selection into
      // a mask writes 0 there, or 255 when inverted.
      if (invert) v = 255 - v;
      Store(rows, target, k, v);
    }
    switch (target) {
      case kChAlpha: g_LayerIo.LayerWritePlaneRow(canvas, y, x0, x1, rows.alpha.data(), kPlaneAlpha); break;
      case kChArea: SelMaskWriteRow(canvas, y, x0, x1, rows.area.data()); break;
      // Red, green, blue and brightness all live in the colour row, so they share one write.
      default:
        if (IsMask(target)) g_LayerIo.LayerWritePlaneRow(canvas, y, x0, x1, rows.targetMask.data(), MaskPlane(target));
        else g_LayerIo.PlaneWriteRow(canvas, y, x0, x1, rows.colour.data());
        break;
    }
  }
  canvas->curPlane = saved;
  // Set after the rows are written, so that the selection is taken from its mask and not from an
  // outline.
  if (target == kChArea) canvas->selShapes[kSelCommitted].kind = kSelKindWand;
  DocRefreshCanvas(canvas);
  return 1;
}
