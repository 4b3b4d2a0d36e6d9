// A 256-entry curve through control points on the 0..255 square, as straight
// segments or as a natural cubic spline, with the value and slope tables
// derived from it. The points stay the caller's: the table keeps pointers to
// their count and to their x (ascending) and y values.
#pragma once

#include <cstdint>

class c_CurveTable {
 public:
  // Build mode that asks for the spline; any other mode gives straight
  // segments.
  static constexpr int kSpline = 2;

  c_CurveTable(const int* count, const uint8_t* xs, const uint8_t* ys) : m_count(count), m_xs(xs), m_ys(ys) {}

  // Fills the curve. The spline (second derivatives 0 at both ends) needs
  // more than two points with strictly ascending x; otherwise, also for two
  // points, every pair of neighbours with x0 <= x1 is joined by a straight
  // segment (a pair with equal x gives y0). Fewer than two points leave the
  // curve as it was. Entries no segment covers keep their values.
  void Build(int mode);
  // Build, then copy out the 256 values.
  void CopyCurve(int mode, double* out);
  // Build, then each value clamped to 0..255 and truncated.
  void ByteTable(int mode, uint8_t* out);
  // Build, then the slope angle at every x: in radians; as bytes
  // (a + 1.570795) * 81.4873996925124 truncated and clamped to 0..255; as
  // 16-bit values (a + 1.570795) * 6366.203100977531 truncated and clamped
  // to 0..20,000. Flat and vertical segments, and x that no segment covers,
  // have the angle 0.
  void SlopeRadians(int mode, double* out);
  void SlopeBytes(int mode, uint8_t* out);
  void SlopeWords(int mode, uint16_t* out);

  const double* Curve() const { return m_curve; }

 private:
  bool UsesSpline(int mode) const;
  void BuildLines();
  void BuildSpline();
  // Angles of the straight segments written over their x ranges, or of the
  // spline's neighbouring values (clamped to 0..255 first when asked).
  void Slopes(int mode, bool clampValues, double* out);

  const int* m_count;
  const uint8_t* m_xs;
  const uint8_t* m_ys;
  double m_curve[256] = {};
};

// Three ints taken as one record.
struct IntTriple {
  int32_t a, b, c;
};
inline IntTriple MakeIntTriple(int32_t a, int32_t b, int32_t c) { return IntTriple{a, b, c}; }

// Floor of the square root (0 for 0).
uint32_t IntSqrt(uint32_t value);
// Nearest int, halves away from zero (2.5 gives 3, -2.5 gives -3); values
// beyond the int range give its ends, NaN gives 0.
int32_t RoundToInt(double value);
// value shifted left by n for n >= 0 and arithmetically right by -n for
// n < 0, in 32 bits: bits shifted out are lost (a left shift of 32 or more
// gives 0, a right shift of 32 or more gives 0 or -1 by the sign).
int32_t ShiftSigned(int32_t value, int n);
