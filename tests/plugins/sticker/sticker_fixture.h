// A sticker rendering without the DLL: a parameter block over a target
// bitmap of the test's own, block letters in place of the system's fonts,
// and readings of the coverage the drawing left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/sticker/sticker_glyphs.h"
#include "tools/text/sticker_abi.h"

// Letters as solid blocks: single-byte characters half the cell wide,
// double-byte ones a whole cell, a blank leaves its advance empty; the
// blocks fill the middle three quarters of the cell's height.
class BlockGlyphs : public StickerGlyphs {
 public:
  bool SetLine(const char* text, int length, const StickerFont& latin, const StickerFont& japanese, int cellHeight,
               StickerCoverage* out) override;
  bool refuse = false;              // answer as a system that cannot set the line
  std::vector<int> cells;           // the cell heights asked for
  std::vector<std::string> faces;   // the face of every run set
};

// A packed 8-bit target of the block's size and the block describing one
// pass over it.
class StickerFixture {
 public:
  StickerFixture(int width, int height);
  StickerParam block;
  std::vector<uint8_t> dib;

  // Sets the block's lines: the text of each, the warp code of line 0 and
  // the coefficients P and Q; every line filled, on and 80 per cent high.
  void Lines(const std::vector<std::string>& lines, int style = STICKER_WARP_PLAIN, double p = 2.0, double q = 1.0);
  // One rendering of the block through the drawing.
  void Draw(StickerGlyphs& glyphs);
  void Fill(uint8_t value);

  int Width() const { return block.width; }
  int Height() const { return block.height; }
  uint8_t At(int x, int y) const;
  // The box of the pixels of at least the value; false when there are none.
  bool InkBox(int minimum, int* left, int* top, int* right, int* bottom) const;
  // Rows covered at least half in column x, and their mean; 0 when none.
  int ColumnInk(int x, double* meanY) const;
  int Maximum() const;
};
