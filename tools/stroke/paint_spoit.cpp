// The eyedropper.
#include "core/dib/dib_rec.h"
#include "core/doc/layer_io.h"
#include "core/doc/view_render.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/controls/cur_color.h"
#include "tools/input/input.h"
#include "tools/select/sel_cursor.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/paint_shapes.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/controls/frame_windows.h"
#endif

namespace {

constexpr char kCursorSpoit[] = "spoit";

// The colour panel hears before and after the eyedropper changes the
// colour.
void TellColourPanel() {
#ifdef _WIN32
  // SendMessage returns only once the panel has handled the message, so the first call is finished
  // before the colour changes.
  if (g_hColorPanel) SendMessageA(g_hColorPanel, WM_USER + 9, 1, 2);
#endif
}

// The current colour from the canvas point: the composite's pixel on a
// colour plane, else the plane's value as the value of pure red.
void PickAt(CanvData* canvas, int x, int y) {
  CurColorRec& c = g_AppState.paint.CurColor;
  const int plane = canvas->curPlane % kPlanesPerLayer;
  if (plane == 0) {
    // Renders a box of one pixel, both corners being the same point. The picture must be freed
    // here; when there is none the current colour stays as it was.
    DibRec* pixel = CanvRender(canvas, x, y, x, y, 0, 0);
    if (!pixel) return;
    uint8_t bgrx[4] = {0, 0, 0, 0};
    g_DibRec.GetRun32(pixel, 0, 0, 0, bgrx);
    g_DibRec.Free(&pixel);
    // The bytes come in the order blue, green, red.
    c.r = bgrx[2];
    c.g = bgrx[1];
    c.b = bgrx[0];
    SetCurColor(kColorFromRgb);
    return;
  }
  int v = 0;
  g_LayerIo.LayerGetPlanePixelClamped(canvas, x, y, plane, &v);
  // Hue 0 at full saturation is pure red, so only the brightness follows the plane's value.
  c.hsvH = 0;
  c.hsvS = 255;
  c.hsvV = v;
  SetCurColor(kColorFromHsv);
}

}  // namespace

void PaintSpoit(CanvData* canvas, int leftButton) {
  const PaintHost* host = PaintHostGet();
  void* previous = host->setCursor(kCursorSpoit);
  if (canvas && canvas->width > 0 && canvas->height > 0) {
    // Clamped positions are never negative, so the first pass always differs and picks at once,
    // even if the mouse does not move.
    int lastX = -1, lastY = -1;
    for (;;) {
      const SelPoint at = SelCursorPixel(canvas);
      const int x = SelClampX(canvas, at.x), y = SelClampY(canvas, at.y);
      if (!(leftButton ? g_Input.InputLButton() : g_Input.InputRButton())) break;
      // A resting cursor costs no new render or panel message.
      if (x == lastX && y == lastY) continue;
      lastX = x;
      lastY = y;
      TellColourPanel();
      PickAt(canvas, x, y);
      TellColourPanel();
    }
  } else {
    // With no picture to pick from, the press is still waited out, as the loop above does.
    if (leftButton) g_Input.InputWaitLUp();
    else g_Input.InputWaitRUp();
  }
  host->restoreCursor(previous);
}
