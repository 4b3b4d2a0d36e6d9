// Filters of 8-bit masks (the selection mask: 0 selected, 255 outside; alpha
// and text masks): 3 by 3 mean, minimum and maximum, feathering, mirroring,
// bilinear sampling, box blur and inversion.
#include <algorithm>
#include <cstring>

#include "core/dib/dib.h"
#include "core/dib/dib_row_edit.h"
#include "core/dib/dib_sample.h"
#include "core/port/status_msg.h"

namespace {
enum { kMean = 0, kMin = 1, kMax = 2 };
}

// The 3 by 3 operations keep a window of three unprocessed rows: the row
// above and the current one from the previous step, the row below read
// before the current row is written. Edge pixels repeat.
int c_Dib::FilterMask3x3(c_Vms* image, int kind) {
  if (!image || image->bits != 8) return 0;
  const int w = image->width, h = image->height;
  DibRowWindow rows(static_cast<size_t>(w));
  if (!rows) return 0;
  m_vms.VmsReadRow(image, 0, 0, w - 1, rows.current);
  std::memcpy(rows.above, rows.current, static_cast<size_t>(w));
  m_vms.VmsReadRow(image, std::min(1, h - 1), 0, w - 1, rows.below);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int l = x > 0 ? x - 1 : 0, r = x < w - 1 ? x + 1 : w - 1;
      const uint8_t* line[3] = {rows.above, rows.current, rows.below};
      int sum = 0, lo = 255, hi = 0;
      for (const uint8_t* row : line)
        for (int c : {l, x, r}) {
          sum += row[c];
          lo = std::min<int>(lo, row[c]);
          hi = std::max<int>(hi, row[c]);
        }
      rows.out[x] = static_cast<uint8_t>(kind == kMean ? sum / 9 : kind == kMin ? lo : hi);
    }
    m_vms.VmsWriteRow(image, y, 0, w - 1, rows.out);
    rows.Slide();
    if (y + 1 < h) m_vms.VmsReadRow(image, std::min(y + 2, h - 1), 0, w - 1, rows.below);
  }
  return 1;
}

int c_Dib::MaskBlur3x3(c_Vms* image) { return FilterMask3x3(image, kMean); }
int c_Dib::MaskSmooth3x3(c_Vms* image) { return FilterMask3x3(image, kMean); }
int c_Dib::MaskMin3x3(c_Vms* image) { return FilterMask3x3(image, kMin); }
int c_Dib::MaskMax3x3(c_Vms* image) { return FilterMask3x3(image, kMax); }

int c_Dib::MaskMirrorH(c_Vms* image) {
  if (!image || image->bits != 8) return 0;
  return DibEditRows(m_vms, image, [image](uint8_t* row, int) { std::reverse(row, row + image->width); });
}

int c_Dib::MaskSampleBilinear(c_Vms* image, double x, double y, int* out) {
  // A position between -1 and 0 truncates to 0 and is inside.
  if (!image || !out || !(x > -1.0 && y > -1.0 && x < image->width && y < image->height)) return 0;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  int d[4];
  if (!g_Vms.VmsGetQuad(image, ix, iy, d)) return 0;
  *out = BilinearMaskValue(d[0], d[1], d[2], d[3], SampleFraction(x, ix), SampleFraction(y, iy));
  return 1;
}

int c_Dib::MaskFeather(c_Vms* image, int r, int left, int top, int right, int bottom) {
  if (!image || image->bits != 8 || r < 1) return 0;
  const int w = image->width, h = image->height;
  const int L = static_cast<int>(std::max<int64_t>(0, static_cast<int64_t>(left) - r));
  const int T = static_cast<int>(std::max<int64_t>(0, static_cast<int64_t>(top) - r));
  const int R = static_cast<int>(std::min<int64_t>(w - 1, static_cast<int64_t>(right) + r));
  const int B = static_cast<int>(std::min<int64_t>(h - 1, static_cast<int64_t>(bottom) + r));
  if (R < L || B < T) return 1;  // the box lies outside the mask: nothing to soften
  const int gw = R - L + 1, gh = B - T + 1;
  DibBuffer rows(static_cast<uint64_t>(gw) * 5);
  c_Vms* grown = rows ? NewImage(gw, gh, 24, 0) : nullptr;
  if (!grown) return 0;
  uint32_t* colour = rows.as<uint32_t>();
  uint8_t* mask = rows.get() + static_cast<size_t>(gw) * 4;
  // The copies in and out tell their rows' percentages; the resizes tell
  // their own.
  auto progress = [gh](int i) {
    if (i % 20 == 0) StatusMsg(kStatusToBar, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(i) * 100 / gh));
  };
  for (int i = 0; i < gh; ++i) {
    progress(i);
    m_vms.VmsReadRow(image, T + i, L, R, mask);
    for (int x = 0; x < gw; ++x) colour[x] = 0x00010101u * mask[x];
    m_vms.VmsWriteRow(grown, i, 0, gw - 1, colour);
  }
  // Enlarge by 3/2, shrink to 1/r (at least 16 pixels), enlarge back. A box
  // whose enlarged copy the store cannot hold (wider and higher than about
  // 21,800 pixels) is shrunk as it is: the enlargement only smooths the
  // shrink a little.
  c_Vms* large = ResizeQuality(grown, 3 * gw / 2, 3 * gh / 2, 2);
  c_Vms* small = ResizeQuality(large ? large : grown, std::max(16, gw / r), std::max(16, gh / r), 2);
  m_vms.VmsFree(&grown);
  m_vms.VmsFree(&large);
  c_Vms* soft = small ? ResizeQuality(small, gw, gh, 2) : nullptr;
  m_vms.VmsFree(&small);
  if (!soft) return 0;
  // The softened box lands shifted right and down by r / 3.
  const int s = r / 3;
  for (int i = 0; i < gh; ++i) {
    progress(i);
    m_vms.VmsReadRow(soft, i, 0, gw - 1, colour);
    for (int x = 0; x < gw; ++x) mask[x] = static_cast<uint8_t>(colour[x]);
    m_vms.VmsWriteRow(image, T + i + s, L + s, R + s, mask);
  }
  StatusMsg(kStatusToBar, kStatusDone, 0);
  m_vms.VmsFree(&soft);
  return 1;
}

int c_Dib::MaskBoxBlur(c_Vms* image, int r) {
  if (!image || image->bits != 8 || r < 1) return 0;
  const int w = image->width, h = image->height;
  c_Vms* copy = NewImage(w, h, 8, 0);
  DibBuffer work(static_cast<uint64_t>(w) * (1 + 2 * sizeof(int64_t)) + 32);
  if (!copy || !work || !m_vms.VmsCopy(copy, image)) {
    m_vms.VmsFree(&copy);
    return 0;
  }
  uint8_t* row = work.get();
  int64_t* columnSums = reinterpret_cast<int64_t*>(row + ((w + 7) & ~7));
  int64_t* prefix = columnSums + w;  // w + 1 entries: the sum of the columns left of k
  // Column sums over the window's rows inside the image, moved down a row at a time.
  auto addRow = [&](int y, int sign) {
    if (y < 0 || y >= h) return;
    m_vms.VmsReadRow(copy, y, 0, w - 1, row);
    for (int x = 0; x < w; ++x) columnSums[x] += sign * row[x];
  };
  std::memset(columnSums, 0, static_cast<size_t>(w) * sizeof(int64_t));
  for (int y = -r; y < r - 1; ++y) addRow(y, 1);
  for (int y = 0; y < h; ++y) {
    StatusMsg(kStatusToBar, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(y) * 100 / std::max(h - 1, 1)));
    addRow(y + r - 1, 1);
    prefix[0] = 0;
    for (int x = 0; x < w; ++x) prefix[x + 1] = prefix[x] + columnSums[x];
    const int64_t rowsInside = std::min<int64_t>(static_cast<int64_t>(y) + r - 1, h - 1) - std::max(y - r, 0) + 1;
    for (int x = 0; x < w; ++x) {
      const int64_t c0 = std::max(x - r, 0), c1 = std::min<int64_t>(static_cast<int64_t>(x) + r - 1, w - 1);
      row[x] = static_cast<uint8_t>((prefix[c1 + 1] - prefix[c0]) / (rowsInside * (c1 - c0 + 1)));
    }
    m_vms.VmsWriteRow(image, y, 0, w - 1, row);
    addRow(y - r, -1);
  }
  StatusMsg(kStatusToBar, kStatusDone, 0);
  m_vms.VmsFree(&copy);
  return 1;
}

int c_Dib::MaskInvert(c_Vms* image) {
  if (!image || image->bits != 8) return 0;
  return DibEditRows(m_vms, image, [image](uint8_t* row, int) {
    for (int x = 0; x < image->width; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
  });
}
