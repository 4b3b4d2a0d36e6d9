/*
 * Answers the painting messages and button commands that a panel's dialog procedure passes on, and
 * draws and places its controls. PrtPanelFaceMessage reports whether it took a message and hands
 * back the value to return; PrtPanelEnds turns a button id into the end of the whole dialog. The
 * face colour ties the parts together: the panel, its statics and its text items are filled with
 * the same one, so no edges show between them.
 */
#include "io/print/prt_panel.h"

#include "core/win/gdi_draw.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"

namespace {

void PaintFace(HWND panel, const int* separators, int count) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  RECT r;
  GetClientRect(panel, &r);
  const int cw = r.right, ch = r.bottom;
  GdiRaisedBoxN(dc, 0, 0, cw - 1, ch - 1, kPrtPanelFace, 2);
  for (int i = 0; i < count; ++i) {
    // In a panel 440 high, -40 puts the dark line at 400.
    const int y = separators[i] < 0 ? ch + separators[i] : separators[i];
    GdiLine(dc, 4, y, cw - 4, y, kPrtSeparatorDark);
    GdiLine(dc, 4, y + 1, cw - 4, y + 1, kPrtSeparatorLight);
  }
  EndPaint(panel, &ps);
}

}  // namespace

// On false, *result is left untouched, so the caller must look at it only after true.
bool PrtPanelFaceMessage(HWND panel, UINT message, WPARAM wParam, const int* separators, int count,
                         INT_PTR* result) {
  switch (message) {
    case WM_ERASEBKGND:
      // A dialog procedure passes this message's reply through DWLP_MSGRESULT; 1 tells Windows the
      // background is done, which avoids flicker before WM_PAINT draws the face.
      SetWindowLongPtrA(panel, DWLP_MSGRESULT, 1);
      *result = TRUE;
      return true;
    case WM_PAINT:
      PaintFace(panel, separators, count);
      *result = TRUE;
      return true;
    case WM_CTLCOLORSTATIC: {
      // Made once and kept, since Windows does not delete a brush returned here and one per
      // message would use up GDI handles. The brush itself is the return value, not
      // DWLP_MSGRESULT.
      static HBRUSH face = CreateSolidBrush(kPrtPanelFace);
      SetBkColor(reinterpret_cast<HDC>(wParam), kPrtPanelFace);
      *result = reinterpret_cast<INT_PTR>(face);
      return true;
    }
  }
  return false;
}

void PrtDrawTextItem(const DRAWITEMSTRUCT* item) {
  char text[128] = "", shown[128];
  GetWindowTextA(item->hwndItem, text, sizeof text);
  // "(&N)" shows as "(N)"; "&&" as one ampersand.
  size_t n = 0;
  for (const char* p = text; *p && n + 1 < sizeof shown; ++p) {
    // A lone ampersand is dropped, also at the end of the text, so the step below cannot pass the
    // terminator.
    if (*p == '&' && p[1] != '&') continue;
    if (*p == '&') ++p;
    shown[n++] = *p;
  }
  shown[n] = '\0';
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kPrtPanelFace);
  DrawTextFit(item->hDC, r, shown, RGB(0, 0, 0), nullptr, 0, 0, 0);
}

void PrtPanelMove(HWND panel, int id, int x, int y, int width, int height) {
  if (HWND item = GetDlgItem(panel, id)) MoveWindow(item, x, y, width, height, TRUE);
}

void PrtPanelPlaceButtons(HWND panel) {
  PrtPanelMove(panel, IDC_PRT_SETUP, 81, 381, 102, 22);
  PrtPanelMove(panel, IDC_PRT_PRINT, 185, 381, 102, 22);
  PrtPanelMove(panel, IDOK, 185, 412, 102, 22);
}

bool PrtPanelEnds(HWND panel, int id) {
  if (id != IDC_PRT_PRINT && id != IDOK && id != IDCANCEL) return false;
  // The panel is a child window, so the end has to be given to its parent, the dialog.
  EndDialog(GetParent(panel), id == IDC_PRT_PRINT ? 1 : 0);
  return true;
}
