// The effect dialogs' region images.
#include "effects/filter/effect_region.h"

#include <algorithm>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/filter/effect_table.h"

namespace {

// The plane's pixels of row y from column ox on, as far as the plane has
// them: the count read (0 when the row lies outside).
int ReadPlaneSpan(c_Vms* image, int y, int ox, int gw, std::vector<uint8_t>* row, int bytes) {
  // The count alone does not say where the pixels belong: they start at column max(ox, 0), so
  // callers store them from max(0, -ox). For a plane 100 wide, ox -10 and gw 50 read columns 0 to
  // 39, 40 pixels that go to position 10 onward.
  if (y < 0 || y >= image->height || ox >= image->width || ox + gw <= 0) return 0;
  const int x0 = std::max(ox, 0), x1 = std::min(ox + gw, image->width) - 1;
  row->resize(static_cast<size_t>(x1 - x0 + 1) * bytes);
  // A failed read counts as an empty row, so the caller's fill value stays.
  if (!g_Vms.VmsReadRow(image, y, x0, x1, row->data())) return 0;
  return x1 - x0 + 1;
}

}  // namespace

// The 64-bit product cannot overflow before the division: pw 3000, rx 100 and ow 288 give 1041.
// Nothing is clamped here; the dialog does that.
void EffectRegionOrigin(int rx, int ry, int ow, int oh, int pw, int ph, int* ox, int* oy) {
  *ox = ow > 0 ? static_cast<int>(static_cast<int64_t>(pw) * rx / ow) : 0;
  *oy = oh > 0 ? static_cast<int>(static_cast<int64_t>(ph) * ry / oh) : 0;
}

DibRec* EffectRegionAlpha(CanvData* canvas, int planeIndex, int ox, int oy, int gw, int gh) {
  // Only the first plane of a layer has an alpha here, the plane right after it. Null means no
  // transparency to apply.
  if (!canvas || planeIndex < 0 || planeIndex % kPlanesPerLayer != 0 || planeIndex + 1 >= kPlaneIndexCount)
    return nullptr;
  c_Vms* image = CanvPlane(canvas, planeIndex + 1)->image;
  if (!image || image->bits != 8) return nullptr;
  DibRec* alpha = g_DibRec.Create(gw, gh, 8);
  if (!alpha) return nullptr;
  std::vector<uint8_t> full(static_cast<size_t>(gw), 255), span;
  for (int i = 0; i < gh; ++i) {
    // Refilled for each row, so pixels outside the plane count as opaque instead of keeping the
    // row before.
    std::fill(full.begin(), full.end(), 255);
    const int n = ReadPlaneSpan(image, oy + i, ox, gw, &span, 1);
    if (n > 0) std::copy_n(span.begin(), n, full.begin() + std::max(0, -ox));
    g_DibRec.PutRun8(alpha, i, 0, gw - 1, full.data());
  }
  return alpha;
}

DibRec* EffectRegionImage(CanvData* canvas, int planeIndex, int ox, int oy, int gw, int gh, const DibRec* alpha) {
  if (!canvas || planeIndex < 0 || planeIndex >= kPlaneIndexCount) return nullptr;
  c_Vms* image = CanvPlane(canvas, planeIndex)->image;
  if (!image || (image->bits != 8 && image->bits != 32)) return nullptr;
  DibRec* region = g_DibRec24.Create(gw, gh, 24);
  if (!region) return nullptr;
  const int bytes = image->bits == 8 ? 1 : 4;
  std::vector<uint8_t> out(static_cast<size_t>(gw) * 3), span;
  for (int i = 0; i < gh; ++i) {
    // White stays wherever the plane has no pixel.
    std::fill(out.begin(), out.end(), 255);
    const int n = ReadPlaneSpan(image, oy + i, ox, gw, &span, bytes);
    uint8_t* o = out.data() + static_cast<size_t>(std::max(0, -ox)) * 3;
    for (int k = 0; k < n; ++k, o += 3) {
      // An 8-bit value is repeated into all three channels; of a 32-bit pixel the fourth byte is
      // dropped.
      const uint8_t* p = &span[static_cast<size_t>(k) * bytes];
      o[0] = p[0];
      o[1] = bytes == 1 ? p[0] : p[1];
      o[2] = bytes == 1 ? p[0] : p[2];
    }
    g_DibRec24.PutRun24(region, i, 0, gw - 1, out.data());
  }
  EffectCompositeOverWhite(region, alpha);
  return region;
}

void EffectCompositeOverWhite(DibRec* image, const DibRec* alpha) {
  // A null or mismatched alpha leaves the image as it is.
  if (!image || !alpha || image->bitsPerPixel != 24 || alpha->bitsPerPixel != 8 || alpha->width != image->width ||
      alpha->height != image->height)
    return;
  for (int y = 0; y < image->height; ++y) {
    uint8_t* p = DibRecRow(image, y);
    const uint8_t* a = DibRecRow(alpha, y);
    // The pixel is weighted by alpha and white by 255 minus alpha. The limit keeps two rounded
    // products from wrapping around in the byte.
    for (int x = 0; x < image->width; ++x, p += 3)
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, MulTable[p[c]][a[x]] + MulTable[255][255 - a[x]]));
  }
}

void EffectBlendDib(DibRec* result, const DibRec* before, int opacity) {
  if (!result || !before || result->width != before->width || result->height != before->height ||
      result->bitsPerPixel != before->bitsPerPixel)
    return;
  // Covers whole rows, padding included; the equal sizes and depths checked above let one byte
  // count serve both bitmaps.
  const uint64_t bytes = static_cast<uint64_t>(result->stride) * static_cast<uint64_t>(result->height);
  EffectBlendBytes(result->block + result->bitsOffset, before->block + before->bitsOffset, bytes, opacity);
}
