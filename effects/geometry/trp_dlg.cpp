// The keystone correction dialog ("変形補正"): four corner handles in a small
// editor, a preview worker that warps the fitted picture into the quad, and
// Apply, which warps the plane and its layer alpha from the copies taken when
// the dialog opened. It runs in the correction dialogs' frame (outer dialog,
// fitted preview window, panel), with its own worker and a 500 ms one-shot
// timer, and records one undo level at the first Apply only.
//
// Threads: a worker gets a job holding a copy of the corner offsets and its
// own copy of the preview source; it leaves its warped image in the job and
// posts a notice. The user-interface thread takes the image once the worker
// has ended, and only it makes, swaps, paints and frees the images windows
// show. So nothing the worker reads can go away under it, also when the
// outer dialog's images are freed before the panel has waited for it.
#include <windows.h>

#include "core/doc/canv_undo.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/preview_dlg.h"
#include "effects/geometry/geometry.h"
#include "effects/geometry/quad_warp.h"
#include "effects/geometry/trp_editor.h"
#include "frame/controls/dlg_util.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/input/press_point.h"

namespace {

constexpr COLORREF kEditorFill = RGB(111, 125, 164);
constexpr COLORREF kPanelFace = RGB(185, 208, 222);
constexpr COLORREF kHandle = RGB(128, 128, 128);
constexpr int kEditorSide = 256;
constexpr UINT kTimerMs = 500;
constexpr int kTimerIdMax = 29999;

// One worker run.
struct TrpJob {
  HWND panel;
  TrpCorners corners;
  c_Vms* source;  // the job's own copy of the preview source
  c_Vms* result;  // made by the worker, taken by the user-interface thread
};

// What the keystone keeps beside the frame's state, for the one dialog that
// can be open.
struct TrpState {
  TrpCorners corners;
  c_Vms* alphaCopy;  // the layer alpha when the dialog opened, or null
  int alphaPlane;    // its plane index, or -1
  HANDLE thread;
  TrpJob* job;
  int timerId;
  int pending;  // a change not shown in the preview yet
};

PreviewDlgState g_trp;
TrpState g_state;

INT_PTR CALLBACK TrpBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

const PreviewKind kTrpKind = {IDD_TRP, IDD_TRP_PANEL, "TrpViewClass", 2000, TrpBaseDlgProc, &g_trp, 0, 0};

HWND Editor() { return GetDlgItem(g_trp.panel, IDC_TRP_EDITOR); }

void FreeJob(TrpJob** job) {
  if (!*job) return;
  g_Vms.VmsFree(&(*job)->source);
  g_Vms.VmsFree(&(*job)->result);
  delete *job;
  *job = nullptr;
}

DWORD WINAPI TrpPreviewThread(LPVOID parameter) {
  TrpJob* job = static_cast<TrpJob*>(parameter);
  c_Vms* image = g_Vms.VmsCreate(job->source->width, job->source->height, 24, 255, 1);
  if (image && !g_Vms.VmsCopy(image, job->source)) g_Vms.VmsFree(&image);
  if (image) WarpQuad(job->corners, {job->source, nullptr, image, nullptr}, kWarpPreview);
  job->result = image;
  PostMessageA(job->panel, kMsgPreviewDone, 0, 0);
  return 0;
}

bool ThreadRunning() {
  DWORD code = 0;
  return g_state.thread && GetExitCodeThread(g_state.thread, &code) && code == STILL_ACTIVE;
}

// The finished image in place of the shown one, when the worker has ended
// and the preview still has the size it was made for.
void TakeResult() {
  if (ThreadRunning()) return;
  if (g_state.thread) {
    CloseHandle(g_state.thread);
    g_state.thread = nullptr;
  }
  TrpJob* job = g_state.job;
  if (!job) return;
  g_state.job = nullptr;
  c_Vms*& shown = g_trp.images.preview;
  if (job->result && shown && shown->width == job->result->width && shown->height == job->result->height) {
    g_Vms.VmsFree(&shown);
    shown = job->result;
    job->result = nullptr;
    if (g_trp.view) InvalidateRect(g_trp.view, nullptr, FALSE);
  }
  FreeJob(&job);
}

// Waits for a running worker while serving the messages sent to this thread,
// then takes what it made.
void TrpWaitThread() {
  while (g_state.thread) {
    const DWORD r = MsgWaitForMultipleObjects(1, &g_state.thread, FALSE, INFINITE, QS_SENDMESSAGE);
    if (r != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  TakeResult();
}

// Arming kills the old timer and takes the first id that is granted.
void TrpArmTimer(int on) {
  if (!g_trp.panel) return;
  if (g_state.timerId >= 0) {
    KillTimer(g_trp.panel, static_cast<UINT_PTR>(g_state.timerId));
    g_state.timerId = -1;
  }
  if (!on) return;
  for (int id = 0; id <= kTimerIdMax; ++id)
    if (SetTimer(g_trp.panel, static_cast<UINT_PTR>(id), kTimerMs, nullptr)) {
      g_state.timerId = id;
      return;
    }
}

// The one-shot tick: a new worker with the offsets of now. While the last
// one still runs the change stays pending and the timer is armed again, so
// the preview always ends up showing the latest corners.
void TrpTick() {
  TrpArmTimer(0);
  if (ThreadRunning()) {
    if (g_state.pending) TrpArmTimer(1);
    return;
  }
  TakeResult();
  if (!g_state.pending) return;
  g_state.pending = 0;
  c_Vms* source = g_trp.images.source;
  if (!source) return;
  TrpJob* job = new TrpJob{g_trp.panel, g_state.corners, nullptr, nullptr};
  job->source = g_Vms.VmsCreate(source->width, source->height, 24, 255, 1);
  if (!job->source || !g_Vms.VmsCopy(job->source, source)) {
    FreeJob(&job);
    return;
  }
  DWORD id = 0;
  g_state.thread = CreateThread(nullptr, 0, TrpPreviewThread, job, 0, &id);
  if (g_state.thread)
    g_state.job = job;
  else
    FreeJob(&job);
}

void Changed() {
  g_state.pending = 1;
  TrpArmTimer(1);
}

// --- The corner editor ----------------------------------------------------------
void QuadLines(HDC dc, const TrpQuad& q, bool reversible) {
  static const int order[5] = {kTrpTopLeft, kTrpBottomLeft, kTrpBottomRight, kTrpTopRight, kTrpTopLeft};
  for (int k = 0; k < 4; ++k) {
    const TrpPoint a = q.p[order[k]], b = q.p[order[k + 1]];
    if (reversible)
      GdiXorPenLine(dc, a.x, a.y, b.x, b.y, PS_SOLID, RGB(0, 0, 0));
    else
      GdiLine(dc, a.x, a.y, b.x, b.y, RGB(255, 255, 255));
  }
}

// The editor's device context, clipped to the box (the static control
// shares its parent's clipping otherwise).
HDC EditorDc(HWND box, int* w, int* h) {
  RECT rc;
  GetClientRect(box, &rc);
  *w = rc.right;
  *h = rc.bottom;
  HDC dc = GetDC(box);
  IntersectClipRect(dc, 0, 0, rc.right, rc.bottom);
  return dc;
}

void TrpDrawEditor() {
  HWND box = Editor();
  if (!box) return;
  int w, h;
  HDC dc = EditorDc(box, &w, &h);
  GdiFillRect(dc, 0, 0, w, h, kEditorFill);
  const TrpEditorBox r = TrpEditorReference(w, h);
  GdiRectFrame(dc, r.x0, r.y0, r.x1, r.y1, kPanelFace);
  TrpQuad q;
  TrpEditorQuad(g_state.corners, w, h, &q);
  QuadLines(dc, q, false);
  for (const TrpPoint& p : q.p) GdiRaisedBox(dc, p.x - 4, p.y - 4, p.x + 4, p.y + 4, kHandle);
  ReleaseDC(box, dc);
}

void TrpDragCorner() {
  HWND box = Editor();
  int w, h;
  HDC dc = EditorDc(box, &w, &h);
  POINT press = PressPoint();
  ScreenToClient(box, &press);
  TrpQuad q;
  TrpEditorQuad(g_state.corners, w, h, &q);
  const int k = TrpHitCorner(q, press.x, press.y);
  if (k < 0) {
    ReleaseDC(box, dc);
    return;
  }
  const TrpPoint start = q.p[k];
  QuadLines(dc, q, true);
  // One more turn once the button is up, so that the corner lands where it
  // was let go, however late the loop saw the last move.
  for (bool held = true; held;) {
    held = g_Input.InputLButton() != 0;
    int sx, sy;
    g_Input.InputCursor(&sx, &sy);
    POINT c = {sx, sy};
    ScreenToClient(box, &c);
    const TrpPoint at = TrpDragPoint(c.x, c.y, press.x, press.y, w, h, g_Input.InputKey(VK_SHIFT) ? 1 : 0);
    if (at.x == q.p[k].x && at.y == q.p[k].y) continue;
    QuadLines(dc, q, true);
    q.p[k] = at;
    QuadLines(dc, q, true);
  }
  QuadLines(dc, q, true);
  ReleaseDC(box, dc);
  // A handle pressed and let go in place keeps its offsets: taken back from
  // its position they could round to other values.
  if (q.p[k].x == start.x && q.p[k].y == start.y) return;
  if (!TrpDropCorner(&g_state.corners, k, q.p[k], w, h)) return;
  TrpDrawEditor();
  Changed();
}

// --- Apply and Revert --------------------------------------------------------------
void TrpApply() {
  CanvData* canvas = g_trp.canvas;
  PlaneData* plane = CanvPlane(canvas, g_trp.planeIndex);
  if (!plane->image) return;
  const int pending = g_state.pending;
  TrpArmTimer(0);
  TrpWaitThread();
  if (g_trp.applyCount == 0) {
    g_CanvUndo.CanvUndoSave(canvas, -1, 1);
    g_trp.applyCount = 1;
    EnableWindow(GetDlgItem(g_trp.panel, IDC_CRCT_REVERT), TRUE);
  }
  c_Vms* alphaTarget = g_state.alphaPlane >= 0 ? CanvPlane(canvas, g_state.alphaPlane)->image : nullptr;
  // From the copies taken at opening: Applies replace each other.
  WarpQuad(g_state.corners, {g_trp.sourceCopy, g_state.alphaCopy, plane->image, alphaTarget}, kWarpApply);
  if (canvas->hDisplay) RefreshWindow(canvas->hDisplay);
  if (pending) TrpArmTimer(1);
}

void TrpRevert() {
  if (g_trp.applyCount == 0) return;
  const int pending = g_state.pending;
  TrpArmTimer(0);
  TrpWaitThread();
  g_CanvUndo.CanvUndoRedo(g_trp.canvas, 0, 1);
  g_trp.applyCount = 0;
  EnableWindow(GetDlgItem(g_trp.panel, IDC_CRCT_REVERT), FALSE);
  if (pending) TrpArmTimer(1);
}

// --- The panel ---------------------------------------------------------------------
void TrpBaseInit(HWND panel) {
  g_trp.panel = panel;
  g_state.corners = TrpCorners{};
  g_state.timerId = -1;
  g_state.pending = 0;
  EnableWindow(GetDlgItem(panel, IDC_CRCT_REVERT), FALSE);
}

void TrpBaseLayout(HWND panel, int cw, int ch) {
  auto place = [panel](int id, int x, int y, int w, int h) { MoveWindow(GetDlgItem(panel, id), x, y, w, h, FALSE); };
  place(IDC_TRP_EDITOR, (cw - kEditorSide) / 2, ch / 20, kEditorSide, kEditorSide);
  place(IDC_TRP_LIST, 0, 0, 0, 0);
  place(IDC_CRCT_APPLY, 81, 405, 102, 22);
  place(IDC_CRCT_REVERT, 185, 405, 102, 22);
  place(IDC_CRCT_CLOSE, 185, 436, 102, 22);
  RepaintAfterLayout(panel);
}

void TrpBasePaint(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  PreviewPaintFace(panel, dc);
  EndPaint(panel, &ps);
  for (int id : {IDC_CRCT_APPLY, IDC_CRCT_REVERT, IDC_CRCT_CLOSE}) InvalidateRect(GetDlgItem(panel, id), nullptr, FALSE);
  UpdateWindow(Editor());
  TrpDrawEditor();
}

void Command(HWND panel, int id) {
  switch (id) {
    case IDC_CRCT_APPLY: TrpApply(); return;
    case IDC_CRCT_REVERT: TrpRevert(); return;
    case IDC_CRCT_CLOSE: PreviewEnd(&g_trp, 1); return;
    default: (void)panel; return;  // the hidden list button opens nothing
  }
}

INT_PTR CALLBACK TrpBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: TrpBaseInit(panel); return TRUE;
    case WM_SIZE: TrpBaseLayout(panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: TrpBasePaint(panel); return TRUE;
    case WM_DRAWITEM: {
      // No control of the panel is drawn by it; a stray one shows black.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      GdiFillRect(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom, RGB(0, 0, 0));
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      RECT r;
      const POINT p = PressPoint();
      GetWindowRect(Editor(), &r);
      if (PtInRect(&r, p)) TrpDragCorner();
      return TRUE;
    }
    case WM_TIMER: TrpTick(); return TRUE;
    case kMsgPreviewDone: TrpWaitThread(); return TRUE;  // the worker ends right after its notice
    case WM_COMMAND: Command(panel, LOWORD(wParam)); return TRUE;
    case WM_DESTROY:
      TrpArmTimer(0);
      TrpWaitThread();
      return FALSE;
    default: return FALSE;
  }
}

// The alpha copy: the layer alpha of a colour plane, when it exists.
// Another 8-bit plane has no layer alpha of its own, and its undo level
// would not cover the plane after it.
int TakeAlphaCopy(CanvData* canvas) {
  g_state.alphaCopy = nullptr;
  g_state.alphaPlane = -1;
  const int index = canvas->curPlane;
  if (PlaneNumberOf(index) != 0 || !PlaneIndexValid(index + 1)) return 1;
  PlaneData* alpha = CanvPlane(canvas, index + 1);
  if (!alpha->image || alpha->image->bits != 8) return 1;
  g_state.alphaCopy = g_Vms.VmsCreate(alpha->image->width, alpha->image->height, 8, 0, 1);
  if (!g_state.alphaCopy || !g_Vms.VmsCopy(g_state.alphaCopy, alpha->image)) {
    g_Vms.VmsFree(&g_state.alphaCopy);
    return 0;
  }
  g_state.alphaPlane = index + 1;
  return 1;
}

}  // namespace

int TrpOpen(HWND canvasWindow, CanvData* canvas) {
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return 0;
  g_state = TrpState{};
  g_state.timerId = -1;
  if (!TakeAlphaCopy(canvas)) return 0;
  const int applied = PreviewOpen(canvasWindow, canvas, kTrpKind);
  TrpWaitThread();
  FreeJob(&g_state.job);
  g_Vms.VmsFree(&g_state.alphaCopy);
  g_state = TrpState{};
  g_state.timerId = -1;
  return applied;
}

LRESULT CALLBACK TrpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = PreviewViewProc(&g_trp, window, message, wParam, lParam);
  if (message == WM_SIZE && g_trp.canvas) {
    // The warp works on the picture as shown, over white: the source is the
    // composited preview and no alpha is applied afterwards.
    PreviewImages& im = g_trp.images;
    if (im.preview && im.source && !g_Vms.VmsCopy(im.source, im.preview)) g_Vms.VmsFree(&im.source);
    g_Vms.VmsFree(&im.alpha);
  }
  return result;
}
