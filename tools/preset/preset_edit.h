// What the pen-preset grid and the pen editor compute without a window:
// the sizes a preset shows and takes, the grid's layout and scrolling, the
// pictures of a preset's tip, and the names of the shape bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PenPreset;

constexpr int kPenGridCells = 15;  // the first presets, one cell each
constexpr int kPenCellSide = 48;
constexpr int kPenShapeCount = 5;
constexpr int kPenRimShape = 4;
constexpr int kPenWidthMin = 1, kPenWidthMax = 255;
constexpr int kPenDragRadiusMin = 1, kPenDragRadiusMax = 127;

// The width a radius shows: trunc(2 r + 1).
int PenWidthOfRadius(double radius);
// The radius of a typed or stepped width, held to 1..255 first: (w - 1) / 2,
// so one step of the width is half a pixel of radius.
double PenRadiusOfWidth(int width);
// The radii a drag in the editor's preview gives for a cursor dx, dy
// pixels from the preview's centre: both taken from dx unless the aspect is
// free (Shift), each held to 1..127.
void PenDragRadii(int dx, int dy, int freeAspect, int* rx, int* ry);

// 1 when choosing a preset while the tool is current also makes the brush
// the tool: every tool but the painting ones that take the pen as it is.
int PenPresetSelectsBrush(int tool);

// A vertically scrolling grid of equal square cells: as many columns as
// fit the width (at least one), the rows the cells fill, the rows the
// height shows and the first visible row.
struct PenGridLayout {
  int columns, rows, visible, first;
};
// The layout of cells cells of side pixels in a window of width by height,
// with the first visible row held to what can scroll.
PenGridLayout CellGridLayoutFor(int cells, int side, int width, int height, int first);
// The place of cell i of side pixels in the window.
void CellGridPlace(const PenGridLayout& layout, int side, int i, int* x, int* y);
// The pen-preset grid: kPenGridCells cells of kPenCellSide pixels.
PenGridLayout PenGridLayoutFor(int width, int height, int first);
void PenGridCellPlace(const PenGridLayout& layout, int i, int* x, int* y);
// Scroll codes of the grid's bar, as the system numbers them.
enum PenScrollCode {
  kPenScrollLineUp = 0,
  kPenScrollLineDown = 1,
  kPenScrollPageUp = 2,
  kPenScrollPageDown = 3,
  kPenScrollThumbPosition = 4,
  kPenScrollThumbTrack = 5,
  kPenScrollTop = 6,
  kPenScrollBottom = 7,
};
// The rows a scroll code moves by (thumb: the thumb's row), held so that
// the first row stays within 0..rows - visible; other codes move nothing.
int PenGridScrollStep(const PenGridLayout& layout, int code, int thumb);

// A 32-bit picture (blue, green, red, 0), w by h, row-major from the top.
struct PenPicture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};
// The cell picture of a preset, of its tip's size: the tip in grey
// (255 - 2t, black from t = 128 on) or, for the rim pen, the rim colour laid
// over white by the tip's weight with a black body at 0.8 of the size. The
// paint settings' radii, tip type and tip are the same afterwards. 0 when
// no tip could be built.
int PenPresetPicture(const PenPreset& preset, PenPicture* picture);
// The editor's preview of the tip: grey 255 - 4t below t = 64, black from
// there on; the settings are the same afterwards.
int PenPreviewPicture(const PenPreset& preset, PenPicture* picture);
// The label of a cell cellWidth wide: "%d x %d" of the widths when the
// preset's larger radius exceeds 3 / 5 of the cell; 0 (no label) otherwise.
int PenPresetLabel(const PenPreset& preset, int cellWidth, char* text, size_t size);

// The bitmap of shape button k (0..4) by the draw-item action and state:
// "p_pen<k+1>" with "_" for a focus change, else "__" when selected (1),
// "___" when greyed (2), "_" for focus (16) or hot (64) alone, none for any
// other state; the preset's own shape is always shown pressed ("__").
void PenShapeBitmapName(int k, int focusAction, unsigned state, int currentShape, char* name, size_t size);
