/*
 * Fills paged images from a function of x and y and turns them back into 32-bit values that tests
 * can compare. Pixels pass through a one-row buffer, lowest byte first, so 0x00112233 is stored as
 * 33 22 11 00 and reads back unchanged at 32 bits. An 8-bit image keeps the low byte only.
 */
#include "tests/core/dib_fixture.h"

c_Vms* DibTest::FromPixels(int w, int h, int bits, const PixelFn& pixel) {
  c_Vms* image = Make(w, h, bits, 0);
  if (!image) return nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(w) * (bits / 8));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t v = pixel(x, y);
      if (bits == 8) {
        row[x] = static_cast<uint8_t>(v);
      } else {
        for (int c = 0; c < 4; ++c) row[4 * x + c] = static_cast<uint8_t>(v >> (8 * c));
      }
    }
    mgr().VmsWriteRow(image, y, 0, w - 1, row.data());
  }
  return image;
}

std::vector<uint32_t> PixelsOf(c_VmsMgr& mgr, c_Vms* image) {
  std::vector<uint32_t> out;
  const int bpp = image->bits / 8;
  std::vector<uint8_t> row(static_cast<size_t>(image->width) * bpp);
  for (int y = 0; y < image->height; ++y) {
    mgr.VmsReadRow(image, y, 0, image->width - 1, row.data());
    for (int x = 0; x < image->width; ++x) {
      uint32_t v = 0;
      for (int c = 0; c < bpp; ++c) v |= static_cast<uint32_t>(row[bpp * x + c]) << (8 * c);
      out.push_back(v);
    }
  }
  return out;
}

std::vector<uint32_t> ColoursOf(c_VmsMgr& mgr, c_Vms* image) {
  std::vector<uint32_t> out = PixelsOf(mgr, image);
  if (image->bits == 32)
    for (uint32_t& v : out) v &= 0xFFFFFF;
  return out;
}

uint32_t PixelAt(c_VmsMgr& mgr, c_Vms* image, int x, int y) {
  uint8_t cell[4] = {0, 0, 0, 0};
  mgr.VmsReadRow(image, y, x, x, cell);
  // The fourth byte is widened before the shift because 0x80 or more moved up by 24 does not fit a
  // signed int.
  return image->bits == 8 ? cell[0] : cell[0] | cell[1] << 8 | cell[2] << 16 | static_cast<uint32_t>(cell[3]) << 24;
}

uint32_t Noise(int x, int y, uint32_t seed) {
  // Unsigned products wrap, so negative coordinates also give a defined, repeatable value.
  uint32_t v = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  v ^= v >> 15;
  v *= 0x2C1B3C6Du;
  v ^= v >> 12;
  return v;
}
