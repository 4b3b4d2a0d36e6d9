/*
 * Blurs, thickens, thins, tiles and scatters bitmap records, and bounds turned corners. The 3 by 3
 * filters share one loop, Each3x3, which reads from a RowCopy and hands nine pixel pointers to a
 * small reducer that writes the result into the record. TextBoxMean also reads from a copy, while
 * TextMosaic leaves its source alone and fills a new record. TextScatter needs no copy because it
 * swaps pixels within the record, so its result depends on the order of the scan and of the random
 * draws.
 */
#include "tools/text/text_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/port/status_msg.h"
#include "tools/stroke/paint_rand.h"

namespace {

constexpr int kScatterReach = 4;

// A copy of the record's rows, top row first, so that every result comes
// from the unprocessed picture.
struct RowCopy {
  // Null when the memory is refused; callers test it before the first Pixel call and before they
  // write to the record.
  uint8_t* bytes = nullptr;
  // Rows are packed here without padding, so this is the step between rows of the copy only; rows
  // of the record are reached through DibRecRow.
  size_t rowBytes = 0;
  explicit RowCopy(const DibRec* rec, int pixelBytes) {
    rowBytes = static_cast<size_t>(rec->width) * pixelBytes;
    bytes = static_cast<uint8_t*>(std::malloc(rowBytes * rec->height));
    if (bytes)
      for (int y = 0; y < rec->height; ++y) std::memcpy(bytes + rowBytes * y, DibRecRow(rec, y), rowBytes);
  }
  ~RowCopy() { std::free(bytes); }
  // Does no range check: the callers clamp x and y to the bitmap first.
  const uint8_t* Pixel(int x, int y, int pixelBytes) const { return bytes + rowBytes * y + static_cast<size_t>(x) * pixelBytes; }
};

// Also false for a null record or one without a pixel block, so the filters can be called with
// either.
bool Is(const DibRec* rec, int bits) { return rec && rec->block && rec->bitsPerPixel == bits; }

// Each pixel (of the inner ones only when inner is set) from its nine
// neighbours, edges repeated: reduce(nine pixel pointers, output pixel).
template <class Reduce>
int Each3x3(DibRec* rec, int bits, bool inner, Reduce reduce) {
  if (!Is(rec, bits)) return 0;
  const int bytes = bits / 8, w = rec->width, h = rec->height;
  RowCopy copy(rec, bytes);
  if (!copy.bytes) return 0;
  // With inner set the outermost rows and columns keep their old values, and a bitmap less than 3
  // pixels wide or high is not changed at all.
  const int edge = inner ? 1 : 0;
  for (int y = edge; y < h - edge; ++y) {
    uint8_t* out = DibRecRow(rec, y);
    for (int x = edge; x < w - edge; ++x) {
      const uint8_t* nine[9];
      int k = 0;
      // The pointers run from top left to bottom right, with the pixel itself at index 4. At x = 0
      // the column x - 1 is clamped to 0, so the edge pixel counts twice in each row.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          nine[k++] = copy.Pixel(std::min(w - 1, std::max(0, x + dx)), std::min(h - 1, std::max(0, y + dy)), bytes);
      reduce(nine, out + static_cast<size_t>(x) * bytes);
    }
  }
  return 1;
}

// Folds the nine values of one channel through pick, starting from the first, so pick must give
// the same result in any order, as Lower and Higher do.
template <class Pick>
void PickEach(const uint8_t* const* nine, int channel, uint8_t* out, Pick pick) {
  uint8_t v = nine[0][channel];
  for (int k = 1; k < 9; ++k) v = pick(v, nine[k][channel]);
  *out = v;
}

void MeanEach(const uint8_t* const* nine, int channel, uint8_t* out) {
  // The sum is at most 9 * 255 = 2295, so the mean fits a byte. The division drops the fraction:
  // 2294 / 9 gives 254.
  int sum = 0;
  for (int k = 0; k < 9; ++k) sum += nine[k][channel];
  *out = static_cast<uint8_t>(sum / 9);
}

uint8_t Lower(uint8_t a, uint8_t b) { return std::min(a, b); }
uint8_t Higher(uint8_t a, uint8_t b) { return std::max(a, b); }

}  // namespace

int TextMean3x3(DibRec* rec) {
  return Each3x3(rec, 8, false, [](const uint8_t* const* nine, uint8_t* out) { MeanEach(nine, 0, out); });
}

int TextMin3x3(DibRec* rec) {
  return Each3x3(rec, 8, false, [](const uint8_t* const* nine, uint8_t* out) { PickEach(nine, 0, out, Lower); });
}

int TextMax3x3(DibRec* rec) {
  return Each3x3(rec, 8, false, [](const uint8_t* const* nine, uint8_t* out) { PickEach(nine, 0, out, Higher); });
}

int TextMax3x3Rgb(DibRec* rec) {
  return Each3x3(rec, 32, false, [](const uint8_t* const* nine, uint8_t* out) {
    for (int c = 0; c < 3; ++c) PickEach(nine, c, out + c, Higher);
  });
}

int TextMinRedGrey3x3(DibRec* rec) {
  return Each3x3(rec, 32, false, [](const uint8_t* const* nine, uint8_t* out) {
    // Byte 2 is red in the blue, green, red order. Its minimum goes to byte 0 first and is then
    // copied to the other two; the fourth byte is not touched.
    PickEach(nine, 2, out, Lower);
    out[1] = out[2] = out[0];
  });
}

int TextSmoothInner3x3(DibRec* rec) {
  return Each3x3(rec, 32, true, [](const uint8_t* const* nine, uint8_t* out) {
    for (int c = 0; c < 3; ++c) MeanEach(nine, c, out + c);
  });
}

// Adds up the whole window anew for each pixel, so the time grows with the square of r; r = 0
// leaves the picture as it is.
int TextBoxMean(DibRec* rec, int r) {
  if (!Is(rec, 8) || r < 0) return 0;
  const int w = rec->width, h = rec->height;
  RowCopy copy(rec, 1);
  if (!copy.bytes) return 0;
  for (int y = 0; y < h; ++y) {
    // The last row gives 100. A bitmap of one row would divide by zero and reports 100 directly.
    StatusMsg(kStatusToFrame, kStatusWorking, h > 1 ? y * 100 / (h - 1) : 100);
    // The window is cut at the edges instead of repeating them, and the sum is divided by the
    // pixels really inside: with r = 2 the corner pixel averages 3 by 3 = 9 pixels, not 25.
    const int y0 = std::max(0, y - r), y1 = std::min(h - 1, y + r);
    uint8_t* out = DibRecRow(rec, y);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::max(0, x - r), x1 = std::min(w - 1, x + r);
      int64_t sum = 0;
      for (int yy = y0; yy <= y1; ++yy)
        for (int xx = x0; xx <= x1; ++xx) sum += *copy.Pixel(xx, yy, 1);
      out[x] = static_cast<uint8_t>(sum / ((y1 - y0 + 1) * (x1 - x0 + 1)));
    }
  }
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}

DibRec* TextMosaic(const DibRec* rec, int cell) {
  // A cell below 1 must be refused, as the loops advance by cell and would never end with 0.
  if (!Is(rec, 8) || cell < 1) return nullptr;
  DibRec* out = g_DibRec.Create(rec->width, rec->height, 24);
  if (!out) return nullptr;
  for (int top = 0; top < rec->height; top += cell) {
    // The last cells are cut by the edge and divided by their true area: a width of 10 with cell 4
    // gives columns of 4, 4 and 2 pixels.
    const int bottom = std::min(rec->height, top + cell);
    for (int left = 0; left < rec->width; left += cell) {
      const int right = std::min(rec->width, left + cell);
      int64_t sum = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) sum += DibRecRow(rec, y)[x];
      const uint8_t mean = static_cast<uint8_t>(sum / ((bottom - top) * (right - left)));
      for (int y = top; y < bottom; ++y) {
        uint8_t* row = DibRecRow(out, y);
        for (int x = left; x < right; ++x) std::memset(row + x * 4, mean, 3);
      }
    }
  }
  return out;
}

int TextScatter(DibRec* rec) {
  if (!Is(rec, 8) && !Is(rec, 32)) return 0;
  const int bytes = rec->bitsPerPixel / 8, w = rec->width, h = rec->height;
  const int span = 2 * kScatterReach + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With a span of 9, a draw of 0..8 becomes an offset of -4..4, then clamped to the bitmap.
      // The column is drawn before the row; exchanging the two draws would change the picture for
      // the same sequence.
      const int ox = std::min(w - 1, std::max(0, x + PaintRand() % span - kScatterReach));
      const int oy = std::min(h - 1, std::max(0, y + PaintRand() % span - kScatterReach));
      uint8_t* a = DibRecRow(rec, y) + x * bytes;
      // May be the same pixel as a, in which case the swap changes nothing. A pixel swapped ahead
      // of the scan is met again, so it can travel further than one reach.
      uint8_t* b = DibRecRow(rec, oy) + ox * bytes;
      for (int k = 0; k < bytes; ++k) std::swap(a[k], b[k]);
    }
  }
  return 1;
}

TextBounds TextRotBounds(const int corners[4][2], double degrees) {
  TextBounds b = {9999999, 9999999, -1, -1};
  for (int k = 0; k < 4; ++k) {
    int x, y;
    RotatePointDeg(corners[k][0], corners[k][1], &x, &y, degrees);
    b.minX = std::min(b.minX, x);
    b.minY = std::min(b.minY, y);
    b.maxX = std::max(b.maxX, x);
    b.maxY = std::max(b.maxY, y);
  }
  return b;
}
