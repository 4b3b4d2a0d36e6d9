/*
 * Turns a parameter file's bytes and the script call's option text into bounded numbers, so that
 * callers get usable values even from short, missing or malformed input.
 */
#include "plugins/filter/kernel/filter_fields.h"

#include <cstring>

#include "plugins/filter/kernel/filter_pixel.h"

void FilterReadFields(const FilterField* fields, int32_t count, const uint8_t* data, size_t size, int32_t* values) {
  for (int32_t i = 0; i < count; ++i) {
    const FilterField& f = fields[i];
    int64_t value = f.fallback;
    // The sum is taken in 64 bits so that a large offset cannot wrap past the size check.
    if (data && f.offset >= 0 && static_cast<uint64_t>(f.offset) + static_cast<uint64_t>(f.bytes) <= size) {
      const uint8_t* p = data + f.offset;
      if (f.bytes == 1)
        value = p[0];
      else
        value = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
    values[i] = static_cast<int32_t>(value < f.low ? f.low : (value > f.high ? f.high : value));
  }
}

int32_t FilterTouch(const char* options) {
  if (!options) return 0;
  static const char kKey[] = "Touch=";
  const size_t keyLength = sizeof(kKey) - 1;
  for (const char* p = options; *p;) {
    if (std::strncmp(p, kKey, keyLength) == 0) {
      p += keyLength;
      bool negative = false;
      if (*p == '-' || *p == '+') negative = *p++ == '-';
      if (*p < '0' || *p > '9') return 0;
      int32_t value = 0;
      while (*p >= '0' && *p <= '9') {
        // Further digits are skipped once value reaches 1000, which keeps it below 10000 and free
        // of overflow; the clamp gives 4 either way.
        if (value < 1000) value = value * 10 + (*p - '0');
        ++p;
      }
      return FilterClamp(negative ? -value : value, -4, 4);
    }
    const char* comma = std::strchr(p, ',');
    if (!comma) break;
    p = comma + 1;
  }
  return 0;
}

// For example, strength 60 becomes 48 at touch -4 and 72 at touch 4.
int32_t FilterTouchStrength(int32_t strength, int32_t touch) {
  const int64_t scaled = static_cast<int64_t>(strength) * (100 + 5 * FilterClamp(touch, -4, 4)) / 100;
  return scaled < 0 ? 0 : static_cast<int32_t>(scaled);
}
