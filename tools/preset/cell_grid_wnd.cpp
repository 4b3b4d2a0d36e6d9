/*
 * Runs a grid window from its messages: creation makes the cells at the origin, a size message
 * places them, and scrolling moves them by whole rows. The caller's CellGridWnd holds all the
 * state, and its layout.first carries the scroll position from one layout to the next.
 */
#include "tools/preset/cell_grid_wnd.h"

#include "frame/controls/dlg_util.h"

namespace {

void ShowBar(HWND window, const CellGridWnd& g) {
  SetScrollBar(window, SB_VERT, 0, g.layout.rows, g.layout.visible, g.layout.first);
}

void Create(CellGridWnd* g, HWND window) {
  g->layout.first = 0;
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
  for (int i = 0; i < g->count; ++i)
    g->cells[i] = CreateWindowExA(0, g->cellClass, "", WS_CHILD | WS_VISIBLE, 0, 0, g->side, g->side, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), instance, nullptr);
}

void Layout(CellGridWnd* g, HWND window, int width, int height) {
  // The old first row goes in and comes back clamped, so a window made taller does not stay
  // scrolled past the last row.
  g->layout = CellGridLayoutFor(g->count, g->side, width, height, g->layout.first);
  for (int i = 0; i < g->count; ++i) {
    if (!g->cells[i]) continue;
    int x = 0, y = 0;
    CellGridPlace(g->layout, g->side, i, &x, &y);
    MoveWindow(g->cells[i], x, y, g->side, g->side, TRUE);
  }
  ShowBar(window, *g);
}

void Scroll(CellGridWnd* g, HWND window, int code, int thumb) {
  const int step = PenGridScrollStep(g->layout, code, thumb);
  if (!step) return;
  g->layout.first += step;
  // Without a rectangle ScrollWindow moves the child windows too, so the cells need no MoveWindow:
  // step 2 at side 40 shifts them up 80 pixels.
  ScrollWindow(window, 0, -g->side * step, nullptr, nullptr);
  ShowBar(window, *g);
}

}  // namespace

LRESULT CellGridWndProc(CellGridWnd* grid, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Create(grid, window);
      return 0;
    case WM_SIZE:
      Layout(grid, window, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_VSCROLL:
      Scroll(grid, window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_DESTROY:
      // Windows destroys the children with their parent, so only the handles are cleared.
      for (int i = 0; i < grid->count; ++i) grid->cells[i] = nullptr;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
