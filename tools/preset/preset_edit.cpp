/*
 * Turns pen presets into sizes, pictures, labels and bitmap names, and does the sums of the
 * scrolling cell grid. A picture comes from the program's own tip builder: a PresetTip lends it
 * the preset's radii and type, TipPicture shades the resulting bytes, and the destructor rebuilds
 * the user's tip. As this passes through the shared paint state, the record from High is to be
 * used only while its PresetTip lives. The grid functions keep no state; callers hold the layout
 * and pass its first row back in.
 */
#include "tools/preset/preset_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "core/dib/dib_rec.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/paint_records.h"
#include "res/ids.h"
#include "tools/tip/tip.h"
#include "tools/tip/tip_shapes.h"

namespace {

// The values equal the Windows owner-draw state flags, since the editor passes itemState straight
// in.
constexpr unsigned kStateSelected = 1, kStateGrayed = 2, kStateFocus = 16, kStateHot = 64;
constexpr double kBodyScale = 0.8;

// Blue sits in the low byte here, whereas rimColor has red there, so the two must not be copied
// into each other unconverted.
uint32_t Pixel(int r, int g, int b) {
  return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16;
}
uint32_t Grey(int g) { return Pixel(g, g, g); }
int Channel(uint32_t px, int shift) { return static_cast<int>((px >> shift) & 0xFF); }

// Builds the preset's tip (radii scaled) in place of the user's for the
// life of the object, and the user's again at its end.
class PresetTip {
 public:
  // The user's pen is copied in the initialiser, before the body overwrites the shared one.
  PresetTip(const PenPreset& preset, double scale) : m_pen(g_AppState.paint.pen) {
    PenBlock& pen = g_AppState.paint.pen;
    pen.radiusX = preset.radiusX * scale;
    pen.radiusY = preset.radiusY * scale;
    pen.TipType = TipTypeOfShape(preset.shape);
    m_built = PenTipBuild(0) != 0 && g_AppState.paint.tipHigh;
  }
  ~PresetTip() {
    PenBlock& pen = g_AppState.paint.pen;
    pen.radiusX = m_pen.radiusX;
    pen.radiusY = m_pen.radiusY;
    pen.TipType = m_pen.TipType;
    // Restoring the fields alone would leave the preset's tip in place, so the tip is built again
    // from them.
    PenTipBuild(0);
  }
  PresetTip(const PresetTip&) = delete;
  PresetTip& operator=(const PresetTip&) = delete;

  bool Built() const { return m_built; }
  const DibRec* High() const { return g_AppState.paint.tipHigh; }

 private:
  PenBlock m_pen;
  bool m_built;
};

// The painting tools, the brush among them, that keep their place when a
// preset is chosen.
constexpr int kPenTools[] = {CMD_TOOL_BRUSH,  CMD_TOOL_PAINT_LINE, CMD_TOOL_PAINT_RECT_OUTLINE,
                             CMD_TOOL_PAINT_ELLIPSE_OUTLINE, CMD_TOOL_CLONE, CMD_TOOL_PAINT_POLYGON_OUTLINE,
                             CMD_TOOL_ERASER};

// A picture of the tip's size, each pixel the shade of its high byte.
template <typename Shade>
void TipPicture(const DibRec* high, PenPicture* picture, Shade shade) {
  picture->w = high->width;
  picture->h = high->height;
  picture->px.assign(static_cast<size_t>(picture->w) * picture->h, 0);
  for (int y = 0; y < picture->h; ++y) {
    const uint8_t* row = DibRecRow(high, y);
    for (int x = 0; x < picture->w; ++x) picture->px[static_cast<size_t>(y) * picture->w + x] = shade(row[x]);
  }
}

bool IsRimPen(const PenPreset& preset) { return TipTypeOfShape(preset.shape) == kTipEllipse; }

}  // namespace

// The cast cuts off: radius 4.5 gives 10, and 4.3 gives 9.6 and so 9. Widths within the limits
// survive the trip through PenRadiusOfWidth and back.
int PenWidthOfRadius(double radius) { return static_cast<int>(2 * radius + 1); }

double PenRadiusOfWidth(int width) { return (std::clamp(width, kPenWidthMin, kPenWidthMax) - 1) / 2.0; }

void PenDragRadii(int dx, int dy, int freeAspect, int* rx, int* ry) {
  // Widened first, because the absolute value of the smallest int does not fit in an int.
  const int64_t a = std::llabs(static_cast<int64_t>(dx));
  const int64_t b = freeAspect ? std::llabs(static_cast<int64_t>(dy)) : a;
  *rx = static_cast<int>(std::clamp<int64_t>(a, kPenDragRadiusMin, kPenDragRadiusMax));
  *ry = static_cast<int>(std::clamp<int64_t>(b, kPenDragRadiusMin, kPenDragRadiusMax));
}

int PenPresetSelectsBrush(int tool) {
  // Gives 1 for a tool outside kPenTools, which then has to yield to the brush, and 0 for one that
  // may stay.
  return std::find(std::begin(kPenTools), std::end(kPenTools), tool) == std::end(kPenTools) ? 1 : 0;
}

PenGridLayout CellGridLayoutFor(int cells, int side, int width, int height, int first) {
  PenGridLayout l;
  side = std::max(1, side);
  // At least one column, as CellGridPlace divides by it. Ten cells of side 40 in 130 by 90 give 3
  // columns, 4 rows, 2 visible and a first row of at most 2.
  l.columns = std::max(1, width / side);
  l.rows = (std::max(0, cells) + l.columns - 1) / l.columns;
  l.visible = std::max(0, height / side);
  l.first = std::clamp(first, 0, std::max(0, l.rows - l.visible));
  return l;
}

// Rows before the first get a negative y and lie above the window. With 3 columns, side 40 and
// first 1, cell 7 goes to (40, 40).
void CellGridPlace(const PenGridLayout& layout, int side, int i, int* x, int* y) {
  *x = (i % layout.columns) * side;
  *y = (i / layout.columns - layout.first) * side;
}

PenGridLayout PenGridLayoutFor(int width, int height, int first) {
  return CellGridLayoutFor(kPenGridCells, kPenCellSide, width, height, first);
}

void PenGridCellPlace(const PenGridLayout& layout, int i, int* x, int* y) {
  CellGridPlace(layout, kPenCellSide, i, x, y);
}

int PenGridScrollStep(const PenGridLayout& layout, int code, int thumb) {
  int step = 0;
  switch (code) {
    case kPenScrollLineUp: step = -1; break;
    case kPenScrollLineDown: step = 1; break;
    case kPenScrollPageUp: step = -4; break;
    case kPenScrollPageDown: step = 4; break;
    case kPenScrollThumbPosition:
    case kPenScrollThumbTrack: step = thumb - layout.first; break;
    case kPenScrollTop: step = -layout.first; break;
    case kPenScrollBottom: step = layout.rows - layout.visible - layout.first; break;
    default: return 0;
  }
  const int last = std::max(0, layout.rows - layout.visible);
  // Returns the move that is possible, not the one asked for: with 10 rows, 4 visible and first 5,
  // a page down asks for 4 and gets 1. At either end the result is 0.
  return std::clamp(layout.first + step, 0, last) - layout.first;
}

int PenPresetPicture(const PenPreset& preset, PenPicture* picture) {
  const bool rim = IsRimPen(preset);
  {
    // The inner block ends this tip, and brings back the user's, before the body's tip is built.
    PresetTip tip(preset, 1.0);
    if (!tip.Built()) return 0;
    const int red = preset.rimColor & 0xFF, green = (preset.rimColor >> 8) & 0xFF, blue = (preset.rimColor >> 16) & 0xFF;
    TipPicture(tip.High(), picture, [&](int t) {
      if (!rim) return Grey(t < 128 ? 255 - 2 * t : 0);
      // Lays the rim colour over white with weight t; the minimum catches a sum that rounding
      // takes past 255.
      return Pixel(std::min(255, 255 - t + MulT(red, t)), std::min(255, 255 - t + MulT(green, t)),
                   std::min(255, 255 - t + MulT(blue, t)));
    });
  }
  if (!rim) return 1;
  PresetTip body(preset, kBodyScale);
  // The rim is already in the picture, so a body that cannot be built still counts as success.
  if (!body.Built()) return 1;
  const DibRec* high = body.High();
  // Centres the smaller body: 17 pixels in 21 start at 2.
  const int ox = (picture->w - high->width) / 2, oy = (picture->h - high->height) / 2;
  for (int y = 0; y < high->height; ++y) {
    const uint8_t* row = DibRecRow(high, y);
    for (int x = 0; x < high->width; ++x) {
      const int px = ox + x, py = oy + y;
      if (px < 0 || py < 0 || px >= picture->w || py >= picture->h) continue;
      // The body is laid on as black, so a higher tip byte keeps less of the rim's colour.
      const int keep = 255 - row[x];
      uint32_t& p = picture->px[static_cast<size_t>(py) * picture->w + px];
      p = Pixel(MulT(Channel(p, 16), keep), MulT(Channel(p, 8), keep), MulT(Channel(p, 0), keep));
    }
  }
  return 1;
}

int PenPreviewPicture(const PenPreset& preset, PenPicture* picture) {
  PresetTip tip(preset, 1.0);
  if (!tip.Built()) return 0;
  // Reaches black at 64, where the grid's picture does so at 128, so faint edges show darker here.
  TipPicture(tip.High(), picture, [](int t) { return Grey(t < 64 ? 255 - 4 * t : 0); });
  return 1;
}

int PenPresetLabel(const PenPreset& preset, int cellWidth, char* text, size_t size) {
  // Whole-number limit: a cell of 40 gives 24, so radius 24 gets no label and 24.5 does.
  if (std::max(preset.radiusX, preset.radiusY) <= 3 * cellWidth / 5) return 0;
  std::snprintf(text, size, "%d x %d", PenWidthOfRadius(preset.radiusX), PenWidthOfRadius(preset.radiusY));
  return 1;
}

void PenShapeBitmapName(int k, int focusAction, unsigned state, int currentShape, char* name, size_t size) {
  const char* suffix = "";
  // The current shape is tested first, so focus and button state do not change its look; shape 0
  // as the current one gives p_pen1__.
  if (k == currentShape) suffix = "__";
  else if (focusAction) suffix = "_";
  else if (state == kStateSelected) suffix = "__";
  else if (state == kStateGrayed) suffix = "___";
  else if (state == kStateFocus || state == kStateHot) suffix = "_";
  std::snprintf(name, size, "p_pen%d%s", k + 1, suffix);
}
