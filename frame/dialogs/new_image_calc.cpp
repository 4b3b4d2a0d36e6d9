/*
 * Converts a picture size between pixels, millimetres and inches. Pixels are the result the other
 * pairs are derived from, while a length in the current unit can set the pixels in turn. Each
 * conversion uses the resolution in the same NewImageValues, so that field must be set before a
 * conversion is called.
 */
#include "frame/dialogs/new_image_calc.h"

#include <cstring>
#include <utility>

// Sizes are taken as they stand, without turning: A4 is listed wide and 名刺 tall. NewImageOrient
// turns them on request.
const PaperEntry PaperTable[] = {
    {"任意", 0, 0, kPaperNoSize},
    {"B5", 257, 182, kPaperMm},
    {"B4", 364, 257, kPaperMm},
    {"A4", 297, 210, kPaperMm},
    {"ハガキ", 148, 100.9f, kPaperMm},
    {"VGA [640 x 480]", 640, 480, kPaperPixels},
    {"SVGA [800 x 600]", 800, 600, kPaperPixels},
    {"XGA [1024 x 768]", 1024, 768, kPaperPixels},
    {"SXGA [1280 x 1024]", 1280, 1024, kPaperPixels},
    {"リンクバナー [200 x 40]", 200, 40, kPaperPixels},
    {"リンクバナー [88 x 31]", 88, 31, kPaperPixels},
    {"Lサイズ", 89, 127, kPaperMm},
    {"2Lサイズ", 127, 178, kPaperMm},
    {"KGサイズ", 102, 152, kPaperMm},
    {"6つ切り", 203, 254, kPaperMm},
    {"4つ切り", 254, 305, kPaperMm},
    {"名刺", 55, 91, kPaperMm},
    {"CDライナー", 121, 120, kPaperMm},
    {"パノラマ", 250, 100, kPaperMm},
    {"-", 0, 0, kPaperNoSize},
};

namespace {

// Keeps the divisions below from dividing by zero or by a negative resolution.
int DividingResolution(int resolution) { return resolution < 1 ? 1 : resolution; }

// Rounds half up and keeps the side within 1..30,000; the bounds are
// applied before the conversion to an integer, so that no length overflows.
int PixelSide(double exact) {
  double rounded = exact + 0.5;
  // Written as a negated test because a comparison with a NaN is false. A length of 0.3 pixels
  // becomes 0.8 here and gives 1.
  if (!(rounded >= 1.0)) return 1;  // also a NaN
  if (rounded >= kNewImagePixelMax) return kNewImagePixelMax;
  return static_cast<int>(rounded);
}

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int PaperCount() {
  int n = 0;
  while (std::strcmp(PaperTable[n].name, "-") != 0) ++n;
  return n;
}

float NewImageMmFromPixels(int pixels, int resolution) {
  return static_cast<float>(pixels * 25.4 / DividingResolution(resolution));
}

float NewImageInchFromPixels(int pixels, int resolution) {
  return static_cast<float>(static_cast<double>(pixels) / DividingResolution(resolution));
}

// The factor is inches per millimetre, 1 / 25.4. A4's 297 mm at 96 dpi is 1122.52 pixels, which
// rounds to 1123.
int NewImagePixelsFromMm(float mm, int resolution) {
  return PixelSide(static_cast<double>(mm) * resolution * 0.03937008);
}

int NewImagePixelsFromInch(float inches, int resolution) {
  return PixelSide(static_cast<double>(inches) * resolution);
}

NewImageValues NewImageOpen(int width, int height, int resolution) {
  NewImageValues v = {};
  v.pixelWidth = ClampInt(width, 1, kNewImagePixelMax);
  v.pixelHeight = ClampInt(height, 1, kNewImagePixelMax);
  // The resolution is settled before the lengths are computed from it; one out of range is
  // replaced by the default, not clamped as the sides are.
  v.resolution = resolution >= 1 && resolution <= kNewImageResolutionMax ? resolution : kNewImageResolutionDefault;
  v.unit = kUnitPixel;
  NewImageLengthsFromPixels(&v);
  return v;
}

void NewImageLengthsFromPixels(NewImageValues* v) {
  v->mmWidth = NewImageMmFromPixels(v->pixelWidth, v->resolution);
  v->mmHeight = NewImageMmFromPixels(v->pixelHeight, v->resolution);
  v->inchWidth = NewImageInchFromPixels(v->pixelWidth, v->resolution);
  v->inchHeight = NewImageInchFromPixels(v->pixelHeight, v->resolution);
}

// With the pixel unit neither test matches, so the pixels stay as they are.
void NewImagePixelSideFromUnit(NewImageValues* v, bool height) {
  int32_t& pixels = height ? v->pixelHeight : v->pixelWidth;
  if (v->unit == kUnitMm) pixels = NewImagePixelsFromMm(height ? v->mmHeight : v->mmWidth, v->resolution);
  if (v->unit == kUnitInch) pixels = NewImagePixelsFromInch(height ? v->inchHeight : v->inchWidth, v->resolution);
}

void NewImagePixelsFromUnit(NewImageValues* v) {
  NewImagePixelSideFromUnit(v, false);
  NewImagePixelSideFromUnit(v, true);
}

bool NewImageApplyPaper(NewImageValues* v, int index) {
  if (index < 1 || index >= PaperCount()) return false;
  const PaperEntry& p = PaperTable[index];
  if (p.kind == kPaperPixels) {
    v->unit = kUnitPixel;
    v->pixelWidth = static_cast<int32_t>(p.width);
    v->pixelHeight = static_cast<int32_t>(p.height);
    NewImageLengthsFromPixels(v);
    return true;
  }
  if (p.kind != kPaperMm) return false;
  // The millimetres keep the paper's exact size: A4 stays 297, where its 1123 pixels at 96 dpi
  // would convert back to about 297.13. The inches do come from the rounded pixels. The unit is
  // left alone, unlike for a screen size.
  v->mmWidth = p.width;
  v->mmHeight = p.height;
  v->pixelWidth = NewImagePixelsFromMm(p.width, v->resolution);
  v->pixelHeight = NewImagePixelsFromMm(p.height, v->resolution);
  v->inchWidth = NewImageInchFromPixels(v->pixelWidth, v->resolution);
  v->inchHeight = NewImageInchFromPixels(v->pixelHeight, v->resolution);
  return true;
}

void NewImageOrient(NewImageValues* v, bool landscape) {
  // Both comparisons are strict, so a square is not swapped. The lengths are recomputed even
  // without a swap, which can replace an exact paper length by the rounded one.
  bool swap = landscape ? v->pixelWidth < v->pixelHeight : v->pixelHeight < v->pixelWidth;
  if (swap) std::swap(v->pixelWidth, v->pixelHeight);
  NewImageLengthsFromPixels(v);
}
