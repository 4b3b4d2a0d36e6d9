// Edge snapping for the edge-following tools: the Sobel edge strength of a
// pixel's grey, the strongest edge near a point, and the best edge near a
// point that resembles a reference (strength and grey). The pixels come
// from a plane read by rows; neighbours outside it read the nearest pixel
// inside.
#pragma once

#include <cstdint>

// A plane of width by height pixels with its top-left at (left, top) in
// canvas pixels; readRow fills x1 - x0 + 1 four-byte pixels (blue, green,
// red, a fourth byte) of a row inside the plane.
struct EdgeSource {
  int left, top, width, height;
  void* context;
  void (*readRow)(void* context, int y, int x0, int x1, uint8_t* bgrx);
};

// The grey of a pixel for edge work: blue carries the largest weight.
inline int EdgeGrey(int red, int green, int blue) { return (151 * blue + 77 * green + 28 * red) / 256; }

// 0..255: trunc(sqrt(gx^2 + gy^2)) of the 3 x 3 Sobel kernels, at most 255.
int EdgeStrength(int x, int y, const EdgeSource& source);
// The candidate within radius (a square) of the highest strength less four
// times its whole distance from (x, y), when that is above 0; else the
// point itself with strength 0. Returns the strength.
int EdgeSnap(int* outX, int* outY, int x, int y, int radius, const EdgeSource& source);
// The score of a candidate at (dx, dy) from the centre, the centre (ex, ey)
// from the reference, of strength s differing by ds in strength and dg in
// grey from the reference; never below 0.
int EdgeScore(int dx, int dy, int ex, int ey, int s, int ds, int dg);
// The first candidate within radius of the strictly highest positive
// score against the reference point and strength; else the point itself
// with strength 0. Returns the strength.
int EdgeSearch(int* outX, int* outY, int x, int y, int refX, int refY, int refStrength, int radius,
               const EdgeSource& source);
