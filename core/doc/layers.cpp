/*
 * Keeps the table of layers and their planes, in which position is identity: a layer's number is
 * its slot, and plane indexes are built from it. The number of layers is not stored but found by
 * scanning for colour images, so attaching or freeing such an image changes it at once. Deleting
 * and moving shift whole blocks of records, image pointers included, and then renumber the current
 * and remembered planes to match. A move also renumbers the undo history, while a deletion empties
 * it.
 */
#include "core/doc/layers.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/dib/dib_rec.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layer_records.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"

namespace {

// The index that a plane index names after the layers were renumbered by
// mapLayer; -1 stays -1.
template <typename F>
int RemapPlane(int planeIndex, F mapLayer) {
  // An invalid index passes through untouched, so mapLayer sees just the layers of valid indexes;
  // the plane number within the layer is kept.
  if (!PlaneIndexValid(planeIndex)) return planeIndex;
  return PlaneIndexOf(mapLayer(PlaneLayerOf(planeIndex)), PlaneNumberOf(planeIndex));
}

// A current plane that names no plane falls back on its layer's colour plane,
// and on the base colour plane when that layer is gone too.
void KeepCurrentPlaneValid(CanvData* canvas) {
  if (CanvPlaneExists(canvas, canvas->curPlane)) return;
  const int colour = PlaneIndexValid(canvas->curPlane) ? PlaneIndexOf(PlaneLayerOf(canvas->curPlane), 0) : 0;
  canvas->curPlane = CanvPlaneExists(canvas, colour) ? colour : 0;
}

}  // namespace

LayerBox CanvLayerBox(const CanvData* canvas, int layer) {
  const PlaneData& p = canvas->planes[layer][kPlaneColor];
  LayerBox box{p.x, p.y, p.width, p.height};
  if (p.image) {
    box.width = p.image->width;
    box.height = p.image->height;
  }
  return box;
}

int CanvLayerCount(const CanvData* canvas) {
  // The scan stops at the first gap: with colour images in slots 0, 1 and 3 the count is 2, and
  // layer 3 does not exist for the callers.
  int count = 0;
  while (count < kLayerMax && canvas->planes[count][kPlaneColor].image) ++count;
  return count;
}

bool CanvLayerExists(const CanvData* canvas, int layer) {
  return layer >= 0 && layer < CanvLayerCount(canvas);
}

bool CanvPlaneExists(const CanvData* canvas, int planeIndex) {
  if (!PlaneIndexValid(planeIndex) || !CanvLayerExists(canvas, PlaneLayerOf(planeIndex))) return false;
  return canvas->planes[PlaneLayerOf(planeIndex)][PlaneNumberOf(planeIndex)].image != nullptr;
}

void PlaneSetName(PlaneData* plane, const char* name) { DbcsCopy(plane->name, sizeof(plane->name), name); }

int LayerAdd(CanvData* canvas, int x, int y, int width, int height) {
  // As the stack has no gaps, the count is also the number of the first free slot.
  const int slot = CanvLayerCount(canvas);
  if (slot >= kLayerMax) return -1;
  // Both images are made before the table is touched, so a failure leaves it unchanged.
  c_Vms* colour = g_Vms.VmsCreate(width, height, 24, 255, 1);
  if (!colour) return -1;
  c_Vms* alpha = g_Vms.VmsCreate(width, height, 8, 0, 1);
  if (!alpha) {
    g_Vms.VmsFree(&colour);
    return -1;
  }
  char name[kPlaneNameBytes];
  LayerUniqueName(canvas, name);

  PlaneData* planes = canvas->planes[slot];
  std::memset(planes, 0, sizeof(canvas->planes[slot]));
  for (int p = kPlaneColor; p <= kPlaneAlpha; ++p) {
    planes[p].x = x;
    planes[p].y = y;
    planes[p].width = width;
    planes[p].height = height;
  }
  PlaneData& c = planes[kPlaneColor];
  PlaneSetName(&c, name);
  c.dispKind = kDispComposite;
  c.bits = 24;
  c.blendMode = BlendNormal;
  c.layerFlag = 1;
  // From here on CanvLayerCount includes the new layer. Undo depth and recording are not set here;
  // LayerAddFlattened does that itself once the layer is filled.
  c.image = colour;
  PlaneData& a = planes[kPlaneAlpha];
  PlaneSetName(&a, "0T");
  a.dispKind = kDispPlaneRed;
  a.bits = 8;
  a.image = alpha;
  canvas->modified = 1;
  return PlaneIndexOf(slot, kPlaneColor);
}

// LayerMergeToBase calls this repeatedly with layer 1 and relies on the next layer having moved
// down into that slot.
void LayerDelete(CanvData* canvas, int layer) {
  if (layer == 0) {
    DocMessage("ベースレイヤは削除できません");
    return;
  }
  // Taken before the images are freed, since freeing the colour image would end the scan at this
  // layer.
  const int count = CanvLayerCount(canvas);
  if (layer < 1 || layer >= count) return;

  // Indexes into the layers above now name the layer below them.
  auto renumber = [layer](int l) { return l > layer ? l - 1 : l; };
  if (PlaneIndexValid(canvas->rememberedPlane)) {
    if (PlaneLayerOf(canvas->rememberedPlane) == layer)
      canvas->rememberedPlane = -1;
    else
      canvas->rememberedPlane = RemapPlane(canvas->rememberedPlane, renumber);
  }
  // When layer 2 is deleted, a current plane on layer 3 keeps its plane number and becomes one of
  // layer 2, while one on layer 2 becomes the colour plane of layer 1. The remembered plane has no
  // such fallback and is set to -1.
  if (PlaneIndexValid(canvas->curPlane)) {
    if (PlaneLayerOf(canvas->curPlane) == layer)
      canvas->curPlane = PlaneIndexOf(layer - 1, kPlaneColor);
    else
      canvas->curPlane = RemapPlane(canvas->curPlane, renumber);
  }

  // Must come before the move below, which overwrites these records and their image pointers.
  for (PlaneData& p : canvas->planes[layer]) PlaneFreeImages(&p);
  // With 5 layers and layer 2 deleted, 5 - 1 - 2 = 2 layers move, from slots 3 and 4 to 2 and 3.
  // For the top layer nothing moves.
  std::memmove(canvas->planes[layer], canvas->planes[layer + 1],
               sizeof(canvas->planes[0]) * static_cast<size_t>(count - 1 - layer));
  // After the move the old top slot still holds the pointers of the layer now below it; clearing
  // it leaves each image with one owner.
  std::memset(canvas->planes[count - 1], 0, sizeof(canvas->planes[0]));
  KeepCurrentPlaneValid(canvas);
  g_CanvUndo.CanvUndoReset(canvas);
}

int LayerAfterMove(int layer, int from, int to) {
  // Moving 4 to 1 sends 4 to 1, 1 to 2, 2 to 3 and 3 to 4, while 5 stays. Moving 1 to 3 sends 2 to
  // 1 and 3 to 2.
  if (layer == from) return to;
  if (to < from && layer >= to && layer < from) return layer + 1;
  if (from < to && layer > from && layer <= to) return layer - 1;
  return layer;
}

int LayerMove(CanvData* canvas, int from, int to) {
  if (from == 0 || to == 0) {
    DocMessage(DocText(IDS_BASE_LAYER_MOVE));
    return 0;
  }
  if (from == to || from < 0 || to < 0 || !CanvLayerExists(canvas, from) || !CanvLayerExists(canvas, to)) return 0;

  PlaneData taken[kPlanesPerLayer];
  // The records are moved with their image pointers, so no pixels are copied and nothing is freed.
  std::memcpy(taken, canvas->planes[from], sizeof(taken));
  if (to < from)
    std::memmove(canvas->planes[to + 1], canvas->planes[to], sizeof(taken) * static_cast<size_t>(from - to));
  else
    std::memmove(canvas->planes[from], canvas->planes[from + 1], sizeof(taken) * static_cast<size_t>(to - from));
  std::memcpy(canvas->planes[to], taken, sizeof(taken));

  // Everything that names a plane follows its layer, so that the user stays on
  // the layer that was current and an undo steps the plane it recorded.
  auto follow = [from, to](int l) { return LayerAfterMove(l, from, to); };
  canvas->curPlane = RemapPlane(canvas->curPlane, follow);
  canvas->rememberedPlane = RemapPlane(canvas->rememberedPlane, follow);
  // No plane disappears in a move, so the history can be renumbered instead of emptied.
  for (int k = 0; k < canvas->undoCount && k < kUndoRoom; ++k)
    canvas->undoHistory[k] = RemapPlane(canvas->undoHistory[k], follow);
  KeepCurrentPlaneValid(canvas);
  return CanvOnLayerMoved(canvas);
}

void LayerSetUndoDepth(CanvData* canvas, int depth, int layer) {
  if (layer < 0 || layer >= kLayerMax) return;
  // Planes without an image or store are skipped silently, so this has to be called after the
  // layer's images are attached.
  for (PlaneData& p : canvas->planes[layer])
    if (p.image && p.image->store) p.image->store->SetUndoDepth(depth);
}

void LayerEnableUndo(CanvData* canvas, int flag, int layer) {
  if (!CanvLayerExists(canvas, layer)) return;
  for (PlaneData& p : canvas->planes[layer]) {
    if (!p.image || !p.image->store) continue;
    if (flag)
      p.image->store->EnableSave();
    else
      p.image->store->DisableSave();
  }
}

void CanvFreeLayers(CanvData* canvas) {
  // Every plane of the table, whether or not the stack reaches it, so that a
  // table left inconsistent by a failed build still frees everything.
  for (auto& layer : canvas->planes)
    for (PlaneData& p : layer) PlaneFreeImages(&p);
  g_Vms.VmsFree(&canvas->selMask);
  g_Vms.VmsFree(&canvas->selMaskBase);
}

void PlaneClearDbl(CanvData* canvas) {
  if (!PlaneIndexValid(canvas->curPlane)) return;
  c_Vms* image = CanvPlane(canvas, canvas->curPlane)->imageDbl;
  if (!image || image->bytesPerPixel < 1) return;
  // One row of zeros in the image's own pixel size, written to every row.
  std::vector<uint8_t> zero(static_cast<size_t>(image->width) * image->bytesPerPixel);
  for (int y = 0; y < image->height; ++y) g_Vms.VmsWriteRow(image, y, 0, image->width - 1, zero.data());
}

void LayerUniqueName(const CanvData* canvas, char* name) {
  const char* base = DocText(IDS_LAYER_NAME);
  // With numbers 1 and 3 in use the result is 2. LayerAdd calls this while a slot is free, so at
  // most kLayerMax - 1 names are taken and one of the kLayerMax candidates is left.
  for (int n = 1; n <= kLayerMax; ++n) {
    std::snprintf(name, kPlaneNameBytes, "%s%d", base, n);
    bool taken = false;
    for (int l = 0; l < kLayerMax && canvas->planes[l][kPlaneColor].image && !taken; ++l)
      taken = CompareNoCase(canvas->planes[l][kPlaneColor].name, name) == 0;
    if (!taken) return;
  }
}

// A caller that removes the plane from the table must also clear or overwrite its record, as
// LayerDelete does.
void PlaneFreeImages(PlaneData* plane) {
  g_Vms.VmsFree(&plane->image);
  g_Vms.VmsFree(&plane->imageDbl);
  g_DibRec.Free(&plane->cachedDib);
}

void CanvCopyLayerRecords(CanvData* canvas, int slot, int source) {
  // Whatever slot held is overwritten without being freed, so it must have no images. Until the
  // caller attaches a colour image, the slot does not count as a layer.
  std::memcpy(canvas->planes[slot], canvas->planes[source], sizeof(canvas->planes[0]));
  // The images belong to the source; the copy starts without any.
  for (PlaneData& p : canvas->planes[slot]) {
    p.image = nullptr;
    p.imageDbl = nullptr;
    p.cachedDib = nullptr;
  }
}
