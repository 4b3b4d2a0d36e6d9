// Draws one rendering of a sticker into its target: the paper, the frame or
// the letters that the job's pass asks for, as coverage of every pixel of
// the clip rectangle (pixels outside it are left alone). Edges are
// anti-aliased by counting sub-samples of each pixel.
#pragma once

#include <cstdint>

#include "plugins/sticker/sticker_glyphs.h"
#include "plugins/sticker/sticker_job.h"

void StickerDraw(const StickerJob& job, StickerGlyphs& glyphs);

// Sub-samples along each side of a pixel for a picture of that many
// pixels: fewer for larger pictures.
int StickerSubsamples(int64_t pixels);

// Grows the coverage plane (width by height, top row first) by a rim of
// radius pixels: every pixel within radius of a covered pixel (coverage of
// at least half) is covered, the rim's edge anti-aliased, the letters kept.
// 0 when its work memory is refused (the plane is then unchanged).
int StickerRim(uint8_t* plane, int width, int height, int radius);
