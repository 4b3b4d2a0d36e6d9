// The steps between a rendered image rectangle and the screen: nearest-pixel
// zoom into the view's size and the ordered dither for 15- and 16-bit
// screens. Both work on 32-bit records, one row at a time.
#pragma once

struct CanvData;
struct DibRec;

// Fills the 32-bit target, whose top-left pixel is view pixel (dx, dy), from
// the 32-bit source, whose top-left pixel is image pixel (ix0, iy0): target
// row i takes source row CanvViewToImageY(dy + i) - iy0 and in it target
// column j takes source column CanvViewToImageX(dx + j) - ix0. Source
// positions outside the source are clamped to its nearest row or column.
// 1, or 0 when either record is missing or not 32 bits.
int CanvZoomDib(CanvData* canvas, const DibRec* source, int ix0, int iy0, DibRec* target, int dx, int dy);

// The same picture as CanvRender of the image rectangle followed by
// CanvZoomDib, made without rendering the rows that the target does not
// show: each shown image row is rendered on its own. Below 100 per cent,
// where most rows are skipped, this is the faster way. 1, or 0 when the
// target is not 32 bits or a row cannot be rendered.
int CanvRenderZoomed(CanvData* canvas, int ix0, int iy0, int ix1, int iy1, DibRec* target, int dx, int dy,
                     int overlays, int rawBase);

// On a screen of 15 or 16 bits per pixel (the application's screen depth),
// reduces every colour channel to 5 bits with an 8 x 8 ordered dither whose
// pattern starts at (phaseX, phaseY), and stores it back as 8 bits
// (q * 255 / 31); on other screens it leaves the record as it is.
void DitherDib16(DibRec* bitmap, int phaseX, int phaseY);
