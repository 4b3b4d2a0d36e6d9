/*
 * Turns the caller's parameter block into a StickerJob, refusing a target that does not fit and
 * bringing other values into range. StickerJobRead copies the block once, checks its size,
 * compares that with the bitmap header, and then takes the clip, the modes and the lines. Text and
 * fonts are copied into the job, but bits points into the caller's bitmap, which must stay in
 * place until drawing ends.
 */
#include "plugins/sticker/sticker_job.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kHeaderBytes = 40;
constexpr int kPaletteBytes = 1024;
constexpr int kDefaultSize = 80;

// Built byte by byte, so p needs no alignment; the shifts are unsigned to keep a set top bit from
// overflowing.
int32_t Read32(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(v);
}
int Read16(const uint8_t* p) { return p[0] | p[1] << 8; }

bool KnownStyle(int code) {
  switch (code) {
    case STICKER_WARP_PLAIN:
    case STICKER_WARP_BULGE:
    case STICKER_WARP_PINCH:
    case STICKER_WARP_GROW_RIGHT:
    case STICKER_WARP_GROW_LEFT:
    case STICKER_WARP_ARC_UP:
    case STICKER_WARP_ARC_DOWN:
    case STICKER_WARP_RISE:
    case STICKER_WARP_FALL:
    case STICKER_WARP_RING:
    case STICKER_WARP_RING_UP:
    case STICKER_WARP_RING_DOWN: return true;
    default: return false;
  }
}

// Infinity, NaN and 0 take the fallback instead of a limit. For p, 0 gives 2, 0.3 gives 1 and 40
// gives 16.
double Coefficient(double value, double fallback, double low, double high) {
  if (!std::isfinite(value) || value == 0.0) return fallback;
  return std::min(high, std::max(low, value));
}

StickerFont CleanFont(const StickerFont& in) {
  StickerFont f = in;
  // A name that fills its whole field would otherwise have no end.
  f.faceName[STICKER_FACE_BYTES - 1] = 0;
  f.height = f.width = f.escapement = f.orientation = 0;  // the DLL sizes and sets its letters itself
  f.weight = std::min(1000, std::max(0, f.weight));
  f.italic = f.italic ? 1 : 0;
  f.underline = f.underline ? 1 : 0;
  f.strikeOut = f.strikeOut ? 1 : 0;
  return f;
}

void ReadLine(const StickerParam& block, int i, StickerLineJob* line) {
  // The text up to its NUL or the end of its field, without CR and LF.
  const char* text = block.lines[i];
  // Stopping one byte short of the field leaves room for the NUL. CR and LF are never Shift-JIS
  // trail bytes, so dropping them splits no character.
  int n = 0;
  for (int k = 0; k < STICKER_LINE_BYTES - 1 && text[k]; ++k)
    if (text[k] != '\r' && text[k] != '\n') line->text[n++] = text[k];
  line->text[n] = 0;
  line->length = n;
  line->on = block.lineOn[i] != 0;
  line->style = KnownStyle(block.lineStyle[i]) ? block.lineStyle[i] : STICKER_WARP_PLAIN;
  line->p = Coefficient(block.warpP[i], 2.0, 1.0, 16.0);
  line->q = Coefficient(block.warpQ[i], 1.0, 0.5, 16.0);
  const int size = block.lineSize[i];
  // Out-of-range sizes are replaced, not clamped: 0 and 150 both become 80.
  line->sizePercent = size >= 1 && size <= 100 ? size : kDefaultSize;
  line->fill = block.lineFill[i] != 0;
  line->band = block.lineBand[i] != 0;
  line->latin = CleanFont(block.font1[i]);
  line->japanese = CleanFont(block.font2[i]);
}

}  // namespace

int StickerJobRead(const StickerParam* param, StickerJob* job) {
  // A refusal thus leaves bits null, which StickerDraw tests; the zeroed clip alone would still
  // name one pixel.
  std::memset(job, 0, sizeof(*job));
  if (!param || !param->target) return 0;
  // One copy, so that nothing changes under the checks.
  StickerParam block;
  std::memcpy(&block, param, sizeof(block));
  const int w = block.width, h = block.height;
  if (w < 1 || h < 1 || w > kStickerMaxSide || h > kStickerMaxSide) return 0;
  // Widened first, so the product cannot overflow.
  if (static_cast<int64_t>(w) * h > kStickerMaxPixels) return 0;
  uint8_t* dib = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(block.target));
  // The header must be the bitmap the block says it is: 8 bits a pixel,
  // uncompressed, bottom-up, of exactly the block's size.
  if (Read32(dib) != kHeaderBytes || Read32(dib + 4) != w || Read32(dib + 8) != h || Read16(dib + 12) != 1 ||
      Read16(dib + 14) != 8 || Read32(dib + 16) != 0)
    return 0;
  // In an 8-bit bitmap 0 stands for all 256 colours. Another count would mean a palette of another
  // length, and the pixels would not start where bits is set.
  const int32_t used = Read32(dib + 32);
  if (used != 0 && used != 256) return 0;

  job->bits = dib + kHeaderBytes + kPaletteBytes;
  job->width = w;
  job->height = h;
  // Bitmap rows are padded to 4 bytes: a width of 5 takes 8, and 8 stays 8.
  job->stride = (w + 3) & ~3;
  job->clipLeft = std::max(0, block.clip.left);
  job->clipTop = std::max(0, block.clip.top);
  job->clipRight = std::min(w - 1, block.clip.right);
  job->clipBottom = std::min(h - 1, block.clip.bottom);
  // Makes both axes empty when either is: a clip starting at 120 in a picture 100 wide gets right
  // = 119.
  if (job->clipRight < job->clipLeft || job->clipBottom < job->clipTop) {
    job->clipRight = job->clipLeft - 1;
    job->clipBottom = job->clipTop - 1;
  }
  job->frameFlag = block.frameFlag != 0;
  job->thickness = std::min(static_cast<int>(STICKER_MAX_THICKNESS), std::max(0, block.frameThickness));
  job->paper = block.paper != 0;
  // Any negative ink becomes -1, and 300 becomes 255, the most a pixel holds.
  job->ink = block.ink < 0 ? -1 : std::min(255, block.ink);
  // Bounds the loop below and those of the drawing to the lines array.
  job->lineCount = std::min(static_cast<int>(STICKER_MAX_LINES), std::max(0, block.lineCount));
  for (int i = 0; i < job->lineCount; ++i) ReadLine(block, i, &job->lines[i]);
  return 1;
}
