/*
 * Computes the expected pictures against which the tests compare the resamplers and rotations byte
 * for byte. Bicubic scaling, box averaging and the rotations go through the target pixels and look
 * back into the source. The two run-averaging routines instead shrink a private copy in place,
 * columns first and then rows, and fill the target from the top left corner that holds the result.
 * Rounding, truncation and the order of passes are part of the result, so a change to them alters
 * the expected bytes.
 */
#include "tests/core/dib_reference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/dib/packed_dib.h"

// Selecting the kernel fills the global g_CubicTables, so it has to come before the loops, and the
// choice stays in force after the return.
int RefResizeBicubic(c_Vms* source, c_Vms* target, int kernel) {
  SelectCubicKernel(kernel);
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  for (int y = 0; y < R; ++y) {
    // Splits y * H / R into a whole source row and a fraction in 256ths. With H = 5, R = 13 and y
    // = 3, 15 / 13 gives row 1 and 2 * 256 / 13 = 39. The remainder is below R, so the fraction
    // stays within 0..255 as a table index. The products are 64-bit because they could overflow an
    // int.
    const int sy = static_cast<int>(static_cast<int64_t>(y) * H / R);
    const int fy = static_cast<int>((static_cast<int64_t>(y) * H % R) * 256 / R);
    for (int x = 0; x < W; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * S / W);
      const int fx = static_cast<int>((static_cast<int64_t>(x) * S % W) * 256 / W);
      int p[4][4][3];
      ReadNeighbours4x4(p, source, S, H, sx, sy);
      int out[3];
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = 0; k < 4; ++k)
          for (int l = 0; l < 4; ++l) sum += g_CubicTables[k][fy] * g_CubicTables[l][fx] * p[k][l][c];
        // Two weights on a scale of 256 are multiplied, so the shift by 16 removes both scales.
        // Negative weights can push the sum below 0 or above 255, hence the clamp.
        out[c] = std::min(255, std::max(0, sum >> 16));
      }
      g_Vms.VmsSetPixelRGB(target, x, y, out[0], out[1], out[2]);
    }
  }
  return 1;
}

int RefResizeAreaAverage(c_Vms* source, c_Vms* target) {
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  const double sx = static_cast<double>(S) / W, sy = static_cast<double>(H) / R;
  for (int y = 0; y < R; ++y)
    for (int x = 0; x < W; ++x) {
      // The far edge is x0 + sx, not (x + 1) * sx. The two can round differently, and with floor
      // and ceil even a tiny difference takes in another column.
      const double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
      double sum[3] = {0, 0, 0};
      int n = 0;
      // Takes in the source rows and columns that the box touches, with equal weight however small
      // the overlap. From 3 columns to 2, the boxes 0..1.5 and 1.5..3 both count column 1 in full.
      for (int r = static_cast<int>(std::floor(y0)); r <= static_cast<int>(std::ceil(y1)) - 1; ++r)
        for (int c = static_cast<int>(std::floor(x0)); c <= static_cast<int>(std::ceil(x1)) - 1; ++c) {
          int v[3];
          // Rounding can push the far edge just past the picture, so pixels outside are skipped
          // and left out of n.
          if (r < 0 || c < 0 || r >= H || c >= S || !g_Vms.VmsGetPixelRGB(source, c, r, &v[0], &v[1], &v[2])) continue;
          for (int k = 0; k < 3; ++k) sum[k] += v[k];
          ++n;
        }
      if (n == 0) continue;
      g_Vms.VmsSetPixelRGB(target, x, y, static_cast<int>(sum[0] / n + 0.5), static_cast<int>(sum[1] / n + 0.5),
                           static_cast<int>(sum[2] / n + 0.5));
    }
  return 1;
}

// The averaging overwrites its input, so it runs on a copy and the original stays as it was.
int RefResizeArea8(c_VmsMgr& mgr, c_Vms* target, c_Vms* original) {
  c_Vms* source = mgr.VmsCreate(original->width, original->height, 8, 0, 1);
  mgr.VmsCopy(source, original);
  std::memcpy(target->palette, original->palette, 1024);
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  std::vector<uint8_t> row(S + 1), row2(S + 1);
  std::vector<int> acc(S);
  if (W < S) {
    for (int y = 0; y < H; ++y) {
      mgr.VmsReadRow(source, y, 0, S - 1, row.data());
      int start = 0;
      while (start < S) {
        // Source column start belongs to target column start * W / S. From 3 columns to 2, columns
        // 0 and 1 go to 0, and column 2 goes to 1.
        const int m = std::min<int>(static_cast<int64_t>(start) * W / S, W - 1);
        int end = start, sum = 0;
        while (end < S && std::min<int>(static_cast<int64_t>(end) * W / S, W - 1) == m) sum += row[end++];
        const int n = end - start;
        // Adding n / 2 rounds to nearest: 10 and 20 give (30 + 1) / 2 = 15.
        mgr.VmsSetPixel(source, m, y, (sum + n / 2) / n);
        start = end;
      }
    }
  }
  // Columns 0 to A - 1 now hold the picture. Those further right are leftovers of the copy.
  const int A = W < S ? W : S;
  if (R < H) {
    int start = 0;
    while (start < H) {
      const int m = std::min<int>(static_cast<int64_t>(start) * R / H, R - 1);
      int end = start;
      std::fill(acc.begin(), acc.end(), 0);
      while (end < H && std::min<int>(static_cast<int64_t>(end) * R / H, R - 1) == m) {
        mgr.VmsReadRow(source, end++, 0, S - 1, row.data());
        for (int x = 0; x < S; ++x) acc[x] += row[x];
      }
      const int n = end - start;
      for (int x = 0; x < S; ++x) row[x] = static_cast<uint8_t>((acc[x] + n / 2) / n);
      // While shrinking, m is at most start, so this overwrites no row that a later run still has
      // to read.
      mgr.VmsWriteRow(source, m, 0, S - 1, row.data());
      start = end;
    }
  }
  const int B = R < H ? R : H;
  std::vector<int> v(S + 1), out(W);
  std::vector<uint8_t> line(W);
  for (int i = 0; i < R; ++i) {
    const double t = std::min(static_cast<double>(i) * B / R, static_cast<double>(B - 1));
    // The fraction is cut to hundredths. Since t is capped at B - 1, the last row gets fraction 0
    // and needs no row below it.
    const int r = static_cast<int>(t), fy = static_cast<int>((t - r) * 100);
    mgr.VmsReadRow(source, r, 0, S - 1, row.data());
    row2 = row;  // a row beyond the picture reads as the one above; it only ever weighs 0
    mgr.VmsReadRow(source, r + 1, 0, S - 1, row2.data());
    // The vertical blend is truncated to an integer before the horizontal one, and swapping the
    // two could change the result.
    for (int c = 0; c <= std::min(A, S - 1); ++c) v[c] = ((100 - fy) * row[c] + fy * row2[c]) / 100;
    for (int j = 0; j < W; ++j) {
      const double u = std::min(static_cast<double>(A) * j / W, static_cast<double>(A - 1));
      const int c = static_cast<int>(u), fx = static_cast<int>((u - c) * 100);
      // A nonzero fraction means that c is below A - 1, so the neighbour is a column of the
      // picture. Growing 10, 30 to 4 pixels gives 10, 20, 30, 30.
      const int next = fx ? v[c + 1] : 0;
      line[j] = static_cast<uint8_t>((v[c] * (100 - fx) + next * fx) / 100);
    }
    mgr.VmsWriteRow(target, i, 0, W - 1, line.data());
  }
  mgr.VmsFree(&source);
  return 1;
}

// Target positions are turned back into the source, so the result has no holes. The new image
// passes to the caller.
c_Vms* RefRotateFree32(c_VmsMgr& mgr, c_Dib& dib, c_Vms* image, double degrees) {
  const RotatedBox box = RotatedBounds(image->width, image->height, degrees);
  c_Vms* target = mgr.VmsCreate(box.Width(), box.Height(), 32, 255, 1);
  const int W = image->width, H = image->height, cx = W / 2, cy = H / 2;
  const double r = degrees * 0.017453292519943295, c = std::cos(r), s = std::sin(r);
  std::vector<uint8_t> row(static_cast<size_t>(box.Width()) * 4);
  for (int y = box.minY; y <= box.maxY; ++y) {
    // Refilled for each row, or pixels skipped below would show the row before. The fourth byte
    // also stays 255.
    std::fill(row.begin(), row.end(), 255);
    for (int x = box.minX; x <= box.maxX; ++x) {
      // Coordinates are relative to the image centre. At 90 degrees this gives sx = cx + y and sy
      // = cy - x, so the top edge ends up on the right: a clockwise turn.
      const double sx = x * c + y * s + cx, sy = cy - x * s + y * c;
      // The rounded position decides what is inside, which keeps an edge pixel whose coordinate
      // comes out slightly below 0. Sampling still uses the exact position.
      const int rx = RoundHalfAway(sx), ry = RoundHalfAway(sy);
      int red, green, blue;
      if (rx < 0 || rx > W - 1 || ry < 0 || ry > H - 1 || !SampleBilinearRgb(image, sx, sy, &red, &green, &blue)) continue;
      uint8_t* p = &row[static_cast<size_t>(x - box.minX) * 4];
      p[0] = static_cast<uint8_t>(blue);
      p[1] = static_cast<uint8_t>(green);
      p[2] = static_cast<uint8_t>(red);
    }
    mgr.VmsWriteRow(target, y - box.minY, 0, box.Width() - 1, row.data());
  }
  return target;
}

c_Vms* RefRotateFree8(c_VmsMgr& mgr, c_Dib& dib, c_Vms* image, double degrees) {
  const RotatedBox box = RotatedBounds(image->width, image->height, degrees);
  c_Vms* target = mgr.VmsCreate(box.Width(), box.Height(), 8, 0, 1);
  // Pixels outside the source keep the initial 0, and the palette is copied so that values keep
  // their colours.
  std::memcpy(target->palette, image->palette, 1024);
  const int W = image->width, H = image->height, cx = W / 2, cy = H / 2;
  const double r = degrees * 0.017453292519943295, c = std::cos(r), s = std::sin(r);
  for (int y = box.minY; y <= box.maxY; ++y)
    for (int x = box.minX; x <= box.maxX; ++x) {
      const double sx = x * c + y * s + cx, sy = cy - x * s + y * c;
      const int rx = RoundHalfAway(sx), ry = RoundHalfAway(sy);
      int value;
      if (rx < 0 || rx > W - 1 || ry < 0 || ry > H - 1 || !dib.MaskSampleBilinear(image, sx, sy, &value)) continue;
      mgr.VmsSetPixel(target, x - box.minX, y - box.minY, value);
    }
  return target;
}

// The target must already begin with a header, since its width and height are read from there.
// Both blocks are addressed with four bytes per pixel.
int RefShrinkAverage(uint8_t* target, const uint8_t* original, uint64_t size) {
  std::vector<uint8_t> copy(original, original + size);
  uint8_t* source = copy.data();
  int S, H, W, R, bits;
  PackedDibGetDims(source, size, &S, &H, &bits);
  PackedDibGetDims(target, 40, &W, &R, &bits);
  const int ss = S * 4, ts = W * 4;
  if (W < S) {
    for (int y = 0; y < H; ++y) {
      int start = 0;
      while (start < S) {
        // Here the end columns map onto each other. From 5 columns to 2, columns 0 to 3 go to 0
        // and column 4 alone goes to 1.
        const int m = static_cast<int>(static_cast<int64_t>(start) * (W - 1) / std::max(S - 1, 1));
        int end = start, sum[3] = {0, 0, 0};
        while (end < S && static_cast<int64_t>(end) * (W - 1) / std::max(S - 1, 1) == m) {
          int r, g, b;
          PackedDibGetRgbSized(source, S, H, ss, end++, y, &r, &g, &b);
          sum[0] += r, sum[1] += g, sum[2] += b;
        }
        const int n = end - start;
        // These means are truncated, unlike the rounded ones of RefResizeArea8. Writing at m is
        // harmless to later runs, because m is at most start.
        PackedDibPutRgbSized(source, S, H, ss, m, y, sum[0] / n, sum[1] / n, sum[2] / n);
        start = end;
      }
    }
  }
  const int A = W < S ? W : S;
  if (R < H) {
    for (int x = 0; x < S; ++x) {
      int start = 0;
      while (start < H) {
        const int m = static_cast<int>(static_cast<int64_t>(R - 1) * start / std::max(H - 1, 1));
        int end = start, sum[3] = {0, 0, 0};
        while (end < H && static_cast<int64_t>(R - 1) * end / std::max(H - 1, 1) == m) {
          int r, g, b;
          PackedDibGetRgbSized(source, S, H, ss, x, end++, &r, &g, &b);
          sum[0] += r, sum[1] += g, sum[2] += b;
        }
        const int n = end - start;
        PackedDibPutRgbSized(source, S, H, ss, x, m, sum[0] / n, sum[1] / n, sum[2] / n);
        start = end;
      }
    }
  }
  const int B = R < H ? R : H;
  std::vector<uint32_t> in(S), out(W);
  for (int i = 0; i < R; ++i) {
    // When rows were averaged, B equals R and row i is read as it is. Growing 2 rows to 4 reads 0,
    // 0, 0, 1. The max avoids a division by zero for a single target row.
    PackedDibGetRun32Sized(source, S, H, ss, static_cast<int>(static_cast<int64_t>(i) * (B - 1) / std::max(R - 1, 1)), 0,
                           S - 1, in.data());
    for (int j = 0; j < W; ++j) out[j] = in[static_cast<int64_t>(j) * (A - 1) / std::max(W - 1, 1)];
    PackedDibPutRun32Sized(target, W, R, ts, i, 0, W - 1, out.data());
  }
  return 1;
}
