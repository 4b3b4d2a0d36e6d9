// Checking a scanner source's image and strips, and building the packed
// bitmap from them: see scan_dib.h.
#include "io/scan/scan_dib.h"

#include <cstdlib>
#include <cstring>

// Checks what a scanner source says about its image and turns the strips it sends into the rows of
// a bottom-up bitmap. ScanPlanMake accepts the image and fixes its sizes, and the later steps read
// that plan. For each strip ScanNextLength gives the buffer length and ScanStripTake checks the
// result and counts it in ScanStrips. Once ScanStripsComplete agrees, ScanFixRows may run, exactly
// once, because a second run would undo the first.
int ScanInfoColourMode(const TW_IMAGEINFO& info) {
  if (info.Compression != TWCP_NONE) return kScanInfoUnsupported;
  switch (info.BitsPerPixel) {
    case 1:
      return info.PixelType == TWPT_BW ? kScanInfoOk : kScanInfoUnsupported;
    case 4:
    case 8:
      return info.PixelType == TWPT_GRAY || info.PixelType == TWPT_PALETTE ? kScanInfoOk : kScanInfoUnsupported;
    case 24:
      // Planar data is refused because ScanFixRows swaps colours within three neighbouring bytes.
      return info.PixelType == TWPT_RGB && !info.Planar ? kScanInfoOk : kScanInfoUnsupported;
    default:
      return kScanInfoUnsupported;
  }
}

int ScanPlanMake(const TW_IMAGEINFO& info, uint32_t preferred, ScanPlan* plan) {
  *plan = ScanPlan{};
  if (ScanInfoColourMode(info) != kScanInfoOk) return kScanInfoUnsupported;
  // A preferred size of 0 is refused here because it is a divisor below.
  if (info.ImageWidth < 1 || info.ImageWidth > kScanMaxSide || info.ImageLength < 1 ||
      info.ImageLength > kScanMaxSide || preferred == 0)
    return kScanInfoBadSize;
  // Rows are padded to 4 bytes: 101 pixels of 24 bits are 2424 bits, which gives 76 units of 32
  // bits, or 304 bytes for 303 used.
  const uint64_t stride = (static_cast<uint64_t>(info.BitsPerPixel) * info.ImageWidth + 31) / 32 * 4;
  const uint64_t rowsBytes = stride * static_cast<uint64_t>(info.ImageLength);
  // Always more than the rows need, in whole buffers: 30400 bytes with a preferred 16384 give
  // 32768, and exactly 32768 would give 49152.
  const uint64_t dataSize = (rowsBytes / preferred + 1) * preferred;
  if (dataSize > kScanMaxData) return kScanInfoBadSize;
  plan->width = info.ImageWidth;
  plan->height = info.ImageLength;
  plan->bits = info.BitsPerPixel;
  plan->pixelType = info.PixelType;
  plan->stride = static_cast<uint32_t>(stride);
  plan->rowsBytes = rowsBytes;
  plan->dataSize = dataSize;
  plan->preferred = preferred;
  return kScanInfoOk;
}

// The fraction counts in 65536ths and is added even to a negative whole part: -1 and 32768 give
// -0.5.
double Fix32ToFloat(TW_FIX32 value) { return value.Whole + value.Frac / 65536.0; }

// 300 dots per inch give 300 * 100 / 2.54 = 11811 per metre. A resolution not above 0 or another
// unit gives 0.
int32_t ScanPelsPerMeter(int units, TW_FIX32 resolution) {
  const double dots = Fix32ToFloat(resolution);
  if (!(dots > 0)) return 0;
  // trunc() of the metric value; a fixed-point value stays well inside int32.
  if (units == TWUN_INCHES) return static_cast<int32_t>(dots * 100 / 2.54);
  if (units == TWUN_CENTIMETERS) return static_cast<int32_t>(dots * 100);
  return 0;
}

void ScanFillHeader(const ScanPlan& plan, BmpInfoHeader* header) {
  std::memset(header, 0, sizeof(*header));
  header->biSize = 40;
  header->biWidth = plan.width;
  // A positive height means that the bottom row comes first, which is why ScanFixRows turns the
  // rows over.
  header->biHeight = plan.height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<uint16_t>(plan.bits);
  header->biCompression = 0;
  header->biSizeImage = static_cast<uint32_t>(plan.dataSize);
}

namespace {

// A bitmap's palette entry is stored blue, green, red and a zero byte.
void PutEntry(uint8_t* palette, int i, uint8_t red, uint8_t green, uint8_t blue) {
  palette[i * 4 + 0] = blue;
  palette[i * 4 + 1] = green;
  palette[i * 4 + 2] = red;
  palette[i * 4 + 3] = 0;
}

// Greys from black to white over the depth's entries.
int Greys(int bits, uint8_t* palette) {
  const int count = 1 << bits;
  for (int i = 0; i < count; ++i) {
    // With 4 bits the step is 17, so entry 5 becomes 85 and entry 15 becomes 255.
    const uint8_t level = static_cast<uint8_t>(i * 255 / (count - 1));
    PutEntry(palette, i, level, level, level);
  }
  return count;
}

}  // namespace

// Returns the number of entries written, 0 for RGB. The palette needs room for 4 bytes per index
// of the depth, 1024 at 8 bits.
int ScanFillPalette(const ScanPlan& plan, int vanilla, const TW_PALETTE8* palette8, uint8_t* palette) {
  switch (plan.pixelType) {
    case TWPT_RGB:
      return 0;
    case TWPT_BW:
      // A non-zero vanilla makes index 0 white and index 1 black; zero reverses them.
      PutEntry(palette, 0, vanilla ? 255 : 0, vanilla ? 255 : 0, vanilla ? 255 : 0);
      PutEntry(palette, 1, vanilla ? 0 : 255, vanilla ? 0 : 255, vanilla ? 0 : 255);
      return 2;
    case TWPT_GRAY:
      return Greys(plan.bits, palette);
    default:
      break;
  }
  // A palette image: the source's colours when it gave a count that the
  // depth can index, else greys.
  const int most = 1 << plan.bits;
  if (!palette8 || palette8->NumColors < 1 || palette8->NumColors > most) return Greys(plan.bits, palette);
  for (int i = 0; i < palette8->NumColors; ++i) {
    const TW_ELEMENT8& e = palette8->Colors[i];
    PutEntry(palette, i, e.Channel1, e.Channel2, e.Channel3);
  }
  return palette8->NumColors;
}

// The bytes that hold pixels, without padding: 101 pixels of 1 bit need 13, while the stride is
// 16.
uint32_t ScanRowBytes(const ScanPlan& plan) {
  return static_cast<uint32_t>((static_cast<uint64_t>(plan.bits) * static_cast<uint64_t>(plan.width) + 7) / 8);
}

// Refusing a strip changes neither the counts nor the received rows, since every check comes
// before the first move.
int ScanStripTake(const ScanPlan& plan, const TW_IMAGEMEMXFER& strip, uint32_t length, int last,
                  ScanStrips* strips, uint8_t* at) {
  if (strip.Compression != TWCP_NONE || strip.BytesWritten > length) return 0;
  // A strip without rows is accepted only as an empty last one.
  if (strip.Rows == 0) return last && strip.BytesWritten == 0 ? 1 : 0;
  const uint32_t used = ScanRowBytes(plan);
  if (strip.BytesPerRow < used || strip.Columns != static_cast<uint32_t>(plan.width) || strip.XOffset != 0 ||
      strip.YOffset != strips->rows)
    return 0;
  // The subtraction cannot wrap, because this check keeps the counted rows within the height.
  if (strip.Rows > static_cast<uint32_t>(plan.height) - strips->rows) return 0;
  if (static_cast<uint64_t>(strip.Rows) * strip.BytesPerRow != strip.BytesWritten) return 0;
  // Rows of another length than the bitmap's (a source that pads them to
  // no 4 bytes, or to more) are laid out again at the bitmap's stride, the
  // padding zero. The strip's rows lie at the end of those received, where
  // the block has room for them at the stride.
  const uint32_t from = strip.BytesPerRow, to = plan.stride;
  if (from != to) {
    if (!at) return 0;
    auto place = [&](uint32_t k) {
      // A row's old and new places can overlap, hence memmove.
      std::memmove(at + static_cast<size_t>(k) * to, at + static_cast<size_t>(k) * from, used);
      std::memset(at + static_cast<size_t>(k) * to + used, 0, to - used);
    };
    if (from < to) {
      // Growing rows move to higher addresses, so the last goes first; from 303 to 304 bytes, row
      // 2 moves from 606 to 608. Shrinking rows go in the opposite order. Otherwise a row could
      // overwrite one not yet moved.
      for (uint32_t k = strip.Rows; k-- > 0;) place(k);
    } else {
      for (uint32_t k = 0; k < strip.Rows; ++k) place(k);
    }
  }
  strips->rows += strip.Rows;
  // Counts bytes at the bitmap's stride, not those received: 10 rows of 303 bytes add 3040.
  strips->written += static_cast<uint64_t>(strip.Rows) * to;
  return 1;
}

int ScanStripsComplete(const ScanPlan& plan, const ScanStrips& strips) {
  return strips.rows == static_cast<uint32_t>(plan.height) && strips.written == plan.rowsBytes ? 1 : 0;
}

uint32_t ScanNextLength(const ScanPlan& plan, const ScanStrips& strips) {
  // With 32768 bytes planned and 30400 written, the next length is 2368; a full block gives 0.
  const uint64_t room = strips.written < plan.dataSize ? plan.dataSize - strips.written : 0;
  return static_cast<uint32_t>(room < plan.preferred ? room : plan.preferred);
}

int ScanFixRows(const ScanPlan& plan, uint8_t* rows) {
  const size_t stride = plan.stride;
  uint8_t* work = static_cast<uint8_t*>(std::malloc(stride));
  // Failing here leaves the rows as they were received.
  if (!work) return 0;
  // The middle row of an odd height stays in place.
  for (int32_t top = 0, bottom = plan.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = rows + static_cast<size_t>(top) * stride;
    uint8_t* b = rows + static_cast<size_t>(bottom) * stride;
    std::memcpy(work, a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, work, stride);
  }
  std::free(work);
  if (plan.pixelType == TWPT_RGB) {
    for (int32_t y = 0; y < plan.height; ++y) {
      // Each row starts again from the stride, which skips the padding.
      uint8_t* p = rows + static_cast<size_t>(y) * stride;
      for (int32_t x = 0; x < plan.width; ++x, p += 3) {
        const uint8_t red = p[0];
        p[0] = p[2];
        p[2] = red;
      }
    }
  }
  return 1;
}
