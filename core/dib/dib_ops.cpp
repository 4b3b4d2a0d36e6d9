// The bitmap-operations object: sizes, nearest resizing, fitting into boxes,
// quarter turns, flips, crops and depth conversions of paged images.
#include <algorithm>
#include <cstring>

#include "core/dib/dib.h"
#include "core/dib/dib_clip.h"
#include "core/dib/dib_row_edit.h"
#include "core/dib/dib_rows.h"
#include "core/dib/packed_dib.h"
#include "core/port/status_msg.h"

// Resizes, fits, turns, flips, crops and converts paged images by moving whole rows through the
// image manager. Operations that make an image hand it to the caller and return null on failure,
// after freeing what they had made; the flips work in place, and the depth conversions swap the
// caller's pointer only once the new image is complete. FitInto builds on FitSize and Resize, and
// both depth conversions on NewConversion and ReplaceImage. The scratch rows m_row0 and m_row1 are
// shared by many of these methods, so a row taken from them must not be kept across a call that
// takes them again.
c_Dib g_Dib;

namespace {
// Bytes of one row of an image as the row calls move it.
uint64_t RowBytes(const c_Vms* image) {
  // Below 8 bits several pixels share a byte, so the whole stride is taken; a 32-bit row of 100
  // pixels needs 400 bytes.
  return image->bits >= 8 ? static_cast<uint64_t>(image->width) * (image->bits / 8) : static_cast<uint64_t>(image->stride);
}

// Background of fitted boxes, turned images and crops, by depth.
int Fill(int bits) { return bits == 8 ? 0 : 255; }

// Limits only the upper end, so v must not be negative; the scaled positions passed in start at 0.
int ClampIndex(int64_t v, int last) { return static_cast<int>(v < last ? v : last); }
}  // namespace

c_Dib::c_Dib(c_VmsMgr& vms) : m_vms(vms) {}

// Keeps the proportions. Without force, a picture smaller than the box in both directions keeps
// its size; with force it is enlarged to the box as well.
int c_Dib::FitSize(int width, int height, int maxWidth, int maxHeight, int* outWidth, int* outHeight, int force) {
  int w = width, h = height;
  maxWidth = std::max(1, maxWidth);
  maxHeight = std::max(1, maxHeight);
  if (force || width >= maxWidth || height >= maxHeight) {
    // The larger ratio decides, so that both sides fit: 400 by 200 into 100 by 100 has ratios 4
    // and 2, and dividing by 4 gives 100 by 50.
    const double s = std::max(static_cast<double>(width) / maxWidth, static_cast<double>(height) / maxHeight);
    w = static_cast<int>(width / s);
    h = static_cast<int>(height / s);
  }
  // A very flat picture keeps a side of one pixel instead of vanishing.
  *outWidth = std::max(1, w);
  *outHeight = std::max(1, h);
  return 1;
}

// Serves 8 and 32 bits only and returns a new image, leaving the source to the caller. A nonzero
// quality selects the smoother methods, zero the nearest pixel; the two unnamed parameters have no
// effect.
c_Vms* c_Dib::Resize(c_Vms* image, int width, int height, int, int quality, int) {
  if (!image) return nullptr;
  width = std::max(1, width);
  height = std::max(1, height);
  if (image->bits == 8) {
    c_Vms* target = NewImage(width, height, 8, 0);
    // VmsFree takes the pointer's address and leaves it null, so the return below reports the
    // failure.
    if (target && !(quality ? ResizeArea8(target, image) : ResizeNearest8(image, target))) m_vms.VmsFree(&target);
    return target;
  }
  if (image->bits != 32) return nullptr;
  if (quality) return ResizeQuality(image, width, height, 2);
  c_Vms* target = NewImage(width, height, 32, 255);
  if (target && !ResizeNearest32(image, target)) m_vms.VmsFree(&target);
  return target;
}

namespace {
// Nearest sampling of whole rows; phased samples at the target pixels' centres.
template <typename Pixel>
int NearestRows(c_VmsMgr& vms, DibScratch& inRow, DibScratch& outRow, c_Vms* source, c_Vms* target, bool phased) {
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  Pixel* in = reinterpret_cast<Pixel*>(inRow.Get(static_cast<uint64_t>(S) * sizeof(Pixel)));
  Pixel* out = reinterpret_cast<Pixel*>(outRow.Get(static_cast<uint64_t>(W) * sizeof(Pixel)));
  DibBuffer columns(static_cast<uint64_t>(W) * sizeof(int32_t));
  if (!in || !out || !columns) return 0;
  int32_t* column = columns.as<int32_t>();
  // The source column of each target column is worked out once for all rows. Reducing 4 columns to
  // 2 picks 0 and 2, or 1 and 3 when phased. The products are 64-bit because two int sizes can
  // overflow 32.
  for (int x = 0; x < W; ++x)
    column[x] = ClampIndex(phased ? (2 * static_cast<int64_t>(x) + 1) * S / (2 * static_cast<int64_t>(W))
                                  : static_cast<int64_t>(x) * S / W,
                           S - 1);
  // No source row has this number, so the first pass always reads.
  int last = -1;
  for (int y = 0; y < R; ++y) {
    const int r = ClampIndex(phased ? (2 * static_cast<int64_t>(y) + 1) * H / (2 * static_cast<int64_t>(R))
                                    : static_cast<int64_t>(y) * H / R,
                             H - 1);
    // In an enlargement neighbouring target rows often share a source row; the finished output row
    // is then written again without another read.
    if (r != last) {
      vms.VmsReadRow(source, r, 0, S - 1, in);
      for (int x = 0; x < W; ++x) out[x] = in[column[x]];
      last = r;
    }
    vms.VmsWriteRow(target, y, 0, W - 1, out);
  }
  return 1;
}
}  // namespace

int c_Dib::ResizeNearest8(c_Vms* source, c_Vms* target) {
  if (!source || !target || source->bits != 8 || target->bits != 8) return 0;
  // The pixels are copied as indices, which keep their colours only with the source's palette.
  std::memcpy(target->palette, source->palette, sizeof(target->palette));
  return NearestRows<uint8_t>(m_vms, m_row0, m_row1, source, target, false);
}

int c_Dib::ResizeNearest32(c_Vms* source, c_Vms* target) {
  if (!source || !target || source->bits != 32 || target->bits != 32) return 0;
  return NearestRows<uint32_t>(m_vms, m_row0, m_row1, source, target, false);
}

int c_Dib::ResizeNearestPhased32(c_Vms* source, c_Vms* target) {
  if (!source || !target || source->bits != 32 || target->bits != 32) return 0;
  return NearestRows<uint32_t>(m_vms, m_row0, m_row1, source, target, true);
}

c_Vms* c_Dib::FitIntoBox(c_Vms* image, int boxWidth, int boxHeight) {
  if (!image) return nullptr;
  if (image->bits == 8) return FitIntoBox8(image, boxWidth, boxHeight);
  if (image->bits == 32) return FitIntoBox32(image, boxWidth, boxHeight);
  return nullptr;
}

c_Vms* c_Dib::FitIntoBox8(c_Vms* image, int boxWidth, int boxHeight) { return FitInto(image, boxWidth, boxHeight, 8); }

c_Vms* c_Dib::FitIntoBox32(c_Vms* image, int boxWidth, int boxHeight) {
  return FitInto(image, boxWidth, boxHeight, 32);
}

// Centres a proportional copy on a background of exactly the box's size. A 400 by 200 image in a
// 100 by 100 box becomes 100 by 50 at left 0, top 25; one smaller than the box is centred
// unscaled.
c_Vms* c_Dib::FitInto(c_Vms* image, int boxWidth, int boxHeight, int bits) {
  if (!image || image->bits != bits) return nullptr;
  boxWidth = std::max(1, boxWidth);
  boxHeight = std::max(1, boxHeight);
  int fw, fh;
  FitSize(image->width, image->height, boxWidth, boxHeight, &fw, &fh, 0);
  // The resize comes before m_row0 is taken below, since resizing can use the same scratch row.
  c_Vms* copy = Resize(image, fw, fh, 0, 1, 0);
  if (!copy) return nullptr;
  c_Vms* box = NewImage(boxWidth, boxHeight, bits, Fill(bits));
  // The row stays null when the box could not be made, so one test covers both failures.
  uint8_t* row = box ? m_row0.Get(RowBytes(copy)) : nullptr;
  if (!row) {
    m_vms.VmsFree(&copy);
    m_vms.VmsFree(&box);
    return nullptr;
  }
  if (bits == 8) std::memcpy(box->palette, image->palette, sizeof(box->palette));
  const int left = (boxWidth - fw) / 2, top = (boxHeight - fh) / 2;
  for (int y = 0; y < fh; ++y) {
    m_vms.VmsReadRow(copy, y, 0, fw - 1, row);
    m_vms.VmsWriteRow(box, y + top, left, left + fw - 1, row);
  }
  m_vms.VmsFree(&copy);
  return box;
}

// Type 0 turns clockwise, 1 by half a turn and 2 counter-clockwise. The done status is sent even
// when the image or type is refused.
c_Vms* c_Dib::RotateQuarter(c_Vms* image, int type) {
  c_Vms* target = nullptr;
  if (image && (image->bits == 8 || image->bits == 32) && type >= 0 && type <= 2) {
    const bool swap = type != 1;
    target = NewImage(swap ? image->height : image->width, swap ? image->width : image->height, image->bits,
                      Fill(image->bits));
    if (target && !(image->bits == 8 ? RotateQuarter8(image, target, type) : RotateQuarter32(image, target, type)))
      m_vms.VmsFree(&target);
  }
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return target;
}

namespace {
// Quarter and half turns of whole rows of P-byte pixels. Quarter turns read
// bands of source rows and write runs of the band's height into each target
// row.
template <typename Pixel>
int TurnRows(c_VmsMgr& vms, DibScratch& bandRow, DibScratch& runRow, c_Vms* source, c_Vms* target, int type,
             int bandBytes) {
  const int W = source->width, H = source->height;
  const bool swap = type != 1;
  // The row and column arithmetic below assumes a target of exactly the turned size.
  if (target->width != (swap ? H : W) || target->height != (swap ? W : H)) return 0;
  if (type == 1) {
    Pixel* in = reinterpret_cast<Pixel*>(bandRow.Get(static_cast<uint64_t>(W) * sizeof(Pixel)));
    if (!in) return 0;
    for (int y = 0; y < H; ++y) {
      if (y % 20 == 0) StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(y) * 100 / H));
      // Taking the rows from the bottom and reversing each one makes the half turn.
      vms.VmsReadRow(source, H - 1 - y, 0, W - 1, in);
      std::reverse(in, in + W);
      vms.VmsWriteRow(target, y, 0, W - 1, in);
    }
    return 1;
  }
  // As many source rows as fit in bandBytes, but at least one for very wide images: 240000 bytes
  // of 4-byte pixels at width 1000 give 60 rows. Each target row then takes a run of 60 pixels in
  // one write instead of 60 single ones.
  const int B = std::max(1, bandBytes / static_cast<int>(sizeof(Pixel)) / W);
  Pixel* band = reinterpret_cast<Pixel*>(bandRow.Get(static_cast<uint64_t>(B) * W * sizeof(Pixel)));
  Pixel* run = reinterpret_cast<Pixel*>(runRow.Get(static_cast<uint64_t>(B) * sizeof(Pixel)));
  if (!band || !run) return 0;
  for (int c = 0; c < H; c += B) {
    if (c % 20 == 0) StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(c) * 100 / H));
    // The last band may be short: with 100 rows and bands of 60, the second reads 40 and leaves
    // older pixels in the other 20.
    for (int k = 0; k < B && c + k < H; ++k) vms.VmsReadRow(source, c + k, 0, W - 1, band + static_cast<size_t>(k) * W);
    for (int i = 0; i < W; ++i) {
      if (type == 0) {
        // Source row c + k lands in column H - 1 - c - k, hence the reversed order. In the short
        // band of that example the run covers columns -20 to 39; the older pixels fall on the
        // negative ones, which the write has to clip.
        for (int j = 0; j < B; ++j) run[j] = band[static_cast<size_t>(B - 1 - j) * W + i];
        vms.VmsWriteRow(target, i, H - c - B, H - c - 1, run);
      } else {
        // Source row c + k lands in column c + k, and the source columns are taken from the right.
        // A short last band runs past the right edge here, and again the write has to clip it.
        for (int j = 0; j < B; ++j) run[j] = band[static_cast<size_t>(j) * W + (W - 1 - i)];
        vms.VmsWriteRow(target, i, c, c + B - 1, run);
      }
    }
  }
  return 1;
}
}  // namespace

int c_Dib::RotateQuarter8(c_Vms* source, c_Vms* target, int type) {
  if (!source || !target || source->bits != 8 || target->bits != 8) return 0;
  return TurnRows<uint8_t>(m_vms, m_row0, m_row1, source, target, type, 180000);
}

int c_Dib::RotateQuarter32(c_Vms* source, c_Vms* target, int type) {
  if (!source || !target || source->bits != 32 || target->bits != 32) return 0;
  return TurnRows<uint32_t>(m_vms, m_row0, m_row1, source, target, type, 240000);
}

int c_Dib::FlipVertical(c_Vms* image) {
  if (!image) return 0;
  const uint64_t bytes = RowBytes(image);
  uint8_t* a = m_shared0.Get(bytes);
  uint8_t* b = m_shared1.Get(bytes);
  if (!a || !b) return 0;
  const int w = image->width, h = image->height;
  // Both rows of a pair are read before either is written. With 5 rows, 0 swaps with 4 and 1 with
  // 3, and the middle row stays.
  for (int y = 0; y < h / 2; ++y) {
    m_vms.VmsReadRow(image, y, 0, w - 1, a);
    m_vms.VmsReadRow(image, h - 1 - y, 0, w - 1, b);
    m_vms.VmsWriteRow(image, y, 0, w - 1, b);
    m_vms.VmsWriteRow(image, h - 1 - y, 0, w - 1, a);
  }
  return 1;
}

int c_Dib::MirrorHorizontal(c_Vms* image) {
  if (!image || image->bits != 32) return 0;
  return DibEditRows(m_vms, image, [image](uint8_t* row, int) {
    // Reversed as 4-byte units, so the channels inside a pixel keep their order.
    uint32_t* pixels = reinterpret_cast<uint32_t*>(row);
    std::reverse(pixels, pixels + image->width);
  });
}

// The corners are inclusive, may come in either order and may lie outside the image; the result
// always has the full size asked for.
c_Vms* c_Dib::Crop(c_Vms* image, int x0, int y0, int x1, int y1) {
  if (!image || (image->bits != 8 && image->bits != 32)) return nullptr;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Computed in 64 bits because the distance between two int corners can exceed an int; such sizes
  // are refused next.
  const int64_t w = static_cast<int64_t>(x1) - x0 + 1, h = static_cast<int64_t>(y1) - y0 + 1;
  if (w > INT32_MAX || h > INT32_MAX) return nullptr;
  c_Vms* result = NewImage(static_cast<int>(w), static_cast<int>(h), image->bits, Fill(image->bits));
  const uint64_t bytes = static_cast<uint64_t>(w) * (image->bits / 8);
  uint8_t* row = result ? m_row0.Get(bytes) : nullptr;
  if (!row) {
    m_vms.VmsFree(&result);
    return nullptr;
  }
  if (image->bits == 8) std::memcpy(result->palette, image->palette, sizeof(result->palette));
  for (int y = 0; y < h; ++y) {
    // The buffer still holds the previous row, so it is cleared first; pixels the read does not
    // fill are stored as 0, in place of the background.
    std::memset(row, 0, static_cast<size_t>(bytes));
    m_vms.VmsReadRow(image, y0 + y, x0, x1, row);
    m_vms.VmsWriteRow(result, y, 0, static_cast<int>(w) - 1, row);
  }
  return result;
}

// A new image of the source's size for a depth conversion, with the two rows
// the conversion moves through; null (nothing made) when either is refused.
c_Vms* c_Dib::NewConversion(const c_Vms* source, int bits, int fill, uint8_t** in, uint8_t** out) {
  c_Vms* result = NewImage(source->width, source->height, bits, fill);
  *in = result ? m_row0.Get(RowBytes(source)) : nullptr;
  *out = result ? m_row1.Get(static_cast<uint64_t>(source->width) * (bits / 8)) : nullptr;
  // Both rows are null when the image is, so this one test covers all three failures.
  if (!*in || !*out) m_vms.VmsFree(&result);
  return result;
}

// The converted image takes the place of the caller's, with its resolution.
void c_Dib::ReplaceImage(c_Vms** image, c_Vms* result) {
  // The resolution has to be read before VmsFree releases the old image.
  result->resX = (*image)->resX;
  result->resY = (*image)->resY;
  m_vms.VmsFree(image);
  *image = result;
}

int c_Dib::ConvertTo8(c_Vms** image) {
  if (!image || !*image) return 0;
  c_Vms* source = *image;
  if (source->bits == 8) return 1;
  uint8_t *in, *out;
  c_Vms* result = NewConversion(source, 8, 0, &in, &out);
  if (!result) return 0;  // the caller keeps its image
  const int w = source->width;
  // Indices of 1 and 4 bits are carried over unchanged, so their 2 or 16 colours must come along.
  if (source->bits == 1 || source->bits == 4) std::memcpy(result->palette, source->palette, source->bits == 1 ? 8 : 64);
  for (int y = 0; y < source->height; ++y) {
    m_vms.VmsReadRow(source, y, 0, w - 1, in);
    for (int x = 0; x < w; ++x) {
      if (source->bits == 32) {
        const uint8_t* p = in + 4 * static_cast<size_t>(x);
        // Grey is the plain mean of the three channels, rounded down: 200, 100 and 50 give 116.
        // The sum is at most 765, so the result fits a byte.
        out[x] = static_cast<uint8_t>((p[2] + p[1] + p[0]) / 3);
      } else {
        out[x] = static_cast<uint8_t>(DibRowIndex(in, source->bits, x));
      }
    }
    m_vms.VmsWriteRow(result, y, 0, w - 1, out);
  }
  ReplaceImage(image, result);
  return 1;
}

int c_Dib::ConvertTo32(c_Vms** image) {
  if (!image || !*image) return 0;
  c_Vms* source = *image;
  if (source->bits == 32) return 1;
  uint8_t *in, *out;
  c_Vms* result = NewConversion(source, 32, 0, &in, &out);
  if (!result) return 0;  // the caller keeps its image
  const int w = source->width;
  // Zeroed to the full 256 entries, so an index beyond a shorter palette reads as zeros and not as
  // stray memory.
  uint8_t palette[1024] = {};
  std::memcpy(palette, source->palette, std::min(PaletteBytes(source), 1024));
  PlatWaitCursor wait;
  for (int y = 0; y < source->height; ++y) {
    m_vms.VmsReadRow(source, y, 0, w - 1, in);
    DibRowToBgr0(in, source->bits, w, palette, 4, out);
    m_vms.VmsWriteRow(result, y, 0, w - 1, out);
  }
  ReplaceImage(image, result);
  return 1;
}

c_Vms* c_Dib::DibRecToVms(const DibRec* rec) {
  if (!rec || !rec->block) return nullptr;
  const int bits = rec->bitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
  const int w = rec->width;
  c_Vms* image = NewImage(w, rec->height, bits, 0);
  uint8_t* in = image ? m_row0.Get(static_cast<uint32_t>(rec->stride)) : nullptr;
  // Rows of 24 bits are widened to four bytes a pixel before the write and need a second buffer;
  // at other depths wide is the input row itself.
  uint8_t* wide = image && bits == 24 ? m_row1.Get(static_cast<uint64_t>(w) * 4) : in;
  if (!in || !wide) {
    m_vms.VmsFree(&image);
    return nullptr;
  }
  for (int y = 0; y < rec->height; ++y) {
    g_DibRec.GetRowRaw(rec, y, 0, w - 1, in);
    if (bits == 24) DibRowToBgr0(in, 24, w, nullptr, 0, wide);
    m_vms.VmsWriteRow(image, y, 0, w - 1, wide);
  }
  return image;
}

c_Vms* c_Dib::ConvertToVms(const uint8_t* dib, uint64_t size) {
  PackedDibLayout l;
  // The layout is filled in by this check, and every size and offset used below comes from it, so
  // nothing in the block may be read earlier.
  if (!PackedDibCheck(dib, size, &l)) return nullptr;
  const int bits = l.bits, w = l.width, rows = l.height;
  if (bits != 8 && bits != 24 && bits != 32) return nullptr;
  c_Vms* image = NewImage(w, rows, bits, 0);
  uint8_t* in = image ? m_row0.Get(l.stride) : nullptr;
  uint8_t* wide = image && bits == 24 ? m_row1.Get(static_cast<uint64_t>(w) * 4) : in;
  if (!in || !wide) {
    m_vms.VmsFree(&image);
    return nullptr;
  }
  // The palette as the block has it; entries it lacks keep the grey ramp.
  if (bits == 8) std::memcpy(image->palette, dib + l.headerBytes, static_cast<size_t>(std::min(l.paletteBytes, 1024)));
  for (int y = 0; y < rows; ++y) {
    PackedDibGetRowRaw(dib, static_cast<int>(l.bitsOffset), bits, w, rows, y, 0, w - 1, in);
    if (bits == 24) DibRowToBgr0(in, 24, w, nullptr, 0, wide);
    m_vms.VmsWriteRow(image, y, 0, w - 1, wide);
  }
  return image;
}

// Four bytes a colour for 2, 16 and 256 colours; null and the depths not listed give 0.
// ConvertTo32 limits its palette copy with this.
int c_Dib::PaletteBytes(const c_Vms* image) {
  if (!image) return 0;
  switch (image->bits) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    case 16: return 12;
    default: return 0;
  }
}
