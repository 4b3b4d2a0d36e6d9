// The slider rows of the single-value panels.
#include "effects/crct/slider_row.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "core/win/gdi_draw.h"
#include "effects/crct/preview_model.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"
#include "tools/input/input.h"

namespace {

// Builds, places, paints and operates slider rows whose controls are found again by base id plus k
// instead of being stored. The marker is XORed straight onto the slider, so a change must draw it
// at the old value, store the new value and draw it again. A row is created, placed and painted
// before it is used, since painting lays down the first marker. Arrow clicks and drags both write
// through the row's value pointer and then repaint the value item.
constexpr COLORREF kPanelFace = RGB(185, 208, 222);

HWND Item(HWND panel, int base, const SliderRow& row) { return GetDlgItem(panel, base + row.k); }

void XorMarker(HWND panel, const SliderRow& row) {
  SliderXorMarker(Item(panel, IDC_SLIDER_SLIDER, row), *row.value, row.level);
}

HWND MakeChild(HWND panel, const char* cls, DWORD style, int id) {
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, panel,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// UpdateWindow paints the value at once instead of waiting for the message loop, which matters
// during a drag because SliderFollow keeps control until the button is up. The new value must
// already be stored.
void Changed(HWND panel, const SliderRow& row) {
  InvalidateRect(Item(panel, IDC_SLIDER_VALUE, row), nullptr, FALSE);
  UpdateWindow(Item(panel, IDC_SLIDER_VALUE, row));
}

// The context is the panel and row pair on SliderRowDrag's stack; it stays valid because
// SliderFollow returns before that function does.
void ShowValue(void* context) {
  const auto* row = static_cast<const std::pair<HWND, const SliderRow*>*>(context);
  Changed(row->first, *row->second);
}

}  // namespace

void SliderXorMarker(HWND slider, int32_t value, int level) {
  RECT rc;
  GetClientRect(slider, &rc);
  HDC dc = GetDC(slider);
  // The client rectangle starts at 0, so rc.right is the width. Erasing works only with the same
  // value and width as when the marker was drawn.
  const int x = level ? PreviewLevelMarker(value, rc.right) : PreviewSliderMarker(value, rc.right);
  GdiXorPenLine(dc, x, 0, x, rc.bottom, PS_SOLID, RGB(0, 0, 0));
  ReleaseDC(slider, dc);
}

void SliderFollow(HWND slider, int32_t* value, int level, void (*changed)(void* context), void* context) {
  RECT rc;
  GetClientRect(slider, &rc);
  // The body runs before the button is tested, so a click already released still sets the value
  // once.
  do {
    int sx, sy;
    g_Input.InputCursor(&sx, &sy);
    POINT q = {sx, sy};
    ScreenToClient(slider, &q);
    // The cursor may leave the slider during the drag; the value functions clamp, so the value
    // then rests at an end of its range.
    const int v = level ? PreviewLevelValue(q.x, rc.right) : PreviewSliderValue(q.x, rc.right);
    if (v != *value) {
      // Must run while *value still holds the old value, or the old marker would stay on the
      // slider.
      SliderXorMarker(slider, *value, level);
      *value = v;
      SliderXorMarker(slider, *value, level);
      changed(context);
    }
  } while (g_Input.InputLButton());
}

void SliderDrawArrow(const DRAWITEMSTRUCT* item, int up) {
  const RECT& rc = item->rcItem;
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, RGB(0, 0, 0));
  // A pressed button shifts its picture by 2 pixels right and down over the black fill. The
  // fallback triangle's box moves with it: on a 20 by 32 button from 4..16 by 10..22 to 6..18 by
  // 12..24.
  const int offset = (item->itemState & ODS_SELECTED) ? 2 : 0;
  if (!DrawResBitmapFull(up ? "num_up" : "num_down", item->hDC, offset, offset, SRCCOPY)) {
    RECT box = {rc.left + 4 + offset, rc.top + 10 + offset, rc.right - 4 + offset, rc.bottom - 10 + offset};
    GdiArrowTriangle(item->hDC, box, up ? 0 : 1);
  }
}

void SliderDrawText(const DRAWITEMSTRUCT* item, int x, const char* text) {
  const RECT& rc = item->rcItem;
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, kPanelFace);
  DrawTextAt(item->hDC, x, 12, 12, text, RGB(0, 0, 0), nullptr, nullptr);
}

void SliderRowCreate(HWND panel, const SliderRow& row) {
  MakeChild(panel, "STATIC", WS_BORDER, IDC_SLIDER_BAR + row.k);
  MakeChild(panel, "STATIC", WS_BORDER, IDC_SLIDER_SLIDER + row.k);
  MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_SLIDER_LABEL + row.k);
  MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_SLIDER_VALUE + row.k);
  MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_SLIDER_UP + row.k);
  MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_SLIDER_DOWN + row.k);
}

void SliderRowPlace(HWND panel, const SliderRow& row, int w, int y) {
  // For w = 400, x0 is 20: label 20..68, down arrow 68..88, slider 88..320, up arrow 320..340,
  // value 340..372. The slider takes up whatever width the fixed items leave.
  const int x0 = w / 20;
  MoveWindow(Item(panel, IDC_SLIDER_LABEL, row), x0, y, 48, 32, FALSE);
  MoveWindow(Item(panel, IDC_SLIDER_DOWN, row), x0 + 48, y, 20, 32, FALSE);
  MoveWindow(Item(panel, IDC_SLIDER_SLIDER, row), x0 + 68, y + 8, w - 2 * x0 - 128, 16, FALSE);
  MoveWindow(Item(panel, IDC_SLIDER_UP, row), w - x0 - 60, y, 20, 32, FALSE);
  MoveWindow(Item(panel, IDC_SLIDER_VALUE, row), w - x0 - 40, y, 32, 32, FALSE);
}

void SliderRowPaint(HWND panel, const SliderRow& row, int centreLine) {
  HWND slider = Item(panel, IDC_SLIDER_SLIDER, row);
  // Finishes any pending paint of the slider first; coming later, it would wipe out the marker and
  // put the XOR pairs out of step.
  UpdateWindow(slider);
  RECT rc;
  GetClientRect(slider, &rc);
  HDC dc = GetDC(slider);
  GdiFillRect(dc, 0, 0, rc.right, rc.bottom, RGB(0, 0, 0));
  // The same column as the marker of a signed 0, since 20 * (width - 1) / 40 is (width - 1) / 2.
  if (centreLine) GdiLine(dc, (rc.right - 1) / 2, 0, (rc.right - 1) / 2, rc.bottom, RGB(128, 128, 128));
  ReleaseDC(slider, dc);
  XorMarker(panel, row);
  for (int base : {IDC_SLIDER_LABEL, IDC_SLIDER_VALUE, IDC_SLIDER_UP, IDC_SLIDER_DOWN})
    InvalidateRect(Item(panel, base, row), nullptr, FALSE);
}

int SliderRowDrawItem(const SliderRow& row, const DRAWITEMSTRUCT* item) {
  // Taking k off leaves a bare base id for this row's items. Another row's item gives a different
  // number and falls through to 0, provided the bases lie further apart than the row numbers.
  const int id = static_cast<int>(item->CtlID) - row.k;
  if (id == IDC_SLIDER_LABEL) {
    SliderDrawText(item, 0, LoadStr(row.label));
    return 1;
  }
  if (id == IDC_SLIDER_VALUE) {
    char text[16];
    // The sign is shown on level rows too, padded to three characters: 5 gives " +5", -12 gives
    // "-12".
    std::snprintf(text, sizeof(text), "%+3d", static_cast<int>(*row.value));
    SliderDrawText(item, 4, text);
    return 1;
  }
  if (id != IDC_SLIDER_UP && id != IDC_SLIDER_DOWN) return 0;
  SliderDrawArrow(item, id == IDC_SLIDER_UP);
  return 1;
}

int SliderRowArrow(HWND panel, const SliderRow& row, int id) {
  const int up = id == IDC_SLIDER_UP + row.k;
  if (!up && id != IDC_SLIDER_DOWN + row.k) return 0;
  XorMarker(panel, row);
  *row.value = row.level ? PreviewLevelStep(*row.value, up) : PreviewArrowStep(*row.value, up);
  XorMarker(panel, row);
  Changed(panel, row);
  return 1;
}

int SliderRowDrag(HWND panel, const SliderRow& row) {
  POINT p;
  GetCursorPos(&p);
  HWND slider = Item(panel, IDC_SLIDER_SLIDER, row);
  RECT rs;
  GetWindowRect(slider, &rs);
  if (!PtInRect(&rs, p)) return 0;
  std::pair<HWND, const SliderRow*> context(panel, &row);
  SliderFollow(slider, row.value, row.level, ShowValue, &context);
  return 1;
}
