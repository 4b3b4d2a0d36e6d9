/*
 * Writes a BMP into a byte vector from front to back: file header, info header, palette, padding
 * up to the offset of the rows, then the rows. The sizes are worked out first, in 64 bits, since
 * the file header states them before the data exist. The layout's cut bounds the palette, the
 * padding and the rows while they are made. Pixel values come from a callback, for which
 * BmpPattern can serve, and WriteBytes and ReadBytes move bytes to and from disk.
 */
#include "tests/rig/bmp_builder.h"

#include <cstdio>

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

uint32_t BmpPattern(int bits, int xi, int yi) {
  const uint32_t x = static_cast<uint32_t>(xi), y = static_cast<uint32_t>(yi);
  // The modulus keeps the index inside a full palette: at 4 bits, x = 5 and y = 3 give 30 % 16 =
  // 14.
  if (bits >= 1 && bits <= 8) return (x * 3 + y * 5) % (1u << bits);
  const uint32_t r = (x * 37 + y * 11) & 255, g = (x * 5 + y * 29 + 7) & 255, b = (x * 13 + y * 3 + 99) & 255;
  const uint32_t a = bits == 32 ? ((x + y) * 17 & 255) << 24 : 0;
  return a | r << 16 | g << 8 | b;
}

std::vector<uint8_t> BuildBmp(const BmpLayout& layout, const BmpPixels& pixel, const std::vector<uint32_t>& palette) {
  const bool core = layout.headerSize == 12;
  // Widened before the sign is turned, because negating the smallest int would overflow.
  const int64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
  const uint32_t entries = layout.bits <= 8 ? (layout.clrUsed ? layout.clrUsed : 1u << layout.bits) : layout.clrUsed;
  const uint32_t entryBytes = core ? 3 : 4;
  const uint64_t paletteBytes = static_cast<uint64_t>(entries) * entryBytes;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes.
  const uint64_t stride = (static_cast<uint64_t>(layout.width > 0 ? layout.width : 0) * layout.bits + 31) / 32 * 4;
  const uint64_t offBits = layout.offBits >= 0 ? static_cast<uint64_t>(layout.offBits) : 14 + layout.headerSize + paletteBytes;
  // Nothing beyond the cut is ever made, so files that claim gigabytes stay small.
  const uint64_t limit = layout.truncateTo >= 0 ? static_cast<uint64_t>(layout.truncateTo) : UINT64_MAX;
  std::vector<uint8_t> out;
  auto full = [&] { return out.size() >= limit; };
  // Pads with zeros up to size, or to the cut if that comes first. A size already reached changes
  // nothing, so with an offBits inside the headers or palette the rows still follow the palette.
  auto grow = [&](uint64_t size) {
    if (size > out.size()) out.resize(static_cast<size_t>(size < limit ? size : limit), 0);
  };
  Put16(out, layout.magic ? 0x4D42 : 0x4D58);
  Put32(out, static_cast<uint32_t>(offBits + stride * rows));
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(offBits));
  Put32(out, layout.headerSize);
  if (core) {
    Put16(out, static_cast<uint32_t>(layout.width));
    Put16(out, static_cast<uint32_t>(layout.height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(layout.bits));
  } else {
    Put32(out, static_cast<uint32_t>(layout.width));
    Put32(out, static_cast<uint32_t>(layout.height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(layout.bits));
    Put32(out, layout.compression);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(layout.ppmX));
    Put32(out, static_cast<uint32_t>(layout.ppmY));
    Put32(out, layout.clrUsed);
    Put32(out, 0);
    grow(14 + static_cast<uint64_t>(layout.headerSize));
  }
  for (uint32_t k = 0; k < entries && !full(); ++k) {
    const uint32_t levels = layout.bits >= 1 && layout.bits <= 8 ? (1u << layout.bits) - 1 : 255;
    // Spreads the indexes over 0 to 255: at 4 bits levels is 15, so entry 1 is 17 and entry 15 is
    // 255.
    const uint32_t grey = k * 255 / levels & 255;
    const uint32_t c = k < palette.size() ? palette[k] : grey * 0x010101u;
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c >> 16));
    if (!core) out.push_back(0);
  }
  grow(offBits);
  for (int64_t k = 0; k < rows && !full(); ++k) {
    const int y = static_cast<int>(layout.height < 0 ? k : rows - 1 - k);
    // The loop's full() test has just shown out.size() to be below limit, so the subtraction
    // cannot wrap.
    const uint64_t bytes = stride < limit - out.size() ? stride : limit - out.size();
    std::vector<uint8_t> row(static_cast<size_t>(bytes), 0);
    for (int x = 0; x < layout.width && static_cast<uint64_t>(x) * layout.bits / 8 < bytes; ++x) {
      const uint32_t v = pixel(x, y);
      // ORed into a zeroed row, since below 8 bits several pixels share a byte; bytes beyond a cut
      // row are dropped.
      auto set = [&](uint64_t i, uint8_t b) {
        if (i < bytes) row[static_cast<size_t>(i)] |= b;
      };
      switch (layout.bits) {
        case 1: set(x / 8, static_cast<uint8_t>((v & 1) << (7 - x % 8))); break;
        case 4: set(x / 2, static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4))); break;
        case 8: set(x, static_cast<uint8_t>(v)); break;
        case 16:
        case 24:
        case 32:
          for (int c = 0; c < layout.bits / 8; ++c) set(static_cast<uint64_t>(x) * (layout.bits / 8) + c, static_cast<uint8_t>(v >> (8 * c)));
          break;
        default: break;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  // Header fields and whole palette entries can run past the limit; the excess goes here.
  if (out.size() > limit) out.resize(static_cast<size_t>(limit));
  return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed after a short write too; data that fails to
  // flush counts as failure.
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}
