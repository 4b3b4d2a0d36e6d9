/*
 * Paints a panel's background and separators, supplies the brush behind its statics and draws its
 * text items, each on the same face colour so that they blend. The three functions are called
 * independently, from the panel's paint, static-colour and draw-item handling.
 */
#include "io/print/prt_panel_face.h"

#include "core/win/gdi_draw.h"
#include "frame/controls/text_draw.h"

void PrtPaintPanelFace(HWND panel, const int* separators, int count) {
  PAINTSTRUCT ps;
  // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(panel, &ps);
  RECT r;
  GetClientRect(panel, &r);
  const int cw = r.right, ch = r.bottom;
  GdiRaisedBoxN(dc, 0, 0, cw - 1, ch - 1, kPrtPanelFace, 2);
  for (int i = 0; i < count; ++i) {
    const int y = separators[i] < 0 ? ch + separators[i] : separators[i];
    GdiLine(dc, 4, y, cw - 4, y, kPrtSeparatorDark);
    GdiLine(dc, 4, y + 1, cw - 4, y + 1, kPrtSeparatorLight);
  }
  EndPaint(panel, &ps);
}

void PrtDrawTextItem(const DRAWITEMSTRUCT* item) {
  char text[128] = "", shown[128];
  GetWindowTextA(item->hwndItem, text, sizeof text);
  // "(&N)" shows as "(N)"; "&&" as one ampersand.
  size_t n = 0;
  for (const char* p = text; *p && n + 1 < sizeof shown; ++p) {
    // In "A&&B &C" the pair leaves one ampersand and the single one goes: "A&B C".
    if (*p == '&' && p[1] != '&') continue;
    if (*p == '&') ++p;
    shown[n++] = *p;
  }
  shown[n] = '\0';
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kPrtPanelFace);
  DrawTextFit(item->hDC, r, shown, RGB(0, 0, 0), nullptr, 0, 0, 0);
}

INT_PTR PrtPanelStaticColour(HDC dc) {
  // One brush serves every call and must not be deleted by the caller.
  static HBRUSH face = CreateSolidBrush(kPrtPanelFace);
  SetBkColor(dc, kPrtPanelFace);
  return reinterpret_cast<INT_PTR>(face);
}
