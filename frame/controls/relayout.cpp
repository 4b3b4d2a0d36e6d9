/*
 * Repositions child windows from a snapshot of their rectangles. LayoutRecord has to fill the
 * record first; LayoutScale and LayoutAnchor then compute each place from it and not from the
 * current positions, so rounding does not build up over many resizes. Both move the children
 * without repainting and refresh the window once at the end.
 */
#include "frame/controls/relayout.h"

#include <cstring>

#include "frame/controls/dlg_util.h"

namespace {

// A combo box is given the height of its drop-down list.
void Place(HWND child, int x, int y, int w, int h) {
  char name[16];
  GetClassNameA(child, name, sizeof(name));
  // A closed combo box reports only the height of its field, which would leave its list no room;
  // one 120 wide gets 1200.
  if (lstrcmpiA(name, "COMBOBOX") == 0) h = w * 10;
  MoveWindow(child, x, y, w, h, FALSE);
}

}  // namespace

void LayoutRecord(HWND window, LayoutRec* rec, int refWidth, int refHeight) {
  std::memset(rec, 0, sizeof(*rec));
  RECT client;
  GetClientRect(window, &client);
  // Both reference values must be above 0 to count: 640 by 0 takes both sizes from the client
  // area.
  rec->refWidth = (refWidth > 0 && refHeight > 0) ? refWidth : client.right;
  rec->refHeight = (refWidth > 0 && refHeight > 0) ? refHeight : client.bottom;
  for (HWND c = GetWindow(window, GW_CHILD); c && rec->count < kLayoutMaxChildren; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    rec->child[rec->count] = c;
    rec->rect[rec->count] = r;
    ++rec->count;
  }
}

void LayoutScale(HWND window, const LayoutRec* rec) {
  // A record with an empty reference size gives no ratio, so the children stay where they are.
  if (rec->refWidth <= 0 || rec->refHeight <= 0) return;
  RECT client;
  GetClientRect(window, &client);
  for (int i = 0; i < rec->count; ++i) {
    const RECT& r = rec->rect[i];
    // At a recorded width of 400 and a new one of 600, a left edge of 50 goes to 75.
    int x = MulDiv(r.left, client.right, rec->refWidth), y = MulDiv(r.top, client.bottom, rec->refHeight);
    int w = MulDiv(r.right - r.left, client.right, rec->refWidth);
    int h = MulDiv(r.bottom - r.top, client.bottom, rec->refHeight);
    Place(rec->child[i], x, y, w, h);
  }
  RefreshWindow(window);
}

void LayoutAnchor(HWND window, const LayoutRec* rec) {
  RECT client;
  GetClientRect(window, &client);
  // Negative when the window has become smaller than the reference size, which moves the children
  // left or up.
  int dx = client.right - rec->refWidth, dy = client.bottom - rec->refHeight;
  for (int i = 0; i < rec->count; ++i) {
    const RECT& r = rec->rect[i];
    Place(rec->child[i], r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
  }
  RefreshWindow(window);
}
