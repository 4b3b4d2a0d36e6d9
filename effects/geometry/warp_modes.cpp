// The keystone's two runs of the quad warp: the preview (nearest samples of
// the fitted picture, white outside the quad) and the apply (bilinear samples
// of the copies taken when the dialog opened, written into the plane and its
// layer alpha; outside the quad the unwarped colour with alpha 0).
#include <cstring>
#include <optional>

#include "core/dib/dib_block_cache.h"
#include "core/dib/dib_buffer.h"
#include "core/dib/dib_sample.h"
#include "core/vms/vms.h"
#include "effects/geometry/quad_warp.h"

namespace {

constexpr int kImageScale = 20;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

bool SameSize(const c_Vms* a, const c_Vms* b) { return a && b && a->width == b->width && a->height == b->height; }

// The bilinear position test of the image core's samplers: a position
// between -1 and 0 truncates to the first pixel and is inside.
bool SampleInside(double x, double y, int w, int h) { return x > -1.0 && y > -1.0 && x < w && y < h; }

// --- Preview -------------------------------------------------------------------
struct PreviewRun {
  c_Vms* target;
  DibBlockCache<uint32_t>* source;
  int width, height;
  uint32_t* row;
};

void PreviewOutside(void* run, int i) { static_cast<PreviewRun*>(run)->row[i] = kWhite; }

void PreviewSample(void* run, double sx, double sy, int i, int, int, int, int, int) {
  PreviewRun* r = static_cast<PreviewRun*>(run);
  // Nearest toward the top-left: the pixel the position truncates to.
  const int x = static_cast<int>(sx), y = static_cast<int>(sy);
  if (!SampleInside(sx, sy, r->width, r->height) || x > r->width - 1 || y > r->height - 1) {
    r->row[i] = kWhite;
    return;
  }
  uint32_t quad[4];
  r->source->Quad(x, y, quad);
  r->row[i] = quad[0];
}

void PreviewRowBegin(void*, int, int, int) {}

void PreviewRowEnd(void* run, int y, int x0, int x1) {
  PreviewRun* r = static_cast<PreviewRun*>(run);
  g_Vms.VmsWriteRow(r->target, y, x0, x1, r->row);
}

// --- Apply ---------------------------------------------------------------------
// One run over a colour copy of 32 or 8 bits; the alpha pair is optional.
struct ApplyRun {
  c_Vms* colourSource;
  c_Vms* alphaSource;  // null without a layer alpha
  c_Vms* colourTarget;
  c_Vms* alphaTarget;
  DibBlockCache<uint32_t>* colour32;
  DibBlockCache<uint8_t>* colour8;
  DibBlockCache<uint8_t>* alpha;
  int width, height;
  uint8_t* sourceRow;  // the unwarped span of the row, at the copy's depth
  uint8_t* colourRow;
  uint8_t* maskRow;
};

int PixelBytes(const ApplyRun* r) { return r->colour32 ? 4 : 1; }

void ApplyRowBegin(void* run, int y, int x0, int x1) {
  ApplyRun* r = static_cast<ApplyRun*>(run);
  g_Vms.VmsReadRow(r->colourSource, y, x0, x1, r->sourceRow);
}

void ApplyOutside(void* run, int i) {
  ApplyRun* r = static_cast<ApplyRun*>(run);
  const int n = PixelBytes(r);
  std::memcpy(r->colourRow + static_cast<size_t>(i) * n, r->sourceRow + static_cast<size_t>(i) * n, n);
  r->maskRow[i] = 0;
}

// The bilinear sample of the colour copy (as SampleBilinearRgb gives it) or
// of an 8-bit copy (as MaskSampleBilinear does); false outside.
bool SampleColour(ApplyRun* r, double sx, double sy, uint8_t* out) {
  const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
  if (!SampleInside(sx, sy, r->width, r->height) || ix > r->width - 1 || iy > r->height - 1) return false;
  const double fx = SampleFraction(sx, ix), fy = SampleFraction(sy, iy);
  if (r->colour8) {
    uint8_t d[4];
    r->colour8->Quad(ix, iy, d);
    out[0] = static_cast<uint8_t>(BilinearMaskValue(d[0], d[1], d[2], d[3], fx, fy));
    return true;
  }
  uint32_t q[4];
  r->colour32->Quad(ix, iy, q);
  for (int c = 0; c < 3; ++c) {
    const int s = 8 * c;
    out[c] = static_cast<uint8_t>(BilinearRgbChannel((q[0] >> s) & 0xFF, (q[1] >> s) & 0xFF, (q[2] >> s) & 0xFF,
                                                     (q[3] >> s) & 0xFF, fx, fy));
  }
  return true;
}

void ApplySample(void* run, double sx, double sy, int i, int, int, int, int, int) {
  ApplyRun* r = static_cast<ApplyRun*>(run);
  const int n = PixelBytes(r);
  uint8_t* colour = r->colourRow + static_cast<size_t>(i) * n;
  // The fourth byte, which holds no colour, stays as the plane had it.
  std::memcpy(colour, r->sourceRow + static_cast<size_t>(i) * n, n);
  if (!SampleColour(r, sx, sy, colour)) {
    ApplyOutside(run, i);
    return;
  }
  if (!r->alpha) return;
  const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
  uint8_t d[4];
  r->alpha->Quad(ix, iy, d);
  r->maskRow[i] = static_cast<uint8_t>(
      BilinearMaskValue(d[0], d[1], d[2], d[3], SampleFraction(sx, ix), SampleFraction(sy, iy)));
}

void ApplyRowEnd(void* run, int y, int x0, int x1) {
  ApplyRun* r = static_cast<ApplyRun*>(run);
  g_Vms.VmsWriteRow(r->colourTarget, y, x0, x1, r->colourRow);
  if (r->alpha) g_Vms.VmsWriteRow(r->alphaTarget, y, x0, x1, r->maskRow);
}

// progress: the wait cursor and the status bar's percentage, which only the
// user-interface thread may show (the preview runs on a worker).
int RunEngine(const TrpQuad& quad, int w, int h, const WarpClip& clip, const WarpCallbacks& cb, int progress) {
  return WarpIsAffine(quad) ? WarpAffine(quad, w, h, clip, cb, progress) : WarpBilinear(quad, w, h, clip, cb, progress);
}

// The walk is cut to the target, so a row never outgrows the image's width.
WarpClip ClipOf(const c_Vms* image) { return {0, 0, image->width - 1, image->height - 1}; }

int RunPreview(const TrpQuad& quad, const WarpImages& im) {
  c_Vms* source = im.source;
  if (!source || source->bits != 32 || !SameSize(source, im.target) || im.target->bits != 32) return 0;
  DibBuffer row(static_cast<uint64_t>(source->width) * 4);
  DibBlockCache<uint32_t> cache(source);
  if (!row || !cache.Ok()) return 0;
  PreviewRun run = {im.target, &cache, source->width, source->height, row.as<uint32_t>()};
  RunEngine(quad, source->width, source->height, ClipOf(im.target),
            {PreviewOutside, PreviewRowBegin, PreviewSample, PreviewRowEnd, &run}, 0);
  return 1;
}

int RunApply(const TrpQuad& quad, const WarpImages& im) {
  c_Vms* source = im.source;
  if (!source || (source->bits != 32 && source->bits != 8) || !SameSize(source, im.target) ||
      im.target->bits != source->bits)
    return 0;
  // The layer alpha comes along only as an 8-bit pair of the picture's size.
  const bool withAlpha = im.alphaSource && im.alphaTarget && im.alphaSource->bits == 8 && im.alphaTarget->bits == 8 &&
                         SameSize(source, im.alphaSource) && SameSize(source, im.alphaTarget);
  const int w = source->width, n = source->bits / 8;
  DibBuffer rows(static_cast<uint64_t>(w) * (2 * n + 1));
  if (!rows) return 0;
  std::optional<DibBlockCache<uint32_t>> colour32;
  std::optional<DibBlockCache<uint8_t>> colour8, alpha;
  bool ok = true;
  if (n == 4) {
    colour32.emplace(source);
    ok = colour32->Ok();
  } else {
    colour8.emplace(source);
    ok = colour8->Ok();
  }
  if (withAlpha) {
    alpha.emplace(im.alphaSource);
    ok = ok && alpha->Ok();
  }
  if (!ok) return 0;
  uint8_t* base = rows.get();
  ApplyRun run = {source,
                  withAlpha ? im.alphaSource : nullptr,
                  im.target,
                  withAlpha ? im.alphaTarget : nullptr,
                  colour32 ? &*colour32 : nullptr,
                  colour8 ? &*colour8 : nullptr,
                  alpha ? &*alpha : nullptr,
                  w,
                  source->height,
                  base,
                  base + static_cast<size_t>(w) * n,
                  base + static_cast<size_t>(w) * 2 * n};
  RunEngine(quad, w, source->height, ClipOf(im.target), {ApplyOutside, ApplyRowBegin, ApplySample, ApplyRowEnd, &run},
            1);
  return 1;
}

}  // namespace

int WarpQuad(const TrpCorners& corners, const WarpImages& images, int mode) {
  if (!images.source) return 0;
  TrpQuad quad;
  TrpCornersToQuad(corners, &quad, 0, 0, images.source->width - 1, images.source->height - 1, kImageScale,
                   kImageScale);
  return mode == kWarpPreview ? RunPreview(quad, images) : RunApply(quad, images);
}
