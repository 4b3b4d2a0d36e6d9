// The brush tip: the weight pattern one dab lays down, a 16-bit image held
// as two byte images (high and low byte) in the paint settings. The tip is
// built from the pen radii and the tip type, rebuilt before every dab for
// the random types, and handed to the dabs row by row; only the high byte
// weighs a dab.
#pragma once

#include <cstddef>
#include <cstdint>

// Builds the tip anew. With reload the radii and the tip type come from the
// current pen preset first. A build whose images cannot be made keeps the
// tip that was there (the anti-aliased ellipse says so once a run: the
// message "メモリー不足"); returns 1 when the tip was built.
int PenTipBuild(int reload);

// The size of the tip a dab gets: the pattern's in pattern mode (a pattern
// image stamped by the colour brush), else the tip images'.
void PenTipDims(int* width, int* height);
// Copies the tip into two byte buffers of width x height (row-major); in
// pattern mode the high bytes are all 255 and the low bytes 0. A random tip
// is rebuilt first. Returns 0, with the size still reported, when the
// buffers hold fewer than width x height bytes.
int PenTipImage(uint8_t* high, uint8_t* low, size_t capacity, int* width, int* height);
// The smaller side of the tip (of the pattern in pattern mode); 0 without a
// tip.
int32_t PenTipSize();
// Frees both tip images and what the builder keeps (at exit).
void PenTipFree();

// Makes the 8-bit records of a new tip (zero-filled); tests hand in one
// that refuses, to see a failed build. Returns the previous maker.
struct DibRec;
typedef DibRec* (*TipImageMaker)(int width, int height);
TipImageMaker PenTipSetImageMaker(TipImageMaker maker);
