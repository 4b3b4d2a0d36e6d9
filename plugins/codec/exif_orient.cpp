/*
 * Walks the TIFF entries in either byte order, checking offsets against the length, and returns
 * the first orientation entry it meets, or 1 once a check fails.
 */
#include "plugins/codec/exif_orient.h"

#include <cstring>

int ExifOrientationOfApp1(const uint8_t* data, size_t length) {
  if (!data || length < 6 + 8 || std::memcmp(data, "Exif\0\0", 6) != 0) return 1;
  const uint8_t* t = data + 6;
  const size_t size = length - 6;
  const bool little = t[0] == 'I' && t[1] == 'I';
  if (!little && !(t[0] == 'M' && t[1] == 'M')) return 1;
  auto u16 = [&](size_t at) -> uint32_t { return little ? t[at] | t[at + 1] << 8 : t[at] << 8 | t[at + 1]; };
  auto u32 = [&](size_t at) -> uint32_t { return u16(little ? at + 2 : at) << 16 | u16(little ? at : at + 2); };
  if (u16(2) != 42) return 1;
  const uint32_t ifd = u32(4);
  // size is at least 8 here, so size - 2 cannot wrap; it leaves room for the two count bytes.
  if (ifd < 8 || ifd > size - 2) return 1;
  const uint32_t count = u16(ifd);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = ifd + 2 + 12 * static_cast<size_t>(i);
    if (at + 12 > size) break;
    if (u16(at) != 0x0112) continue;
    // One SHORT; some writers use a LONG.
    const uint32_t type = u16(at + 2), n = u32(at + 4);
    // A SHORT fills only the first two value bytes: big-endian 00 06 00 00 is 6, but read as a
    // LONG it would be 0x60000.
    const uint32_t value = type == 3 && n >= 1 ? u16(at + 8) : type == 4 && n >= 1 ? u32(at + 8) : 0;
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}
