// The geometry of a printed page: the printer's capabilities, the print
// rectangle of the normal print in millimetres or inches, and the placement
// of the picture on the page and on the labels of a sticker sheet. Pure
// arithmetic, built in both builds.
#pragma once

#include <cstdint>

// What the printer's device context reports, in device pixels.
struct PrtCaps {
  int32_t horzRes, vertRes;      // printable area
  int32_t logPixelsX, logPixelsY;  // pixels per inch
  int32_t physicalWidth, physicalHeight;
  int32_t physicalOffsetX, physicalOffsetY;  // printable area from the paper's edge
};

enum PrtUnit : int32_t { kPrtMm = 0, kPrtInch = 1 };

// The rectangle of the normal print: left and top from the printable area's
// top-left corner, everything in the unit.
struct PrtRect {
  int32_t unit;  // PrtUnit
  float width, height, left, top;
};

constexpr double kPrtMmPerInch = 25.4;
constexpr double kPrtInchPerMm = 0.03937008;         // the print rectangle's factor
constexpr double kPrtInchPerMmExact = 0.03937007874015748;  // the labels' factor

// A pixel count of the picture, at least 1.
inline int32_t PrtAtLeast1(int32_t value) { return value < 1 ? 1 : value; }

// The defaults for a W x H picture: millimetres, 100 wide, the height by
// the picture's aspect, centred on the printable area (cut to 0.01).
PrtRect PrtDefaultRect(const PrtCaps& caps, int pictureWidth, int pictureHeight);
// Centres the rectangle on the printable area in its unit (cut to 0.01).
void PrtCentre(PrtRect* rect, const PrtCaps& caps);
// Makes the picture as large as the printable area allows, aspect kept, and
// centres it.
void PrtFitToPage(PrtRect* rect, const PrtCaps& caps, int pictureWidth, int pictureHeight);
// Converts the four values into the other unit; the same unit changes
// nothing.
void PrtConvertUnit(PrtRect* rect, int32_t unit);
// The other side for a typed one, by the picture's aspect, at least 1.
float PrtHeightForWidth(float width, int pictureWidth, int pictureHeight);
float PrtWidthForHeight(float height, int pictureWidth, int pictureHeight);
// Whether a kept rectangle still fits the picture's proportions.
bool PrtRectMatchesPicture(const PrtRect& rect, int pictureWidth, int pictureHeight);

// A box dragged in a preview of the client size (any two corners, client
// pixels): the page fitted into the client, the box taken to page pixels, the
// picture fitted into the box at its top-left corner, in the rectangle's
// unit.
void PrtRectFromDrag(PrtRect* rect, const PrtCaps& caps, int clientWidth, int clientHeight, int x0, int y0, int x1,
                     int y1, int pictureWidth, int pictureHeight);

// --- Where the picture goes -------------------------------------------------
// The normal print's rectangle in device pixels as reals: x0..x1, y0..y1.
struct PrtSpan {
  double x0, y0, x1, y1;
};
PrtSpan PrtNormalSpan(const PrtRect& rect, const PrtCaps& caps);
// The target of the banded renderer for that span: the truncated corner and
// the truncated size x1 - x0 + 1 by y1 - y0 + 1.
struct PrtTarget {
  int32_t x, y, width, height;
};
PrtTarget PrtNormalTarget(const PrtSpan& span);
// Pictures at least this wide go to the printer driver's stretching when the
// target is not smaller than the picture.
constexpr int kPrtStretchMinWidth = 1000;

// One sticker sheet (millimetres from the paper's top-left edge).
struct PrtPaper {
  char name[100];
  int32_t across, rows;
  float leftMargin, topMargin;
  float labelWidth, labelHeight;
  float pitchAcross, pitchDown;
};
constexpr int kPrtPaperMax = 100;

// One label of a sheet: its outline (device pixels, reals, from the paper's
// edge) and where the picture goes on the printable area.
struct PrtLabel {
  double x0, y0, x1, y1;
  PrtTarget picture;
};
// Label (row, column) of the sheet for a W x H picture.
PrtLabel PrtStickerLabel(const PrtPaper& paper, const PrtCaps& caps, int row, int column, int pictureWidth,
                         int pictureHeight);
// Whether the sheet has any label to lay out.
bool PrtPaperHasLabels(const PrtPaper& paper);
