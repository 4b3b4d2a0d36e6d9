// The parameter block of a decorated-text rendering, written from the text
// settings: the lines, their fonts and warp, the frame, and the values of
// each of the three passes (the text, its frame, the backing paper).
#pragma once

#include <cstdint>

#include "tools/text/sticker_abi.h"

class c_TextSet;

// The three renderings of a decorated text, in their order.
enum StickerPass { kStickerPassText = 1, kStickerPassFrame = 2, kStickerPassBacking = 3 };

// Frame types of the text settings.
enum TextFrameType { kTextFrameNone = 0, kTextFrameCircle = 1, kTextFrameRect = 2 };

// The warp styles of the text settings, "通常" .. "下円形外側".
constexpr int kTextWarpStyles = 14;

// The code the DLL gets for line 0 in the warp style, with the curve
// coefficients P and Q; code 0 for a style that is not one of the 14.
int StickerWarpCode(int style, double* p, double* q);

// Lines of the text: 1 plus its line feeds, at most STICKER_MAX_LINES.
int StickerLineCount(const char* text);
// Line i of the text (0-based) without CR and LF, cut at a character
// boundary to fit STICKER_LINE_BYTES with its zero; empty past the end.
void StickerLineText(const char* text, int line, char* out);

// Zeroes the block and writes what every pass shares: the owner, the size
// and target, the clip rectangle, the frame, the lines with their fonts and
// styles. width and height are at least 1.
void StickerBlockFill(StickerParam* block, const c_TextSet& set, uint32_t owner, uint32_t target, int width,
                      int height);
// Writes the values of the pass; the backing pass also empties the texts.
void StickerBlockPass(StickerParam* block, int pass, int backingOn);
