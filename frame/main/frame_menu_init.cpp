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
#include "res/ids.h"
#include "tools/select/select.h"

namespace {

void Enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }
void Check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

// The return value is the whole answer; the width, height and depth that ClipGetDibInfo fills in
// are dropped.
bool ClipboardHasPicture() {
  int w = 0, h = 0, bits = 0;
  return ClipGetDibInfo(&w, &h, &bits) != 0;
}

}  // namespace

// Works in three stages: items that need no canvas, then those that need an active child, then
// those that need its CanvData. A return in between leaves the remaining items as the menu last
// had them.
void FrameOnInitMenu(HWND, HMENU menu) {
  bool several = CanvCount() > 1;
  Enable(menu, CMD_WINDOW_TILE, several);
  Enable(menu, CMD_WINDOW_CASCADE, several);
  Check(menu, CMD_VIEW_COLOR_PANEL, g_hColorPanel != nullptr);
  Check(menu, CMD_VIEW_BRUSH_PANEL, g_hBrushPanel != nullptr);
  Check(menu, CMD_VIEW_EXIF_PANEL, g_hExifPanel != nullptr);
  Check(menu, CMD_VIEW_TABLET, g_hTabletWnd != nullptr);
  bool clip = ClipboardHasPicture();
  Enable(menu, CMD_FILE_FROM_CLIPBOARD, clip);

  HWND active = g_hMdiClient ? reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  if (!active) return;
  Enable(menu, CMD_WINDOW_ARRANGE, CanvAnyIconic() != 0);
  CanvData* canvas = reinterpret_cast<CanvData*>(GetWindowLongPtrA(active, 0));
  if (!canvas) return;

  // The zoom presets of the View menu stop at 800 per cent.
  for (UINT id = CMD_VIEW_ZOOM_10; id <= CMD_VIEW_ZOOM_800; ++id) Check(menu, id, false);
  // A preset is found by its offset from CMD_VIEW_ZOOM_10, so the ids must be consecutive and in
  // the order of kZoomPresets. A zoom between two presets leaves them all unchecked.
  for (UINT id = CMD_VIEW_ZOOM_10; id <= CMD_VIEW_ZOOM_800; ++id)
    if (kZoomPresets[id - CMD_VIEW_ZOOM_10] == canvas->zoom) Check(menu, id, true);
  for (UINT id = CMD_SEL_STYLE_FIRST; id <= CMD_SEL_STYLE_LAST; ++id) Check(menu, id, false);
  // A current plane of 7 greys the item, 8 enables it.
  Enable(menu, CMD_LAYER_DELETE, canvas->curPlane >= 8);
  bool shaped = canvas->selShapes[kSelWorking].kind != kSelKindNone;
  Enable(menu, CMD_IMAGE_TRIM, shaped);
  Enable(menu, CMD_SEL_NONE, shaped);
  Enable(menu, CMD_VIEW_ZOOM_OUT, canvas->zoom > 10);
  // Stepping goes past the presets: at 800 zooming in is still offered, at 1000 no more.
  Enable(menu, CMD_VIEW_ZOOM_IN, canvas->zoom < 1000);
  Enable(menu, CMD_EDIT_UNDO, g_CanvUndo.CanvCanUndo(canvas) != 0);
  Enable(menu, CMD_EDIT_REDO, g_CanvUndo.CanvCanRedo(canvas) != 0);
  // The style is an offset from the first id, so 0 checks CMD_SEL_STYLE_FIRST itself; the loop
  // above has cleared the old check.
  Check(menu, CMD_SEL_STYLE_FIRST + static_cast<UINT>(g_EnvData.selDisplayStyle), true);
  Check(menu, CMD_VIEW_COORDS, g_EnvData.coordDisplay != 0);
  Check(menu, CMD_VIEW_DIM_OUTSIDE, g_EnvData.dimOutsideLayer != 0);
  Check(menu, CMD_VIEW_GRID, canvas->grid[kGridShown] != 0);
  int hasArea = 0, hasOutline = 0;
  SelKindClass(canvas, &hasArea, &hasOutline);
  Enable(menu, CMD_IMAGE_STROKE, hasOutline != 0);
  Enable(menu, CMD_EDIT_PASTE, clip);
  Enable(menu, CMD_EDIT_PASTE_LAYER, clip);
  for (UINT id : {CMD_EDIT_CUT, CMD_SEL_SHRINK, CMD_SEL_GROW, CMD_SEL_SOFTEN, CMD_IMAGE_FILL, CMD_IMAGE_SEL_TO_LAYER})
    Enable(menu, id, hasArea != 0);
  // Planes 0, 8 and 16 enable this, 1 or 9 grey it.
  Enable(menu, CMD_IMAGE_BLACK_TO_LAYER, canvas->curPlane % 8 == 0);
  Enable(menu, CMD_IMAGE_CLEAR_EXIF, canvas->exifSize > 0 && canvas->exifBlock != nullptr);
}
