// The copies of a source canvas layer by layer: plain, resized, rotated, on
// a new canvas size, cropped to the selection, and the hidden layers of a
// merge.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/canv_build.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/new_canv_req.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/vms/vms.h"

namespace {

// The record fields that travel with a copied plane; the geometry, the
// images and the mask-disabled field stay the new canvas's.
void CopyPlaneFields(PlaneData* to, const PlaneData& from, int plane) {
  to->transparency = from.transparency;
  std::memcpy(to->name, from.name, sizeof(to->name));
  to->dispKind = from.dispKind;
  to->blendMode = from.blendMode;
  if (plane == kPlaneColor) return;
  to->protectSet = from.protectSet;
  to->protectClear = from.protectClear;
  to->mulAlpha = from.mulAlpha;
  to->mulAlpha2 = from.mulAlpha2;
  std::memcpy(to->reserved, from.reserved, sizeof(to->reserved));
}

// Copies the source's pixels from (sx, sy) to (dx, dy) of the target, as far
// as both images reach. Both images have one depth.
void CopyArea(c_Vms* target, int dx, int dy, c_Vms* source, int sx, int sy, int width, int height) {
  if (!target || !source || target->bits != source->bits) return;
  // Cut the area to both images.
  auto cut = [](int& t, int& s, int& length, int tSize, int sSize) {
    const int lead = std::max({0, -t, -s});
    t += lead;
    s += lead;
    length = std::min({length - lead, tSize - t, sSize - s});
  };
  cut(dx, sx, width, target->width, source->width);
  cut(dy, sy, height, target->height, source->height);
  if (width < 1 || height < 1) return;
  std::vector<uint8_t> row(static_cast<size_t>(width) * std::max(source->bytesPerPixel, 1));
  for (int r = 0; r < height; ++r) {
    g_Vms.VmsReadRow(source, sy + r, sx, sx + width - 1, row.data());
    g_Vms.VmsWriteRow(target, dy + r, dx, dx + width - 1, row.data());
  }
}

void CopyWhole(c_Vms* target, c_Vms* source, int dx = 0, int dy = 0) {
  if (source) CopyArea(target, dx, dy, source, 0, 0, source->width, source->height);
}

void FillZero(c_Vms* image) {
  std::vector<uint8_t> zero(static_cast<size_t>(image->width) * std::max(image->bytesPerPixel, 1));
  for (int y = 0; y < image->height; ++y) g_Vms.VmsWriteRow(image, y, 0, image->width - 1, zero.data());
}

// The planes p of layer l that both canvases have.
template <typename F>
void ForSharedPlanes(CanvData* canvas, CanvData* source, int to, int from, F f) {
  for (int p = 0; p < kPlanesPerLayer; ++p) {
    PlaneData& target = canvas->planes[to][p];
    const PlaneData& original = source->planes[from][p];
    if (!target.image || !original.image) continue;
    CopyPlaneFields(&target, original, p);
    f(p, target.image, original.image);
  }
}

// Copies through a transformed working image (resized or rotated) that is
// freed again; false when it cannot be made.
template <typename Make>
bool CopyTransformed(CanvData* canvas, CanvData* source, int layer, Make make) {
  bool ok = true;
  ForSharedPlanes(canvas, source, layer, layer, [&](int, c_Vms* target, c_Vms* original) {
    if (!ok) return;
    c_Vms* work = make(original, target);
    if (!work) {
      ok = false;
      return;
    }
    CopyWhole(target, work);
    g_Vms.VmsFree(&work);
  });
  return ok;
}

// The crop: the k-th source layer that meets the box is new layer k.
void CopyCropped(CanvData* canvas, CanvData* source) {
  CanvRect box;
  if (!CanvCropBox(source, &box)) return;
  const int count = std::min(CanvLayerCount(source), CanvLayerCount(canvas));
  int n = 0;
  for (int l = 0; l < CanvLayerCount(source) && n < count; ++l) {
    CanvRect part;
    if (!CanvCropLayerPart(source, l, box, &part)) continue;
    const PlaneData& layer = source->planes[l][kPlaneColor];
    const int width = part.x1 - part.x0 + 1, height = part.y1 - part.y0 + 1;
    ForSharedPlanes(canvas, source, n, l, [&](int p, c_Vms* target, c_Vms* original) {
      CopyArea(target, 0, 0, original, part.x0 - layer.x, part.y0 - layer.y, width, height);
      if (p != kPlaneAlpha) return;
      // The alpha is weighed by the selection mask, so a soft edge stays
      // soft: a becomes T[255 - s][a].
      std::vector<uint8_t> alpha(width), mask(width);
      for (int r = 0; r < height && r < target->height; ++r) {
        const int w = std::min(width, target->width);
        g_Vms.VmsReadRow(target, r, 0, w - 1, alpha.data());
        SelMaskReadRow(source, part.y0 + r, part.x0, part.x0 + w - 1, mask.data());
        for (int x = 0; x < w; ++x) alpha[x] = MulTable[255 - mask[x]][alpha[x]];
        g_Vms.VmsWriteRow(target, r, 0, w - 1, alpha.data());
      }
    });
    ++n;
  }
}

}  // namespace

int CanvCopyLayers(CanvData* canvas, const NewCanvReq& req) {
  CanvData* source = req.source;
  if (req.kind == kNewCanvCrop) {
    CopyCropped(canvas, source);
    return 1;
  }
  const int count = std::min(CanvLayerCount(source), CanvLayerCount(canvas));
  for (int l = 0; l < count; ++l) {
    switch (req.kind) {
      case kNewCanvResizedDup:
        if (!CopyTransformed(canvas, source, l, [](c_Vms* original, c_Vms* target) {
              return g_Dib.Resize(original, target->width, target->height, 0, 1);
            }))
          return 0;
        break;
      case kNewCanvRotation:
        if (!CopyTransformed(canvas, source, l,
                             [&](c_Vms* original, c_Vms*) { return g_Dib.Rotate(original, req.angle); }))
          return 0;
        break;
      case kNewCanvResize:
        // A larger canvas shows white around the old picture; the masks of
        // the layers above the base are transparent outside the old layer.
        ForSharedPlanes(canvas, source, l, l, [&](int p, c_Vms* target, c_Vms* original) {
          if (p != kPlaneColor && l > 0) FillZero(target);
          CopyWhole(target, original, req.shiftX[l], req.shiftY[l]);
        });
        break;
      default:  // duplicates
        ForSharedPlanes(canvas, source, l, l, [](int, c_Vms* target, c_Vms* original) { CopyWhole(target, original); });
        break;
    }
  }
  return 1;
}

int CanvCopyHiddenLayers(CanvData* canvas, CanvData* source) {
  const int count = CanvLayerCount(source);
  for (int l = 0; l < count; ++l) {
    if (source->planes[l][kPlaneColor].blendMode != BlendHidden) continue;
    if (l + 1 >= kLayerMax || !canvas->planes[l + 1][kPlaneColor].image) break;
    ForSharedPlanes(canvas, source, l + 1, l, [](int, c_Vms* target, c_Vms* original) { CopyWhole(target, original); });
  }
  return 1;
}
