/*
 * Keeps the current brush tip in the shared paint state and copies it out for the dabs. A build
 * takes the radii and type from the pen block, has the shape drawn into byte buffers, turns these
 * into two records, rotates them if needed and swaps them in as a pair. The ellipse goes through a
 * small cache instead of being drawn each time. When a pattern image serves as the tip, its size
 * is reported and the built records are left alone.
 */
#include "tools/tip/tip.h"

#include <algorithm>
#include <cstring>

#include "core/dib/dib_rec.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_records.h"
#include "tools/tip/tip_shapes.h"

namespace {

constexpr char kNoMemory[] = "メモリー不足";

PaintState& Paint() { return g_AppState.paint; }

bool PatternIsTip() {
  const PaintState& p = Paint();
  return p.patternImage && p.patternMode == 1 && p.PenKind == 0;
}

// The anti-aliased ellipse is the one costly type; its last build is kept
// and handed out again while the radii and the angle stay.
struct EllipseCache {
  // The records are the cache's own copies, never the ones in the paint state.
  DibRec* high = nullptr;
  DibRec* low = nullptr;
  double rx = -1, ry = -1;
  int angle = 0;
} g_ellipse;
// Never reset, so the message appears once a run.
bool g_memoryToldOnce = false;

DibRec* MakeRecord(int width, int height) { return g_DibRec.Create(width, height, 8); }
TipImageMaker g_maker = MakeRecord;

void DropCache() {
  g_DibRec.Free(&g_ellipse.high);
  g_DibRec.Free(&g_ellipse.low);
}

// A byte image of the tip pixels as an 8-bit record; null when it cannot
// be made.
DibRec* RecordOf(const std::vector<uint8_t>& bytes, int w, int h) {
  DibRec* rec = g_maker(w, h);
  if (!rec) return nullptr;
  // Copied row by row, since the buffer is packed at w bytes a row while the record has its own
  // row layout.
  for (int y = 0; y < h; ++y) std::memcpy(DibRecRow(rec, y), &bytes[static_cast<size_t>(y) * w], static_cast<size_t>(w));
  return rec;
}

// Replaces the record by a copy turned by the angle; false when the copy
// cannot be made.
bool Turn(DibRec** rec, int angle) {
  // On failure the unturned record is still there and still the caller's.
  DibRec* turned = g_DibRec.RotateFree8(*rec, angle);
  if (!turned) return false;
  g_DibRec.Free(rec);
  *rec = turned;
  return true;
}

// Puts the new pair in place of the tip; false (the old tip kept, the new
// pair freed) when one of them is missing.
bool Install(DibRec* high, DibRec* low) {
  // Takes over both records whatever the outcome. The old tip is freed only once both new ones are
  // known to exist.
  PaintState& p = Paint();
  if (!high || !low) {
    g_DibRec.Free(&high);
    g_DibRec.Free(&low);
    return false;
  }
  g_DibRec.Free(&p.tipHigh);
  g_DibRec.Free(&p.tipLow);
  p.tipHigh = high;
  p.tipLow = low;
  return true;
}

// Hands out clones, so a later build can free the tip without harming the cache. If a clone fails,
// the caller goes on to build the ellipse anew.
bool CachedEllipse(const PenBlock& pen) {
  if (!g_ellipse.high || g_ellipse.rx != pen.radiusX || g_ellipse.ry != pen.radiusY || g_ellipse.angle != pen.tipAngle)
    return false;
  return Install(g_DibRec.Clone(g_ellipse.high), g_DibRec.Clone(g_ellipse.low));
}

// Copies the tip out of the paint state, so it has to run after Install. Half a pair is dropped,
// and an empty cache never matches whatever its radii say.
void KeepEllipse(const PenBlock& pen) {
  DropCache();
  g_ellipse.high = g_DibRec.Clone(Paint().tipHigh);
  g_ellipse.low = g_DibRec.Clone(Paint().tipLow);
  if (!g_ellipse.high || !g_ellipse.low) DropCache();
  g_ellipse.rx = pen.radiusX;
  g_ellipse.ry = pen.radiusY;
  g_ellipse.angle = pen.tipAngle;
}

}  // namespace

int PenTipBuild(int reload) {
  PaintState& p = Paint();
  PenBlock& pen = p.pen;
  if (reload) {
    const int index = std::clamp<int32_t>(pen.curPreset, 0, kPenPresetCount - 1);
    const PenPreset& preset = g_PenPresets[index];
    pen.radiusX = preset.radiusX;
    pen.radiusY = preset.radiusY;
    pen.TipType = TipTypeOfShape(preset.shape);
  }
  // The products fit 32 bits because the radii are capped below 128: 127 to the fourth power is
  // 260144641.
  const TipRadii r = TipRadiiOf(pen.radiusX, pen.radiusY);
  pen.rx2 = static_cast<int32_t>(r.rx2);
  pen.ry2 = static_cast<int32_t>(r.ry2);
  pen.rx2ry2 = static_cast<int32_t>(r.rx2ry2);
  pen.tipRandom = TipIsRandom(pen.TipType) ? 1 : 0;
  const bool ellipse = pen.TipType == kTipEllipse;
  // Comes after the pen's derived fields are set, so they are current on a cache hit too.
  if (ellipse && CachedEllipse(pen)) return 1;

  TipPixels tip;
  tip.Reset(r);
  TipDraw(pen.TipType, r, p.dabCounter, &tip);
  DibRec* high = RecordOf(tip.high, tip.w, tip.h);
  DibRec* low = RecordOf(tip.low, tip.w, tip.h);
  // A failed turn gives up the high image, so that Install refuses the pair, frees the other one
  // and keeps the old tip.
  if (pen.tipAngle != 0 && high && low && !(Turn(&high, pen.tipAngle) && Turn(&low, pen.tipAngle)))
    g_DibRec.Free(&high);
  if (!Install(high, low)) {
    if (ellipse && !g_memoryToldOnce) {
      g_memoryToldOnce = true;
      DocMessage(kNoMemory);
    }
    return 0;
  }
  if (ellipse) KeepEllipse(pen);
  return 1;
}

void PenTipDims(int* width, int* height) {
  const PaintState& p = Paint();
  *width = *height = 0;
  if (PatternIsTip()) {
    *width = p.patternImage->width;
    *height = p.patternImage->height;
  } else if (p.tipHigh && p.tipLow) {
    *width = p.tipHigh->width;
    *height = p.tipHigh->height;
  }
}

int PenTipImage(uint8_t* high, uint8_t* low, size_t capacity, int* width, int* height) {
  PaintState& p = Paint();
  if (!PatternIsTip() && p.pen.tipRandom) PenTipBuild(0);
  // The size is set before the capacity is checked, so a refused caller can learn how much room to
  // bring. Without a tip it is 0 by 0, and the call copies nothing and returns 1.
  PenTipDims(width, height);
  const size_t n = static_cast<size_t>(*width) * static_cast<size_t>(*height);
  if (n > capacity) return 0;
  if (PatternIsTip()) {
    std::memset(high, 255, n);
    std::memset(low, 0, n);
    return 1;
  }
  for (int y = 0; y < *height; ++y) {
    std::memcpy(high + static_cast<size_t>(y) * *width, DibRecRow(p.tipHigh, y), static_cast<size_t>(*width));
    std::memcpy(low + static_cast<size_t>(y) * *width, DibRecRow(p.tipLow, y), static_cast<size_t>(*width));
  }
  return 1;
}

int32_t PenTipSize() {
  int w = 0, h = 0;
  PenTipDims(&w, &h);
  return std::min(w, h);
}

// Null puts the standard maker back. The maker serves only the records of a fresh build, not the
// clones or the turned copies.
TipImageMaker PenTipSetImageMaker(TipImageMaker maker) {
  const TipImageMaker previous = g_maker;
  g_maker = maker ? maker : MakeRecord;
  return previous;
}

void PenTipFree() {
  g_DibRec.Free(&Paint().tipHigh);
  g_DibRec.Free(&Paint().tipLow);
  DropCache();
}
