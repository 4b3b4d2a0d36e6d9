// A decorated-text rendering through the three exports of the decorated-text
// DLL, and the composition of its three pictures with the colours of the
// text settings and the brush into a colour picture with its coverage.
// Platform-free: the program hands in the DLL's exports (sticker_load.cpp),
// the tests exports of their own.
#pragma once

#include <cstdint>

#include "tools/text/sticker_abi.h"

struct CanvData;
struct c_Vms;

struct StickerCalls {
  StickerOpenFn open;
  StickerRenderFn render;
  StickerCloseFn close;
};

// Names of the pass pictures in the work folder ("%stemp.tmp",
// "%stemp2.tmp", "%stemp3.tmp"), which stay until the exit clean-up.
void StickerPassPath(int pass, char* path, int capacity);

// Whether the DLL draws a sticker of this size (within STICKER_MAX_SIDE and
// STICKER_MAX_PIXELS); inline, so that the paste tools ask it without the
// decorated-text library.
inline bool StickerSizeRenders(int width, int height) {
  return width >= 1 && height >= 1 && width <= STICKER_MAX_SIDE && height <= STICKER_MAX_SIDE &&
         static_cast<int64_t>(width) * height <= STICKER_MAX_PIXELS;
}

// Renders the text of the text settings at their sticker size in the three
// passes (text, frame, backing paper): 8-bit pictures of that size with 0
// for full ink and 255 for none. The text picture is first softened by the
// shadow blur passes when shadow is set, by the text blur passes when not.
// 1, or 0 with nothing handed out when the size is one the DLL does not
// draw, the target cannot be made or a pass picture cannot be written or
// read back.
int StickerRunWith(const StickerCalls& calls, uint32_t owner, int shadow, c_Vms** text, c_Vms** frame,
                   c_Vms** backing);

// Composes the three pictures (which it frees) over white: the backing paper
// in its colour, the drop shadow of text and frame, the frame, then the text
// in the brush source of the canvas (the current colour where the canvas has
// no row). The picture is as large as the pictures grown by the shadow
// offset; its colour picture and coverage go to colour and mask. Null, with
// nothing handed out, when an image cannot be made.
c_Vms* StickerComposeImages(CanvData* canvas, c_Vms* text, c_Vms* frame, c_Vms* backing, c_Vms** colour,
                            c_Vms** mask);
