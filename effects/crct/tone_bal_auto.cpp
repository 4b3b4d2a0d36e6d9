// The one-step tone balance of the canvas command: one undo level of the
// current plane (canvas marked modified) before the plane changes.
#include "core/doc/canv_undo.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "effects/crct/crct.h"
#include "effects/crct/tone_bal.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"

namespace {

void SaveUndoLevel(CanvData* canvas) { g_CanvUndo.CanvUndoSave(canvas, -1, 1); }

}  // namespace

int ToneBalAuto(HWND) {
  CanvData* canvas = CanvGetActive();
  if (!canvas || !ToneBalRun(canvas, SaveUndoLevel)) return 0;
  if (canvas->hDisplay) RefreshWindow(canvas->hDisplay);
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}
