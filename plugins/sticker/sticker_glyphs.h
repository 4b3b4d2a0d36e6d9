// What the drawing asks of the letters: a line of text set flat in its two
// fonts, as coverage (0 none .. 255 full) one byte a pixel, top row first.
// The DLL sets the letters with the system's fonts; the tests give letters
// of their own.
#pragma once

#include <cstdint>

#include "tools/text/sticker_abi.h"

struct StickerCoverage {
  int width = 0, height = 0;
  uint8_t* data = nullptr;  // width * height bytes, freed with std::free
};
void StickerCoverageFree(StickerCoverage* c);

class StickerGlyphs {
 public:
  virtual ~StickerGlyphs() = default;
  // The line's letters at a cell height of about cellHeight pixels (its
  // width the letters' advance), single-byte characters in latin and the
  // others in japanese. False when nothing can be set; the line is then
  // left out.
  virtual bool SetLine(const char* text, int length, const StickerFont& latin, const StickerFont& japanese,
                       int cellHeight, StickerCoverage* out) = 0;
};

// A run of a line's text set in one font.
struct StickerRun {
  int start, length;
  int japanese;  // 1: the second font (double-byte and half-width kana)
};
// Cuts the Shift-JIS text into runs of one font, at most maxRuns; bytes
// that are no character (a lead byte without its trail byte, 0x80, 0xA0,
// 0xFD-0xFF) are left out between runs. The number of runs.
int StickerSplitRuns(const char* text, int length, StickerRun* runs, int maxRuns);
