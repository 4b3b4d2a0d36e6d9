/*
 * Assembles a BMP file in memory from loose header fields and packs pixel values into stored rows.
 * BuildBmpBytes collects header, masks and palette first, because their length gives the default
 * pixel offset, and then puts the file header before them. Fields are not checked, so
 * contradictory ones are written as given.
 */
#include "tests/plugins/bmp_bytes.h"

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<uint8_t> BuildBmpBytes(const BmpFields& s) {
  std::vector<uint8_t> info;
  if (s.headerSize == 12) {
    Put32(info, 12);
    Put16(info, static_cast<uint32_t>(s.width));
    Put16(info, static_cast<uint32_t>(s.height));
    Put16(info, 1);
    Put16(info, s.bits);
  } else {
    Put32(info, s.headerSize);
    Put32(info, static_cast<uint32_t>(s.width));
    Put32(info, static_cast<uint32_t>(s.height));
    Put16(info, 1);
    Put16(info, s.bits);
    Put32(info, s.compression);
    Put32(info, static_cast<uint32_t>(s.data.size()));
    Put32(info, static_cast<uint32_t>(s.ppm));
    Put32(info, static_cast<uint32_t>(s.ppm));
    Put32(info, s.clrUsed);
    Put32(info, 0);
    if (s.headerSize >= 52)
      for (int c = 0; c < (s.headerSize >= 56 ? 4 : 3); ++c) Put32(info, s.masks[c]);
    // Pads a longer header with zeros and cuts a shorter one: 16 bytes end right after the bit
    // count.
    info.resize(s.headerSize, 0);
    // Here the masks follow the header and so count into the default pixel offset.
    if (s.headerSize == 40 && (s.compression == 3 || s.compression == 6))
      for (int c = 0; c < (s.compression == 6 ? 4 : 3); ++c) Put32(info, s.masks[c]);
  }
  for (uint32_t c : s.palette) {
    info.push_back(static_cast<uint8_t>(c));
    info.push_back(static_cast<uint8_t>(c >> 8));
    info.push_back(static_cast<uint8_t>(c >> 16));
    if (s.headerSize != 12) info.push_back(0);
  }
  const uint32_t offBits = s.offBits >= 0 ? static_cast<uint32_t>(s.offBits) : 14 + static_cast<uint32_t>(info.size());
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(offBits + s.data.size()));
  Put32(out, 0);
  Put32(out, offBits);
  out.insert(out.end(), info.begin(), info.end());
  // A larger offset leaves a gap of zeros; a smaller one moves nothing.
  if (out.size() < offBits) out.resize(offBits, 0);
  out.insert(out.end(), s.data.begin(), s.data.end());
  return out;
}

std::vector<uint8_t> PackBmpRows(int width, int height, int bits, bool topDown,
                                 const std::function<uint32_t(int x, int y)>& pixel) {
  // Rows fill whole 32-bit words: 7 pixels of 24 bits are 168 bits, so 6 words or 24 bytes.
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  std::vector<uint8_t> out(stride * height, 0);
  for (int r = 0; r < height; ++r) {
    const int y = topDown ? r : height - 1 - r;
    uint8_t* row = &out[stride * r];
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      if (bits < 8) {
        const int bit = x * bits;
        // The leftmost pixel takes the highest bits: at 4 bits, x = 1 shifts by 0, into the low
        // nibble.
        row[bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
      } else {
        for (int c = 0; c < bits / 8; ++c) row[x * (bits / 8) + c] = static_cast<uint8_t>(v >> (8 * c));
      }
    }
  }
  return out;
}
