// Resampling of packed bitmaps: the run-averaging shrink that makes the
// parts-box cells and thumbnails, and its relatives.
#include <algorithm>
#include <cstring>

#include "core/dib/dib_buffer.h"
#include "core/dib/dib_clip.h"
#include "core/dib/packed_dib.h"

namespace {
// The geometry of a packed bitmap of the program's own layout and depth.
struct Packed {
  uint8_t* dib = nullptr;
  int width = 0, height = 0;
  uint64_t stride = 0;
  // Distance from the start of the block to the stored rows: 40 bytes for 32-bit blocks, 1064
  // (header plus 1024 palette bytes) for 8-bit ones.
  int rowsOffset = 0;

  // Only a block of the program's own layout at that depth, whose rows lie
  // inside its length, is accepted.
  bool Read(uint8_t* block, uint64_t size, int bits) {
    // The pointer is set before the check, so a non-null dib does not mean that Read succeeded;
    // only the return value tells that.
    dib = block;
    PackedDibLayout l;
    // The depth test has to follow the check, because the layout is filled only on success.
    if (!PackedDibCheck(block, size, &l) || l.bits != bits) return false;
    rowsOffset = bits == 8 ? 40 + 1024 : 40;
    // Refuses longer headers and short palettes. An 8-bit block with 16 palette entries has its
    // rows at 40 + 64 = 104, not 1064, and code here that copies 1024 palette bytes relies on this
    // test.
    if (l.bitsOffset != static_cast<uint64_t>(rowsOffset)) return false;
    width = l.width;
    height = l.height;
    stride = l.stride;
    return true;
  }
  // Rows are stored bottom-up, so in a bitmap 3 rows high y = 0 is stored row 2. The caller keeps
  // y within 0..height - 1; nothing is checked here.
  uint8_t* Row(int y) const { return dib + rowsOffset + static_cast<uint64_t>(height - 1 - y) * stride; }
};

// Maps index k of n onto 0..m - 1 as k * (m - 1) / max(n - 1, 1).
inline int Spread(int64_t k, int m, int n) { return static_cast<int>(k * (m - 1) / std::max(n - 1, 1)); }

// The shrink on pixels of P bytes: 4 (three colour channels averaged, the
// fourth byte of each picked pixel kept) or 1. Columns of the source that map
// to one target column are averaged, then rows; both means truncate. Each
// target pixel then takes its pixel of the averaged picture. Works row by row
// and never writes into the source.
template <int P>
int ShrinkAverage(uint8_t* targetBlock, uint64_t targetSize, const uint8_t* sourceBlock, uint64_t sourceSize) {
  constexpr int C = P == 4 ? 3 : 1;
  Packed src, dst;
  if (!src.Read(const_cast<uint8_t*>(sourceBlock), sourceSize, 8 * P) || !dst.Read(targetBlock, targetSize, 8 * P))
    return 0;
  const int S = src.width, H = src.height, W = dst.width, R = dst.height;
  // Size of the averaged picture, the smaller of source and target on each axis. An axis that
  // grows is not averaged, its source pixels are repeated instead.
  const int A = W < S ? W : S, B = R < H ? R : H;
  DibBuffer reducedRow(static_cast<uint64_t>(A) * C), sums(static_cast<uint64_t>(A) * C * sizeof(uint64_t)),
      outRow(static_cast<uint64_t>(W) * P), picks(static_cast<uint64_t>(W) * sizeof(int32_t));
  if (!reducedRow || !sums || !outRow || !picks) return 0;
  uint8_t* reduced = reducedRow.get();
  uint64_t* sum = sums.as<uint64_t>();
  int32_t* pick = picks.as<int32_t>();
  // When the target is no wider than the source, A equals W and this is the identity. When it is
  // wider, columns repeat: 2 source columns over 4 target columns give 0, 0, 0, 1.
  for (int j = 0; j < W; ++j) pick[j] = Spread(j, A, W);
  PlatWaitCursor wait;

  // Row y with runs of columns averaged (A values a channel).
  auto reduceColumns = [&](int y, uint8_t* out) {
    const uint8_t* row = src.Row(y);
    if (W >= S) {
      for (int x = 0; x < S; ++x)
        for (int c = 0; c < C; ++c) out[x * C + c] = row[static_cast<size_t>(x) * P + c];
      return;
    }
    uint64_t acc[C] = {};
    int n = 0;
    for (int x = 0; x < S; ++x) {
      for (int c = 0; c < C; ++c) acc[c] += row[static_cast<size_t>(x) * P + c];
      ++n;
      const int m = Spread(x, W, S);
      // A run ends where the next column maps elsewhere or the row ends. Since W < S here, the
      // mapping climbs by at most 1 a column, so no entry of out is skipped and left with values
      // of an earlier row.
      if (x == S - 1 || Spread(x + 1, W, S) != m) {
        for (int c = 0; c < C; ++c) out[m * C + c] = static_cast<uint8_t>(acc[c] / n), acc[c] = 0;
        n = 0;
      }
    }
  };
  // Writes every target row that picks averaged row p.
  int i = 0;
  auto emit = [&](int p) {
    uint8_t* out = outRow.get();
    // The counter i lives outside the lambda and only moves forward, so emit must be called with
    // rising p. With 2 averaged rows and 4 target rows, p = 0 writes rows 0 to 2 and p = 1 writes
    // row 3.
    for (; i < R && Spread(i, B, R) == p; ++i) {
      const uint8_t* original = src.Row(p);
      for (int j = 0; j < W; ++j) {
        const int c = pick[j];
        for (int k = 0; k < C; ++k) out[static_cast<size_t>(j) * P + k] = reduced[c * C + k];
        if (P == 4) out[static_cast<size_t>(j) * 4 + 3] = original[static_cast<size_t>(c) * 4 + 3];
      }
      std::memcpy(dst.Row(i), out, static_cast<size_t>(W) * P);
    }
  };

  if (R >= H) {
    // The target is at least as high as the source, so no rows are averaged and each reduced row
    // can be written out at once.
    for (int y = 0; y < H && i < R; ++y) {
      reduceColumns(y, reduced);
      emit(y);
    }
    return 1;
  }
  std::memset(sum, 0, static_cast<size_t>(A) * C * sizeof(uint64_t));
  int n = 0;
  for (int y = 0; y < H; ++y) {
    reduceColumns(y, reduced);
    // The values added are column means that were already truncated, so a result can be slightly
    // lower than one mean over the whole block.
    for (int k = 0; k < A * C; ++k) sum[k] += reduced[k];
    ++n;
    const int m = Spread(y, R, H);
    if (y == H - 1 || Spread(y + 1, R, H) != m) {
      // The row means go back into the reduced buffer because emit reads from there; the next
      // reduceColumns call overwrites them. With 4 source rows and 2 target rows, this happens
      // after y = 2 (mean of three rows) and after y = 3 (one row).
      for (int k = 0; k < A * C; ++k) reduced[k] = static_cast<uint8_t>(sum[k] / n), sum[k] = 0;
      n = 0;
      emit(m);
    }
  }
  return 1;
}

PackedDib NewTargetLike(const uint8_t* dib, uint64_t size, int bits, int width, int height, uint64_t* targetSize) {
  Packed src;
  // The source must already have the target's depth, nothing is converted here. Non-positive sizes
  // are left to PackedDibCreate, which answers with null.
  if (!src.Read(const_cast<uint8_t*>(dib), size, bits)) return nullptr;
  PackedDib target = PackedDibCreate(width, height, bits, targetSize);
  // The bytes of an 8-bit picture keep their meaning only with the source's palette, so it
  // replaces the grey one from PackedDibCreate.
  if (target && bits == 8) std::memcpy(target + 40, dib + 40, 1024);
  return target;
}
}  // namespace

int PackedDibShrinkAverage(uint8_t* target, uint64_t targetSize, const uint8_t* source, uint64_t sourceSize) {
  return ShrinkAverage<4>(target, targetSize, source, sourceSize);
}

int PackedDibShrinkAverage8(uint8_t* target, uint64_t targetSize, const uint8_t* source, uint64_t sourceSize) {
  return ShrinkAverage<1>(target, targetSize, source, sourceSize);
}

int PackedDibResizeBilinear(uint8_t* targetBlock, uint64_t targetSize, const uint8_t* sourceBlock,
                            uint64_t sourceSize) {
  Packed src, dst;
  if (!src.Read(const_cast<uint8_t*>(sourceBlock), sourceSize, 32) || !dst.Read(targetBlock, targetSize, 32))
    return 0;
  const int S = src.width, H = src.height, W = dst.width, R = dst.height;
  DibBuffer blend(static_cast<uint64_t>(S) * 3 * sizeof(int32_t)), outRow(static_cast<uint64_t>(W) * 4);
  if (!blend || !outRow) return 0;
  int32_t* v = blend.as<int32_t>();
  uint8_t* out = outRow.get();
  for (int i = 0; i < R; ++i) {
    // The first and last rows of both bitmaps coincide. From 3 rows to 5, row i = 1 lies at 2 * 1
    // / 4 = 0.5, halfway between source rows 0 and 1. A target of one row takes the top source
    // row.
    const double py = R > 1 ? static_cast<double>(H - 1) * i / (R - 1) : 0.0;
    // On the last row y0 is already H - 1, so the lower neighbour is clamped to stay inside the
    // bitmap.
    const int y0 = static_cast<int>(py), y1 = std::min(y0 + 1, H - 1);
    const double fy = py - y0;
    const uint8_t* top = src.Row(y0);
    const uint8_t* bottom = src.Row(y1);
    for (int x = 0; x < S; ++x)
      for (int c = 0; c < 3; ++c)
        v[x * 3 + c] = static_cast<int32_t>(top[x * 4 + c] * (1 - fy) + bottom[x * 4 + c] * fy);
    for (int j = 0; j < W; ++j) {
      const double px = W > 1 ? static_cast<double>(S - 1) * j / (W - 1) : 0.0;
      const int x0 = static_cast<int>(px), x1 = std::min(x0 + 1, S - 1);
      const double fx = px - x0;
      for (int c = 0; c < 3; ++c)
        out[j * 4 + c] = static_cast<uint8_t>(static_cast<int>(v[x0 * 3 + c] * (1 - fx) + v[x1 * 3 + c] * fx));
      out[j * 4 + 3] = 0;
    }
    std::memcpy(dst.Row(i), out, static_cast<size_t>(W) * 4);
  }
  return 1;
}

PackedDib PackedDibResize8(const uint8_t* dib, uint64_t size, int width, int height, uint64_t* resultSize) {
  uint64_t targetSize = 0;
  PackedDib target = NewTargetLike(dib, size, 8, width, height, &targetSize);
  // PackedDibFree nulls target, so a failed fill returns null and leaves resultSize untouched.
  // This also covers a side above 30,000 pixels, which PackedDibCheck refuses.
  if (target && !PackedDibShrinkAverage8(target, targetSize, dib, size)) PackedDibFree(&target);
  if (target && resultSize) *resultSize = targetSize;
  return target;
}

PackedDib PackedDibResizeSmooth(const uint8_t* dib, uint64_t size, int width, int height, uint64_t* resultSize) {
  uint64_t targetSize = 0;
  PackedDib target = NewTargetLike(dib, size, 32, width, height, &targetSize);
  if (target && !PackedDibResizeBilinear(target, targetSize, dib, size)) PackedDibFree(&target);
  if (target && resultSize) *resultSize = targetSize;
  return target;
}

int PackedDibHalve(PackedDib* dib, uint64_t* size) {
  Packed src;
  if (!dib || !size || !src.Read(*dib, *size, 32)) return 0;
  // An odd last column or row is dropped: a width of 5 gives 2, made from columns 0 to 3.
  const int w = std::max(1, src.width / 2), h = std::max(1, src.height / 2);
  uint64_t halfSize = 0;
  PackedDib half = PackedDibCreate(w, h, 32, &halfSize);
  if (!half) return 0;
  Packed dst;
  dst.Read(half, halfSize, 32);
  for (int y = 0; y < h; ++y) {
    const uint8_t* r0 = src.Row(std::min(2 * y, src.height - 1));
    const uint8_t* r1 = src.Row(std::min(2 * y + 1, src.height - 1));
    uint8_t* out = dst.Row(y);
    for (int x = 0; x < w; ++x) {
      // The clamps matter only for a side of 1 pixel, where the single column or row is counted
      // twice.
      const size_t a = static_cast<size_t>(std::min(2 * x, src.width - 1)) * 4;
      const size_t b = static_cast<size_t>(std::min(2 * x + 1, src.width - 1)) * 4;
      for (int c = 0; c < 3; ++c) out[x * 4 + c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c]) / 4);
    }
  }
  // The old block is freed only once the new one is complete, so on the failure returns above the
  // caller still has its bitmap and length. Pointers into the old block are invalid from here on.
  PackedDibFree(dib);
  *dib = half;
  *size = halfSize;
  return 1;
}

PackedDib PackedDibFitBox(const uint8_t* dib, uint64_t size, int boxWidth, int boxHeight, uint64_t* resultSize) {
  Packed src;
  if (!src.Read(const_cast<uint8_t*>(dib), size, 32) || boxWidth < 1 || boxHeight < 1) return nullptr;
  // The larger ratio decides, so both sides fit. A 200 by 100 bitmap in a 50 by 50 box gives
  // max(4, 2) = 4 and becomes 50 by 25. A ratio below 1 enlarges the bitmap.
  const double s = std::max(static_cast<double>(src.width) / boxWidth, static_cast<double>(src.height) / boxHeight);
  // The upper limit guards against rounding, and the lower one keeps a very thin bitmap visible:
  // 1000 by 1 in a 10 by 10 box would otherwise get height 0.
  const int fw = std::max(1, std::min(boxWidth, static_cast<int>(src.width / s)));
  const int fh = std::max(1, std::min(boxHeight, static_cast<int>(src.height / s)));
  uint64_t scaledSize = 0, boxSize = 0;
  PackedDib scaled = PackedDibResize(dib, size, fw, fh, &scaledSize);
  PackedDib box = scaled ? PackedDibCreate(boxWidth, boxHeight, 32, &boxSize) : nullptr;
  if (box) {
    Packed a, b;
    a.Read(scaled, scaledSize, 32);
    b.Read(box, boxSize, 32);
    if (resultSize) *resultSize = boxSize;
    // The margins stay black because the box was created zero-filled. An odd remainder goes to the
    // right or bottom: 25 rows in 50 start at row 12.
    const int left = (boxWidth - fw) / 2, top = (boxHeight - fh) / 2;
    for (int y = 0; y < fh; ++y) std::memcpy(b.Row(top + y) + static_cast<size_t>(left) * 4, a.Row(y), static_cast<size_t>(fw) * 4);
  }
  PackedDibFree(&scaled);
  return box;
}
