// The shapes of a sticker: its paper, its frame and the box that the lines
// share, in continuous picture coordinates (pixel x covers x..x + 1), and
// the spans of the paper and the frame on one row, from which the drawing
// counts the covered sub-samples of every pixel.
#pragma once

#include "plugins/sticker/sticker_job.h"

enum StickerFrameKind {
  kStickerRim,     // no enclosing frame: the letters are rimmed
  kStickerRing,    // an elliptic ring
  kStickerBorder,  // a rectangular border
};

struct StickerBox {
  double x0, y0, x1, y1;
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

struct StickerFrame {
  StickerBox picture;  // the clip rectangle
  int kind;
  double width;   // of the ring, the border or the rim
  double corner;  // radius of the paper's rounded corners (rim kind)
  StickerBox box; // where the lines go; empty when the frame leaves no room
  bool HasBox() const { return box.Width() >= 2 && box.Height() >= 2; }
};

StickerFrame StickerFrameOf(const StickerJob& job);
// The share of the box of line i of count lines.
StickerBox StickerLineSlot(const StickerFrame& frame, int line, int count);

// Up to two half-open spans [a, b) of the shape on the horizontal line at
// height y, in increasing order; the number of spans.
int StickerPaperSpans(const StickerFrame& frame, double y, double spans[2][2]);
int StickerFrameSpans(const StickerFrame& frame, double y, double spans[2][2]);

// Adds to counts[x - x0] (x0..x1) the number of sub-sample columns of each
// pixel (s a pixel, centres at (k + 0.5) / s) that lie in [a, b).
void StickerCountSpan(double a, double b, int x0, int x1, int s, uint16_t* counts);
