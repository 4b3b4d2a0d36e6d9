// The brush sources: before a row of a dab (or of a fill) is blended into
// the layer, the source of the brush kind decides the colour of each pixel,
// its alpha, how strongly it is kept from change (the row mask) and how the
// blend treats the layer alpha. The rows are those of the row blender,
// indexed from x0.
#pragma once

#include <cstdint>

struct CanvData;
struct DibRec;

// Brush kinds (PenKind); the tools choose 0, 2, 3, 7, 11 and 20.
enum PenKindId {
  kPenColour = 0,
  kPenGradation = 1,  // no source
  kPenBlur = 2,
  kPenSmudge = 3,
  kPenStir = 4,
  kPenAverage = 5,
  kPenTexture = 6,
  kPenEraser = 7,
  kPenNoise = 8,
  kPenRotR = 9,
  kPenRotL = 10,
  kPenClone = 11,
  kPenLayer = 12,      // painted as the texture
  kPenClipboard = 13,  // painted as the texture
  kPenRainbow = 20,
};

// The footprint that smudge and rotate can capture, per side.
constexpr int kCaptureSide = 290;
// A clone offset x below this means there is no clone source.
constexpr int kNoCloneSource = -1000;

// The workspace of the sources.
struct PenWork {
  uint8_t captureColour[kCaptureSide * kCaptureSide * 4];
  uint8_t captureMask[kCaptureSide * kCaptureSide];  // 0 usable, 255 not
  uint8_t captureAlpha[kCaptureSide * kCaptureSide];
  DibRec* texture;         // 8 or 32 bits; nothing loads one
  int32_t captureWidth, captureHeight;
  int32_t captureCounter;  // dab counter of the last capture, -1 none
};
extern PenWork g_PenWork;

// The clone offset: canvas pixels from the painted point to the copied one;
// x below kNoCloneSource means there is no clone source. It lives for the
// run, (-2000, -64) at start.
extern int32_t PenCloneSrcX, PenCloneSrcY;

// Fills the rows for x0..x1 of canvas row y from the source of PenKind; the
// box is the dab's footprint (for fills, the shape's box). Afterwards the
// layer's protect row (colour plane) and, in fill mode, the selection
// mask's row are ORed into the mask row. Returns 0 when the row lies off
// the canvas or the kind has no source: nothing is to be painted then.
int PenSrcRow(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1,
              int boxLeft, int boxTop, int boxRight, int boxBottom, int* kind);

// The sources, each with PenSrcRow's shape and without its last two steps.
typedef int (*PenSrcFn)(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0,
                        int x1, int boxLeft, int boxTop, int boxRight, int boxBottom, int* kind);
int PenSrcColour(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcPattern(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcBlur(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcSmudge(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcStir(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcAverage(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcTexture(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcEraser(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcNoise(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcRotR(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcRotL(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcClone(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
int PenSrcRainbow(CanvData*, uint8_t*, uint8_t*, uint8_t*, int, int, int, int, int, int, int, int*);
// The source of a brush kind; null for the kinds without one.
PenSrcFn PenSrcOf(int penKind);

// The clone source from a Shift-drag of the left button on the canvas's
// display window: a dotted line follows the drag, and the drag from the spot
// to copy to the spot where painting starts becomes the clone offset in
// canvas pixels. 0 without a canvas.
int32_t PenCloneSetSource(CanvData* canvas);

// The pattern image of a correction dialog made canvas-sized at the
// current plane's position, with the plane after the current one (the
// layer alpha of a colour plane) as its alpha; pattern mode 0.
void PenPatternPlace(CanvData* canvas);
// The current plane (and the layer alpha of a colour plane) copied as the
// snapshot that restore painting paints back; nothing is kept when the
// copy of the plane cannot be made.
void PenSnapshot(CanvData* canvas);
// Frees the pattern and the snapshot images, pattern mode 0, no restore
// source; with the brush tool current, presses the layer tool's button.
void PenSrcClear();
