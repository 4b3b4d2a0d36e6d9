// Quality resampling of paged images: bicubic growth with fixed-point weight
// tables, box-mean shrinking, and the run-averaging resize of 8-bit images.
// The arithmetic is the program's exact integer and double arithmetic; the
// rows are read whole and written whole so that large photographs resample
// quickly.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/dib/dib.h"
#include "core/port/status_msg.h"

int32_t g_CubicTables[4][256];
int g_CubicKernel = 0;

namespace {
template <typename Kernel>
void BuildTables(Kernel k) {
  for (int f = 0; f < 256; ++f) {
    const double t = f / 256.0;
    g_CubicTables[0][f] = static_cast<int32_t>(256.0 * k(1.0 + t));
    g_CubicTables[1][f] = static_cast<int32_t>(256.0 * k(t));
    g_CubicTables[2][f] = static_cast<int32_t>(256.0 * k(1.0 - t));
    g_CubicTables[3][f] = static_cast<int32_t>(256.0 * k(2.0 - t));
  }
}

int Clamp(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }
}  // namespace

void BuildCubicKernel() {
  BuildTables([](double x) {
    if (x < 1.0) return x * x * x - 2.0 * x * x + 1.0;
    if (x <= 2.0) return -x * x * x + 5.0 * x * x - 8.0 * x + 4.0;
    return 0.0;
  });
}

void BuildMitchellKernel() {
  BuildTables([](double x) {
    if (x < 1.0) return 1.1666666666666667 * x * x * x - 2.0 * x * x + 0.8888888888888888;
    if (x <= 2.0) return -0.3888888888888889 * x * x * x + 2.0 * x * x - 3.3333333333333335 * x + 1.7777777777777777;
    return 0.0;
  });
}

void SelectCubicKernel(int kernel) {
  if (kernel == g_CubicKernel) return;
  if (kernel == 1)
    BuildMitchellKernel();
  else if (kernel == 2)
    BuildCubicKernel();
  else
    return;
  g_CubicKernel = kernel;
}

void ReadNeighbours4x4(int out[4][4][3], c_Vms* source, int sourceWidth, int sourceHeight, int sx, int sy) {
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 4; ++l) {
      int* p = out[k][l];
      g_Vms.VmsGetPixelRGB(source, Clamp(static_cast<int64_t>(sx) - 1 + l, 0, sourceWidth - 1),
                           Clamp(static_cast<int64_t>(sy) - 1 + k, 0, sourceHeight - 1), &p[0], &p[1], &p[2]);
    }
}

// Bicubic growth. Every target pixel is sum(wy[k] * wx[l] * p[k][l]) >> 16
// over its 4 by 4 neighbourhood. The sum is exact in integers, so it is
// taken as the column weights over the blend of the four source rows, which
// is computed once per target row from a cache of four whole source rows.
int ResizeBicubic(c_Vms* source, c_Vms* target, int kernel) {
  if (!source || !target || source->bits != 32 || target->bits != 32) return 0;
  SelectCubicKernel(kernel == 0 ? 2 : kernel);
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  DibBuffer cache(static_cast<uint64_t>(S) * 4 * 4), blend(static_cast<uint64_t>(S) * 3 * sizeof(int32_t)),
      columns(static_cast<uint64_t>(W) * 8 * sizeof(int32_t)), outRow(static_cast<uint64_t>(W) * 4);
  if (!cache || !blend || !columns || !outRow) return 0;
  int cached[4] = {-1, -1, -1, -1};
  // Column l of target pixel x: source column and weight.
  int32_t* col = columns.as<int32_t>();
  for (int x = 0; x < W; ++x) {
    const int64_t sx = static_cast<int64_t>(x) * S / W;
    const int fx = static_cast<int>((static_cast<int64_t>(x) * S % W) * 256 / W);
    for (int l = 0; l < 4; ++l) {
      col[x * 8 + l] = Clamp(sx - 1 + l, 0, S - 1);
      col[x * 8 + 4 + l] = g_CubicTables[l][fx];
    }
  }
  int32_t* v = blend.as<int32_t>();
  uint8_t* out = outRow.get();
  int64_t lastSy = -1;
  int lastFy = -1;
  for (int y = 0; y < R; ++y) {
    const int64_t sy = static_cast<int64_t>(y) * H / R;
    const int fy = static_cast<int>((static_cast<int64_t>(y) * H % R) * 256 / R);
    if (sy != lastSy || fy != lastFy) {
      const uint8_t* rows[4];
      for (int k = 0; k < 4; ++k) {
        const int r = Clamp(sy - 1 + k, 0, H - 1);
        const int slot = r % 4;
        uint8_t* line = cache.get() + static_cast<size_t>(slot) * S * 4;
        if (cached[slot] != r) {
          if (!g_Vms.VmsReadRow(source, r, 0, S - 1, line)) return 0;
          cached[slot] = r;
        }
        rows[k] = line;
      }
      const int32_t w0 = g_CubicTables[0][fy], w1 = g_CubicTables[1][fy], w2 = g_CubicTables[2][fy],
                    w3 = g_CubicTables[3][fy];
      for (int c = 0; c < S; ++c)
        for (int ch = 0; ch < 3; ++ch) {
          const size_t i = static_cast<size_t>(c) * 4 + 2 - ch;  // red, green, blue
          v[c * 3 + ch] = w0 * rows[0][i] + w1 * rows[1][i] + w2 * rows[2][i] + w3 * rows[3][i];
        }
      lastSy = sy;
      lastFy = fy;
    }
    for (int x = 0; x < W; ++x) {
      const int32_t* c = col + x * 8;
      uint8_t* p = out + static_cast<size_t>(x) * 4;
      for (int ch = 0; ch < 3; ++ch) {
        const int32_t sum = c[4] * v[c[0] * 3 + ch] + c[5] * v[c[1] * 3 + ch] + c[6] * v[c[2] * 3 + ch] +
                            c[7] * v[c[3] * 3 + ch];
        p[2 - ch] = static_cast<uint8_t>(Clamp(sum >> 16, 0, 255));
      }
      p[3] = 0;
    }
    if (!g_Vms.VmsWriteRow(target, y, 0, W - 1, out)) return 0;
  }
  return 1;
}

// Box means: target pixel (x, y) averages the source pixels of the columns
// floor(x * S / W) .. ceil((x + 1) * S / W) - 1 and the rows likewise (each
// bound computed in doubles as x0 + sx), which neighbouring target pixels
// share along their common border. Each source row is read once per target
// row that covers it and summed into the target row's column sums.
int ResizeAreaAverage(c_Vms* source, c_Vms* target) {
  if (!source || !target || source->bits != 32 || target->bits != 32) return 0;
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  const double sx = static_cast<double>(S) / W, sy = static_cast<double>(H) / R;
  DibBuffer ranges(static_cast<uint64_t>(W) * 2 * sizeof(int32_t)), sums(static_cast<uint64_t>(W) * 3 * sizeof(uint64_t)),
      inRow(static_cast<uint64_t>(S) * 4), outRow(static_cast<uint64_t>(W) * 4);
  if (!ranges || !sums || !inRow || !outRow) return 0;
  int32_t* range = ranges.as<int32_t>();
  bool emptyColumn = false;
  for (int x = 0; x < W; ++x) {
    const double x0 = x * sx, x1 = x0 + sx;
    range[2 * x] = Clamp(static_cast<int64_t>(std::floor(x0)), 0, S);
    range[2 * x + 1] = Clamp(static_cast<int64_t>(std::ceil(x1)) - 1, -1, S - 1);
    emptyColumn |= range[2 * x] > range[2 * x + 1];
  }
  uint64_t* sum = sums.as<uint64_t>();
  uint8_t* in = inRow.get();
  uint8_t* out = outRow.get();
  int inRowIndex = -1;
  for (int y = 0; y < R; ++y) {
    const double y0 = y * sy, y1 = y0 + sy;
    const int r0 = Clamp(static_cast<int64_t>(std::floor(y0)), 0, H);
    const int r1 = Clamp(static_cast<int64_t>(std::ceil(y1)) - 1, -1, H - 1);
    if (r0 > r1) continue;  // no cells: the row stays as it was
    std::memset(sum, 0, static_cast<size_t>(W) * 3 * sizeof(uint64_t));
    for (int r = r0; r <= r1; ++r) {
      if (r != inRowIndex) {
        if (!g_Vms.VmsReadRow(source, r, 0, S - 1, in)) return 0;
        inRowIndex = r;
      }
      for (int x = 0; x < W; ++x) {
        uint64_t b = 0, g = 0, red = 0;
        for (int c = range[2 * x]; c <= range[2 * x + 1]; ++c) {
          const uint8_t* p = in + static_cast<size_t>(c) * 4;
          b += p[0];
          g += p[1];
          red += p[2];
        }
        sum[3 * x] += red;
        sum[3 * x + 1] += g;
        sum[3 * x + 2] += b;
      }
    }
    if (emptyColumn && !g_Vms.VmsReadRow(target, y, 0, W - 1, out)) return 0;
    const int rows = r1 - r0 + 1;
    for (int x = 0; x < W; ++x) {
      const int cols = range[2 * x + 1] - range[2 * x] + 1;
      if (cols < 1) continue;
      const double n = static_cast<double>(rows) * cols;
      uint8_t* p = out + static_cast<size_t>(x) * 4;
      p[2] = static_cast<uint8_t>(static_cast<int>(static_cast<double>(sum[3 * x]) / n + 0.5));
      p[1] = static_cast<uint8_t>(static_cast<int>(static_cast<double>(sum[3 * x + 1]) / n + 0.5));
      p[0] = static_cast<uint8_t>(static_cast<int>(static_cast<double>(sum[3 * x + 2]) / n + 0.5));
      p[3] = 0;
    }
    if (!g_Vms.VmsWriteRow(target, y, 0, W - 1, out)) return 0;
  }
  return 1;
}

c_Vms* c_Dib::ResizeQuality(c_Vms* image, int width, int height, int kernel) {
  if (!image || image->bits != 32) return nullptr;
  if (kernel == 0) kernel = 2;
  const int W = std::max(1, width), R = std::max(1, height), S = image->width, H = image->height;
  c_Vms* target = nullptr;
  if (W == S && R == H) {
    target = NewImage(W, R, 24, 255);
    if (target && !m_vms.VmsCopy(target, image)) m_vms.VmsFree(&target);
  } else if (W >= S && R >= H) {
    target = NewImage(W, R, 24, 255);
    if (target && !ResizeBicubic(image, target, kernel)) m_vms.VmsFree(&target);
  } else if (W <= S && R <= H) {
    target = NewImage(W, R, 24, 255);
    if (target && !ResizeAreaAverage(image, target)) m_vms.VmsFree(&target);
  } else {
    // One direction grows and the other shrinks: grow both first, then average.
    c_Vms* middle = NewImage(std::max(W, S), std::max(R, H), 24, 255);
    if (middle && ResizeBicubic(image, middle, kernel)) {
      target = NewImage(W, R, 24, 255);
      if (target && !ResizeAreaAverage(middle, target)) m_vms.VmsFree(&target);
    }
    m_vms.VmsFree(&middle);
  }
  return target;
}

int c_Dib::ResizeArea8(c_Vms* target, c_Vms* source, int, int) { return ResizeArea<1>(target, source); }

int c_Dib::ResizeArea32(c_Vms* target, c_Vms* source, int, int) { return ResizeArea<4>(target, source); }

// Run averaging then interpolation in whole percent, on pixels of P bytes
// (one grey byte, or four bytes whose first three are the colour channels).
// Runs of source columns that map to one target column are replaced by their
// rounded mean, then runs of rows; the target then interpolates linearly
// between the averaged rows and columns. The averaged rows are made one at a
// time in row buffers, in the order the interpolation needs them, so the
// source is never written.
template <int P>
int c_Dib::ResizeArea(c_Vms* target, c_Vms* source) {
  constexpr int C = P == 1 ? 1 : 3;
  if (!source || !target || source->bits != 8 * P || target->bits != 8 * P) return 0;
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  const int A = W < S ? W : S, B = R < H ? R : H;
  const size_t n = static_cast<size_t>(A + 1) * C;  // the used columns and one never weighted beyond them
  uint8_t* in = m_row0.Get(static_cast<uint64_t>(S) * P);
  uint8_t* out = m_row1.Get(static_cast<uint64_t>(W) * P);
  DibBuffer work(n * 5 * sizeof(int32_t) + n * sizeof(int64_t)), columns(static_cast<uint64_t>(W) * 2 * sizeof(int32_t));
  if (!in || !out || !work || !columns) return 0;
  int64_t* acc = work.as<int64_t>();
  int32_t* reducedColumns = reinterpret_cast<int32_t*>(acc + n);
  int32_t* upper = reducedColumns + n;
  int32_t* lower = upper + n;
  int32_t* blend = lower + n;
  if (P == 1) std::memcpy(target->palette, source->palette, sizeof(target->palette));

  // Source row y with its runs of columns averaged: A values a channel.
  auto reduceColumns = [&](int y) -> bool {
    if (!m_vms.VmsReadRow(source, y, 0, S - 1, in)) return false;
    if (W >= S) {
      for (int x = 0; x < S; ++x)
        for (int c = 0; c < C; ++c) reducedColumns[x * C + c] = in[static_cast<size_t>(x) * P + c];
      for (int c = 0; c < C; ++c) reducedColumns[S * C + c] = reducedColumns[(S - 1) * C + c];
      return true;
    }
    int64_t run[C] = {};
    int count = 0;
    for (int x = 0; x < S; ++x) {
      for (int c = 0; c < C; ++c) run[c] += in[static_cast<size_t>(x) * P + c];
      ++count;
      const int m = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) * W / S, W - 1));
      const bool ends = x == S - 1 || std::min<int64_t>(static_cast<int64_t>(x + 1) * W / S, W - 1) != m;
      if (ends) {
        for (int c = 0; c < C; ++c) reducedColumns[m * C + c] = static_cast<int32_t>((run[c] + count / 2) / count), run[c] = 0;
        count = 0;
      }
    }
    for (int c = 0; c < C; ++c) reducedColumns[W * C + c] = in[static_cast<size_t>(W) * P + c];
    return true;
  };
  // The averaged rows 0, 1, 2, ... in turn.
  int nextSource = 0;
  auto nextReduced = [&](int32_t* row) -> bool {
    if (R >= H) {
      if (!reduceColumns(nextSource++)) return false;
      std::memcpy(row, reducedColumns, n * sizeof(int32_t));
      return true;
    }
    std::fill(acc, acc + n, 0);
    int count = 0;
    const int m = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(nextSource) * R / H, R - 1));
    while (nextSource < H && std::min<int64_t>(static_cast<int64_t>(nextSource) * R / H, R - 1) == m) {
      if (!reduceColumns(nextSource++)) return false;
      for (size_t k = 0; k < n; ++k) acc[k] += reducedColumns[k];
      ++count;
    }
    for (size_t k = 0; k < n; ++k) row[k] = static_cast<int32_t>((acc[k] + count / 2) / count);
    return true;
  };

  int32_t* column = columns.as<int32_t>();
  for (int j = 0; j < W; ++j) {
    const double u = std::min(static_cast<double>(A) * j / W, static_cast<double>(A - 1));
    column[2 * j] = static_cast<int>(u);
    column[2 * j + 1] = static_cast<int>((u - column[2 * j]) * 100);
  }
  int current = 0;  // upper holds averaged row current, lower the one below (or a copy at the end)
  if (!nextReduced(upper)) return 0;
  if (B > 1) {
    if (!nextReduced(lower)) return 0;
  } else {
    std::memcpy(lower, upper, n * sizeof(int32_t));
  }
  for (int i = 0; i < R; ++i) {
    if (P == 4 && i % 5 == 0) StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(i) * 100 / R));
    const double t = std::min(static_cast<double>(i) * B / R, static_cast<double>(B - 1));
    const int r = static_cast<int>(t);
    const int fy = static_cast<int>((t - r) * 100);
    while (current < r) {
      std::swap(upper, lower);
      ++current;
      if (current + 1 < B) {
        if (!nextReduced(lower)) return 0;
      } else {
        std::memcpy(lower, upper, n * sizeof(int32_t));
      }
    }
    for (size_t k = 0; k < n; ++k) blend[k] = ((100 - fy) * upper[k] + fy * lower[k]) / 100;
    for (int j = 0; j < W; ++j) {
      const int c = column[2 * j], fx = column[2 * j + 1];
      for (int ch = 0; ch < C; ++ch)
        out[static_cast<size_t>(j) * P + ch] =
            static_cast<uint8_t>((blend[c * C + ch] * (100 - fx) + blend[(c + 1) * C + ch] * fx) / 100);
      if (P == 4) out[static_cast<size_t>(j) * 4 + 3] = 0;
    }
    if (!m_vms.VmsWriteRow(target, i, 0, W - 1, out)) return 0;
  }
  if (P == 4) StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}

template int c_Dib::ResizeArea<1>(c_Vms*, c_Vms*);
template int c_Dib::ResizeArea<4>(c_Vms*, c_Vms*);
