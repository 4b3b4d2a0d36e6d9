// The tone-correction executor and the weighting shared by the corrections.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/base/color_models.h"
#include "core/doc/layer_io.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/crct/crct_data.h"
#include "tools/tone/tone.h"

// Maps pixels through lookup tables and blends the result into the old colours by a per-pixel
// weight. CrctExec wraps the record as a pass and sends it either to CrctPlaneRows, which reads,
// weighs, maps and writes back the current plane, or to CrctMapImage, which maps one image into
// another at full weight. Both reach the colour work in CrctMapRow through a row callback, so
// other corrections can supply their own mapping. The image path sends no status messages; the
// plane path reports progress.
void CrctWeightRow(const uint8_t* selection, const uint8_t* protect, const uint8_t* gradation, int opacity, int count,
                   uint8_t* weights) {
  // Opacity indexes MulTable below, so it is held to 0..255 first.
  const int o = opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity);
  for (int i = 0; i < count; ++i) {
    // Selection bytes are inverted: 0 lets the correction through in full, 255 shuts it out.
    // Protect bytes work the same way.
    const int outside = 255 - selection[i];
    const int w0 = protect ? MulTable[outside][255 - protect[i]] : outside;
    const int g = gradation ? gradation[i] : 255;
    weights[i] = MulTable[MulTable[w0][g]][o];
  }
}

namespace {

// The three mapped colours blended into the pixel.
inline void Put(uint8_t* px, int w, int r, int g, int b) {
  px[2] = CrctBlend(w, px[2], r);
  px[1] = CrctBlend(w, px[1], g);
  px[0] = CrctBlend(w, px[0], b);
}

// The RGB channel, one table for the three colours, in a loop of its own:
// a pixel of full weight takes the table's values as they stand (a blend by
// 255 gives the new value), one of no weight keeps its own.
void MapRgbRow(const uint8_t* table, uint8_t* pixels, const uint8_t* weights, int count) {
  for (int i = 0; i < count; ++i) {
    uint8_t* px = pixels + static_cast<size_t>(i) * 4;
    const int w = weights ? weights[i] : 255;
    if (w == 255) {
      px[0] = table[px[0]];
      px[1] = table[px[1]];
      px[2] = table[px[2]];
    } else if (w != 0) {
      Put(px, w, table[px[2]], table[px[1]], table[px[0]]);
    }
  }
}

}  // namespace

void CrctMapRow(const CrctPass& pass, uint8_t* pixels, const uint8_t* weights, int count) {
  const uint8_t* t1 = pass.table1;
  const uint8_t* t2 = pass.table2;
  const int mode = pass.channelMode;
  // The balance modes read the balance tables for each pixel, so without them the row is left
  // unchanged.
  if ((mode == kCrctBalanceCmy || mode == kCrctBalanceRgb) && !pass.balance) return;
  if (mode == kCrctRgb) {
    MapRgbRow(t1, pixels, weights, count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    uint8_t* px = pixels + static_cast<size_t>(i) * 4;
    const int w = weights ? weights[i] : 255;
    // The old colours are kept aside because the cases write into px while later steps may still
    // need them.
    const int b = px[0], g = px[1], r = px[2];
    int c, m, y, h, s, v, nr, ng, nb;
    switch (mode) {
      case kCrctRed: px[2] = CrctBlend(w, r, t1[r]); break;
      case kCrctGreen: px[1] = CrctBlend(w, g, t1[g]); break;
      case kCrctBlue: px[0] = CrctBlend(w, b, t1[b]); break;
      case kCrctCyan:
      case kCrctMagenta:
      case kCrctYellow:
        RgbToCmy(r, g, b, &c, &m, &y);
        // One ink goes through the table; the other two pass unchanged into the conversion back.
        // The result is then blended over all three colours, not just one.
        if (mode == kCrctCyan) c = t1[c];
        if (mode == kCrctMagenta) m = t1[m];
        if (mode == kCrctYellow) y = t1[y];
        CmyToRgb(c, m, y, &nr, &ng, &nb);
        Put(px, w, nr, ng, nb);
        break;
      case kCrctHue:
      case kCrctSaturation:
      case kCrctValue:
      case kCrctSatPass:
        RgbToHsv(r, g, b, &h, &s, &v, 1);
        if (mode == kCrctHue) h = t1[h];
        if (mode == kCrctSaturation || mode == kCrctSatPass) s = t1[s];
        if (mode == kCrctValue) v = t1[v];
        HsvToRgb(h, s, v, &nr, &ng, &nb, 1);
        Put(px, w, nr, ng, nb);
        break;
      case kCrctRgb: Put(px, w, t1[r], t1[g], t1[b]); break;
      case kCrctToneTwice:
        Put(px, w, t1[r], t1[g], t1[b]);
        // Reads px again, so table 2 acts on the colour already blended by the first step. At full
        // weight red becomes t2[t1[r]]; at about half weight, r = 100 with t1[100] = 200 gives
        // about 150, and t2[150] is then blended into that.
        Put(px, w, t2[px[2]], t2[px[1]], t2[px[0]]);
        break;
      case kCrctBalanceCmy:
        RgbToCmy(r, g, b, &c, &m, &y);
        // Columns 0, 1, 2 stand for cyan, magenta, yellow here and for red, green, blue in the
        // next case; the same three sliders fill them.
        CmyToRgb(pass.balance->entry[c][0], pass.balance->entry[m][1], pass.balance->entry[y][2], &nr, &ng, &nb);
        Put(px, w, nr, ng, nb);
        break;
      case kCrctBalanceRgb:
        Put(px, w, pass.balance->entry[r][0], pass.balance->entry[g][1], pass.balance->entry[b][2]);
        break;
      // The mode is the same for the whole row, so an unknown one ends it at the first pixel.
      default: return;
    }
  }
}

namespace {

CrctPass PassOf(const CrctData* record, const CrctBalance* balance) {
  // The pass borrows the record's tables instead of copying them, so the record must stay in place
  // and unchanged until the run ends.
  return CrctPass{record->table1, record->table2, balance, record->channelMode};
}

void MapPass(const void* context, uint8_t* pixels, const uint8_t* weights, int count) {
  CrctMapRow(*static_cast<const CrctPass*>(context), pixels, weights, count);
}

}  // namespace

int CrctPlaneRows(CanvData* canvas, int offsetX, int offsetY, CrctWeightedRowFn map, const void* context) {
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return 0;
  const int p = canvas->curPlane;
  const PlaneData* plane = CanvPlane(canvas, p);
  if (!plane->image || plane->width <= 0 || plane->height <= 0) return 0;
  const int w = plane->width, h = plane->height;
  // The offsets come from a .CRC file as they stand: a span they push past
  // the range of coordinates holds nothing of any plane.
  const int64_t sx = static_cast<int64_t>(plane->x) + offsetX;
  const int64_t sy = static_cast<int64_t>(plane->y) + offsetY;
  // The sums are 64-bit because x = 100 with an offset of 2147483600 would overflow an int. Such a
  // span returns 1: nothing is changed, yet it does not count as a failure.
  if (sx < INT32_MIN || sx + w - 1 > INT32_MAX || sy < INT32_MIN || sy + h - 1 > INT32_MAX) return 1;
  const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
  const SelShape& box = canvas->selShapes[kSelCommitted];
  // The first plane of each layer's group holds the colours; for the others no protect row is read
  // and null goes to CrctWeightRow.
  const bool colourPlane = p % kPlanesPerLayer == 0;
  const int opacity = g_AppState.paint.opacity;
  const size_t n = static_cast<size_t>(w);
  // One set of row buffers serves the whole plane, so each row has to refill what it uses.
  std::vector<uint8_t> pixels(n * 4), gradation(n), selection(n), protect(n), weights(n);
  for (int i = 0; i < h; ++i) {
    if (i % 20 == 0) StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(int64_t(i) * 100 / h));
    const int y = y0 + i;
    // Clears the previous row's pixels, so none remain where the read fills nothing in.
    std::memset(pixels.data(), 0, pixels.size());
    // A row that cannot be read is skipped whole, with no write, and the run still ends with 1.
    if (!g_LayerIo.PlaneReadRow(canvas, y, x0, x0 + w - 1, pixels.data())) continue;
    ToneMaskRow(i, 0, w - 1, box.left, box.top, box.right, box.bottom, gradation.data(), 1);
    SelMaskReadRow(canvas, y, x0, x0 + w - 1, selection.data());
    if (colourPlane) g_LayerIo.LayerGetProtectRow(canvas, y, x0, x0 + w - 1, protect.data(), p);
    CrctWeightRow(selection.data(), colourPlane ? protect.data() : nullptr, gradation.data(), opacity, w,
                  weights.data());
    map(context, pixels.data(), weights.data(), w);
    g_LayerIo.PlaneWriteRow(canvas, y, x0, x0 + w - 1, pixels.data());
  }
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}

int CrctMapImage(c_Vms* source, c_Vms* target, CrctRowMapFn map, const void* context) {
  // One row buffer of four bytes per pixel serves both images, so depth and size must agree before
  // anything is read.
  if (!source || !target || source->bits != 32 || target->bits != 32 || source->width != target->width ||
      source->height != target->height)
    return 0;
  const int w = target->width;
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int i = 0; i < target->height; ++i) {
    g_Vms.VmsReadRow(source, i, 0, w - 1, row.data());
    map(context, row.data(), w);
    g_Vms.VmsWriteRow(target, i, 0, w - 1, row.data());
  }
  return 1;
}

int CrctExec(int mode, CanvData* canvas, const CrctData* record, const CrctBalance* balance, c_Vms* source,
             c_Vms* target) {
  // Checked before the mode, since both modes take their tables from the record. The pass built
  // next lives on this stack frame, and the row loops use it by address before this call returns.
  if (!record) return 0;
  const CrctPass pass = PassOf(record, balance);
  if (mode == 0)
    return CrctMapImage(
        source, target,
        [](const void* p, uint8_t* row, int n) { CrctMapRow(*static_cast<const CrctPass*>(p), row, nullptr, n); },
        &pass);
  // The record's offsets apply to the plane alone; the preview maps rows in place and ignores
  // them.
  if (mode == 1) return CrctPlaneRows(canvas, record->offsetX, record->offsetY, MapPass, &pass);
  return 0;
}
