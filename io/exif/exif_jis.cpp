// ISO-2022-JP to Shift-JIS.
#include "io/exif/exif_text.h"

#include <cstring>

// Walks the source once, switching modes on escapes and shift bytes. Returns the full converted
// length without a terminator even when the output was cut, so a null destination just measures.
size_t JisToSjis(char* destination, size_t size, const uint8_t* source, size_t length) {
  if (destination && size) std::memset(destination, 0, size);
  size_t produced = 0;
  auto put = [&](uint8_t byte) {
    if (destination && produced + 1 < size) destination[produced] = static_cast<char>(byte);
    ++produced;
  };
  bool twoByte = false, kana = false;
  for (size_t i = 0; i < length;) {
    const uint8_t c = source[i];
    if (c == 0x1B) {
      const uint8_t next = i + 1 < length ? source[i + 1] : 0;
      if (next == 0x24 || next == 0x28) {
        twoByte = next == 0x24;
        i += 3;  // the escape, the set's opening byte and its final letter
      } else {
        i += 2;
      }
      continue;
    }
    if (twoByte) {
      if (i + 1 >= length) break;  // half a character at the end
      const uint8_t j1 = c, j2 = source[i + 1];
      // Two JIS rows share one lead byte: 0x30 0x21 gives lead 0x88 and, 0x30 being even, trail
      // 0x21 + 0x7E = 0x9F.
      int s1 = ((j1 - 0x21) >> 1) + 0x81;
      if (s1 >= 0xA0) s1 += 0x40;
      int s2;
      if ((j1 & 1) == 0) {
        s2 = j2 + 0x7E;
      } else {
        // The step at 0x60 skips 0x7F, which is no Shift-JIS trail byte.
        s2 = j2 < 0x60 ? j2 + 0x1F : j2 + 0x20;
      }
      put(static_cast<uint8_t>(s1));
      put(static_cast<uint8_t>(s2));
      i += 2;
      continue;
    }
    if (c == 0x0E) {
      kana = true;
    } else if (c == 0x0F) {
      kana = false;
    } else {
      put(kana ? static_cast<uint8_t>(c + 0x80) : c);
    }
    ++i;
  }
  return produced;
}
