/*
 * Builds the headers in memory, then streams the picture through one reused row buffer: the source
 * callback fills it and io takes it at once. A failure returns false and leaves what was already
 * written in place.
 */
#include "plugins/codec/bmp_write.h"

#include <cstring>

namespace {
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
}  // namespace

bool BmpWrite24(PlugIo& io, const PlugRowSource& source, PlugProgress* progress) {
  if (!PlugSidesOk(source.width, source.height) || !source.row) return false;
  // Rows are padded to a multiple of 4 bytes: width 5 gives (120 + 31) / 32 * 4 = 16 bytes for 15
  // bytes of pixels.
  const int64_t stride = (static_cast<int64_t>(source.width) * 24 + 31) / 32 * 4;
  const int64_t imageBytes = stride * source.height;
  const int64_t fileBytes = 54 + imageBytes;
  // The header's size field has 32 bits; a larger total would wrap there, so it is refused before
  // anything is written.
  if (fileBytes > 0xFFFFFFFFll) return false;
  uint8_t head[54] = {};
  head[0] = 'B';
  head[1] = 'M';
  Put32(head + 2, static_cast<uint32_t>(fileBytes));
  Put32(head + 10, 54);
  Put32(head + 14, 40);
  Put32(head + 18, static_cast<uint32_t>(source.width));
  // A positive height declares bottom-up rows, which the loop below must match.
  Put32(head + 22, static_cast<uint32_t>(source.height));
  Put16(head + 26, 1);
  Put16(head + 28, 24);
  Put32(head + 34, static_cast<uint32_t>(imageBytes));
  Put32(head + 38, static_cast<uint32_t>(PlugDpiToPpm(source.dpiX)));
  Put32(head + 42, static_cast<uint32_t>(PlugDpiToPpm(source.dpiY)));
  if (!io.WriteExact(head, sizeof(head))) return false;
  PlugBuffer row(static_cast<size_t>(stride));
  if (!row.Data()) return false;
  // Bottom row first, so the file is written front to back.
  for (int i = 0; i < source.height; ++i) {
    const int y = source.height - 1 - i;
    if (!source.row(source.context, y, row.Data())) return false;
    if (!io.WriteExact(row.Data(), static_cast<size_t>(stride))) return false;
    if (progress) progress->Step(i + 1, source.height);
  }
  return true;
}
