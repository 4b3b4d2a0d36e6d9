// The layer and plane operations that no menu item or button reaches: a layer
// from the selection, merging into the base layer, duplicating and
// flattening layers, adding and deleting mask planes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/doc/canv_undo.h"
#include "core/doc/composite.h"
#include "core/doc/layer_io.h"
#include "core/doc/layer_records.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "res/ids.h"

namespace {

// The canvas is flattened in full-width strips of this many rows.
constexpr int kStripRows = 256;

// One strip of the flattened picture, its rows handed out one at a time.
class Strips {
 public:
  Strips(int width, int height, bool withAlpha) : m_height(height), m_wantAlpha(withAlpha) {
    if (width < 1 || height < 1) return;
    const int rows = std::min(kStripRows, height);
    colour = g_DibRec.Create(width, rows, 32);
    if (withAlpha) alpha = g_DibRec.Create(width, rows, 8);
    m_pixels.resize(4 * static_cast<size_t>(width));
    m_weights.resize(width);
  }
  ~Strips() {
    g_DibRec.Free(&colour);
    g_DibRec.Free(&alpha);
  }
  // False when memory was refused: then nothing has been changed yet.
  bool ok() const { return colour && (alpha || !m_wantAlpha); }
  // Calls f(canvas row, colour pixels, weights or null) for the rows of the
  // strip that starts at canvas row top.
  template <typename F>
  void ForRows(int top, F f) {
    const int rows = std::min(colour->height, m_height - top);
    const int last = colour->width - 1;
    for (int r = 0; r < rows; ++r) {
      g_DibRec.GetRun32(colour, r, 0, last, m_pixels.data());
      if (alpha) g_DibRec.GetRun8(alpha, r, 0, last, m_weights.data());
      f(top + r, m_pixels.data(), alpha ? m_weights.data() : nullptr);
    }
  }

  DibRec* colour = nullptr;
  DibRec* alpha = nullptr;

 private:
  int m_height;
  bool m_wantAlpha;
  std::vector<uint8_t> m_pixels, m_weights;
};

void SetGeometry(PlaneData* planes, int x, int y, int width, int height) {
  for (int p = 0; p < kPlanesPerLayer; ++p) {
    planes[p].x = x;
    planes[p].y = y;
    planes[p].width = width;
    planes[p].height = height;
  }
}

// A new layer's planes record their undo levels like those of a new canvas.
void StartUndo(CanvData* canvas, int layer) {
  LayerEnableUndo(canvas, 1, layer);
  LayerSetUndoDepth(canvas, kLayerUndoDepth, layer);
}

// Gives up a half-made layer in its slot: images freed, records cleared.
void DropSlot(CanvData* canvas, int slot) {
  for (PlaneData& p : canvas->planes[slot]) PlaneFreeImages(&p);
  std::memset(canvas->planes[slot], 0, sizeof(canvas->planes[0]));
}

}  // namespace

int LayerNewFromSel(CanvData* canvas) {
  const int slot = CanvLayerCount(canvas);
  if (slot >= kLayerMax || slot < 1) return -1;
  const SelShape& sel = canvas->selShapes[kSelCommitted];
  const int left = std::min(sel.left, sel.right), right = std::max(sel.left, sel.right);
  const int top = std::min(sel.top, sel.bottom), bottom = std::max(sel.top, sel.bottom);
  const int64_t width64 = static_cast<int64_t>(right) - left + 1, height64 = static_cast<int64_t>(bottom) - top + 1;
  if (width64 > INT32_MAX || height64 > INT32_MAX) return -1;
  const int width = static_cast<int>(width64), height = static_cast<int>(height64);

  CanvCopyLayerRecords(canvas, slot, 0);
  PlaneData* planes = canvas->planes[slot];
  SetGeometry(planes, left, top, width, height);
  char name[kPlaneNameBytes];
  std::snprintf(name, sizeof(name), "LAYER%d", slot + 1);
  PlaneSetName(&planes[kPlaneColor], name);
  PlaneSetName(&planes[kPlaneAlpha], "1T");
  planes[kPlaneColor].blendMode = BlendNormal;
  planes[kPlaneColor].dispKind = kDispComposite;
  planes[kPlaneColor].layerFlag = 0;
  const int bits = canvas->planes[0][kPlaneColor].bits == 32 ? 32 : 24;
  planes[kPlaneColor].image = g_Vms.VmsCreate(width, height, bits, 255, 1);
  planes[kPlaneAlpha].image = g_Vms.VmsCreate(width, height, 8, 255, 1);
  if (!planes[kPlaneColor].image || !planes[kPlaneAlpha].image) {
    DropSlot(canvas, slot);
    return -1;
  }

  // The current layer's colours and alpha over the box; what lies outside
  // that layer comes as white and transparent.
  std::vector<uint8_t> colour(4 * static_cast<size_t>(width)), alpha(width), mask(width);
  for (int row = 0; row < height; ++row) {
    const int y = top + row;
    std::fill(colour.begin(), colour.end(), 255);
    std::fill(alpha.begin(), alpha.end(), 0);
    g_LayerIo.LayerReadPlaneRow(canvas, y, left, right, colour.data(), kPlaneColor);
    g_LayerIo.LayerReadPlaneRow(canvas, y, left, right, alpha.data(), kPlaneAlpha);
    SelMaskReadRow(canvas, y, left, right, mask.data());
    for (int k = 0; k < width; ++k) alpha[k] = MulTable[255 - mask[k]][alpha[k]];
    g_Vms.VmsWriteRow(planes[kPlaneColor].image, row, 0, width - 1, colour.data());
    g_Vms.VmsWriteRow(planes[kPlaneAlpha].image, row, 0, width - 1, alpha.data());
  }
  StartUndo(canvas, slot);
  canvas->modified = 1;
  return PlaneIndexOf(slot, kPlaneColor);
}

int LayerMergeToBase(CanvData* canvas) {
  if (!PlaneIndexValid(canvas->curPlane)) return 0;
  const int current = PlaneLayerOf(canvas->curPlane);
  const int count = CanvLayerCount(canvas);
  if (current < 1 || current >= count) return 0;
  Strips strips(canvas->width, canvas->height, false);
  if (!strips.ok()) return 0;

  // Only the layers up to the current one are drawn; their modes come back
  // afterwards. Nothing else of the record changes, so the Exif block stays.
  int savedModes[kLayerMax];
  for (int l = current + 1; l < count; ++l) {
    savedModes[l] = canvas->planes[l][kPlaneColor].blendMode;
    canvas->planes[l][kPlaneColor].blendMode = BlendHidden;
  }
  const int savedPlane = canvas->curPlane;
  canvas->curPlane = PlaneIndexOf(0, kPlaneColor);
  for (int y = 0; y < canvas->height; y += kStripRows) {
    StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(100LL * y / canvas->height));
    CanvCompositeInto(canvas, 0, y, strips.colour, 1, 0);
    strips.ForRows(y, [&](int row, const uint8_t* pixels, const uint8_t*) {
      g_LayerIo.PlaneWriteRow(canvas, row, 0, canvas->width - 1, pixels);
    });
  }
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  for (int l = current + 1; l < count; ++l) canvas->planes[l][kPlaneColor].blendMode = savedModes[l];
  canvas->curPlane = savedPlane;

  for (int k = 0; k < current; ++k) LayerDelete(canvas, 1);
  for (PlaneData& p : canvas->planes[0]) g_DibRec.Free(&p.cachedDib);
  canvas->modified = 1;
  return 1;
}

int LayerDuplicate(CanvData* canvas, int planeIndex) {
  const int slot = CanvLayerCount(canvas);
  if (!PlaneIndexValid(planeIndex) || slot >= kLayerMax) return -1;
  const int source = PlaneLayerOf(planeIndex);
  if (!CanvLayerExists(canvas, source)) return -1;

  CanvCopyLayerRecords(canvas, slot, source);
  PlaneData* planes = canvas->planes[slot];
  char name[kPlaneNameBytes];
  std::snprintf(name, sizeof(name), "%s%d", DocText(IDS_LAYER_NAME), slot + 1);
  PlaneSetName(&planes[kPlaneColor], name);
  PlaneSetName(&planes[kPlaneAlpha], "1T");
  for (int p = kPlaneColor; p <= kPlaneAlpha; ++p) {
    c_Vms* from = canvas->planes[source][p].image;
    if (!from) continue;
    planes[p].image = g_Vms.VmsCreate(from->width, from->height, from->bits, 0, 1);
    if (!planes[p].image || !g_Vms.VmsCopy(planes[p].image, from)) {
      DropSlot(canvas, slot);
      return -1;
    }
  }
  StartUndo(canvas, slot);
  canvas->modified = 1;
  return PlaneIndexOf(slot, kPlaneColor);
}

int LayerAddFlattened(CanvData* canvas, int withAlpha) {
  Strips strips(canvas->width, canvas->height, withAlpha != 0);
  if (!strips.ok()) return -1;
  const int index = LayerAdd(canvas, 0, 0, canvas->width, canvas->height);
  if (index < 0) return -1;
  const int layer = PlaneLayerOf(index);
  PlaneData* planes = canvas->planes[layer];
  PlaneSetName(&planes[kPlaneColor], "fixed layer");
  // Hidden while the picture is flattened into it.
  planes[kPlaneColor].blendMode = BlendHidden;
  const std::vector<uint8_t> opaque(canvas->width, 255);
  const int last = canvas->width - 1;
  for (int y = 0; y < canvas->height; y += kStripRows) {
    CanvCompositeInto(canvas, 0, y, strips.colour, 0, 0);
    if (withAlpha) CanvCompositeAlphaInto(canvas, 0, y, strips.alpha);
    strips.ForRows(y, [&](int row, const uint8_t* pixels, const uint8_t* weights) {
      g_Vms.VmsWriteRow(planes[kPlaneColor].image, row, 0, last, pixels);
      g_Vms.VmsWriteRow(planes[kPlaneAlpha].image, row, 0, last, withAlpha ? weights : opaque.data());
    });
  }
  planes[kPlaneColor].blendMode = BlendNormal;
  StartUndo(canvas, layer);
  return index;
}

int PlaneAdd(CanvData* canvas, int planeIndex, int transparency, int fill) {
  if (!PlaneIndexValid(planeIndex)) return -1;
  const int layer = PlaneLayerOf(planeIndex);
  if (!CanvLayerExists(canvas, layer)) return -1;
  PlaneData* planes = canvas->planes[layer];
  int slot = kPlaneFirstMask;
  while (slot < kPlanesPerLayer && planes[slot].image) ++slot;
  if (slot >= kPlanesPerLayer) return -1;

  // "<d>T" for a transparency mask, "<d>M" for a mask, with the smallest
  // digit that no plane of the layer uses with that letter.
  const char letter = transparency ? 'T' : 'M';
  char name[kPlaneNameBytes] = "";
  for (int d = 0; d < kPlanesPerLayer; ++d) {
    std::snprintf(name, sizeof(name), "%01d%c", d, letter);
    bool used = false;
    for (int p = 0; p < kPlanesPerLayer && !used; ++p) used = planes[p].image && std::strcmp(planes[p].name, name) == 0;
    if (!used) break;
  }
  const LayerBox box = CanvLayerBox(canvas, layer);
  c_Vms* image = g_Vms.VmsCreate(box.width, box.height, 8, fill, 1);
  if (!image) return -1;
  PlaneData& plane = planes[slot];
  std::memset(&plane, 0, sizeof(plane));
  plane.x = box.x;
  plane.y = box.y;
  plane.width = box.width;
  plane.height = box.height;
  plane.bits = 8;
  plane.dispKind = kDispPlaneRed;
  PlaneSetName(&plane, name);
  plane.image = image;
  // The new plane records its levels as the layer's colour plane does.
  c_VmsStore* colourStore = planes[kPlaneColor].image->store;
  if (image->store) {
    image->store->SetUndoDepth(kLayerUndoDepth);
    if (colourStore && colourStore->SaveEnabled()) image->store->EnableSave();
  }
  return PlaneIndexOf(layer, slot);
}

int PlaneDelete(CanvData* canvas, int planeIndex) {
  // The colour and alpha planes make the layer; only masks can go.
  if (!CanvPlaneExists(canvas, planeIndex) || PlaneNumberOf(planeIndex) < kPlaneFirstMask) return -1;
  const int layer = PlaneLayerOf(planeIndex), number = PlaneNumberOf(planeIndex);
  PlaneData* planes = canvas->planes[layer];
  PlaneFreeImages(&planes[number]);
  std::memmove(&planes[number], &planes[number + 1], sizeof(PlaneData) * static_cast<size_t>(kPlanesPerLayer - 1 - number));
  std::memset(&planes[kPlanesPerLayer - 1], 0, sizeof(PlaneData));

  // Indexes of the planes above now name the plane below them; the current
  // plane stays on the plane the user was on, or moves to the one below.
  auto renumber = [&](int index, bool dropDeleted) {
    if (!PlaneIndexValid(index) || PlaneLayerOf(index) != layer || PlaneNumberOf(index) < number) return index;
    if (PlaneNumberOf(index) == number && dropDeleted) return -1;
    return index - 1;
  };
  canvas->curPlane = renumber(canvas->curPlane, false);
  canvas->rememberedPlane = renumber(canvas->rememberedPlane, true);
  // The history names planes by index; after the renumbering it is emptied as
  // after a layer deletion.
  g_CanvUndo.CanvUndoReset(canvas);
  return number;
}
