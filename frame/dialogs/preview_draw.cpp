/*
 * Paints previews straight into a control's window: DrawInto clears the client area, then hands
 * the device context and the size to a lambda that draws one kind of picture. Nothing is kept for
 * later, so the caller has to draw again whenever the control is repainted.
 */
#include "frame/dialogs/preview_draw.h"

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/dialogs/canvas_sample.h"

namespace {

template <typename Draw>
void DrawInto(HWND control, COLORREF background, Draw draw) {
  if (!control) return;
  RECT r;
  GetClientRect(control, &r);
  HDC dc = GetDC(control);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, background);
  // A collapsed control would give the lambdas a far edge of 0 - 1 = -1, so it gets no picture.
  if (r.right > 0 && r.bottom > 0) draw(dc, r.right, r.bottom);
  ReleaseDC(control, dc);
}

}  // namespace

void PreviewDrawImage(HWND control, c_Vms* image, COLORREF background) {
  DrawInto(control, background, [image](HDC dc, int w, int h) {
    if (image) g_Dib.DrawFit(dc, image, 0, 0, w - 1, h - 1, 1, 1);
  });
}

void PreviewDrawRec(HWND control, const DibRec* rec, COLORREF background) {
  DrawInto(control, background, [rec](HDC dc, int w, int h) {
    if (rec) g_DibRec.DrawFit(dc, rec, 0, 0, w - 1, h - 1);
  });
}

void PreviewDrawCanvas(HWND control, CanvData* canvas, COLORREF background) {
  DrawInto(control, background, [canvas](HDC dc, int w, int h) {
    if (!canvas) return;
    int sw = 0, sh = 0;
    CanvSampleSize(canvas->width, canvas->height, w, h, &sw, &sh);
    DibRec* sample = CanvSampleComposite(canvas, sw, sh);
    if (!sample) return;
    g_DibRec.DrawFit(dc, sample, 0, 0, w - 1, h - 1);
    DibRecRelease(&sample);
  });
}
