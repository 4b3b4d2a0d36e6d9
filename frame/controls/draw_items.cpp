/*
 * Draws owner-drawn check items and buttons, copies named bitmaps from the program's resources,
 * and adds a few helpers for control sizes and positions. The three check items share one
 * sequence: background, then mark, then label with the selection outline. They differ in whether
 * the background is tiled and whether the mark is drawn with lines or taken from a bitmap. The
 * order matters, since each step paints over the one before.
 */
#include "frame/controls/draw_items.h"

#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/text_draw.h"

namespace {

constexpr COLORREF kCheckItemFace = RGB(185, 208, 222);

// Copies a loaded bitmap; width or height below 0 takes the bitmap's own.
int BlitBitmap(const char* name, HDC dc, int x, int y, int width, int height, DWORD operation) {
  // The bitmap is loaded anew for each call and belongs to this function, which deletes it below.
  // A name that cannot be loaded returns 0 with nothing drawn.
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, 0));
  if (!bitmap) return 0;
  // One negative measure is enough to replace both with the bitmap's own.
  if (width < 0 || height < 0) {
    BITMAP info;
    GetObjectA(bitmap, sizeof(info), &info);
    width = info.bmWidth;
    height = info.bmHeight;
  }
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, bitmap);
  BitBlt(dc, x, y, width, height, source, 0, 0, operation);
  // The bitmap has to leave the device context first, because GDI does not delete a bitmap that is
  // still selected into one.
  SelectObject(source, previous);
  DeleteDC(source);
  DeleteObject(bitmap);
  return 1;
}

// The parts of a check item after its background: the label and the
// selection outline.
void CheckItemLabel(const DRAWITEMSTRUCT* item, const char* label) {
  const RECT& r = item->rcItem;
  // The mark takes the pixels from 2 to 18 at the left, so the label starts at 24.
  RECT box = {r.left + 24, r.top + 4, r.right - 4, r.bottom - 4};
  DrawTextFit(item->hDC, box, label, RGB(0, 0, 0), nullptr, 0, 0, 0);
  // The outline is XORed and relies on a freshly filled background; drawn over an earlier outline
  // it would erase it.
  if (item->itemState & ODS_SELECTED) GdiXorRect(item->hDC, r.left, r.top, r.right - 1, r.bottom - 1);
}

void CheckBox(const DRAWITEMSTRUCT* item, int checked) {
  const RECT& r = item->rcItem;
  HDC dc = item->hDC;
  // Centres the 16-pixel box: an item 24 high with its top at 100 puts the box at 104.
  int top = r.top + (r.bottom - r.top - 16) / 2;
  GdiSunkenBoxN(dc, r.left + 2, top, r.left + 18, top + 16, RGB(255, 255, 255), 2);
  if (checked) {
    GdiLine(dc, r.left + 4, top + 2, r.left + 16, top + 14, RGB(0, 0, 0));
    GdiLine(dc, r.left + 4, top + 14, r.left + 16, top + 2, RGB(0, 0, 0));
  }
}

void CheckBitmap(const DRAWITEMSTRUCT* item, int checked) {
  const RECT& r = item->rcItem;
  DrawResBitmapFull(checked ? "check" : "check_", item->hDC, r.left + 2, r.top + (r.bottom - r.top - 16) / 2,
                    SRCCOPY);
}

}  // namespace

int DrawResBitmap(const char* name, HDC dc, int x, int y, int width, int height, DWORD operation) {
  // Negative measures become 0 here, so they draw nothing instead of selecting the bitmap's own
  // size.
  return BlitBitmap(name, dc, x, y, width < 0 ? 0 : width, height < 0 ? 0 : height, operation);
}

int DrawResBitmapFull(const char* name, HDC dc, int x, int y, DWORD operation) {
  return BlitBitmap(name, dc, x, y, -1, -1, operation);
}

void DrawCheckItem(const DRAWITEMSTRUCT* item, const char* label, int checked) {
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kCheckItemFace);
  CheckBox(item, checked);
  CheckItemLabel(item, label);
}

void DrawCheckItemBmp(const DRAWITEMSTRUCT* item, const char* label, int checked) {
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kCheckItemFace);
  CheckBitmap(item, checked);
  CheckItemLabel(item, label);
}

void DrawCheckItemTiled(const DRAWITEMSTRUCT* item, const char* label, int checked) {
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kCheckItemFace);
  // The break leaves only the current row, so without the bitmap each row tries once and the plain
  // fill above remains as the background.
  for (int y = r.top; y < r.bottom; y += 8)
    for (int x = r.left; x < r.right; x += 8)
      if (!DrawResBitmapFull("tbb3", item->hDC, x, y, SRCCOPY)) break;
  CheckBitmap(item, checked);
  CheckItemLabel(item, label);
}

void DrawButtonFace(const DRAWITEMSTRUCT* item, const char* label, int down, int pressOffset) {
  const RECT& r = item->rcItem;
  // The shift by 2 pixels follows the pressed state of the control, while down alone chooses
  // between the raised and the sunken face. The two can therefore combine freely.
  int o = ((item->itemState & ODS_SELECTED) && pressOffset) ? 2 : 0;
  int w = r.right - r.left, h = r.bottom - r.top;
  RECT box = {r.left + 4 + o, r.top + 4 + o, r.right - 4 + o, r.bottom - 4 + o};
  if (!down) {
    GdiRaisedBoxN(item->hDC, r.left + o, r.top + o, r.left + o + w - 1, r.top + o + h - 1, kDlgFaceColor, 2);
  } else {
    COLORREF c = kDlgFaceColor;
    // Stops at 255, since RGB keeps only the low byte: a channel of 240 plus 20 would otherwise
    // wrap to 4.
    auto lift = [](int v) { return v + 20 > 255 ? 255 : v + 20; };
    COLORREF light = RGB(lift(GetRValue(c)), lift(GetGValue(c)), lift(GetBValue(c)));
    GdiSunkenBoxN(item->hDC, r.left + o, r.top + o, r.left + o + w - 1, r.top + o + h - 1, light, 2);
  }
  DrawTextFit(item->hDC, box, label, RGB(0, 0, 0), nullptr, 0, 0, 1);
}

void DrawPressedFrame(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  if (!dc) return;
  // The same rectangle is XORed again once both mouse buttons are up, which restores the pixels.
  // Until then the call blocks and this thread serves no messages, so r still has to match at the
  // second drawing.
  GdiXorRect(dc, 0, 0, r.right - 1, r.bottom - 1);
  while ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) & 0x8000) Sleep(10);
  GdiXorRect(dc, 0, 0, r.right - 1, r.bottom - 1);
  ReleaseDC(window, dc);
}

void ResendSize(HWND window, int repaint) {
  RECT r;
  GetClientRect(window, &r);
  WPARAM kind = IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  // Sent rather than posted, so the window has handled its size before the optional repaint.
  SendMessageA(window, WM_SIZE, kind, MAKELPARAM(r.right - r.left, r.bottom - r.top));
  if (repaint) RefreshWindow(window);
}

void SetDlgItemSize(HWND dialog, int id, int width, int height) {
  SetWindowPos(GetDlgItem(dialog, id), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GetDlgItemRect(HWND dialog, int id, RECT* rect) {
  // Emptied first, so a missing control gives a rectangle of zeros.
  SetRectEmpty(rect);
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  GetWindowRect(control, rect);
  // Converts the two corners from screen to dialog client coordinates, treating the RECT as an
  // array of 2 points.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(rect), 2);
}
