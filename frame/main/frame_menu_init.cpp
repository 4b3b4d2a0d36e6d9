// The menu about to open: items enabled, greyed and checked after the
// frame's state and the active canvas. Ids that the menu does not hold are
// passed over by the system.
#include <windows.h>

#include <initializer_list>

#include "core/doc/canv_undo.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/bars/status_bar.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/frame_windows.h"
#include "frame/main/frame_wnd.h"
#include "io/clip/clip.h"
#include "tools/select/select.h"

namespace {

void Enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }
void Check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

bool ClipboardHasPicture() {
  int w = 0, h = 0, bits = 0;
  return ClipGetDibInfo(&w, &h, &bits) != 0;
}

}  // namespace

void FrameOnInitMenu(HWND, HMENU menu) {
  bool several = CanvCount() > 1;
  Enable(menu, 12000, several);
  Enable(menu, 12001, several);
  Check(menu, 11018, g_hColorPanel != nullptr);
  Check(menu, 11020, g_hBrushPanel != nullptr);
  Check(menu, 11022, g_hExifPanel != nullptr);
  Check(menu, 11023, g_hTabletWnd != nullptr);
  bool clip = ClipboardHasPicture();
  Enable(menu, 10008, clip);

  HWND active = g_hMdiClient ? reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  if (!active) return;
  Enable(menu, 12003, CanvAnyIconic() != 0);
  CanvData* canvas = reinterpret_cast<CanvData*>(GetWindowLongPtrA(active, 0));
  if (!canvas) return;

  // The zoom presets of the View menu stop at 800 per cent.
  for (UINT id = 11031; id <= 11043; ++id) Check(menu, id, false);
  for (UINT id = 11031; id <= 11043; ++id)
    if (kZoomPresets[id - 11031] == canvas->zoom) Check(menu, id, true);
  for (UINT id = 23000; id <= 23002; ++id) Check(menu, id, false);
  Enable(menu, 25001, canvas->curPlane >= 8);
  bool shaped = canvas->selShapes[kSelWorking].kind != kSelKindNone;
  Enable(menu, 21045, shaped);
  Enable(menu, 20500, shaped);
  Enable(menu, 11015, canvas->zoom > 10);
  Enable(menu, 11014, canvas->zoom < 1000);
  Enable(menu, 14010, g_CanvUndo.CanvCanUndo(canvas) != 0);
  Enable(menu, 14012, g_CanvUndo.CanvCanRedo(canvas) != 0);
  Check(menu, 23000 + static_cast<UINT>(g_EnvData.selDisplayStyle), true);
  Check(menu, 11011, g_EnvData.coordDisplay != 0);
  Check(menu, 11017, g_EnvData.dimOutsideLayer != 0);
  Check(menu, 11021, canvas->grid[kGridShown] != 0);
  int hasArea = 0, hasOutline = 0;
  SelKindClass(canvas, &hasArea, &hasOutline);
  Enable(menu, 21001, hasOutline != 0);
  Enable(menu, 14001, clip);
  Enable(menu, 14002, clip);
  for (UINT id : {14005u, 20504u, 20503u, 20506u, 21000u, 21040u}) Enable(menu, id, hasArea != 0);
  Enable(menu, 21042, canvas->curPlane % 8 == 0);
  Enable(menu, 21065, canvas->exifSize > 0 && canvas->exifBlock != nullptr);
}
