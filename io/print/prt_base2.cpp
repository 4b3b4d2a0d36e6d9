// The sticker print's panel: the list of label sheets, printer set-up and
// print. Its copies field prints nothing more.
#include "frame/controls/num_edit.h"
#include "io/print/prt_dlg.h"
#include "io/print/prt_panel.h"
#include "io/print/prt_paper.h"
#include "io/print/prt_printer.h"
#include "res/ids.h"

namespace {

const int kSeparators[1] = {-72};
// The user paper of the sticker print, in tenths of a millimetre.
constexpr int kStickerPaperWidth = 1000, kStickerPaperLength = 1480;

// One line per sheet with a name, in table order; each line keeps its
// sheet's index, so a sheet without a name never shifts the choice.
void FillList(HWND panel) {
  HWND list = GetDlgItem(panel, IDC_PRT_SHEETS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < kPrtPaperMax; ++i) {
    if (!g_PrtPapers[i].name[0]) continue;
    const LRESULT line = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_PrtPapers[i].name));
    if (line < 0) continue;
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(line), i);
    if (i == g_PrtPaperChosen) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  }
}

void OnSelect(HWND panel) {
  HWND list = GetDlgItem(panel, IDC_PRT_SHEETS);
  const LRESULT line = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (line == LB_ERR) return;
  const LRESULT sheet = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  if (sheet >= 0 && sheet < kPrtPaperMax) g_PrtPaperChosen = static_cast<int>(sheet);
  PrtRepaintPreview();
}

void OnSetup(HWND panel) {
  EnableWindow(panel, FALSE);
  g_Printer.Setup();
  g_Printer.RecreateDc(panel, "", kStickerPaperWidth, kStickerPaperLength);
  PrtRepaintPreview();
  EnableWindow(panel, TRUE);
}

void OnCommand(HWND panel, int id, int code) {
  switch (id) {
    case IDC_PRT_SHEETS:
      if (code == LBN_SELCHANGE) OnSelect(panel);
      return;
    case IDC_PRT_SETUP:
      OnSetup(panel);
      return;
  }
  PrtPanelEnds(panel, id);
}

}  // namespace

INT_PTR CALLBACK PrtBase2DlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result;
  if (PrtPanelFaceMessage(panel, message, wParam, kSeparators, 1, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      g_PrtDlg.stickerPanel = panel;
      g_PrtDlg.stickerTimer = -1;
      FillList(panel);
      SetDlgItemInt(panel, IDC_PRT_COPIES, 1, FALSE);
      NumFieldArm(panel, &g_PrtDlg.stickerTimer);
      return FALSE;
    case WM_SIZE:
      PrtPanelMove(panel, IDC_PRT_SHEETS, 16, 12, 264, 314);
      PrtPanelPlaceButtons(panel);
      return TRUE;
    case WM_DRAWITEM:
      PrtDrawTextItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      OnCommand(panel, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      NumFieldDisarm(panel, &g_PrtDlg.stickerTimer);
      PrtRepaintPreview();
      return TRUE;
    case WM_DESTROY:
      NumFieldDisarm(panel, &g_PrtDlg.stickerTimer);
      g_PrtDlg.stickerPanel = nullptr;
      return FALSE;
  }
  return FALSE;
}
