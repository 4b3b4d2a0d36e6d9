// Smaller operations of the bitmap object: palette lengths, bit-field masks,
// pixel colours, region means, rectangle copies, inversion and dithering.
#include <algorithm>
#include <cstring>

#include "core/dib/dib.h"
#include "core/dib/dib_row_edit.h"
#include "core/dib/dither_levels.h"

// Answers small questions about an image and edits or copies its pixels; the calls that can refuse
// an image return 0 when they do. The region means clip their rectangle with ClipRect, add up its
// rows in RegionSums and divide by the pixel count that comes back. CopyOut and PasteIn are the
// same row copy, sized by the target in one and by the source in the other. Inversion and
// dithering supply only the change to one row, which DibEditRows applies to the image.
int c_Dib::PaletteLength(int bits) { return bits == 1 ? 8 : bits == 4 ? 64 : bits == 8 ? 1024 : 0; }

// Counts set bits wherever they stand, gaps included: 0x07E0 gives count 6, lowest 5 and 64
// levels. A zero mask returns 0 but still fills the outputs, with 0, 0 and 1. Each output may be
// null.
int c_Dib::AnalyseBitMask(uint32_t mask, int* count, int* lowest, int* levels) {
  int n = 0, low = -1;
  for (int b = 0; b < 32; ++b)
    if (mask & (1u << b)) {
      if (low < 0) low = b;
      ++n;
    }
  if (count) *count = n;
  if (lowest) *lowest = low < 0 ? 0 : low;
  // 1 shifted by 31 does not fit a signed int, so the levels are capped from 31 set bits on.
  if (levels) *levels = n < 31 ? 1 << n : INT32_MAX;
  return n > 0 ? 1 : 0;
}

int c_Dib::GetPixelColor(c_Vms* image, int x, int y, int* red, int* green, int* blue) {
  if (!image) return 0;
  if (image->bits == 32) return m_vms.VmsGetPixelRGB(image, x, y, red, green, blue);
  int index;
  if (image->bits != 8 || !m_vms.VmsGetPixel(image, x, y, &index)) return 0;
  const uint8_t* entry = image->palette + 4 * index;
  *blue = entry[0];
  *green = entry[1];
  *red = entry[2];
  return 1;
}

namespace {
// The part of an inclusive rectangle inside the image, or false.
bool ClipRect(const c_Vms* image, int& x0, int& y0, int& x1, int& y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image->width - 1);
  y1 = std::min(y1, image->height - 1);
  // An empty intersection is refused here, so the means never divide by a zero count.
  return x0 <= x1 && y0 <= y1;
}

// Sums of the channels of the pixels inside the rectangle.
template <int P>
bool RegionSums(c_VmsMgr& vms, c_Vms* image, int x0, int y0, int x1, int y1, uint64_t sums[3], uint64_t* count) {
  if (!image || image->bits != 8 * P || !ClipRect(image, x0, y0, x1, y1)) return false;
  DibBuffer row(static_cast<uint64_t>(x1 - x0 + 1) * P);
  if (!row) return false;
  sums[0] = sums[1] = sums[2] = 0;
  for (int y = y0; y <= y1; ++y) {
    vms.VmsReadRow(image, y, x0, x1, row.get());
    for (int x = 0; x <= x1 - x0; ++x)
      for (int c = 0; c < (P == 1 ? 1 : 3); ++c) sums[c] += row.get()[static_cast<size_t>(x) * P + c];
  }
  *count = static_cast<uint64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
  return true;
}
}  // namespace

int c_Dib::RegionAverage8(c_Vms* image, int x0, int y0, int x1, int y1, int* value) {
  uint64_t sums[3], n;
  if (!RegionSums<1>(m_vms, image, x0, y0, x1, y1, sums, &n)) return 0;
  *value = static_cast<int>(sums[0] / n);
  return 1;
}

int c_Dib::RegionAverage32(c_Vms* image, int x0, int y0, int x1, int y1, int* red, int* green, int* blue) {
  uint64_t sums[3], n;
  if (!RegionSums<4>(m_vms, image, x0, y0, x1, y1, sums, &n)) return 0;
  *blue = static_cast<int>(sums[0] / n);
  *green = static_cast<int>(sums[1] / n);
  *red = static_cast<int>(sums[2] / n);
  return 1;
}

namespace {
// Copies the rows of the target-sized rectangle between two images of one
// depth; from source (sx, sy) to target (tx, ty), clipped on both sides.
int CopyRect(c_VmsMgr& vms, c_Vms* from, int fx, int fy, c_Vms* to, int tx, int ty, int width, int height) {
  if (!from || !to || from->bits != to->bits || from->bits < 8) return 0;
  DibBuffer row(static_cast<uint64_t>(width) * (from->bits / 8));
  if (!row) return 0;
  for (int k = 0; k < height; ++k) {
    // Cleared for each row, so that pixels the read does not fill are written as 0 and not as
    // leftovers of the row before.
    std::memset(row.get(), 0, static_cast<size_t>(row.size()));
    vms.VmsReadRow(from, fy + k, fx, fx + width - 1, row.get());
    vms.VmsWriteRow(to, ty + k, tx, tx + width - 1, row.get());
  }
  return 1;
}
}  // namespace

int c_Dib::CopyOut(c_Vms* source, int x, int y, c_Vms* target) {
  return target ? CopyRect(m_vms, source, x, y, target, 0, 0, target->width, target->height) : 0;
}

int c_Dib::PasteIn(c_Vms* target, int x, int y, c_Vms* source) {
  return source ? CopyRect(m_vms, source, 0, 0, target, x, y, source->width, source->height) : 0;
}

int c_Dib::Invert32(c_Vms* image) {
  if (!image || image->bits != 32) return 0;
  return DibEditRows(m_vms, image, [image](uint8_t* row, int) {
    for (int x = 0; x < image->width; ++x)
      for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<uint8_t>(255 - row[x * 4 + c]);
  });
}


int c_Dib::Dither32(c_Vms* image, int phaseX, int phaseY) {
  if (!image || image->bits != 32) return 0;
  return DibEditRows(m_vms, image, [&](uint8_t* row, int y) {
    // The second remainder brings negative sums into 0 to 7: row 0 with phase -3 gives -3, then 5.
    const int py = static_cast<int>(((static_cast<int64_t>(y) + phaseY) % 8 + 8) % 8);
    for (int x = 0; x < image->width; ++x) {
      const int bit = static_cast<int>(((static_cast<int64_t>(x) + phaseX) % 8 + 8) % 8);
      for (int c = 0; c < 3; ++c) {
        uint8_t& v = row[x * 4 + c];
        // The upper four bits of the value choose the pattern and a set bit raises the value by
        // one; 255 is left alone because it would wrap to 0.
        if (v < 255 && (kDitherLevels[v / 16][py] >> bit) & 1) ++v;
      }
    }
  });
}
