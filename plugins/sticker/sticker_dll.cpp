// Sticker.dll: the decorated-text renderer that the program loads for each
// rendering. Every call is a plain C call; a rendering is StickerOpen with
// the parameter block, StickerRender, StickerClose.
#include <windows.h>

#include "plugins/sticker/sticker_draw.h"
#include "plugins/sticker/sticker_gdi.h"
#include "plugins/sticker/sticker_job.h"

namespace {
StickerJob g_job;
int g_open = 0;
}  // namespace

extern "C" {

// Takes a checked copy of the block; 0 (and nothing to render) when the
// block describes no target that can be drawn.
int32_t STICKER_CALL StickerOpen(StickerParam* param) {
  g_open = StickerJobRead(param, &g_job);
  return g_open;
}

int32_t STICKER_CALL StickerRender(void) {
  if (!g_open) return 0;
  StickerGdiGlyphs glyphs;
  StickerDraw(g_job, glyphs);
  return 1;
}

int32_t STICKER_CALL StickerClose(void) {
  g_open = 0;
  return 1;
}

}  // extern "C"
