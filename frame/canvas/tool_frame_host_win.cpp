// The frame's answers to what the layer tool and the floating paste ask:
// the popup menus that the start-up loaded, the program's message box, the
// layer options dialog, the panels, the palette, the canvas view and the
// decorated-text rendering.
#include <windows.h>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/win/gdi_draw.h"
#include "frame/canvas/canv_view.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/paint_host_win.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/dialogs/layer_opt_dlg.h"
#include "tools/select/tool_frame_host.h"
#include "tools/text/text.h"

namespace {

int Popup(int menu, const int* greyed, int greyedCount) {
  if (menu < 0 || menu >= kPopupMenuCount || !g_hFrameWnd) return 0;
  HMENU popup = g_AppState.popupMenus[menu][1];
  if (!popup) return 0;
  for (int i = 0; i < greyedCount; ++i) EnableMenuItem(popup, static_cast<UINT>(greyed[i]), MF_BYCOMMAND | MF_GRAYED);
  POINT at;
  GetCursorPos(&at);
  const int command =
      ModalPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, g_hFrameWnd, nullptr);
  for (int i = 0; i < greyedCount; ++i) EnableMenuItem(popup, static_cast<UINT>(greyed[i]), MF_BYCOMMAND | MF_ENABLED);
  return command;
}

int AskYesNo(const char* text) { return ShowMsgBox(g_hFrameWnd, text, kAppTitle, kMsgYesNo) == IDYES ? 1 : 0; }

void LayerOptions(CanvData* canvas, int planeIndex) { ShowLayerOptDlg(g_hFrameWnd, canvas, planeIndex); }

void Panels(int enable) { EnablePanels(enable); }

// The palette's button runs the tool's command; while the palette has no
// button for it the command goes to the frame itself, which does the same.
void PressTool(int tool) {
  if (g_hToolPalette && GetDlgItem(g_hToolPalette, tool)) CanvPressPaletteButton(tool);
  else if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(tool), 0);
}

void SelectPlane(CanvData* canvas, int planeIndex) { CanvSelectPlane(canvas, planeIndex); }

void DragLayer(CanvData* canvas) { CanvPickLayer(canvas, 0); }

int Sticker(int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  return StickerRun(g_hFrameWnd, shadow, text, frame, backing);
}

void XorViewRect(CanvData* canvas, int left, int top, int right, int bottom) {
  if (!canvas->hDisplay) return;
  HDC dc = GetDC(canvas->hDisplay);
  if (!dc) return;
  GdiXorRect(dc, left, top, right, bottom);
  ReleaseDC(canvas->hDisplay, dc);
}

const ToolFrameHost kFrameHost = {Popup,      AskYesNo,  LayerOptions, Panels,     PressTool,
                                  SelectPlane, DragLayer, Sticker,      XorViewRect};

}  // namespace

const ToolFrameHost* CanvToolFrameHost() { return &kFrameHost; }
