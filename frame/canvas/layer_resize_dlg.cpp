/*
 * Runs the modeless dialog that resizes one layer by its four sides, together with an outline on
 * the display window whose handles can be dragged. The single g_state holds the session:
 * ShowLayResizeDlg fills it and Close ends it. Dialog commands change the sides and derive the
 * rectangle from them, while a handle drag changes the rectangle and derives the sides from it.
 * The layer itself is left alone until OK calls LayResizeApply. The outline is drawn by inverting
 * pixels, so the state also records whether it stands on the window and in which form.
 */
#include "frame/canvas/layer_resize_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "core/doc/canv_undo.h"
#include "core/doc/layer_resize.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/win/gdi_draw.h"
#include "frame/canvas/canv_edit_win.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "res/ids.h"
#include "tools/input/input.h"

namespace {

constexpr int kHandleHalf = 4;  // 9 by 9 handles
constexpr int kHandleReach = 3;
constexpr int kHandleCount = 8;

struct LayResizeState {
  // Null while no session runs; the command and scroll handlers test it before they work.
  CanvData* canvas;
  int planeIndex;
  // Right and bottom are inclusive. During a drag left may pass right and top may pass bottom;
  // ViewRect sorts them for drawing.
  LayResizeRect rect;
  LayResizeSides sides;
  bool drawn;        // the rectangle stands on the canvas
  bool drawnHandles;  // ... with its handles
  // Set while ShowSides fills the controls, because setting an edit's text raises EN_CHANGE, which
  // would otherwise come back as if the user had typed.
  bool updating;
  // While true, g_AppState.savedCursor holds the cursor to put back.
  bool ownCursor;     // the handle cursor is shown
};

LayResizeState g_state = {nullptr, 0, {}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {8, 8, 8, 8}}, false, false, false, false};

HWND Dialog() { return g_AppState.layerResizeWindow; }

LayerBox Box() { return CanvLayerBox(g_state.canvas, PlaneLayerOf(g_state.planeIndex)); }

// The rectangle in view coordinates, its right and bottom edges on the last
// view pixel of the last canvas pixel.
RECT ViewRect(const CanvData* canvas, const LayResizeRect& r) {
  RECT v;
  v.left = CanvImageToViewX(canvas, std::min(r.left, r.right));
  v.top = CanvImageToViewY(canvas, std::min(r.top, r.bottom));
  v.right = CanvImageToViewX(canvas, std::max(r.left, r.right) + 1) - 1;
  v.bottom = CanvImageToViewY(canvas, std::max(r.top, r.bottom) + 1) - 1;
  return v;
}

// Corners first (left top, right top, left bottom, right bottom), then the
// midpoints of the top, bottom, left and right edges.
POINT HandleAt(const RECT& v, int i) {
  // The order of the points is a contract with MoveHandle, whose cases use the same indices.
  const LONG mx = (v.left + v.right) / 2, my = (v.top + v.bottom) / 2;
  const POINT points[kHandleCount] = {{v.left, v.top},  {v.right, v.top}, {v.left, v.bottom}, {v.right, v.bottom},
                                      {mx, v.top},      {mx, v.bottom},   {v.left, my},       {v.right, my}};
  return points[i];
}

// A second call with the same rectangle, handles and view restores the pixels, so this both draws
// and erases.
void XorShape(CanvData* canvas, const LayResizeRect& r, bool handles) {
  if (!canvas->hDisplay) return;
  HDC dc = GetDC(canvas->hDisplay);
  const RECT v = ViewRect(canvas, r);
  GdiXorRect(dc, v.left, v.top, v.right, v.bottom);
  if (handles) {
    for (int i = 0; i < kHandleCount; ++i) {
      const POINT p = HandleAt(v, i);
      // InvertRect leaves out the right and bottom edges, so the extra 1 makes the square 9 pixels
      // wide: p.x - 4 to p.x + 4.
      RECT square = {p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf + 1, p.y + kHandleHalf + 1};
      InvertRect(dc, &square);
    }
  }
  ReleaseDC(canvas->hDisplay, dc);
}

void Remove() {
  if (g_state.drawn) XorShape(g_state.canvas, g_state.rect, g_state.drawnHandles);
  g_state.drawn = false;
}

void Draw(bool handles) {
  Remove();
  XorShape(g_state.canvas, g_state.rect, handles);
  g_state.drawn = true;
  g_state.drawnHandles = handles;
}

int HandleUnder(const CanvData* canvas, int x, int y) {
  const RECT v = ViewRect(canvas, g_state.rect);
  // The first match wins, so on a small rectangle, where handles overlap, a corner is taken before
  // an edge midpoint. The reach of 3 makes the grab area 7 by 7, slightly inside the drawn square.
  for (int i = 0; i < kHandleCount; ++i) {
    const POINT p = HandleAt(v, i);
    if (std::abs(p.x - x) <= kHandleReach && std::abs(p.y - y) <= kHandleReach) return i;
  }
  return -1;
}

// ---- The dialog ---------------------------------------------------------------

void EnableSides(HWND dialog) {
  for (int side = 0; side < 4; ++side) {
    const bool on = g_state.sides.changes[side] != 0;
    for (int id : {IDC_LRES_AMOUNT + side, IDC_LRES_SPIN + side, IDC_LRES_GROW_LEFT + 10 * side,
                   IDC_LRES_GROW_LEFT + 10 * side + 1})
      EnableWindow(GetDlgItem(dialog, id), on);
  }
}

void ShowSides(HWND dialog) {
  g_state.updating = true;
  for (int side = 0; side < 4; ++side) {
    CheckDlgButton(dialog, IDC_LRES_SIDE + side, g_state.sides.changes[side] ? BST_CHECKED : BST_UNCHECKED);
    SetWindowInt(GetDlgItem(dialog, IDC_LRES_AMOUNT + side), g_state.sides.amount[side]);
    const int grow = IDC_LRES_GROW_LEFT + 10 * side;
    // Each side owns two radio buttons, 10 ids apart from the next side's: the first means grow,
    // the second shrink.
    CheckRadioButton(dialog, grow, grow + 1, grow + (g_state.sides.shrink[side] ? 1 : 0));
  }
  EnableSides(dialog);
  g_state.updating = false;
}

void Recompute() {
  g_state.rect = LayResizeRectOf(Box(), g_state.sides);
  Draw(true);
}

void Close(HWND dialog) {
  // Comes first because erasing needs the canvas pointer and the rectangle, both given up below.
  Remove();
  if (g_state.ownCursor) {
    SetCursor(g_AppState.savedCursor);
    g_AppState.savedCursor = nullptr;
    g_state.ownCursor = false;
  }
  g_AppState.layerResizeWindow = nullptr;
  CanvData* canvas = g_state.canvas;
  // Cleared before DestroyWindow, so a command arriving during the destruction is ignored; the
  // local copy serves the final refresh.
  g_state.canvas = nullptr;
  DestroyWindow(dialog);
  if (canvas && canvas->hDisplay) RefreshWindow(canvas->hDisplay);
}

void OnOk(HWND dialog) {
  CanvData* canvas = g_state.canvas;
  // Erased while the canvas is still as it was when the outline was drawn. If the resize is
  // refused, Recompute puts the outline back and the dialog stays open.
  Remove();
  if (!LayResizeApply(canvas, g_state.planeIndex, g_state.sides)) {
    Recompute();
    return;
  }
  g_CanvUndo.CanvUndoSave(canvas, g_state.planeIndex, 1);
  if (PlaneLayerOf(g_state.planeIndex) == 0 && canvas->hCanvas) CanvForceRelayout(canvas->hCanvas);
  Close(dialog);
}

void OnCommand(HWND dialog, int id, int code) {
  LayResizeSides& s = g_state.sides;
  if (id >= IDC_LRES_SIDE && id < IDC_LRES_SIDE + 4) {
    const int side = id - IDC_LRES_SIDE;
    s.changes[side] = !s.changes[side];
    CheckDlgButton(dialog, id, s.changes[side] ? BST_CHECKED : BST_UNCHECKED);
    EnableSides(dialog);
  } else if (id >= IDC_LRES_AMOUNT && id < IDC_LRES_AMOUNT + 4) {
    // Other notifications of the edit, such as focus changes, leave the amount as it was.
    if (code != EN_CHANGE) return;
    EditGetInt(dialog, id, &s.amount[id - IDC_LRES_AMOUNT], kLayResizeAmountMax, 1);
  } else if (id >= IDC_LRES_GROW_LEFT && id <= IDC_LRES_GROW_LEFT + 31 && (id - IDC_LRES_GROW_LEFT) % 10 <= 1) {
    // The id offset holds side and direction: 21 gives side 2 and shrink 1. The condition above
    // drops offsets such as 12, which belong to no button.
    s.shrink[(id - IDC_LRES_GROW_LEFT) / 10] = (id - IDC_LRES_GROW_LEFT) % 10;
  } else if (id == IDOK) {
    OnOk(dialog);
    return;
  } else if (id == IDCANCEL) {
    Close(dialog);
    return;
  } else {
    return;
  }
  // OK and Cancel have returned before this point, since after Close the canvas pointer is null
  // and drawing would dereference it.
  Recompute();
}

INT_PTR CALLBACK LayResizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ShowSides(dialog);
      CenterWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (!g_state.updating && g_state.canvas) OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command internally, so they are masked off before
      // the comparison.
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      Close(dialog);
      return TRUE;
    case WM_VSCROLL: {
      // lParam is null when the message comes from a window's own scroll bar; id 0 then fails the
      // range test.
      const int id = lParam ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
      if (id < IDC_LRES_SPIN || id >= IDC_LRES_SPIN + 4 || !g_state.canvas) return TRUE;
      const int side = id - IDC_LRES_SPIN;
      // The new text raises the amount's own command, which recomputes.
      EditSpinInt(dialog, IDC_LRES_AMOUNT + side, &g_state.sides.amount[side], kLayResizeAmountMax, 1, LOWORD(wParam));
      return TRUE;
    }
    case WM_PAINT:
      PaintDialog(dialog);
      return TRUE;
  }
  return FALSE;
}

// The grabbed handle's coordinates follow the canvas point.
void MoveHandle(int handle, int x, int y) {
  LayResizeRect& r = g_state.rect;
  switch (handle) {
    case 0: r.left = x; r.top = y; break;
    case 1: r.right = x; r.top = y; break;
    case 2: r.left = x; r.bottom = y; break;
    case 3: r.right = x; r.bottom = y; break;
    case 4: r.top = y; break;
    case 5: r.bottom = y; break;
    case 6: r.left = x; break;
    default: r.right = x; break;
  }
}

void SendCorners() {
  const LayResizeRect& r = g_state.rect;
  // Each corner travels as one value, y in the high word and x in the low: top 2 and left 5 give
  // 0x00020005.
  StatusMsg(kStatusToFrame, kStatusRectStart, static_cast<intptr_t>((r.top & 0xFFFF) << 16 | (r.left & 0xFFFF)));
  StatusMsg(kStatusToFrame, kStatusRectEnd, static_cast<intptr_t>((r.bottom & 0xFFFF) << 16 | (r.right & 0xFFFF)));
}

POINT CursorOnCanvas(CanvData* canvas) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(canvas->hDisplay, &p);
  POINT c = {CanvViewToImageX(canvas, p.x), CanvViewToImageY(canvas, p.y)};
  // Holds the point on the canvas, 0 to 99 for a width of 100. The inner max keeps the upper bound
  // from falling below 0, which std::clamp does not allow.
  c.x = std::clamp<LONG>(c.x, 0, std::max(canvas->width - 1, 0));
  c.y = std::clamp<LONG>(c.y, 0, std::max(canvas->height - 1, 0));
  return c;
}

}  // namespace

// Returns 1 once the dialog is open, without waiting for its end; 0 when one is already open, the
// plane or layer does not exist, or the creation fails.
int ShowLayResizeDlg(CanvData* canvas, int planeIndex) {
  if (Dialog() || !canvas || !PlaneIndexValid(planeIndex) || !CanvLayerExists(canvas, PlaneLayerOf(planeIndex)))
    return 0;
  g_state.canvas = canvas;
  g_state.planeIndex = PlaneIndexOf(PlaneLayerOf(planeIndex), kPlaneColor);
  // Amounts and directions carry over from the last session, but no side starts switched on. This
  // precedes the creation because WM_INITDIALOG already shows the sides.
  for (int32_t& change : g_state.sides.changes) change = 0;
  g_state.rect = LayResizeRectOf(Box(), g_state.sides);
  g_state.drawn = false;
  g_AppState.layerResizeWindow =
      CreateDialogParamA(GetModuleHandleA(nullptr), IDD_LAYER_RESIZE, g_hFrameWnd, LayResizeProc, 0);
  if (!Dialog()) {
    g_state.canvas = nullptr;
    return 0;
  }
  ShowWindow(Dialog(), SW_SHOW);
  Draw(true);
  return 1;
}

bool LayResizeOpenOn(const CanvData* canvas) { return Dialog() && canvas && g_state.canvas == canvas; }

// Flips the outline without touching g_state.drawn, so the caller must keep the flag true to the
// window, by pairing calls or after a repaint.
void LayResizeXorDraw(CanvData* canvas) {
  if (!LayResizeOpenOn(canvas)) return;
  XorShape(canvas, g_state.rect, g_state.drawnHandles);
}

void LayResizeMouseMove(CanvData* canvas, int viewX, int viewY) {
  if (!LayResizeOpenOn(canvas)) return;
  const bool over = HandleUnder(canvas, viewX, viewY) >= 0;
  if (over && !g_state.ownCursor) {
    g_AppState.savedCursor = SetCursor(LoadCursorA(GetModuleHandleA(nullptr), "posmove"));
    // SetCursor returns null when no cursor was shown, and setting null later would hide the
    // cursor, so the arrow stands in.
    if (!g_AppState.savedCursor) g_AppState.savedCursor = LoadCursorA(nullptr, IDC_ARROW);
    g_state.ownCursor = true;
  } else if (!over && g_state.ownCursor) {
    SetCursor(g_AppState.savedCursor);
    g_AppState.savedCursor = nullptr;
    g_state.ownCursor = false;
  }
}

void LayResizeLeftDown(CanvData* canvas, int viewX, int viewY) {
  if (!LayResizeOpenOn(canvas)) return;
  const int handle = HandleUnder(canvas, viewX, viewY);
  if (handle < 0) return;
  POINT at = CursorOnCanvas(canvas);
  MoveHandle(handle, CanvViewToImageX(canvas, viewX), CanvViewToImageY(canvas, viewY));
  g_state.rect.left = std::clamp(g_state.rect.left, 0, std::max(canvas->width - 1, 0));
  g_state.rect.top = std::clamp(g_state.rect.top, 0, std::max(canvas->height - 1, 0));
  Draw(false);
  SendCorners();
  // Holds control until the left button is released; a pass without movement on the canvas draws
  // nothing.
  while (g_Input.InputLButton()) {
    const POINT p = CursorOnCanvas(canvas);
    if (p.x == at.x && p.y == at.y) continue;
    at = p;
    // Erases at the old corners, before MoveHandle overwrites them.
    Remove();
    MoveHandle(handle, p.x, p.y);
    Draw(false);
    CanvShowCursorPos(canvas, p.x, p.y);
    SendCorners();
  }
  LayResizeRect& r = g_state.rect;
  // A handle can be dragged past the opposite edge: left moved to 80 with right at 60 becomes 60
  // to 80.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  Draw(true);
  LayResizeSidesOf(Box(), r, &g_state.sides);
  ShowSides(Dialog());
}

// CanvOnDestroy calls this before it frees the record, so g_state never keeps a pointer to it.
void LayResizeCanvasGone(CanvData* canvas) {
  if (LayResizeOpenOn(canvas)) Close(Dialog());
}
