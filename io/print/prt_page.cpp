/*
 * Turns sizes in millimetres or inches into device pixels and back, to place a picture on a page
 * or on a sticker label. Sizes start from PrtCaps: a pixel count over the pixels per inch gives
 * inches, and a unit factor gives the rectangle's unit. The normal print edits one PrtRect in
 * place, then PrtNormalSpan and PrtNormalTarget take it to pixels; labels go there directly from
 * PrtPaper. No state is kept here, so results follow from the arguments and g_Dib.FitSize.
 */
#include "io/print/prt_page.h"

#include <cmath>
#include <cstdint>

#include "core/base/str_util.h"
#include "core/dib/dib.h"

namespace {

// Page sizes in inches: the printable area over the pixels per inch.
double PageInchesX(const PrtCaps& caps) { return static_cast<double>(caps.horzRes) / PrtAtLeast1(caps.logPixelsX); }
double PageInchesY(const PrtCaps& caps) { return static_cast<double>(caps.vertRes) / PrtAtLeast1(caps.logPixelsY); }

// Truncation toward zero of a device coordinate, kept far inside int range.
int32_t TruncPixels(double value) {
  // Converting a double outside int range is undefined in C++, so values are limited to 2^30
  // either way first. The first test is written negated because a comparison with NaN is false,
  // which sends NaN to the lower limit.
  constexpr double kLimit = 1 << 30;
  if (!(value > -kLimit)) return -(1 << 30);  // also NaN
  if (value > kLimit) return 1 << 30;
  return static_cast<int32_t>(value);
}

// Multiplies inches into the unit; any value other than kPrtInch counts as millimetres.
double UnitFactor(int32_t unit) { return unit == kPrtInch ? 1.0 : kPrtMmPerInch; }

// Sets width and height from a size in device pixels.
void SetSizeFromPixels(PrtRect* rect, const PrtCaps& caps, int64_t widthPixels, int64_t heightPixels) {
  const double k = UnitFactor(rect->unit);
  rect->width = static_cast<float>(static_cast<double>(widthPixels) / PrtAtLeast1(caps.logPixelsX) * k);
  rect->height = static_cast<float>(static_cast<double>(heightPixels) / PrtAtLeast1(caps.logPixelsY) * k);
}

}  // namespace

PrtRect PrtDefaultRect(const PrtCaps& caps, int pictureWidth, int pictureHeight) {
  PrtRect rect;
  rect.unit = kPrtMm;
  rect.width = 100.0f;
  // A 2000 x 1000 picture gives 100 x 50 mm. A very tall picture can come out higher than the
  // page.
  rect.height = static_cast<float>(100.0 * pictureHeight / PrtAtLeast1(pictureWidth));
  PrtCentre(&rect, caps);
  return rect;
}

// Width, height and unit must be set before this call. A side longer than the page gives a
// negative left or top.
void PrtCentre(PrtRect* rect, const PrtCaps& caps) {
  const double k = UnitFactor(rect->unit);
  rect->left = TruncHundredth(static_cast<float>((PageInchesX(caps) * k - rect->width) * 0.5));
  rect->top = TruncHundredth(static_cast<float>((PageInchesY(caps) * k - rect->height) * 0.5));
}

void PrtFitToPage(PrtRect* rect, const PrtCaps& caps, int pictureWidth, int pictureHeight) {
  const int64_t w = PrtAtLeast1(pictureWidth), h = PrtAtLeast1(pictureHeight);
  const int64_t pageW = caps.horzRes, pageH = caps.vertRes;
  // Compares the two aspects by cross-multiplying, without division. A page of 4800 x 6400 pixels
  // and a picture of 3000 x 2000 give 9.6 million < 19.2 million, so the width limits: 4800 wide,
  // 2000 * 4800 / 3000 = 3200 high. The products are 64-bit because they can exceed 32 bits.
  if (pageW * h < pageH * w)
    SetSizeFromPixels(rect, caps, pageW, h * pageW / w);
  else
    SetSizeFromPixels(rect, caps, pageH * w / h, pageH);
  PrtCentre(rect, caps);
}

void PrtConvertUnit(PrtRect* rect, int32_t unit) {
  // Without this return a repeated call would scale the values again.
  if (unit == rect->unit) return;
  // 100 mm becomes 3.937008 inches. The two factors are rounded separately, so a round trip can
  // differ in the last digits.
  const double k = unit == kPrtInch ? kPrtInchPerMm : kPrtMmPerInch;
  rect->width = static_cast<float>(rect->width * k);
  rect->height = static_cast<float>(rect->height * k);
  rect->left = static_cast<float>(rect->left * k);
  rect->top = static_cast<float>(rect->top * k);
  rect->unit = unit;
}

float PrtHeightForWidth(float width, int pictureWidth, int pictureHeight) {
  const float height = static_cast<float>(static_cast<double>(pictureHeight) * width / PrtAtLeast1(pictureWidth));
  // The minimum is 1 in the caller's unit, so 1 mm or a whole inch.
  return height < 1.0f ? 1.0f : height;
}

float PrtWidthForHeight(float height, int pictureWidth, int pictureHeight) {
  const float width = static_cast<float>(static_cast<double>(pictureWidth) * height / PrtAtLeast1(pictureHeight));
  return width < 1.0f ? 1.0f : width;
}

bool PrtRectMatchesPicture(const PrtRect& rect, int pictureWidth, int pictureHeight) {
  // Zero, negative and NaN sides are refused first; a 0 x 0 rectangle would otherwise pass the
  // comparison below.
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return false;
  const double a = static_cast<double>(rect.width) * PrtAtLeast1(pictureHeight);
  const double b = static_cast<double>(rect.height) * PrtAtLeast1(pictureWidth);
  // Equal aspects make a and b equal, and half a percent is allowed. For a 2000 x 1000 picture,
  // 100 x 50.2 differs by 400 against a limit of 500 and matches; 100 x 50.3 differs by 600 and
  // does not.
  return std::fabs(a - b) <= 0.005 * a;
}

void PrtRectFromDrag(PrtRect* rect, const PrtCaps& caps, int clientWidth, int clientHeight, int x0, int y0, int x1,
                     int y1, int pictureWidth, int pictureHeight) {
  const int64_t bx0 = x0 < x1 ? x0 : x1, bx1 = x0 < x1 ? x1 : x0;
  const int64_t by0 = y0 < y1 ? y0 : y1, by1 = y0 < y1 ? y1 : y0;
  int fw = 1, fh = 1;
  g_Dib.FitSize(caps.horzRes, caps.vertRes, clientWidth, clientHeight, &fw, &fh, 0);
  // With a 4800-pixel page shown 300 wide, client x 10 becomes page pixel 160. Coordinates count
  // from the client's top-left corner.
  const int64_t px0 = bx0 * caps.horzRes / fw, py0 = by0 * caps.vertRes / fh;
  const int64_t px1 = bx1 * caps.horzRes / fw, py1 = by1 * caps.vertRes / fh;
  // Both ends belong to the box, so a click without movement still has a size of 1 pixel.
  const int64_t e = px1 - px0 + 1, f = py1 - py0 + 1;
  const int64_t w = PrtAtLeast1(pictureWidth), h = PrtAtLeast1(pictureHeight);
  if (e * h < f * w)
    SetSizeFromPixels(rect, caps, e, h * e / w);
  else
    SetSizeFromPixels(rect, caps, f * w / h, f);
  const double k = UnitFactor(rect->unit);
  rect->left = static_cast<float>(static_cast<double>(px0) / PrtAtLeast1(caps.logPixelsX) * k);
  rect->top = static_cast<float>(static_cast<double>(py0) / PrtAtLeast1(caps.logPixelsY) * k);
}

PrtSpan PrtNormalSpan(const PrtRect& rect, const PrtCaps& caps) {
  const double k = rect.unit == kPrtInch ? 1.0 : kPrtInchPerMm;
  PrtSpan span;
  span.x0 = caps.logPixelsX * static_cast<double>(rect.left) * k;
  span.x1 = caps.logPixelsX * (static_cast<double>(rect.left) + rect.width) * k;
  span.y0 = caps.logPixelsY * static_cast<double>(rect.top) * k;
  span.y1 = caps.logPixelsY * (static_cast<double>(rect.top) + rect.height) * k;
  return span;
}

PrtTarget PrtNormalTarget(const PrtSpan& span) {
  // The size is truncated separately from the corner: x0 = 10.6 and x1 = 20.2 give x = 10 and
  // width 10, from 10.6.
  return {TruncPixels(span.x0), TruncPixels(span.y0), TruncPixels(span.x1 - span.x0 + 1),
          TruncPixels(span.y1 - span.y0 + 1)};
}

PrtLabel PrtStickerLabel(const PrtPaper& paper, const PrtCaps& caps, int row, int column, int pictureWidth,
                         int pictureHeight) {
  // Rows and columns count from 0: column 2 with a pitch of 50 and a margin of 5 starts at 105 mm.
  const double left = column * static_cast<double>(paper.pitchAcross) + paper.leftMargin;
  const double top = row * static_cast<double>(paper.pitchDown) + paper.topMargin;
  PrtLabel label;
  label.x0 = caps.logPixelsX * left * kPrtInchPerMmExact;
  label.x1 = caps.logPixelsX * (left + paper.labelWidth) * kPrtInchPerMmExact;
  label.y0 = caps.logPixelsY * top * kPrtInchPerMmExact;
  label.y1 = caps.logPixelsY * (top + paper.labelHeight) * kPrtInchPerMmExact;
  const int w = TruncPixels(label.x1 - label.x0), h = TruncPixels(label.y1 - label.y0);
  int pw = 1, ph = 1;
  g_Dib.FitSize(PrtAtLeast1(pictureWidth), PrtAtLeast1(pictureHeight), w, h, &pw, &ph, 1);
  // Centres the fitted picture in the label and moves it from the paper's edge to the printable
  // area, where device coordinates begin. A label 590 wide with a picture 400 wide and an offset
  // of 50 gives 95 - 50 = 45. The outline in x0..y1 keeps the paper's edge as its origin.
  const int dx = (w - pw) / 2 - caps.physicalOffsetX, dy = (h - ph) / 2 - caps.physicalOffsetY;
  label.picture = {dx + TruncPixels(label.x0), dy + TruncPixels(label.y0), pw, ph};
  return label;
}

bool PrtPaperHasLabels(const PrtPaper& paper) { return paper.rows >= 1 && paper.across > 0; }
