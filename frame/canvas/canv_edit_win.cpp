/*
 * Clamps an image point into the canvas, shows it in the status bar and, when rulerMode is above
 * zero, sends each existing ruler the matching view position less the scroll position.
 */
#include "frame/canvas/canv_edit_win.h"

#include <windows.h>

#include <algorithm>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "frame/bars/status_bar.h"
#include "frame/canvas/ruler_wnd.h"

void CanvShowCursorPos(CanvData* canvas, int x, int y) {
  // The inner max keeps the upper bound at 0 for an empty canvas, as std::clamp needs a low bound
  // not above the high one.
  x = std::clamp(x, 0, std::max(canvas->width - 1, 0));
  y = std::clamp(y, 0, std::max(canvas->height - 1, 0));
  StatusSetCoords(canvas, x, y);
  if (canvas->rulerMode <= 0) return;
  if (canvas->hRulerH)
    SendMessageA(canvas->hRulerH, kRulerMarkMsg, 0, CanvImageToViewX(canvas, x) - canvas->hScrollPos);
  if (canvas->hRulerV)
    SendMessageA(canvas->hRulerV, kRulerMarkMsg, 0, CanvImageToViewY(canvas, y) - canvas->vScrollPos);
}
