/*
 * Blends one canvas's picture over another, as a preview bitmap or for real as a new layer. Both
 * paths get their images from MixTakeSource, the preview by way of a cache, and run under a
 * MixToneScope, which changes the shared g_ToneMask choices for the length of a block. The preview
 * samples canvas rows and blends them here, while MixCompose hands the images to LayerInsertVmsAt
 * with the paint opacity changed for that call. The remaining functions convert between canvas
 * pixels, view pixels and slider positions in whole numbers.
 */
#include "effects/geometry/mix_calc.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/doc/canv_extract.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "tools/paste/layer_insert.h"
#include "tools/select/sel_layer.h"

namespace {

// Callers widen the product to 64 bits first, so only the quotient has to fit an int. It truncates
// toward zero, for negative positions too.
int Div(int64_t a, int64_t b) { return static_cast<int>(a / b); }

// The scaled copy of an image in place of the image; 0 when it cannot be
// made (the image is kept then).
int ScaleInPlace(c_Vms** image, int width, int height) {
  c_Vms* scaled = g_Dib.Resize(*image, width, height);
  if (!scaled) return 0;
  g_Vms.VmsFree(image);
  *image = scaled;
  return 1;
}

}  // namespace

// 50 percent gives 50 * 255 / 100 = 127.
int MixOpacityByte(int opacity) { return std::clamp(opacity, 0, 100) * 255 / 100; }

int MixScaledSide(int size, int side) { return std::max(1, Div(static_cast<int64_t>(size) * side, 100)); }

MixToneScope::MixToneScope(int pattern) {
  int32_t* choice = g_ToneMask.Choice;
  // The save must come before the fill, which clears the shared choices that the destructor copies
  // back.
  std::copy(choice, choice + kToneCanvasChoices, m_saved);
  std::fill(choice, choice + kToneCanvasChoices, 0);
  // Pattern 3 switches on choice[2]; 0 or a number out of range leaves all of them off.
  if (pattern > 0 && pattern < kMixPatternCount) choice[pattern - 1] = 1;
}

MixToneScope::~MixToneScope() { std::copy(m_saved, m_saved + kToneCanvasChoices, g_ToneMask.Choice); }

void MixBlendRow(uint8_t* back, const uint8_t* source, const uint8_t* alpha, int n, int opacityByte) {
  const uint8_t* byOpacity = MulTable[std::clamp(opacityByte, 0, 255)];
  for (int k = 0; k < n; ++k) {
    const int a = byOpacity[alpha[k]];
    const uint8_t* byA = MulTable[a];
    const uint8_t* byRest = MulTable[255 - a];
    for (int c = 0; c < 3; ++c) {
      uint8_t& d = back[4 * k + c];
      // The two products are looked up separately, so their sum is capped before the cast to a
      // byte, where 256 would wrap to 0.
      d = static_cast<uint8_t>(std::min(255, byRest[d] + byA[source[4 * k + c]]));
    }
  }
}

int MixTakeSource(CanvData* source, int size, c_Vms** colour, c_Vms** alpha) {
  *colour = *alpha = nullptr;
  if (!source) return 0;
  CanvExtractSel(source, colour, alpha);
  int ok = *colour && *alpha;
  if (ok && size != 100) {
    const int w = MixScaledSide(size, (*colour)->width), h = MixScaledSide(size, (*colour)->height);
    ok = ScaleInPlace(colour, w, h) && ScaleInPlace(alpha, w, h);
  }
  // Also reached when the colour was scaled and the alpha was not; a pair of unequal sizes must
  // not reach the caller.
  if (!ok) {
    g_Vms.VmsFree(colour);
    g_Vms.VmsFree(alpha);
  }
  return ok;
}

bool MixSourceCache::Take(CanvData* source, int size, c_Vms** colour, c_Vms** alpha) {
  // A null m_colour marks an empty cache, so a failed take is tried again on the next call.
  if (!m_colour || source != m_source || size != m_size) {
    Drop();
    if (!MixTakeSource(source, size, &m_colour, &m_alpha)) return false;
    m_source = source;
    m_size = size;
  }
  *colour = m_colour;
  *alpha = m_alpha;
  return true;
}

void MixSourceCache::Drop() {
  g_Vms.VmsFree(&m_colour);
  g_Vms.VmsFree(&m_alpha);
  m_source = nullptr;
  m_size = 0;
}

DibRec* MixPreviewImage(CanvData* target, CanvData* source, const MixSettings& s, int* srcWidth, int* srcHeight,
                        int maxWidth, int maxHeight) {
  MixSourceCache once;
  return MixPreviewImage(target, &once, source, s, srcWidth, srcHeight, maxWidth, maxHeight);
}

DibRec* MixPreviewImage(CanvData* target, MixSourceCache* cache, CanvData* source, const MixSettings& s,
                        int* srcWidth, int* srcHeight, int maxWidth, int maxHeight) {
  const int tw = target->width, th = target->height;
  int fw = tw, fh = th;
  g_Dib.FitSize(tw, th, maxWidth, maxHeight, &fw, &fh, 0);
  DibRec* picture = g_DibRec.Create(fw, fh, 32);
  if (!picture) return nullptr;
  c_Vms *colour, *alpha;
  if (!cache->Take(source, s.size, &colour, &alpha)) {
    g_DibRec.Free(&picture);
    return nullptr;
  }
  const int sw = colour->width, sh = colour->height;
  // Inclusive corners: a source 50 wide at x = 10 ends at 59.
  const int x1 = s.x + sw - 1, y1 = s.y + sh - 1;
  const int o = MixOpacityByte(s.opacity);
  // The preview's columns are canvas columns by nearest sampling; a run of
  // them shows the source.
  std::vector<int> columns(static_cast<size_t>(fw));
  // With tw = 1000 and fw = 300, column 299 samples canvas column 996; k < fw keeps the result
  // below tw.
  for (int k = 0; k < fw; ++k) columns[k] = Div(static_cast<int64_t>(k) * tw, fw);
  std::vector<uint8_t> back(4 * static_cast<size_t>(fw)), line(4 * static_cast<size_t>(tw));
  std::vector<uint8_t> src(4 * static_cast<size_t>(sw)), a(static_cast<size_t>(sw));
  std::vector<uint8_t> picked(4 * static_cast<size_t>(fw)), pickedAlpha(static_cast<size_t>(fw));
  bool ok = true;
  {
    const MixToneScope tone(s.pattern);
    // One canvas row at a time: the whole canvas as one bitmap would not
    // fit in memory for the largest pictures.
    for (int j = 0; ok && j < fh; ++j) {
      const int t = Div(static_cast<int64_t>(j) * th, fh);
      DibRec* row = CanvComposite(target, 0, t, tw - 1, t, 0, 0);
      if (!row) {
        ok = false;
        break;
      }
      g_DibRec.GetRun32(row, 0, 0, tw - 1, line.data());
      g_DibRec.Free(&row);
      for (int k = 0; k < fw; ++k) std::copy_n(&line[4 * static_cast<size_t>(columns[k])], 4, &back[4 * k]);
      // The position may be negative: with s.y = -20, canvas row 0 shows source row 20.
      const int i = t - s.y;
      if (i >= 0 && i < sh) {
        g_Vms.VmsReadRow(colour, i, 0, sw - 1, src.data());
        g_Vms.VmsReadRow(alpha, i, 0, sw - 1, a.data());
        // The gradation is laid over the source's own rectangle in canvas coordinates, so it moves
        // and scales with the source.
        ToneMaskRow(t, s.x, x1, s.x, s.y, x1, y1, a.data(), 0);
        int first = -1, n = 0;
        for (int k = 0; k < fw; ++k) {
          const int u = columns[k] - s.x;
          if (u < 0 || u >= sw) continue;
          // The sampled columns never decrease, so those inside the source form one unbroken run.
          // It is enough to remember its start and pack the pixels for a single MixBlendRow call.
          if (first < 0) first = k;
          std::copy_n(&src[4 * static_cast<size_t>(u)], 4, &picked[4 * static_cast<size_t>(n)]);
          pickedAlpha[n++] = a[u];
        }
        if (n > 0) MixBlendRow(&back[4 * static_cast<size_t>(first)], picked.data(), pickedAlpha.data(), n, o);
      }
      g_DibRec.PutRun32(picture, j, 0, fw - 1, back.data());
    }
  }
  *srcWidth = sw;
  *srcHeight = sh;
  if (!ok) g_DibRec.Free(&picture);
  return picture;
}

MixRect MixFrameInView(const MixViewGeom& g, int x, int y, int tw, int th) {
  tw = std::max(tw, 1);
  th = std::max(th, 1);
  // A canvas 1000 wide fitted to 200 with offX 50 shows x = 300 at 50 + 60 = 110.
  return {g.offX + Div(static_cast<int64_t>(g.fitWidth) * x, tw), g.offY + Div(static_cast<int64_t>(g.fitHeight) * y, th),
          Div(static_cast<int64_t>(g.fitWidth) * g.srcWidth, tw), Div(static_cast<int64_t>(g.fitHeight) * g.srcHeight, th)};
}

void MixDropPosition(const MixViewGeom& g, int left, int top, int tw, int th, int* x, int* y) {
  int px = Div(static_cast<int64_t>(left - g.offX) * tw, std::max(g.fitWidth, 1));
  int py = Div(static_cast<int64_t>(top - g.offY) * th, std::max(g.fitHeight, 1));
  // On a canvas 100 wide the corner goes no further right than 90; a source 50 wide goes no
  // further left than -40.
  px = std::min(px, tw - kMixMinOverlap);
  py = std::min(py, th - kMixMinOverlap);
  if (px + g.srcWidth < kMixMinOverlap) px = kMixMinOverlap - g.srcWidth;
  if (py + g.srcHeight < kMixMinOverlap) py = kMixMinOverlap - g.srcHeight;
  *x = px;
  *y = py;
}

int MixSliderValue(int cursorX, int trackWidth) {
  // A track too narrow to move in gives 0 rather than a division by zero.
  if (trackWidth <= 9) return 0;
  // The inverse of MixKnobX, whose centres run from 4 to trackWidth - 5. On a track 109 wide, x =
  // 54 gives (5400 - 400) / 100 = 50.
  return std::clamp(Div(static_cast<int64_t>(cursorX) * 100 - 400, trackWidth - 9), 0, 100);
}

int MixKnobX(int value, int trackWidth) { return Div(static_cast<int64_t>(trackWidth - 9) * value, 100) + 4; }

int MixCompose(CanvData* target, CanvData* source, const MixSettings& s) {
  if (!target) return -1;
  c_Vms *colour, *alpha;
  if (!MixTakeSource(source, s.size, &colour, &alpha)) return -1;
  int index;
  {
    const MixToneScope tone(s.pattern);
    int32_t& opacity = g_AppState.paint.opacity;
    const int32_t kept = opacity;
    // LayerInsertVmsAt has no opacity argument here, so the value goes through the shared paint
    // setting, which is put back right after the call.
    opacity = MixOpacityByte(s.opacity);
    index = LayerInsertVmsAt(target, colour, alpha, s.x, s.y, 1);
    opacity = kept;
  }
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);
  SelLayerFrame(target, PlaneLayerOf(index));
  return index;
}
