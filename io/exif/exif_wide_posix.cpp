// UTF-16 to the ANSI code page in the native build, which has no code-page
// tables: the ASCII range passes and every other character becomes '?'.
#include "io/exif/exif_text.h"

std::string WideToAnsi(const uint16_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint16_t u = units[i];
    if (u >= 0xDC00 && u < 0xE000) continue;  // the second half of a pair
    out += u < 0x80 ? static_cast<char>(u) : '?';
  }
  return out;
}
