/*
 * Turns a small window of plane pixels into greys and looks in it for the pixel that makes the
 * best edge. The public functions build a GreyWindow one pixel larger on each side than the square
 * they examine, because a Sobel strength needs its eight neighbours. The two searches share
 * BestAround and differ only in the score they pass in. Nothing is kept between calls, so each
 * call reads its pixels anew.
 */
#include "tools/select/edge_snap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Greys of a window of canvas pixels, each read from the nearest pixel of
// the plane.
class GreyWindow {
 public:
  GreyWindow(const EdgeSource& source, int x0, int y0, int x1, int y1)
      : m_x0(x0), m_y0(y0), m_w(x1 - x0 + 1), m_h(y1 - y0 + 1), m_grey(static_cast<size_t>(m_w) * m_h, 0) {
    // With no pixels to read the greys stay 0, so strengths are 0 and no candidate scores above 0.
    if (source.width < 1 || source.height < 1 || !source.readRow) return;
    const int right = source.left + source.width - 1, bottom = source.top + source.height - 1;
    const int c0 = std::clamp(x0, source.left, right), c1 = std::clamp(x1, source.left, right);
    std::vector<uint8_t> row(static_cast<size_t>(c1 - c0 + 1) * 4);
    int readY = 0;
    bool haveRow = false;
    for (int j = 0; j < m_h; ++j) {
      const int y = std::clamp(y0 + j, source.top, bottom);
      // Window rows beyond the plane clamp to the same y, so the row buffer is used again instead
      // of being read again.
      if (!haveRow || y != readY) {
        source.readRow(source.context, y, c0, c1, row.data());
        readY = y;
        haveRow = true;
      }
      for (int i = 0; i < m_w; ++i) {
        const uint8_t* p = &row[static_cast<size_t>(std::clamp(x0 + i, c0, c1) - c0) * 4];
        m_grey[static_cast<size_t>(j) * m_w + i] = EdgeGrey(p[2], p[1], p[0]);
      }
    }
  }
  int At(int x, int y) const { return m_grey[static_cast<size_t>(y - m_y0) * m_w + (x - m_x0)]; }
  // The Sobel strength at a canvas pixel whose eight neighbours lie in the
  // window.
  int Strength(int x, int y) const {
    // The centre's own grey plays no part. A vertical step from grey 0 to 10 gives gx = -40, gy =
    // 0 and strength 40; a step of 64 already reaches the cap of 255.
    const int a = At(x - 1, y - 1), b = At(x, y - 1), c = At(x + 1, y - 1);
    const int d = At(x - 1, y), f = At(x + 1, y);
    const int g = At(x - 1, y + 1), h = At(x, y + 1), k = At(x + 1, y + 1);
    const int gy = a + 2 * b + c - g - 2 * h - k;
    const int gx = a - c + 2 * d - 2 * f + g - k;
    return std::min(255, static_cast<int>(std::sqrt(double(gx) * gx + double(gy) * gy)));
  }

 private:
  // The order matters: m_grey is initialised last, from m_w and m_h.
  int m_x0, m_y0, m_w, m_h;
  std::vector<int> m_grey;
};

int WholeDistance(int dx, int dy) { return static_cast<int>(std::sqrt(double(dx) * dx + double(dy) * dy)); }

}  // namespace

int EdgeStrength(int x, int y, const EdgeSource& source) {
  const GreyWindow window(source, x - 1, y - 1, x + 1, y + 1);
  return window.Strength(x, y);
}

namespace {

// The pixel of the square of the radius around (x, y) with the highest
// score above 0 (the first of equal ones), or (x, y) itself; its edge
// strength, 0 for (x, y) itself.
template <typename Score>
int BestAround(int* outX, int* outY, int x, int y, int radius, const GreyWindow& window, Score score) {
  int best = 0, bestX = x, bestY = y, bestStrength = 0;
  for (int j = y - radius; j <= y + radius; ++j)
    for (int i = x - radius; i <= x + radius; ++i) {
      const int s = window.Strength(i, j);
      const int value = score(i, j, s);
      if (value > best) {
        best = value;
        bestX = i;
        bestY = j;
        bestStrength = s;
      }
    }
  *outX = bestX;
  *outY = bestY;
  return bestStrength;
}

}  // namespace

int EdgeSnap(int* outX, int* outY, int x, int y, int radius, const EdgeSource& source) {
  radius = std::max(radius, 0);
  const GreyWindow window(source, x - radius - 1, y - radius - 1, x + radius + 1, y + radius + 1);
  // Strength 90 at distance 1 scores 86 and beats strength 100 at distance 5 with 80. As strength
  // ends at 255, nothing 64 or more pixels away can win.
  return BestAround(outX, outY, x, y, radius, window,
                    [&](int i, int j, int s) { return s - 4 * WholeDistance(i - x, j - y); });
}

int EdgeScore(int dx, int dy, int ex, int ey, int s, int ds, int dg) {
  const int h = WholeDistance(dx, dy);
  int l = WholeDistance(ex, ey);
  // A reference more than 64 pixels away no longer counts for distance or grey; the strength
  // difference still does.
  if (l > 64) {
    l = 0;
    dg = 0;
  }
  // With s = 100, h = 2, l = 10, ds = 20 and dg = 40 this is 200 - 32 - 80 - 20 - 10 = 58.
  const int score = 2 * s - 16 * h - 8 * l - std::abs(ds) - std::abs(dg) / 4;
  return std::max(score, 0);
}

int EdgeSearch(int* outX, int* outY, int x, int y, int refX, int refY, int refStrength, int radius,
               const EdgeSource& source) {
  radius = std::max(radius, 0);
  const GreyWindow window(source, x - radius - 1, y - radius - 1, x + radius + 1, y + radius + 1);
  const GreyWindow reference(source, refX, refY, refX, refY);
  const int refGrey = reference.At(refX, refY);
  return BestAround(outX, outY, x, y, radius, window, [&](int i, int j, int s) {
    // The distance to the reference is the same for every candidate, so it doesn't change their
    // ranking, only whether one gets above 0.
    return EdgeScore(x - i, y - j, x - refX, y - refY, s, s - refStrength, window.At(i, j) - refGrey);
  });
}
