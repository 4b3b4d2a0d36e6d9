/*
 * Renders one job into its 8-bit target. StickerDraw clears the clip rectangle, draws the paper,
 * bands or enclosing frame by counting sub-samples along row spans, and then samples the flat-set
 * letters through each line's warp. Results are merged by maximum, so the clearing must come
 * first, while later passes may overlap freely. For a rim the letters go to a plane of their own,
 * where the rim is grown before both are merged into the target.
 */
#include "plugins/sticker/sticker_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "plugins/sticker/sticker_geometry.h"
#include "plugins/sticker/sticker_warp.h"

namespace {

// The flat letters are set at up to this many sub-samples of their height,
// and never taller than this unless the picture's letters are.
constexpr int kMaxCell = 1024;
// Prepare halves its cell down to this size and gives the line up when that fails too.
constexpr int kMinCell = 8;

// Rows of the clip rectangle, y = 0 its top row.
struct Plane {
  uint8_t* origin;
  int64_t step;
  // step is negative for the bottom-up target, so a larger y then lies at a lower address.
  uint8_t* Row(int y) const { return origin + y * step; }
};

// Owns the letters and releases them however StickerDraw returns. A copy would share the data
// pointer and free it twice, so pass lines by reference or pointer.
struct Line {
  StickerWarp warp;
  StickerCoverage letters;
  bool ready = false;
  ~Line() { StickerCoverageFree(&letters); }
};

struct Area {
  int x0, y0, width, height;  // the clip rectangle
  int s;                      // sub-samples a side
};

// Sets the line's letters and fits its warp; false when it has none.
bool Prepare(const StickerLineJob& job, const StickerBox& slot, int s, StickerGlyphs& glyphs, Line* line) {
  // The letter height comes out of the warp, so this must precede the tests below.
  StickerWarpInit(&line->warp, job.style, job.p, job.q, slot, job.sizePercent);
  const double height = line->warp.letterHeight;
  if (!job.on || job.length == 0 || height < 1) return false;
  // Taller letters sample finer; when the system cannot set them so large,
  // smaller ones are tried.
  int cell = static_cast<int>(std::ceil(std::min(height * s, std::max(height, static_cast<double>(kMaxCell)))));
  // A height of 300 at 4 sub-samples starts at the limit of 1024, not at 1200; failures lead to
  // 512, 256 and on to 8.
  for (;;) {
    StickerCoverage& c = line->letters;
    if (glyphs.SetLine(job.text, job.length, job.latin, job.japanese, cell, &c) && c.width > 0 && c.height > 0 &&
        c.data)
      break;
    // A SetLine that resets its output, as the GDI one does, would lose a buffer still held here.
    StickerCoverageFree(&c);
    if (cell <= kMinCell) return false;
    cell = std::max(kMinCell, cell / 2);
  }
  // The cell may differ from the drawn height, so the length is scaled: letters of 2048 by 1024 at
  // height 300 are 600 long.
  StickerWarpFit(&line->warp, line->letters.width * height / line->letters.height);
  line->ready = true;
  return true;
}

// The letters of the line, at level 0..255, into the plane by maximum.
void DrawLetters(const Line& line, const Area& a, int level, const Plane& plane) {
  const StickerWarp& w = line.warp;
  const StickerCoverage& c = line.letters;
  // Takes in pixels that the slot covers only partly: 10.3 to 20.5 gives columns 10 to 20. Cutting
  // to the clip keeps the writes inside the plane.
  const int x0 = std::max(a.x0, static_cast<int>(std::floor(w.slot.x0)));
  const int x1 = std::min(a.x0 + a.width - 1, static_cast<int>(std::ceil(w.slot.x1)) - 1);
  const int y0 = std::max(a.y0, static_cast<int>(std::floor(w.slot.y0)));
  const int y1 = std::min(a.y0 + a.height - 1, static_cast<int>(std::ceil(w.slot.y1)) - 1);
  const int s = a.s, samples = s * s;
  for (int y = y0; y <= y1; ++y) {
    // Shifted so that the picture's x indexes the row directly.
    uint8_t* row = plane.Row(y - a.y0) - a.x0;
    for (int x = x0; x <= x1; ++x) {
      int sum = 0;
      for (int j = 0; j < s; ++j) {
        const double py = y + (j + 0.5) / s;
        for (int i = 0; i < s; ++i) {
          double u, v;
          // A sub-sample that misses the letters adds nothing but still counts in samples, which
          // softens the edges.
          if (!StickerWarpMap(w, x + (i + 0.5) / s, py, &u, &v)) continue;
          // A u of exactly 1 would otherwise index one column past the last.
          const int sx = std::min(c.width - 1, static_cast<int>(u * c.width));
          const int sy = std::min(c.height - 1, static_cast<int>(v * c.height));
          sum += c.data[static_cast<size_t>(sy) * c.width + sx];
        }
      }
      if (!sum) continue;
      // Rounds to the nearest level: 8 of 16 sub-samples at 255 sum to 2040, which at level 128
      // becomes 1024 and then 64.
      const int value = (sum * level / 255 + samples / 2) / samples;
      row[x] = std::max(row[x], static_cast<uint8_t>(std::min(255, value)));
    }
  }
}

// Spans of one sub-row, counted into counts, give a row's coverage.
void CountRow(uint16_t* counts, const Area& a, double spans[2][2], int n) {
  for (int k = 0; k < n; ++k) StickerCountSpan(spans[k][0], spans[k][1], a.x0, a.x0 + a.width - 1, a.s, counts);
}

// Paper and border may both count the same sub-sample, so the count is capped. With 16 samples a
// count of 4 gives 64, and 32 gives 255.
void MergeCounts(const uint16_t* counts, const Area& a, uint8_t* row) {
  const int samples = a.s * a.s;
  for (int i = 0; i < a.width; ++i) {
    const int count = std::min<int>(counts[i], samples);
    const uint8_t value = static_cast<uint8_t>((count * 255 + samples / 2) / samples);
    row[i] = std::max(row[i], value);
  }
}

// The paper (or, without it, the bands of the lines that ask for one,
// inside the paper's shape) and the enclosing frame.
void DrawShapes(const StickerJob& job, const StickerFrame& frame, const Area& a, const Plane& plane, bool paper,
                bool bands, bool border) {
  uint16_t* counts = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * a.width));
  if (!counts) return;
  for (int y = 0; y < a.height; ++y) {
    std::memset(counts, 0, sizeof(uint16_t) * a.width);
    for (int j = 0; j < a.s; ++j) {
      const double py = a.y0 + y + (j + 0.5) / a.s;
      double spans[2][2];
      int n = StickerPaperSpans(frame, py, spans);
      if (paper) {
        CountRow(counts, a, spans, n);
      } else if (bands) {
        for (int i = 0; i < job.lineCount; ++i) {
          const StickerBox slot = StickerLineSlot(frame, i, job.lineCount);
          // The test is half-open, so a sub-row on the edge between two slots belongs to the lower
          // one only.
          if (!job.lines[i].band || py < slot.y0 || py >= slot.y1) continue;
          double cut[2][2];
          int m = 0;
          for (int k = 0; k < n; ++k) {
            const double lo = std::max(spans[k][0], slot.x0), hi = std::min(spans[k][1], slot.x1);
            if (hi > lo) {
              cut[m][0] = lo;
              cut[m][1] = hi;
              ++m;
            }
          }
          CountRow(counts, a, cut, m);
        }
      }
      // Overwrites spans, so it must come after the paper and the bands, which need the paper's
      // spans.
      if (border) CountRow(counts, a, spans, StickerFrameSpans(frame, py, spans));
    }
    MergeCounts(counts, a, plane.Row(y));
  }
  std::free(counts);
}

}  // namespace

// Up to 1024 by 1024 pixels get 16 samples each and up to 2048 by 2048 get 4, so both steps stay
// within 16 * 2^20 samples.
int StickerSubsamples(int64_t pixels) { return pixels <= (1 << 20) ? 4 : pixels <= (4 << 20) ? 2 : 1; }

void StickerDraw(const StickerJob& job, StickerGlyphs& glyphs) {
  // Returns before the clearing, so an empty clip leaves the target as it was.
  if (!job.bits || job.clipRight < job.clipLeft || job.clipBottom < job.clipTop) return;
  Area a;
  a.x0 = job.clipLeft;
  a.y0 = job.clipTop;
  a.width = job.clipRight - job.clipLeft + 1;
  a.height = job.clipBottom - job.clipTop + 1;
  a.s = StickerSubsamples(static_cast<int64_t>(a.width) * a.height);
  // The target holds its rows bottom-up.
  const Plane target = {StickerJobPixel(job, a.x0, a.y0), -static_cast<int64_t>(job.stride)};
  for (int y = 0; y < a.height; ++y) std::memset(target.Row(y), 0, static_cast<size_t>(a.width));

  const StickerFrame frame = StickerFrameOf(job);
  bool bands = false;
  for (int i = 0; i < job.lineCount; ++i) bands = bands || job.lines[i].band;
  const bool enclosing = job.ink < 0 && frame.kind != kStickerRim;
  if (job.paper || bands || enclosing) DrawShapes(job, frame, a, target, job.paper != 0, bands, enclosing);

  const bool rim = job.ink < 0 && frame.kind == kStickerRim && frame.width > 0;
  // An enclosing frame is finished by now; only a rim or a positive ink needs letters.
  if (!frame.HasBox() || (!rim && job.ink <= 0)) return;
  Line lines[STICKER_MAX_LINES];
  for (int i = 0; i < job.lineCount; ++i)
    if (rim || job.lines[i].fill) Prepare(job.lines[i], StickerLineSlot(frame, i, job.lineCount), a.s, glyphs, &lines[i]);
  if (!rim) {
    for (int i = 0; i < job.lineCount; ++i)
      if (lines[i].ready) DrawLetters(lines[i], a, job.ink, target);
    return;
  }
  // The rim grows out of every line's letters, and holds them.
  const size_t bytes = static_cast<size_t>(a.width) * a.height;
  // If this is refused, the paper or bands already drawn remain and the rim is left out.
  uint8_t* letters = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!letters) return;
  const Plane flat = {letters, a.width};
  // Full level, because ink is negative here and StickerRim looks for coverage of at least half.
  for (int i = 0; i < job.lineCount; ++i)
    if (lines[i].ready) DrawLetters(lines[i], a, 255, flat);
  if (StickerRim(letters, a.width, a.height, static_cast<int>(frame.width))) {
    for (int y = 0; y < a.height; ++y) {
      uint8_t* row = target.Row(y);
      const uint8_t* in = flat.Row(y);
      for (int x = 0; x < a.width; ++x) row[x] = std::max(row[x], in[x]);
    }
  }
  std::free(letters);
}
