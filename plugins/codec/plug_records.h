// Helpers of the plug-ins around the interface records: format texts, the
// single-image entry, side checks, resolution conversions, progress and a
// plain heap buffer (safe in frames that a codec's longjmp crosses, since
// the frame that owns it is never crossed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/plugin/plug_abi.h"

// Fills a format record: the extension list and description, terminated
// within their fields, and the two writer capability flags.
int PlugSetFormat(PlugFormatInfo* info, const char* extensions, const char* description, int palette, int rgb24);

// True when both sides lie in 1..PLUG_MAX_SIDE.
inline bool PlugSidesOk(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= PLUG_MAX_SIDE && height <= PLUG_MAX_SIDE;
}

// One image: entry count 1 with the size and depth, the resolution, and the
// alpha plane's present flag (plane record may be null).
void PlugSetSingleImage(PlugImageInfo* image, PlugPlaneEntry* planes, int width, int height, int bits, bool alpha,
                        int dpiX, int dpiY);

// Pixels per metre to dots per inch, rounded; 0 stays 0.
inline int PlugPpmToDpi(int64_t ppm) { return ppm <= 0 ? 0 : static_cast<int>((ppm * 254 + 5000) / 10000); }
inline int32_t PlugDpiToPpm(int64_t dpi) {
  return dpi <= 0 || dpi > 100000 ? 0 : static_cast<int32_t>((dpi * 10000 + 127) / 254);
}

// A grey ramp of n entries (2, 16 or 256), inverted when asked (white at 0).
void PlugGreyPalette(PlugRgbQuad* palette, int entries, bool inverted);

// Progress in percent to the program's window, sent only when it changes.
class PlugProgress {
 public:
  PlugProgress(PlugWindow window, int code) : m_window(window), m_code(code) {}
  void Step(int64_t done, int64_t total);
  void Done();

 private:
  PlugWindow m_window;
  int m_code;
  int m_last = -1;
};

// A malloc'ed block; null when the size is 0 or memory runs out.
class PlugBuffer {
 public:
  PlugBuffer() = default;
  explicit PlugBuffer(size_t bytes) { Reset(bytes); }
  ~PlugBuffer() { std::free(m_data); }
  PlugBuffer(const PlugBuffer&) = delete;
  PlugBuffer& operator=(const PlugBuffer&) = delete;

  // A new zero-filled block of that size; false when it cannot be had.
  bool Reset(size_t bytes) {
    std::free(m_data);
    m_data = bytes ? static_cast<uint8_t*>(std::calloc(bytes, 1)) : nullptr;
    m_size = m_data ? bytes : 0;
    return m_data != nullptr;
  }
  uint8_t* Data() const { return m_data; }
  size_t Size() const { return m_size; }

 private:
  uint8_t* m_data = nullptr;
  size_t m_size = 0;
};
