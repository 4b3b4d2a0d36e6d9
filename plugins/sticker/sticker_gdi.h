// The letters of Sticker.dll, set with the system's fonts through GDI:
// black on white into a 32-bit DIB section, read back as coverage.
#pragma once

#include "plugins/sticker/sticker_glyphs.h"

class StickerGdiGlyphs : public StickerGlyphs {
 public:
  bool SetLine(const char* text, int length, const StickerFont& latin, const StickerFont& japanese, int cellHeight,
               StickerCoverage* out) override;
};
