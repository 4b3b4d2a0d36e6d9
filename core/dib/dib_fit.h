// Where fitted drawings land: the geometry of the fitted draws of records,
// packed bitmaps and paged images, kept apart from the drawing so that it can
// be checked without a device context.
#pragma once

struct DibPlacement {
  int x, y;           // top-left corner of the drawing
  int width, height;  // drawn size
  bool scaled;        // false: drawn 1:1
};

// Fits a bitmap into the interior of the rectangle x0..x1, y0..y1, which
// starts at (x0 + 1, y0 + 1) and is x1 - x0 - 2 by y1 - y0 - 2. A bitmap that
// fits is drawn 1:1 when keepWhenFits is set; every other is scaled by
// s = max(width / interior width, height / interior height), each side
// truncated and at least 1. Centred by integer halves. False when the
// interior is empty.
bool DibFitInterior(int width, int height, int x0, int y0, int x1, int y1, bool keepWhenFits, DibPlacement* out);

// Fits an image into the whole inclusive rectangle x0..x1, y0..y1: 1:1 when
// it fits and keepWhenFits is set; else the rectangle's size, or with
// keepAspect the truncated width / s by height / s with
// s = max(width / rectangle width, height / rectangle height). Centred by
// integer halves.
void DibFitRect(int width, int height, int x0, int y0, int x1, int y1, bool keepWhenFits, bool keepAspect,
                DibPlacement* out);
