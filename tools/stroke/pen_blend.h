// The row blender through which every paint reaches a layer: the brush
// dabs, the shape fills, the floating paste and the filter results hand it
// a source colour row, a source alpha row, a row mask and a weight row, so
// that the paint opacity, the density, the channel locks and the layer's
// protect masks apply to all of them.
//
// Rows are indexed from the span's left end x0: colour rows 4 bytes a pixel
// (blue, green, red, a byte without colour), the others 1 byte a pixel.
#pragma once

#include <cstdint>

struct CanvData;

// How a source's row treats the layer alpha.
enum SrcKind {
  kSrcPaint = 0,      // the alpha grows toward opaque
  kSrcAlphaMove = 1,  // the alpha moves toward the source alpha (eraser, restore)
  kSrcKeepAlpha = 2,  // the alpha stays
};

// Blends the span x0..x1 of canvas row y into the current plane. The mask
// row holds 0 to paint fully, 255 to leave a pixel, values between weaken
// the paint; with addProtect (on a colour plane) the layer's protect row is
// ORed into it first, in the caller's buffer. Returns 1 when the span met
// the plane.
int PenApplyRow(CanvData* canvas, const uint8_t* colourRow, const uint8_t* weightRow, const uint8_t* alphaRow,
                uint8_t* maskRow, int kind, int y, int x0, int x1, int addProtect);
// On a colour plane, ORs the layer's protect row over x0..x1 of row y into
// the mask row; on other planes the mask stays.
void PenAddProtect(CanvData* canvas, int y, int x0, int x1, uint8_t* maskRow);
// Sets the mask row over x0..x1 of row y to 255 on the columns beyond the
// canvas's left and right edges, so that a dab leaves the part of a layer
// off the canvas alone. Returns 0 when the row lies above or below the
// canvas or the span misses it (nothing to paint).
int PenKeepToCanvas(const CanvData* canvas, int y, int x0, int x1, uint8_t* maskRow);
// The blend itself.
int PenBlendRow(CanvData* canvas, const uint8_t* colourRow, const uint8_t* weightRow, const uint8_t* alphaRow,
                const uint8_t* maskRow, int kind, int y, int x0, int x1);
