// The values of the new-image dialog and the arithmetic between its units:
// the size in pixels (the result), the same size in millimetres and in
// inches, the resolution, and the paper and screen sizes it can start
// from. Pure functions; the dialog's window side is in new_image_dlg.h.
#pragma once

#include <cstdint>

#include "res/ids.h"

// Where a paper entry's size is given.
enum PaperKind {
  kPaperMm = 0,
  kPaperPixels = 1,
  kPaperNoSize = 2,
};

struct PaperEntry {
  char name[64];  // code page 932
  float width;
  float height;
  int32_t kind;  // PaperKind
};
static_assert(sizeof(PaperEntry) == 76, "a paper entry is 76 bytes");

// The paper sizes in list order, ended by an entry named "-". Entry 0
// ("任意") has no size. The list shows string-table entries
// IDS_PAPER_ANY + index, which read the same as the names.
extern const PaperEntry PaperTable[];

// The number of entries before the "-" end.
int PaperCount();

// Units of the size fields, in the order of the unit list.
enum NewImageUnit {
  kUnitPixel = 0,
  kUnitMm = 1,
  kUnitInch = 2,
};

// Bounds of the fields.
constexpr int kNewImagePixelMax = 30000;
constexpr float kNewImageLengthMax = 1000.0f;   // typed millimetres and inches
constexpr float kNewImageInchStepMax = 100.0f;  // the inch spin stops here
constexpr int kNewImageResolutionMax = 10000;
constexpr int kNewImageResolutionDefault = 96;

struct NewImageValues {
  int32_t pixelWidth, pixelHeight;
  float mmWidth, mmHeight;
  float inchWidth, inchHeight;
  int32_t resolution;  // dots per inch
  int32_t unit;        // NewImageUnit
};

// Lengths from pixels at resolution r (below 1 counts as 1).
float NewImageMmFromPixels(int pixels, int resolution);
float NewImageInchFromPixels(int pixels, int resolution);
// Pixels from a length, rounded half up. A canvas side is 1..30,000 pixels,
// so the result is kept within those bounds: a large length at a high
// resolution gives 30,000, a tiny one at a low resolution gives 1.
int NewImagePixelsFromMm(float mm, int resolution);
int NewImagePixelsFromInch(float inches, int resolution);

// The values at the dialog's opening from the remembered size and
// resolution: the unit pixel, the lengths from the pixels. A remembered
// resolution of 0, or one outside 1..10,000, gives 96; a side outside
// 1..30,000 is brought within it.
NewImageValues NewImageOpen(int width, int height, int resolution);

// The millimetre and inch pairs from the pixel pair.
void NewImageLengthsFromPixels(NewImageValues* v);
// The pixel pair from the pair of the current unit (pixel: unchanged).
void NewImagePixelsFromUnit(NewImageValues* v);
// One side's pixels from that side's length in the current unit.
void NewImagePixelSideFromUnit(NewImageValues* v, bool height);

// Takes paper entry index (1 .. PaperCount() - 1; others change nothing): a
// screen size sets the pixels and switches to the pixel unit, a paper size
// sets the millimetres and converts them at the current resolution; the
// other pairs follow from the pixels. Returns true when the values changed.
bool NewImageApplyPaper(NewImageValues* v, int index);

// Turns the size landscape (width at least the height) or portrait, then
// recomputes the lengths from the pixels.
void NewImageOrient(NewImageValues* v, bool landscape);
