// The outlines of the selection and shape tools: figures in canvas pixels,
// converted to view pixels and drawn on the display window at once in
// XOR-type raster modes, so that drawing the same outline again erases it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/stroke/paint_host.h"

struct CanvData;

class SelOutline {
 public:
  explicit SelOutline(CanvData* canvas) : m_canvas(canvas) {}
  // Draws what was collected.
  ~SelOutline();
  SelOutline(const SelOutline&) = delete;
  SelOutline& operator=(const SelOutline&) = delete;

  // A line between two canvas points, by kind (kXorInvertDotLine,
  // kXorPenLine) and colour.
  void Line(int x0, int y0, int x1, int y1, int kind = kXorInvertDotLine, uint32_t colour = 0);
  // A square reaching 4 view pixels around a canvas point: inverting, or
  // in the NOT-XOR mode in a colour.
  void Square(int x, int y);
  void ColourSquare(int x, int y, uint32_t colour);
  // Figures over a canvas box (left, top, right, bottom inclusive):
  // kXorInvertRect, kXorDashRect or kXorInvertEllipse.
  void Box(int kind, int left, int top, int right, int bottom);

 private:
  CanvData* m_canvas;
  std::vector<XorFigure> m_figures;
};

// The colours of the bezier path (0x00BBGGRR).
constexpr uint32_t kSelCurveColour = 0x00FF4040;        // red 64, green 64, blue 255
constexpr uint32_t kSelHandleColour = 0x004040FF;       // red 255, green 64, blue 64
constexpr uint32_t kSelAfterSquareColour = 0x00FF4040;  // the control after the selected anchor
constexpr uint32_t kSelBeforeSquareColour = 0x00FF40FF; // the control before it

// A canvas coordinate held as a float, as an integer pixel, truncated
// toward zero; far values and what is not a number are held inside the
// range of the view conversions.
int SelPixel(double v);

// The hit zone of handles and vertices: within 3 view pixels on both axes.
constexpr int kSelHitReach = 4;
// Whether a view point lies within the hit zone of a canvas point.
bool SelNearInView(CanvData* canvas, int viewX, int viewY, double x, double y);
