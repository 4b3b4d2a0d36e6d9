/*
 * Turns the text settings into the parameter block that the decorated-text DLL reads.
 * StickerBlockFill comes first: it zeroes the block and writes what the passes share, taking each
 * line's text and the first line's warp from the helpers above it. StickerBlockPass then rewrites
 * only the fields that select what one rendering draws. The backing pass wipes the line texts, so
 * it has to run last unless the block is filled again.
 */
#include "tools/text/sticker_block.h"

#include <algorithm>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/model/text_set.h"

namespace {

// Windows font values the block carries.
constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;
constexpr uint8_t kCharsetShiftJis = 128;
constexpr uint8_t kOutTrueTypeOnly = 7;
constexpr uint8_t kClipEmbedded = 32;
constexpr uint8_t kQualityProof = 2;
constexpr int kLineSize = 80;

void SetFont(StickerFont* f, int weight, int charSet, const char* face) {
  std::memset(f, 0, sizeof(*f));
  f->weight = weight;
  f->charSet = static_cast<uint8_t>(charSet);
  f->outPrecision = kOutTrueTypeOnly;
  f->clipPrecision = kClipEmbedded;
  f->quality = kQualityProof;
  DbcsCopy(f->faceName, sizeof(f->faceName), face);
}

}  // namespace

// Styles 5 and 7 share the arc-up code and 6 and 8 the arc-down code, so only P and Q tell an arc
// from a wave. Both are written even for a style outside the table, so the caller can store them
// without a check.
int StickerWarpCode(int style, double* p, double* q) {
  static const int kCodes[kTextWarpStyles] = {
      STICKER_WARP_PLAIN,      STICKER_WARP_BULGE,    STICKER_WARP_PINCH,   STICKER_WARP_GROW_RIGHT,
      STICKER_WARP_GROW_LEFT,  STICKER_WARP_ARC_UP,   STICKER_WARP_ARC_DOWN, STICKER_WARP_ARC_UP,
      STICKER_WARP_ARC_DOWN,   STICKER_WARP_RISE,     STICKER_WARP_FALL,    STICKER_WARP_RING,
      STICKER_WARP_RING_UP,    STICKER_WARP_RING_DOWN};
  // The waves are the arcs drawn with other coefficients.
  const bool wave = style == 7 || style == 8;
  *p = wave ? 1.5 : 2.0;
  *q = wave ? 2.0 : 1.0;
  return style >= 0 && style < kTextWarpStyles ? kCodes[style] : 0;
}

int StickerLineCount(const char* text) {
  int n = 1;
  for (const char* c = text; *c; c = DbcsNext(c))
    if (*c == '\n') ++n;
  return std::min(n, static_cast<int>(STICKER_MAX_LINES));
}

// out must hold STICKER_LINE_BYTES bytes.
void StickerLineText(const char* text, int line, char* out) {
  const char* c = text;
  for (int i = 0; i < line && *c; c = DbcsNext(c))
    if (*c == '\n') ++i;
  // c is at the start of the line, or at the end of the text.
  size_t n = 0;
  while (*c && *c != '\n') {
    const char* next = DbcsNext(c);
    const size_t size = static_cast<size_t>(next - c);
    if (*c != '\r') {
      // At n = 254 a single byte still fits and leaves the last byte for the zero; a double-byte
      // character there would need 256, so the line ends before it.
      if (n + size > STICKER_LINE_BYTES - 1) break;
      std::memcpy(out + n, c, size);
      n += size;
    }
    c = next;
  }
  out[n] = 0;
}

void StickerBlockFill(StickerParam* block, const c_TextSet& set, uint32_t owner, uint32_t target, int width,
                      int height) {
  std::memset(block, 0, sizeof(*block));
  block->owner = owner;
  block->one4 = 1;
  block->one8 = 1;
  const int n = StickerLineCount(set.text);
  block->lineCount = n;
  block->width = width;
  block->height = height;
  block->target = target;
  // The edges are inclusive: a picture 200 by 100 gets right 199 and bottom 99.
  block->clip = {0, 0, width - 1, height - 1};
  block->frameFlag = set.frameType == kTextFrameNone ? 0 : 1;
  // Thickness 0 with frameFlag 1 is the DLL's sign for a rectangular border, so that frame ignores
  // the thickness setting. Otherwise it is held to 0..64: 90 becomes 64.
  block->frameThickness =
      set.frameType == kTextFrameRect ? 0 : std::min(static_cast<int>(STICKER_MAX_THICKNESS), std::max(0, set.frameThickness));
  for (int i = 0; i < n; ++i) {
    StickerLineText(set.text, i, block->lines[i]);
    SetFont(&block->font1[i], kWeightNormal, TextFaceCharset(set.face1), set.face1);
    SetFont(&block->font2[i], kWeightBold, kCharsetShiftJis, set.face2);
    block->lineStyle[i] = 1;
    block->lineSize[i] = kLineSize;
    block->lineOn[i] = 1;
  }
  double p, q;
  // Only the first line takes the chosen warp. This has to follow the loop, which sets every line
  // to the plain style.
  block->lineStyle[0] = StickerWarpCode(set.warpStyle, &p, &q);
  block->warpP[0] = p;
  block->warpQ[0] = q;
}

void StickerBlockPass(StickerParam* block, int pass, int backingOn) {
  const int32_t backing = pass == kStickerPassBacking && backingOn ? -1 : 0;
  block->paper = backing;
  block->ink = pass == kStickerPassText ? 255 : pass == kStickerPassFrame ? -1 : 0;
  for (int i = 0; i < block->lineCount && i < STICKER_MAX_LINES; ++i) {
    block->lineFill[i] = pass == kStickerPassText ? -1 : 0;
    block->lineBand[i] = backing;
  }
  if (pass == kStickerPassBacking) std::memset(block->lines, 0, sizeof(block->lines));
}
