/*
 * Evaluates the control points into 256 doubles and derives the value and slope tables from them.
 * Each table call runs Build on the caller's current points first, so no earlier call is needed,
 * but it also replaces the stored curve. Build and Slopes both ask UsesSpline, so the curve and
 * its angles take the same path. The integer helpers at the end stand apart from the class.
 */
#include "core/base/curve_table.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr double kHalfPi = 1.570795;
// With these factors the angle 0 lands near 128 in the byte table and near 10,000 in the word
// table.
constexpr double kByteSlope = 81.4873996925124;
constexpr double kWordSlope = 6366.203100977531;

double Clamp255(double v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// (a + pi / 2) * scale, truncated and clamped to 0..top.
int SlopeValue(double angle, double scale, int top) {
  double v = (angle + kHalfPi) * scale;
  // Written as a negation so that NaN also gives 0 instead of reaching the cast.
  if (!(v > 0)) return 0;
  return v >= top ? top : static_cast<int>(v);
}
}  // namespace

bool c_CurveTable::UsesSpline(int mode) const {
  if (mode != kSpline || *m_count <= 2) return false;
  for (int i = 1; i < *m_count; ++i)
    if (m_xs[i] <= m_xs[i - 1]) return false;  // the spline would divide by zero
  return true;
}

void c_CurveTable::Build(int mode) {
  if (*m_count < 2) return;
  if (UsesSpline(mode))
    BuildSpline();
  else
    BuildLines();
}

void c_CurveTable::BuildLines() {
  for (int i = 0; i + 1 < *m_count; ++i) {
    const int x0 = m_xs[i], x1 = m_xs[i + 1], y0 = m_ys[i], y1 = m_ys[i + 1];
    if (x1 < x0) continue;
    // Equal x would divide by zero below. A following segment that starts at this x overwrites the
    // entry with its own first y.
    if (x1 == x0) {
      m_curve[x0] = y0;
      continue;
    }
    for (int x = x0; x <= x1; ++x) m_curve[x] = y0 + static_cast<double>(x - x0) * (y1 - y0) / (x1 - x0);
  }
}

void c_CurveTable::BuildSpline() {
  const int n = *m_count;
  // Second derivatives of the natural spline by the tridiagonal sweep.
  std::vector<double> second(n, 0.0), u(n, 0.0);
  // Forward sweep: second[i] holds the elimination factor for now and u[i] the reduced right side.
  // Both are 0 at index 0, which is the natural end condition.
  for (int i = 1; i < n - 1; ++i) {
    const double sig = static_cast<double>(m_xs[i] - m_xs[i - 1]) / (m_xs[i + 1] - m_xs[i - 1]);
    const double p = sig * second[i - 1] + 2.0;
    second[i] = (sig - 1.0) / p;
    const double slopeRight = static_cast<double>(m_ys[i + 1] - m_ys[i]) / (m_xs[i + 1] - m_xs[i]);
    const double slopeLeft = static_cast<double>(m_ys[i] - m_ys[i - 1]) / (m_xs[i] - m_xs[i - 1]);
    u[i] = (6.0 * (slopeRight - slopeLeft) / (m_xs[i + 1] - m_xs[i - 1]) - sig * u[i - 1]) / p;
  }
  second[n - 1] = 0.0;
  // Back substitution turns the factors into the real second derivatives, so it must run downwards
  // from the last point.
  for (int k = n - 2; k >= 0; --k) second[k] = second[k] * second[k + 1] + u[k];

  for (int x = 0; x < 256; ++x) {
    // The segment lo..lo + 1 that holds x (the end segments beyond the points).
    int lo = 0, hi = n - 1;
    // Halves the range until lo is the last point at or before x; an x left of all points keeps
    // the first segment, one to the right the last.
    while (hi - lo > 1) {
      int mid = (hi + lo) / 2;
      if (m_xs[mid] > x)
        hi = mid;
      else
        lo = mid;
    }
    // Never 0, because UsesSpline has checked that x ascends strictly.
    const double h = m_xs[hi] - m_xs[lo];
    const double a = (m_xs[hi] - x) / h, b = (x - m_xs[lo]) / h;
    // Linear blend plus cubic correction. Points (0, 0), (100, 150), (200, 200) give second[1] =
    // -0.015, so x = 50 yields 75 + 9.375 = 84.375.
    m_curve[x] = a * m_ys[lo] + b * m_ys[hi] +
                 ((a * a * a - a) * second[lo] + (b * b * b - b) * second[hi]) * (h * h) / 6.0;
  }
}

void c_CurveTable::CopyCurve(int mode, double* out) {
  Build(mode);
  for (int x = 0; x < 256; ++x) out[x] = m_curve[x];
}

void c_CurveTable::ByteTable(int mode, uint8_t* out) {
  Build(mode);
  // A spline can overshoot 0..255 between its points, so the clamp has to come before the
  // narrowing cast.
  for (int x = 0; x < 256; ++x) out[x] = static_cast<uint8_t>(Clamp255(m_curve[x]));
}

void c_CurveTable::Slopes(int mode, bool clampValues, double* out) {
  // Clears first, since entries outside the segments are not written below, and with fewer than
  // two points none is.
  for (int x = 0; x < 256; ++x) out[x] = 0.0;
  Build(mode);
  if (UsesSpline(mode)) {
    // Starting from the curve's own first value makes the angle at x = 0 come out as 0.
    double previous = clampValues ? Clamp255(m_curve[0]) : m_curve[0];
    for (int x = 0; x < 256; ++x) {
      const double value = clampValues ? Clamp255(m_curve[x]) : m_curve[x];
      out[x] = std::atan(value - previous);
      previous = value;
    }
    return;
  }
  // Straight segments take their angles from the points, whose y values are bytes already, so
  // clampValues plays no part here. Where two segments share an x, the later one sets the angle.
  for (int i = 0; i + 1 < *m_count; ++i) {
    const int x0 = m_xs[i], x1 = m_xs[i + 1];
    if (x1 < x0) continue;
    const double angle = x1 == x0 ? 0.0 : std::atan(static_cast<double>(m_ys[i + 1] - m_ys[i]) / (x1 - x0));
    for (int x = x0; x <= x1; ++x) out[x] = angle;
  }
}

void c_CurveTable::SlopeRadians(int mode, double* out) { Slopes(mode, false, out); }

void c_CurveTable::SlopeBytes(int mode, uint8_t* out) {
  double angles[256];
  Slopes(mode, true, angles);
  for (int x = 0; x < 256; ++x) out[x] = static_cast<uint8_t>(SlopeValue(angles[x], kByteSlope, 255));
}

void c_CurveTable::SlopeWords(int mode, uint16_t* out) {
  double angles[256];
  Slopes(mode, true, angles);
  for (int x = 0; x < 256; ++x) out[x] = static_cast<uint16_t>(SlopeValue(angles[x], kWordSlope, 20000));
}

uint32_t IntSqrt(uint32_t value) {
  if (value == 0) return 0;
  // Doubling r while halving v ends at a power of two not below the floor of the root, which the
  // descent below needs.
  uint64_t r = 1, v = value;
  while (r < v) {
    r *= 2;
    v /= 2;
  }
  // Newton steps run until they stop falling: for 10 the start is 4, then 3, then 3 again, so the
  // result is 3.
  for (;;) {
    uint64_t q = (r + value / r) / 2;
    if (q >= r) break;
    r = q;
  }
  return static_cast<uint32_t>(r);
}

int32_t RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  const double magnitude = std::fabs(value);
  double whole = std::floor(magnitude);
  // Comparing the fraction avoids adding 0.5 first, which would round a value just below 0.5 up to
  // 1.
  if (magnitude - whole >= 0.5) whole += 1;
  // Within the range checked above, so the negated whole fits as well.
  const int64_t rounded = static_cast<int64_t>(whole);
  return static_cast<int32_t>(value < 0 ? -rounded : rounded);
}

int32_t ShiftSigned(int32_t value, int n) {
  if (n >= 32) return 0;
  // Shifts as unsigned so that negative values and lost high bits stay well defined.
  if (n >= 0) return static_cast<int32_t>(static_cast<uint32_t>(value) << n);
  if (n <= -32) return value < 0 ? -1 : 0;
  return value >> -n;
}
