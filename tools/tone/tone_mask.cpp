/*
 * Computes the strength rows of the gradation mask on demand, so callers need no mask bitmap. Row
 * takes the switched-on shapes in index order and works them into the caller's row, then applies
 * the strength map and the dither, and last an 8-bit texture repeated over the canvas. Ramps and
 * ellipses are computed per pixel. Rings come from a picture of the whole box that is kept between
 * calls and rebuilt only when the box size or the centre shift changes.
 */
#include "tools/tone/tone.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/dib/dib_rec.h"
#include "core/doc/mul_table.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "core/model/app_state.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/paint_rand.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kRightAngle = 1.570795;
constexpr int kStartAngle = 45;

// The clamp matters for pixels outside the box, where the ramps run below 0 or above 255.
uint8_t Weigh(uint8_t entry, int value) { return MulT(entry, std::clamp(value, 0, 255)); }

int RoundHalfAway(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

// Shape values of one pixel, or -1 where a shape sets the entry to 0
// outright (outside the inscribed ellipse).
struct Box {
  int left, top, right, bottom;
  int W() const { return right - left + 1; }
  int H() const { return bottom - top + 1; }
  int Cx() const { return (left + right) / 2; }
  int Cy() const { return (top + bottom) / 2; }
};

int EllipseValue(const Box& box, int x, int y) {
  // The half-axes used are one larger than half the box, so edge pixels on the axes still count as
  // inside.
  const int a = std::max(1, box.W() / 2), b = std::max(1, box.H() / 2);
  const double A = a + 1, B = b + 1;
  const double dx = x - box.Cx(), dy = y - box.Cy();
  if (dx * dx / (A * A) + dy * dy / (B * B) >= 1.0) return -1;
  // This is the ellipse's parametric angle, so r below is the distance from the centre to the rim
  // along the ray through the pixel. The value grows from 0 at the centre to nearly 255 at the
  // rim. In a box 0..99 by 0..99, pixel (74, 49) has dx = 25, dy = 0 and r = 51, giving 25 * 255 /
  // 51 = 125.
  const double theta = dx == 0 ? kRightAngle : std::atan((dy / B) / (dx / A));
  const int r = static_cast<int>(std::sqrt(A * A * std::cos(theta) * std::cos(theta) + B * B * std::sin(theta) * std::sin(theta)));
  const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
  return r <= 0 ? 0 : std::clamp(d * 255 / r, 0, 255);
}

}  // namespace

c_ToneMask g_ToneMask;

c_ToneMask::c_ToneMask()
    : Choice(), Angle(kStartAngle), Dither(0), RingShiftX(0), RingShiftY(0), StrengthMap(), texturePaths(),
      textureImage(nullptr), m_rings(nullptr), m_ringW(-1), m_ringH(-1), m_ringShiftX(-1), m_ringShiftY(-1) {
  // The identity map leaves strengths unchanged until the settings alter it.
  for (int i = 0; i < 256; ++i) StrengthMap[i] = i;
}

c_ToneMask::~c_ToneMask() {
  DibRecRelease(&m_rings);
  g_Vms.VmsFree(&textureImage);
}

int c_ToneMask::AnyShape() const {
  for (int i = 0; i < kToneShapeCount; ++i)
    if (Choice[i]) return 1;
  return 0;
}

void c_ToneMask::Row(int y, int x0, int x1, int left, int top, int right, int bottom, uint8_t* row, int fresh) {
  if (x1 < x0) return;
  const int n = x1 - x0 + 1;
  if (fresh) std::memset(row, 255, static_cast<size_t>(n));
  const Box box{left, top, right, bottom};
  const int W = box.W(), H = box.H();
  for (int shape = 0; shape < kToneShapeCount; ++shape) {
    if (!Choice[shape]) continue;
    switch (shape) {
      case ToneLeftRight:
      case ToneRightLeft:
        if (W <= 0) break;
        for (int i = 0; i < n; ++i) {
          // Dividing by the width keeps the ramp just short of full: in a box 0..99 pixel 50 gives
          // 127 and pixel 99 gives 252.
          const int v = (x0 + i - left) * 255 / W;
          row[i] = Weigh(row[i], shape == ToneLeftRight ? v : 255 - v);
        }
        break;
      case ToneTopBottom:
      case ToneBottomTop: {
        if (H <= 0) break;
        const int v = (y - top) * 255 / H;
        for (int i = 0; i < n; ++i) row[i] = Weigh(row[i], shape == ToneTopBottom ? v : 255 - v);
        break;
      }
      case ToneEllipseIn:
      case ToneEllipseOut:
        if (H <= 0) break;
        for (int i = 0; i < n; ++i) {
          const int v = EllipseValue(box, x0 + i, y);
          row[i] = v < 0 ? 0 : Weigh(row[i], shape == ToneEllipseIn ? 255 - v : v);
        }
        break;
      case ToneAngled: {
        // A box one pixel wide has no ramp to turn.
        if (right - left <= 0) break;
        const double alpha = Angle * kRadiansPerDegree;
        const double c = std::cos(alpha), s = std::sin(alpha);
        const double dy = y - box.Cy();
        for (int i = 0; i < n; ++i) {
          const double dx = x0 + i - box.Cx();
          // X is the column the pixel would have in an unturned ramp, held to the box because its
          // corners can turn outside. At 90 degrees in a box 0..100 by 0..100, row 75 gives X = 75
          // and so 75 * 255 / 100 = 191 along the whole row.
          const int X = std::clamp(box.Cx() + RoundHalfAway(dx * c + dy * s), left, right);
          row[i] = Weigh(row[i], (X - left) * 255 / (right - left));
        }
        break;
      }
      case ToneRings:
      case ToneRingsInv:
        RingRow(y, x0, x1, left, top, right, bottom, row, shape == ToneRingsInv);
        break;
      default:
        break;
    }
  }
  // The strength map and the dither act only through a shape: with none on
  // the caller's row is handed back as it came.
  if (AnyShape()) {
    for (int i = 0; i < n; ++i) {
      int v = std::clamp(StrengthMap[row[i]], 0, 255);
      // 0 and 255 stay: the draw is 0..254.
      if (Dither) v = PaintRand() % 255 < v ? 255 : 0;
      row[i] = static_cast<uint8_t>(v);
    }
  }
  bool texture = false;
  for (int i = kToneTextureFirst; i < kToneTextureFirst + kToneTextureCount; ++i) texture = texture || Choice[i];
  if (texture && textureImage && textureImage->bits == 8) {
    const int tw = textureImage->width, th = textureImage->height;
    uint8_t line[1024];
    // The remainder of a negative number is negative in C++, so it is shifted up: y = -1 with 64
    // rows gives 63. The tiles start at the canvas origin, not at the box.
    const int ty = ((y % th) + th) % th;
    int tx = ((x0 % tw) + tw) % tw;
    for (int i = 0; i < n;) {
      // A run ends at the row's end, at the texture's right edge or when the line buffer is full,
      // whichever comes first.
      const int run = std::min({n - i, tw - tx, static_cast<int>(sizeof(line))});
      g_Vms.VmsReadRow(textureImage, ty, tx, tx + run - 1, line);
      for (int k = 0; k < run; ++k) row[i + k] = Weigh(row[i + k], line[k]);
      i += run;
      tx = (tx + run) % tw;
    }
  }
}

bool c_ToneMask::BuildRings(int w, int h) {
  // Row asks for the rings once per row, so the picture must be reused while size and shift stay
  // the same. After a failed allocation m_rings is null and the next call tries again.
  if (m_rings && w == m_ringW && h == m_ringH && RingShiftX == m_ringShiftX && RingShiftY == m_ringShiftY) return true;
  DibRecRelease(&m_rings);
  m_ringW = w;
  m_ringH = h;
  m_ringShiftX = RingShiftX;
  m_ringShiftY = RingShiftY;
  m_rings = DibRecMake(w, h, 8);
  if (!m_rings) return false;
  const int a = w / 2, b = h / 2;
  // The innermost ring's centre: with w = 200 and a shift of 50 it is 150 * 100 / 100 = 150, while
  // the outermost stays at 100.
  const int sx = (RingShiftX + 100) * a / 100, sy = (RingShiftY + 100) * b / 100;
  // Ellipses are filled from the outermost, value 0, to the innermost, 255. The order matters, as
  // each paints over the middle of those before it.
  for (int i = 0; i < 256; ++i) {
    const int cx = (i * sx + (255 - i) * a) / 255, cy = (i * sy + (255 - i) * b) / 255;
    // Both half-axes shrink by the horizontal step.
    const int ha = std::max(1, a - i * a / 255), hb = std::max(1, b - i * a / 255);
    for (int yy = std::max(0, cy - hb); yy <= std::min(h - 1, cy + hb); ++yy) {
      const double t = static_cast<double>(yy - cy) / hb;
      const int half = static_cast<int>(ha * std::sqrt(std::max(0.0, 1.0 - t * t)));
      const int xa = std::max(0, cx - half), xb = std::min(w - 1, cx + half);
      if (xa <= xb) std::memset(DibRecRow(m_rings, yy) + xa, i, static_cast<size_t>(xb - xa + 1));
    }
  }
  return true;
}

void c_ToneMask::RingRow(int y, int x0, int x1, int left, int top, int right, int bottom, uint8_t* row,
                         bool inverted) {
  const int w = right - left + 1, h = bottom - top + 1;
  if (w <= 0 || h <= 0 || !BuildRings(w, h)) return;
  const int ry = y - top;
  if (ry < 0 || ry >= h) return;
  const uint8_t* rings = DibRecRow(m_rings, ry);
  for (int x = x0; x <= x1; ++x) {
    const int rx = x - left;
    // Pixels beside the box have no column in the picture and keep their entry.
    if (rx < 0 || rx >= w) continue;
    row[x - x0] = inverted ? static_cast<uint8_t>(255 - rings[rx]) : rings[rx];
  }
}

void ToneMaskRow(int y, int x0, int x1, int left, int top, int right, int bottom, uint8_t* row, int fresh) {
  g_ToneMask.Row(y, x0, x1, left, top, right, bottom, row, fresh);
}

void ToneMaskReset() {
  if (g_AppState.paint.ToolId == CMD_TOOL_PASTE_IMAGE) return;
  std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
  PaintHostGet()->refreshToolButton(CMD_OPT_GRADATION);
}
