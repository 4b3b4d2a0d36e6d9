// What Sticker.dll takes from the program's parameter block: a copy of the
// block checked field by field, so that the drawing never trusts a size,
// count, text or number that the block holds.
#pragma once

#include <cstdint>

#include "tools/text/sticker_abi.h"

// Pictures the DLL draws: at most this many pixels, each side at most
// kStickerMaxSide. Larger blocks are refused and nothing is drawn.
constexpr int kStickerMaxSide = STICKER_MAX_SIDE;
constexpr int64_t kStickerMaxPixels = STICKER_MAX_PIXELS;

struct StickerLineJob {
  char text[STICKER_LINE_BYTES];  // the line without CR and LF, NUL-terminated
  int length;
  int on;           // the line is drawn at all
  int style;        // warp code, STICKER_WARP_PLAIN for codes the DLL does not know
  double p, q;      // curve coefficients, within 1..16 and 0.5..16
  int sizePercent;  // 1..100
  int fill;         // the letters take the ink
  int band;         // the line's band counts as paper
  StickerFont latin;
  StickerFont japanese;
};

struct StickerJob {
  uint8_t* bits;  // the target's bottom row
  int width, height, stride;
  int clipLeft, clipTop, clipRight, clipBottom;  // inside the picture; empty when right < left
  int frameFlag;                                 // 0 rim the letters, 1 an enclosing frame
  int thickness;                                 // 0..64
  int paper;
  int ink;  // -1 frame, 0 nothing, 1..255 the letters' level
  int lineCount;  // 0..8
  StickerLineJob lines[STICKER_MAX_LINES];
};

// Reads the block into job: 1 when it describes a target that can be drawn
// (a packed 8-bit bitmap of the block's size with a 40-byte header), 0 when
// it does not (job is then empty).
int StickerJobRead(const StickerParam* param, StickerJob* job);

// The byte address of the target pixel (x, y), y = 0 being the top row.
inline uint8_t* StickerJobPixel(const StickerJob& job, int x, int y) {
  return job.bits + static_cast<int64_t>(job.height - 1 - y) * job.stride + x;
}
