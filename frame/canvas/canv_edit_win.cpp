#include "frame/canvas/canv_edit_win.h"

#include <windows.h>

#include <algorithm>

#include "core/dib/dib.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "frame/bars/status_bar.h"
#include "frame/canvas/ruler_wnd.h"
#include "tools/select/select.h"

void CanvShowCursorPos(CanvData* canvas, int x, int y) {
  x = std::clamp(x, 0, std::max(canvas->width - 1, 0));
  y = std::clamp(y, 0, std::max(canvas->height - 1, 0));
  StatusSetCoords(canvas, x, y);
  if (canvas->rulerMode <= 0) return;
  if (canvas->hRulerH)
    SendMessageA(canvas->hRulerH, kRulerMarkMsg, 0, CanvImageToViewX(canvas, x) - canvas->hScrollPos);
  if (canvas->hRulerV)
    SendMessageA(canvas->hRulerV, kRulerMarkMsg, 0, CanvImageToViewY(canvas, y) - canvas->vScrollPos);
}

void CanvUpdateSelMask(CanvData* canvas) {
  if (!canvas->selMaskStale) return;
  PlatWaitCursor wait;
  SelCommit(canvas, 0);
  const int n = g_AppState.featherAmount;
  if (n > 0 && canvas->selMask) {
    const SelShape& sel = canvas->selShapes[kSelCommitted];
    g_Dib.MaskFeather(canvas->selMask, n, sel.left, sel.top, sel.right, sel.bottom);
    for (int k = 0; k < n; ++k) g_Dib.MaskMax3x3(canvas->selMask);
  }
  canvas->selMaskStale = 0;
}
