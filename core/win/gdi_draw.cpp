/*
 * Draws lines, frames, 3-D boxes, arrows and reversible outlines with plain GDI calls. The public
 * functions set up a pen, brush or raster mode through the scoped classes Selected and RasterMode,
 * then pass the geometry to small helpers such as Segment, ClosedOutline and Box3d. No state is
 * kept here between calls, but the DC's current position moves, and some shapes deliberately use
 * the pen the caller has selected.
 */
#include "core/win/gdi_draw.h"

#include <algorithm>
#include <cmath>

namespace {

// Selects an object for one drawing and puts the previous one back; deletes
// the object when it owns it.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object, bool owned) : m_dc(dc), m_object(object), m_owned(owned) {
    m_previous = SelectObject(dc, object);
  }
  ~Selected() {
    // The order matters: a pen or brush must be out of the DC before it is deleted.
    SelectObject(m_dc, m_previous);
    if (m_owned) DeleteObject(m_object);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_object, m_previous;
  bool m_owned;
};

// Draws in a raster mode and ends in the copy mode.
class RasterMode {
 public:
  RasterMode(HDC dc, int mode) : m_dc(dc) { SetROP2(dc, mode); }
  // The mode found at the start is not remembered, so a caller that works in another mode has to
  // set it again.
  ~RasterMode() { SetROP2(m_dc, R2_COPYPEN); }
  RasterMode(const RasterMode&) = delete;
  RasterMode& operator=(const RasterMode&) = delete;

 private:
  HDC m_dc;
};

// LineTo stops before its end point, so a segment whose two points are equal draws nothing.
void Segment(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// Each side leaves out its end point, which the next side draws as its start. In a rectangle with
// some width and height each pixel is therefore touched once, which the inverting modes need: a
// corner drawn twice would disappear.
void ClosedOutline(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y0);
  LineTo(dc, x1, y1);
  LineTo(dc, x0, y1);
  LineTo(dc, x0, y0);
}

// An arc whose start and end lie toward the box's top-left corner: the whole
// ellipse, with the current pen and raster mode.
void EllipseOutline(HDC dc, int left, int top, int right, int bottom) {
  Arc(dc, left, top, right, bottom, left, top, left, top);
}

// Fills the box, then draws n rings, ring i lying i pixels further in. Light is taken to come from
// the upper left, so a raised box has its light tone at the top and left, and a sunken box swaps
// the two tones.
void Box3d(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int n, bool sunken) {
  GdiFillRect(dc, x0, y0, x1, y1, colour);
  COLORREF upper = sunken ? GdiDarkTone(colour) : GdiLightTone(colour);
  COLORREF lower = sunken ? GdiLightTone(colour) : GdiDarkTone(colour);
  // The sunken box runs its bottom line one pixel further so that the lower
  // right corner of each ring is in the light tone.
  int extra = sunken ? 1 : 0;
  for (int i = 0; i < n; ++i) {
    GdiLine(dc, x0 + i, y0 + i, x1 - i, y0 + i, upper);
    // For the outer ring with x1 = 20, the raised bottom line ends at x = 19 and the sunken one at
    // x = 20.
    GdiLine(dc, x0 + i, y1 - i, x1 - i + extra, y1 - i, lower);
    GdiLine(dc, x0 + i, y0 + i, x0 + i, y1 - i, upper);
    GdiLine(dc, x1 - i, y0 + i, x1 - i, y1 - i, lower);
  }
}

void Triangle(HDC dc, const POINT* points, COLORREF colour) {
  Selected brush(dc, CreateSolidBrush(colour), true);
  // Polygon outlines with the current pen, so a pen of the fill colour keeps the caller's pen from
  // showing as a border.
  Selected pen(dc, CreatePen(PS_SOLID, 0, colour), true);
  Polygon(dc, points, 3);
}

// Points of an arrow triangle inside box: horizontal arrows point left for a
// negative direction and right otherwise; vertical ones up or down.
void ArrowPoints(const RECT& box, int direction, bool vertical, POINT* p) {
  int w = box.right - box.left, h = box.bottom - box.top;
  int cx = box.left + w / 2, cy = box.top + h / 2;
  if (!vertical) {
    int half = w / 6;
    int tip = direction < 0 ? cx - half : cx + half, back = direction < 0 ? cx + half : cx - half;
    int spread = std::min(h / 2, w / 3);
    p[0] = {tip, cy};
    p[1] = {back, cy - spread};
    p[2] = {back, cy + spread};
  } else {
    int half = h / 6;
    int tip = direction < 0 ? cy - half : cy + half, back = direction < 0 ? cy + half : cy - half;
    int spread = std::min(w / 2, h / 3);
    p[0] = {cx, tip};
    p[1] = {cx - spread, back};
    p[2] = {cx + spread, back};
  }
}

void Arrow3d(HDC dc, const RECT& box, int direction, int look3d, int edge, bool vertical) {
  POINT p[3];
  ArrowPoints(box, direction, vertical, p);
  if (look3d) {
    Triangle(dc, p, RGB(128, 128, 128));
    // Highlight along the side that faces the upper left.
    GdiLine(dc, p[1].x, p[1].y, p[0].x, p[0].y, RGB(240, 240, 240));
  } else {
    Triangle(dc, p, RGB(0, 0, 0));
  }
  // A RECT leaves out its right and bottom, while GdiRaisedEdge takes corners that are drawn,
  // hence the - 1.
  if (edge) GdiRaisedEdge(dc, box.left, box.top, box.right - 1, box.bottom - 1);
}

}  // namespace

// Moves each channel halfway to 255, rounding down: 192 becomes 223 and 0 becomes 127.
COLORREF GdiLightTone(COLORREF c) {
  return RGB((GetRValue(c) + 255) / 2, (GetGValue(c) + 255) / 2, (GetBValue(c) + 255) / 2);
}

// Halves each channel, rounding down: 192 becomes 96 and 255 becomes 127.
COLORREF GdiDarkTone(COLORREF c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

void GdiLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  // A pen of width 0 is one pixel wide whatever the DC's transform.
  Selected pen(dc, CreatePen(PS_SOLID, 0, colour), true);
  Segment(dc, x0, y0, x1, y1);
}

void GdiRectFrame(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  {
    Selected pen(dc, CreatePen(PS_SOLID, 0, colour), true);
    Segment(dc, x0, y0, x1, y0);
    Segment(dc, x0, y0, x0, y1);
    Segment(dc, x0, y1, x1, y1);
    Segment(dc, x1, y0, x1, y1);
  }
  // The bottom and right segments both stop short of this corner, so it is set on its own.
  SetPixel(dc, x1, y1, colour);
}

void GdiFillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  // An empty or reversed rectangle is left alone. Box3d still draws its rings in that case.
  if (right <= left || bottom <= top) return;
  RECT r = {left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void GdiEllipseFrame(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  Selected pen(dc, CreatePen(PS_SOLID, 0, colour), true);
  EllipseOutline(dc, left, top, right, bottom);
}

void GdiFillEllipse(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  Selected brush(dc, CreateSolidBrush(colour), true);
  Ellipse(dc, left, top, right, bottom);
}

// The white pen is dropped at the inner brace, but the current position stays at (x0, y1), from
// where the last two sides go on in the caller's pen. The top right pixel stays white, because the
// closing line stops before it.
void GdiRaisedEdge(HDC dc, int x0, int y0, int x1, int y1) {
  {
    Selected pen(dc, GetStockObject(WHITE_PEN), false);
    MoveToEx(dc, x1, y0, nullptr);
    LineTo(dc, x0, y0);
    LineTo(dc, x0, y1);
  }
  LineTo(dc, x1, y1);
  LineTo(dc, x1, y0);
}

// The caller's pen draws the top and left sides first; only then is white selected for the other
// two. The stock pen is not owned and so not deleted.
void GdiSunkenEdge(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x1, y0, nullptr);
  LineTo(dc, x0, y0);
  LineTo(dc, x0, y1);
  Selected pen(dc, GetStockObject(WHITE_PEN), false);
  LineTo(dc, x1, y1);
  LineTo(dc, x1, y0);
}

void GdiRaisedBoxN(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int n) {
  Box3d(dc, x0, y0, x1, y1, colour, n, false);
}
void GdiRaisedBox(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  Box3d(dc, x0, y0, x1, y1, colour, 1, false);
}
void GdiSunkenBoxN(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int n) {
  Box3d(dc, x0, y0, x1, y1, colour, n, true);
}
void GdiSunkenBox(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  Box3d(dc, x0, y0, x1, y1, colour, 1, true);
}

void GdiXorRect(HDC dc, int x0, int y0, int x1, int y1) {
  // R2_NOT inverts the pixels and ignores the pen's colour, so no pen is selected here; the
  // caller's pen still sets the line width and style.
  RasterMode mode(dc, R2_NOT);
  ClosedOutline(dc, x0, y0, x1, y1);
}

void GdiXorRectThick(HDC dc, int x0, int y0, int x1, int y1, int n) {
  RasterMode mode(dc, R2_NOT);
  for (int i = 0; i < n; ++i) ClosedOutline(dc, x0 + i, y0 + i, x1 - i, y1 - i);
}

void GdiXorColorRect(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  // R2_NOTXORPEN gives NOT (pen XOR screen): over white the line shows in the pen's own colour,
  // over black in its complement.
  RasterMode mode(dc, R2_NOTXORPEN);
  Selected pen(dc, CreatePen(PS_SOLID, 1, colour), true);
  ClosedOutline(dc, x0, y0, x1, y1);
}

void GdiXorStyleRectThick(HDC dc, int x0, int y0, int x1, int y1, int n, int style) {
  RasterMode mode(dc, R2_NOTXORPEN);
  Selected pen(dc, CreatePen(style, 1, RGB(0, 0, 0)), true);
  // Dashed and dotted styles hold only for pens of width 1, so thickness comes from n nested
  // outlines. With a black pen this mode simply inverts the pixels.
  for (int i = 0; i < n; ++i) ClosedOutline(dc, x0 + i, y0 + i, x1 - i, y1 - i);
}

void GdiXorStyleRect(HDC dc, int x0, int y0, int x1, int y1, int style) {
  GdiXorStyleRectThick(dc, x0, y0, x1, y1, 1, style);
}

void GdiXorDotLine(HDC dc, int x0, int y0, int x1, int y1) {
  RasterMode mode(dc, R2_NOT);
  Selected pen(dc, CreatePen(PS_DOT, 0, RGB(0, 0, 0)), true);
  Segment(dc, x0, y0, x1, y1);
}

// Also does the work of GdiXorStyleLine and GdiXorDotLineNotXor, which pass a black pen.
void GdiXorPenLine(HDC dc, int x0, int y0, int x1, int y1, int style, COLORREF colour) {
  RasterMode mode(dc, R2_NOTXORPEN);
  Selected pen(dc, CreatePen(style, 1, colour), true);
  Segment(dc, x0, y0, x1, y1);
}

void GdiXorEllipse(HDC dc, int left, int top, int right, int bottom) {
  RasterMode mode(dc, R2_NOT);
  EllipseOutline(dc, left, top, right, bottom);
}

void GdiArrowTriangle(HDC dc, const RECT& box, int direction) {
  POINT p[3];
  ArrowPoints(box, direction, false, p);
  Triangle(dc, p, RGB(0, 0, 0));
}

// Paints straight into the client area through GetDC, not in answer to a paint message. In a
// client area 20 wide, the black frame lies on columns 0 and 19 and the raised edge just inside it
// on 1 and 18.
void GdiArrowButton(HWND window, int direction) {
  RECT r;
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  if (!dc) return;
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(192, 192, 192));
  GdiRectFrame(dc, 0, 0, r.right - 1, r.bottom - 1, RGB(0, 0, 0));
  GdiArrowTriangle(dc, r, direction);
  GdiRaisedEdge(dc, 1, 1, r.right - 2, r.bottom - 2);
  ReleaseDC(window, dc);
}

void GdiHorzArrow(HDC dc, const RECT& box, int direction, int look3d, int edge) {
  Arrow3d(dc, box, direction, look3d, edge, false);
}

void GdiVertArrow(HDC dc, const RECT& box, int direction, int look3d, int edge) {
  Arrow3d(dc, box, direction, look3d, edge, true);
}

void GdiXorStyleLine(HDC dc, int x0, int y0, int x1, int y1, int style) {
  GdiXorPenLine(dc, x0, y0, x1, y1, style, RGB(0, 0, 0));
}

void GdiWideLine(HDC dc, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
  Selected pen(dc, CreatePen(PS_SOLID, width, colour), true);
  Segment(dc, x0, y0, x1, y1);
}

// Selects no pen: colour, width and style are those the caller has put into the DC.
void GdiPenLine(HDC dc, int x0, int y0, int x1, int y1) { Segment(dc, x0, y0, x1, y1); }

void GdiArc(HDC dc, int cx, int cy, int radius, float startDegrees, float sweepDegrees) {
  // Angles run counter-clockwise from the right while y grows downwards, so the sine is
  // subtracted. Centre (100, 100), radius 50 and a start of 90 degrees begin at (100, 50), the
  // top.
  const double rad = 3.14159265358979323846 / 180.0;
  // AngleArc joins the current position to the arc's start, so start there.
  MoveToEx(dc, cx + static_cast<int>(std::lround(radius * std::cos(startDegrees * rad))),
           cy - static_cast<int>(std::lround(radius * std::sin(startDegrees * rad))), nullptr);
  // The radius parameter is unsigned; a negative value would turn into a huge one, so it is taken
  // as 0.
  AngleArc(dc, cx, cy, static_cast<DWORD>(radius < 0 ? 0 : radius), startDegrees, sweepDegrees);
}

void GdiXorDotLineNotXor(HDC dc, int x0, int y0, int x1, int y1) {
  GdiXorPenLine(dc, x0, y0, x1, y1, PS_DOT, RGB(0, 0, 0));
}

// The pattern starts at (x0, y0), not at a fixed screen origin: x0 = 1 and x1 = 6 set columns 1, 3
// and 5.
void GdiDotGrid(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  for (int y = y0; y <= y1; y += 2)
    for (int x = x0; x <= x1; x += 2) SetPixel(dc, x, y, colour);
}
