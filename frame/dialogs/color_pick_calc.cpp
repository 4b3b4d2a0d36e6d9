/*
 * Packs the pocket words into file bytes and back, and converts between pixels, shown values and
 * stored values in whole numbers. PickMarkPos and PickValueAt run in opposite directions and both
 * round down, so a trip through both can lose a little.
 */
#include "frame/dialogs/color_pick_calc.h"

#include <algorithm>
#include <cstring>

#include "core/base/color_models.h"
#include "core/base/dbcs.h"
#include "frame/settings/settings_file.h"

int PocketParse(const uint8_t* bytes, size_t size, uint32_t* words) {
  const int whole = static_cast<int>(std::min<size_t>(size / 4, kPocketWords));
  for (int i = 0; i < whole; ++i) {
    const uint8_t* b = bytes + 4 * i;
    // Built byte by byte, so neither the machine's byte order nor the buffer's alignment matters.
    words[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
  }
  return whole;
}

void PocketSerialize(const uint32_t* words, uint8_t* out) {
  for (int i = 0; i < kPocketWords; ++i)
    for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<uint8_t>(words[i] >> (8 * k));
}

int PocketLoad(const char* path, uint32_t* words) {
  uint8_t bytes[kPocketFileBytes];
  uint32_t got = 0;
  if (!SettingsFileRead(path, bytes, sizeof(bytes), &got)) return 0;
  return PocketParse(bytes, got, words);
}

int PocketSave(const char* path, const uint32_t* words) {
  uint8_t bytes[kPocketFileBytes];
  PocketSerialize(words, bytes);
  return SettingsFileWrite(path, bytes, sizeof(bytes));
}

// The added 127 and 50 round to the nearest, so each whole per cent survives storing: 50 becomes
// 12800 / 100 = 128, and 12927 / 255 gives 50 again.
int PickShown(int stored, bool percent) { return percent ? (stored * 100 + 127) / 255 : stored; }
int PickStored(int shown, bool percent) { return percent ? (shown * 255 + 50) / 100 : shown; }

void PickTitle(const char* title, char* out) { DbcsCopy(out, kPickTitleBytes, title ? title : ""); }

namespace {

// The last column of a control, kept at 1 or more so that it divides.
int Span(int size) { return std::max(size - 1, 1); }

}  // namespace

int PickMarkPos(int value, int range, int size) {
  if (size < 2 || range <= 0) return 0;
  // In a control of 101 pixels, value 128 of 255 stands at 12800 / 255 = 50.
  return std::clamp(value * (size - 1) / range, 0, size - 1);
}

int PickValueAt(int pos, int range, int size) {
  if (size < 2) return 0;
  // A point outside the control gives the nearer end. Column 50 of 101 gives 12750 / 100 = 127.
  return std::clamp(pos * range / Span(size), 0, range);
}

int PickRampLevel(int pos, int size) {
  if (size < 2) return 0;
  return std::min(pos * 255 / Span(size), 255);
}

void PickFromRgb(PickColour* c) { RgbToHsv(c->red, c->green, c->blue, &c->hue, &c->saturation, &c->value, 0); }
void PickFromHsv(PickColour* c) { HsvToRgb(c->hue, c->saturation, c->value, &c->red, &c->green, &c->blue, 0); }
