// The frame's answers to what the document operations ask: texts from the
// string table, messages in the program's message box, repaints of the tool
// bar's buttons and of the canvas windows.
#include <windows.h>

#include <initializer_list>

#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

const char* DocText(int id) { return LoadStr(id); }

void DocShowMessage(const char* text) { ShowMsgBox(g_hFrameWnd, text, kAppTitle, kMsgOk); }

void DocRefreshUndoButtons() {
  for (int command : {CMD_EDIT_UNDO, CMD_EDIT_REDO}) {
    HWND button = ToolBarButtonOf(command);
    if (button) RefreshWindow(button);
  }
}

void DocRefreshCanvas(CanvData* canvas) {
  if (canvas->hCanvas) RefreshWindow(canvas->hCanvas);
  if (canvas->hDisplay) RefreshWindow(canvas->hDisplay);
}

void DocCloseCanvas(CanvData* canvas) {
  if (canvas->hCanvas) PostMessageA(canvas->hCanvas, WM_CLOSE, 0, 0);
}

int CanvOnLayerMoved(CanvData*) { return 1; }
