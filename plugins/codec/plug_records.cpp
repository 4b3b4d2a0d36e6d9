/*
 * Fills the records a plug-in hands back to the program and reports progress as whole percentages.
 */
#include "plugins/codec/plug_records.h"

#include <cstring>

#include "plugins/codec/plug_os.h"

namespace {
void CopyText(char* out, size_t size, const char* text) {
  // Zeroing first guarantees the terminator: strncpy copies at most size - 1 bytes and adds none
  // when it cuts the text. A null text leaves the field empty.
  std::memset(out, 0, size);
  if (text) std::strncpy(out, text, size - 1);
}
}  // namespace

int PlugSetFormat(PlugFormatInfo* info, const char* extensions, const char* description, int palette, int rgb24) {
  if (!info) return 0;
  CopyText(info->extensions, sizeof(info->extensions), extensions);
  CopyText(info->description, sizeof(info->description), description);
  info->palette = palette;
  info->rgb24 = rgb24;
  return 1;
}

void PlugSetSingleImage(PlugImageInfo* image, PlugPlaneEntry* planes, int width, int height, int bits, bool alpha,
                        int dpiX, int dpiY) {
  if (image) {
    image->dpiX = dpiX;
    image->dpiY = dpiY;
    image->count = 1;
    PlugImageEntry* entry = PlugImageEntryAt(image, 0);
    entry->width = width;
    entry->height = height;
    entry->bits = bits;
  }
  if (planes) planes[0].present[0] = alpha ? 1 : 0;
}

void PlugGreyPalette(PlugRgbQuad* palette, int entries, bool inverted) {
  for (int i = 0; i < entries; ++i) {
    // The ramp reaches 255 at its last entry: 16 entries step by 17, 2 entries give 0 and 255. A
    // single entry would divide by zero, so it gets 0.
    int v = entries > 1 ? i * 255 / (entries - 1) : 0;
    if (inverted) v = 255 - v;
    palette[i].blue = palette[i].green = palette[i].red = static_cast<uint8_t>(v);
    palette[i].reserved = 0;
  }
}

void PlugProgress::Step(int64_t done, int64_t total) {
  if (total <= 0) return;
  const int percent = static_cast<int>(done * 100 / total);
  // With 1000 rows, rows 10 to 19 all give 1 and send one message.
  if (percent == m_last) return;
  m_last = percent;
  PlugSendStatus(m_window, m_code, percent);
}

void PlugProgress::Done() { PlugSendStatus(m_window, PLUG_STATUS_DONE, 0); }
