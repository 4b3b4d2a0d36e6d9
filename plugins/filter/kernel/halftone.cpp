// Printing screens: the halftone (black dots on white whose size follows the
// darkness of their cell) and the dot screen (cyan, magenta and yellow dots
// on three turned screens, as a colour print seen through a loupe).
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;

// floor() for the screen's coordinates, which stay far inside 32 bits; the
// library's floor is a slow call on the program's platform.
inline double Floor(double v) {
  const double whole = static_cast<double>(static_cast<int32_t>(v));
  return whole > v ? whole - 1 : whole;
}

// Whether a point at squared distance d2 from its dot's centre is inked,
// for a dot that covers ink / 255 of a cell of side cell: up to half the
// cell an ink dot grows; beyond it a paper dot shrinks in ink.
bool Inked(double d2, int32_t ink, int32_t cell) {
  const double area = static_cast<double>(cell) * cell / (255.0 * kPi);
  if (ink <= 127) return d2 <= area * ink;
  return d2 > area * (255 - ink);
}

// zk_half.dat: the middle value (at 4), 50..90; the cell grows from 4 to 12
// pixels as it falls.
const FilterField kHalftoneFields[] = {{4, 4, 50, 90, 70}};

int Halftone(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t cell = (100 - v[0]) / 5 + 2;
  for (int32_t top = 0; top < image.height; top += cell) {
    const int32_t bottom = top + cell < image.height ? top + cell : image.height;
    for (int32_t left = 0; left < image.width; left += cell) {
      const int32_t right = left + cell < image.width ? left + cell : image.width;
      int64_t sum = 0;
      for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) sum += FilterLuma(image.Row(y) + 3 * static_cast<int64_t>(x));
      const int64_t n = static_cast<int64_t>(right - left) * (bottom - top);
      const int32_t ink = 255 - static_cast<int32_t>((sum + n / 2) / n);
      for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
          // Twice the offset from the cell's centre, in whole numbers.
          const int32_t dx = 2 * (x - left) + 1 - cell, dy = 2 * (y - top) + 1 - cell;
          const uint8_t out = Inked((dx * dx + dy * dy) / 4.0, ink, cell) ? 0 : 255;
          uint8_t* p = image.Row(y) + 3 * static_cast<int64_t>(x);
          p[0] = p[1] = p[2] = out;
        }
      }
    }
  }
  return 1;
}

// flt13.dat: the cell size (byte 84), which Touch scales.
const FilterField kDotScreenFields[] = {{84, 1, 2, 10, 6}};
// The screens' angles in degrees: cyan (from red), magenta (from green),
// yellow (from blue), for the channels red, green, blue.
const double kScreenDegrees[3] = {15.0, 75.0, 0.0};

int DotScreen(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t cell = v[0] < 2 ? 2 : v[0];
  FilterPicture source(image);
  if (!source.Valid()) return 0;
  double cosines[3], sines[3];
  for (int k = 0; k < 3; ++k) {
    cosines[k] = std::cos(kScreenDegrees[k] * kPi / 180.0);
    sines[k] = std::sin(kScreenDegrees[k] * kPi / 180.0);
  }
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      const double px = x + 0.5, py = y + 0.5;
      for (int k = 0; k < 3; ++k) {
        const double c = cosines[k], s = sines[k];
        const double u = px * c + py * s, w = -px * s + py * c;
        const double cu = (Floor(u / cell) + 0.5) * cell, cw = (Floor(w / cell) + 0.5) * cell;
        const int32_t sx = static_cast<int32_t>(Floor(cu * c - cw * s));
        const int32_t sy = static_cast<int32_t>(Floor(cu * s + cw * c));
        const int32_t ink = 255 - source.At(sx, sy)[2 - k];
        p[2 - k] = Inked((u - cu) * (u - cu) + (w - cw) * (w - cw), ink, cell) ? 0 : 255;
      }
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterHalftone = {"zk_half", u8"ハーフトーン", kFilterKindBitmap, "zk_half.dat", kHalftoneFields,
                                      1, -1, Halftone, nullptr};
const FilterPlugin kFilterDotScreen = {"flt13", u8"網点", kFilterKindScript, "flt13.dat", kDotScreenFields, 1, 0,
                                       DotScreen, nullptr};
