// The lens correction dialog: a fitted preview of the corrected picture on
// the left, and a panel with the distortion grid, three sliders (amount,
// curve, balance) and Apply, Revert and Close. Each Apply corrects the
// current plane as it is now, so Applies add up; Revert steps the canvas
// history back once for each.
//
// Threads: a worker renders a preview from a copy of the settings into an
// image of its own and posts a notice; the user-interface thread takes the
// image once the worker has ended and alone swaps, paints and frees the
// images the view shows.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "core/doc/canv_undo.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/preview_dlg.h"
#include "effects/geometry/geometry.h"
#include "effects/geometry/lens_model.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"
#include "tools/input/input.h"

namespace {

constexpr COLORREF kPanelFace = RGB(185, 208, 222);
constexpr COLORREF kGridFace = RGB(111, 125, 164);
constexpr int kSliders = 3;  // amount, curve, balance
constexpr int kClientWidth = 640, kClientHeight = 480;

// One worker run: the settings it was handed, the preview source it reads
// and the image it made.
struct LensJob {
  HWND panel;
  c_Vms* source;
  LensParams params;
  c_Vms* result;
};

// The open dialog (one at a time: it is modal). The frame record holds the
// canvas, the plane, the windows, the apply count, the timer and the
// worker; its images are the preview (shown) and the preview source.
struct LensState {
  PreviewDlgState frame;
  c_Lens* model;
  LensParams* params;  // the settings being edited
  LensJob* job;        // the running worker's, taken once it has ended
  int firstOpening;
};
LensState g_lens = {{}, nullptr, nullptr, nullptr, 1};

int32_t* Setting(int i) {
  int32_t* values[kSliders] = {&g_lens.params->amount, &g_lens.params->curve, &g_lens.params->balance};
  return values[i];
}

HWND Item(HWND panel, int id) { return GetDlgItem(panel, id); }

void LensArmTimer(int on) { PreviewSetTimer(&g_lens.frame, on); }

// Slider i's track, then its knob.
void LensDrawTrack(HDC dc, const RECT& rc) {
  GdiFillRect(dc, 0, 0, rc.right, rc.bottom, kPanelFace);
  GdiSunkenBoxN(dc, 4, rc.bottom / 2 - 2, rc.right - 4, rc.bottom / 2 + 2, RGB(96, 96, 96), 2);
}
void LensDrawKnob(HDC dc, const RECT& rc, int value) {
  const int x = LensKnobX(value, rc.right);
  GdiRaisedBoxN(dc, x - 2, 2, x + 2, rc.bottom - 2, RGB(240, 240, 240), 2);
}
void LensDrawSlider(HWND panel, int i) {
  HWND track = Item(panel, IDC_LENS_TRACK + i);
  RECT rc;
  GetClientRect(track, &rc);
  HDC dc = GetDC(track);
  LensDrawTrack(dc, rc);
  LensDrawKnob(dc, rc, *Setting(i));
  ReleaseDC(track, dc);
}

void RepaintValue(HWND panel, int i) {
  HWND value = Item(panel, IDC_LENS_VALUE + i);
  InvalidateRect(value, nullptr, FALSE);
  UpdateWindow(value);
}

// The grid of the current settings over the whole monitor box.
void LensPaintGrid(HWND box, HDC dc) {
  RECT rc;
  GetClientRect(box, &rc);
  c_Lens model;
  LensInit(&model);
  LensSetParams(&model, *g_lens.params);
  LensGrid grid;
  LensGridPoints(&model, rc.right, rc.bottom, &grid);
  GdiFillRect(dc, 0, 0, rc.right, rc.bottom, kGridFace);
  const COLORREF white = RGB(255, 255, 255);
  for (int v = 0; v < kLensGridPoints; ++v)
    for (int u = 0; u < kLensGridPoints; ++u) {
      if (u + 1 < kLensGridPoints) GdiLine(dc, grid.x[v][u], grid.y[v][u], grid.x[v][u + 1], grid.y[v][u + 1], white);
      if (v + 1 < kLensGridPoints) GdiLine(dc, grid.x[v][u], grid.y[v][u], grid.x[v + 1][u], grid.y[v + 1][u], white);
    }
}

void LensDrawGrid(HWND panel) {
  HWND box = Item(panel, IDC_LENS_MONITOR);
  if (!box || !g_lens.params) return;
  HDC dc = GetDC(box);
  LensPaintGrid(box, dc);
  ReleaseDC(box, dc);
}

// The monitor box and the slider tracks are statics that paint their own
// contents, so that a box or track uncovered on its own shows its grid or
// slider again.
WNDPROC g_staticProc = nullptr;

LRESULT CALLBACK LensPaintedStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = GetDlgCtrlID(window);
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT && g_lens.params) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (id == IDC_LENS_MONITOR) {
      LensPaintGrid(window, dc);
    } else {
      RECT rc;
      GetClientRect(window, &rc);
      LensDrawTrack(dc, rc);
      LensDrawKnob(dc, rc, *Setting(id - IDC_LENS_TRACK));
    }
    EndPaint(window, &ps);
    return 0;
  }
  return CallWindowProcA(g_staticProc, window, message, wParam, lParam);
}

void LensPaintsItself(HWND control) {
  const LONG_PTR previous =
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LensPaintedStaticProc));
  if (!g_staticProc) g_staticProc = reinterpret_cast<WNDPROC>(previous);
}

// A rendered preview in place of the shown one, the view repainted and the
// grid drawn.
void LensShowPreview(c_Vms* image) {
  PreviewImages& images = g_lens.frame.images;
  if (image && images.preview && image->width == images.preview->width &&
      image->height == images.preview->height) {
    g_Vms.VmsFree(&images.preview);
    images.preview = image;
    image = nullptr;
    if (g_lens.frame.view) InvalidateRect(g_lens.frame.view, nullptr, FALSE);
  }
  g_Vms.VmsFree(&image);
  if (g_lens.frame.panel) LensDrawGrid(g_lens.frame.panel);
}

// Waits for the worker and takes what it made. With rearm, a render of
// settings that changed while it ran asks for the next one.
void LensWaitThread(int rearm) {
  PreviewWaitWorker(&g_lens.frame);
  LensJob* job = g_lens.job;
  if (!job) return;
  g_lens.job = nullptr;
  const LensParams& now = *g_lens.params;
  const bool stale =
      job->params.amount != now.amount || job->params.curve != now.curve || job->params.balance != now.balance;
  LensShowPreview(job->result);
  delete job;
  if (stale && rearm) LensArmTimer(1);
}

DWORD WINAPI LensPreviewThread(LPVOID parameter) {
  LensJob* job = static_cast<LensJob*>(parameter);
  job->result = LensPreviewRender(job->params, job->source);
  PostMessageA(job->panel, kMsgPreviewDone, 0, 0);
  return 0;
}

void LensTick() {
  PreviewDlgState& f = g_lens.frame;
  LensArmTimer(0);
  if (f.worker) {
    DWORD code = 0;
    if (GetExitCodeThread(f.worker, &code) && code == STILL_ACTIVE) return;
  }
  LensWaitThread(0);
  if (!f.images.source || !f.images.preview) return;
  LensJob* job = new LensJob{f.panel, f.images.source, *g_lens.params, nullptr};
  DWORD id = 0;
  f.worker = CreateThread(nullptr, 0, LensPreviewThread, job, 0, &id);
  if (f.worker)
    g_lens.job = job;
  else
    delete job;
}

HWND MakeChild(HWND panel, const char* cls, DWORD style, int id) {
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, panel,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

void LensPanelInit(HWND panel) {
  g_lens.frame.panel = panel;
  if (g_lens.firstOpening) {
    g_lens.firstOpening = 0;
    *g_lens.params = kLensDefaults;
  }
  LensPaintsItself(Item(panel, IDC_LENS_MONITOR));
  for (int i = 0; i < kSliders; ++i) {
    LensPaintsItself(MakeChild(panel, "static", 0, IDC_LENS_TRACK + i));
    MakeChild(panel, "button", BS_OWNERDRAW, IDC_LENS_LABEL + i);
    MakeChild(panel, "button", BS_OWNERDRAW, IDC_LENS_VALUE + i);
  }
  LensShowPreview(LensPreviewRender(*g_lens.params, g_lens.frame.images.source));
  EnableWindow(Item(panel, IDC_CRCT_REVERT), g_lens.frame.applyCount > 0);
}

void LensPanelLayout(HWND panel, int cw, int ch) {
  HWND box = Item(panel, IDC_LENS_MONITOR);
  RECT rc;
  GetWindowRect(box, &rc);
  const int bw = rc.right - rc.left, bh = rc.bottom - rc.top;
  MoveWindow(box, (cw - bw) / 2, 8, bw, bh, FALSE);
  const int e = cw / 20;
  for (int i = 0; i < kSliders; ++i) {
    const int y = 240 + i * (ch / 10);
    MoveWindow(Item(panel, IDC_LENS_TRACK + i), e + 48, y + 8, cw - 2 * e - 88, 16, FALSE);
    MoveWindow(Item(panel, IDC_LENS_LABEL + i), e, y, 48, 32, FALSE);
    MoveWindow(Item(panel, IDC_LENS_VALUE + i), cw - e - 40, y, 32, 32, FALSE);
  }
  MoveWindow(Item(panel, IDC_CRCT_APPLY), 81, 405, 102, 22, FALSE);
  MoveWindow(Item(panel, IDC_CRCT_REVERT), 185, 405, 102, 22, FALSE);
  MoveWindow(Item(panel, IDC_CRCT_CLOSE), 185, 436, 102, 22, FALSE);
  RepaintAfterLayout(panel);
}

void LensPanelPaint(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  PreviewPaintFace(panel, dc);
  EndPaint(panel, &ps);
  // The controls, the sliders and the grid among them, paint themselves.
  for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(child);
  }
}

void LensDrawItem(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  const RECT& rc = item->rcItem;
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, kPanelFace);
  if (id >= IDC_LENS_LABEL && id < IDC_LENS_LABEL + kSliders) {
    DrawTextAt(item->hDC, 0, 12, 12, LoadStr(IDS_LENS_AMOUNT + id - IDC_LENS_LABEL), RGB(0, 0, 0), nullptr, nullptr);
  } else if (id >= IDC_LENS_VALUE && id < IDC_LENS_VALUE + kSliders) {
    char text[16];
    std::snprintf(text, sizeof(text), "%+3d", static_cast<int>(*Setting(id - IDC_LENS_VALUE)));
    DrawTextAt(item->hDC, 4, 12, 12, text, RGB(0, 0, 0), nullptr, nullptr);
  }
}

void LensDragSlider(HWND panel) {
  POINT p;
  GetCursorPos(&p);
  for (int i = 0; i < kSliders; ++i) {
    HWND track = Item(panel, IDC_LENS_TRACK + i);
    RECT rs;
    GetWindowRect(track, &rs);
    if (!PtInRect(&rs, p)) continue;
    RECT rc;
    GetClientRect(track, &rc);
    do {
      int sx, sy;
      g_Input.InputCursor(&sx, &sy);
      POINT q = {sx, sy};
      ScreenToClient(track, &q);
      const int v = LensSliderValue(q.x, rc.right);
      if (v != *Setting(i)) {
        *Setting(i) = v;
        LensDrawSlider(panel, i);
        RepaintValue(panel, i);
      }
    } while (g_Input.InputLButton());
    LensArmTimer(1);
    return;
  }
}

void LensApplyCommand() {
  PreviewDlgState& f = g_lens.frame;
  g_CanvUndo.CanvUndoSave(f.canvas, -1, 1);
  LensApply(g_lens.model, f.canvas, g_lens.params);
  ++f.applyCount;
  EnableWindow(Item(f.panel, IDC_CRCT_REVERT), TRUE);
  if (f.canvas->hDisplay) RefreshWindow(f.canvas->hDisplay);
}

void LensCommand(int id) {
  PreviewDlgState& f = g_lens.frame;
  switch (id) {
    case IDC_CRCT_APPLY: LensApplyCommand(); break;
    case IDC_CRCT_REVERT: PreviewRevert(&f); break;
    case IDC_CRCT_CLOSE: PreviewEnd(&f, 0); break;
    case IDCANCEL:
      if (f.canvas->hDisplay) RefreshWindow(f.canvas->hDisplay);
      PreviewEnd(&f, 1);
      break;
    default: break;
  }
}

INT_PTR CALLBACK LensMonitorDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: LensPanelInit(panel); return TRUE;
    case WM_SIZE: LensPanelLayout(panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: LensPanelPaint(panel); return TRUE;
    case WM_DRAWITEM: LensDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_LBUTTONDOWN:
      LensDragSlider(panel);
      LensArmTimer(1);
      return TRUE;
    case WM_TIMER: LensTick(); return TRUE;
    case kMsgPreviewDone: LensWaitThread(1); return TRUE;
    case WM_COMMAND: LensCommand(LOWORD(wParam)); return TRUE;
    case WM_DESTROY:
      LensArmTimer(0);
      LensWaitThread(0);
      g_lens.frame.panel = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

// The outer dialog: 640 by 480, the view on the left, the panel on the
// right; the floating panels are disabled until it ends.
void LensInitDialog(HWND dialog) {
  PreviewDlgState& f = g_lens.frame;
  f.outer = dialog;
  f.images = PreviewImages{};
  f.applyCount = 0;
  const PreviewFrameLayout layout = {kClientWidth, kClientHeight, "LensViewClass", IDC_LENS_VIEW, {8, 8, 304, 464},
                                     IDD_LENS_PANEL, LensMonitorDlgProc, {328, 8, 304, 464}};
  HWND panel = nullptr;
  PreviewBuildFrame(dialog, layout, &f.view, &panel);
}

INT_PTR CALLBACK LensDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PreviewDlgState& f = g_lens.frame;
  switch (message) {
    case WM_INITDIALOG: LensInitDialog(dialog); return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // The panel goes after this window: its worker must have ended
      // before the images it reads are freed.
      LensArmTimer(0);
      LensWaitThread(0);
      PreviewFree(&f.images);
      EnablePanels(1);
      return FALSE;
    default: return FALSE;
  }
}

int LensDlgRun(HWND owner, c_Lens* model, LensParams* params, CanvData* canvas) {
  if (!canvas || !PlaneIndexValid(canvas->curPlane) || !CanvPlane(canvas, canvas->curPlane)->image) return 0;
  PreviewDlgState& f = g_lens.frame;
  f = PreviewDlgState{};
  f.canvas = canvas;
  f.planeIndex = canvas->curPlane;
  f.timerId = -1;
  g_lens.model = model;
  g_lens.params = params;
  *params = kLensDefaults;
  g_lens.job = nullptr;
  const INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_LENS, owner, LensDlgProc, 0);
  PreviewFree(&f.images);
  f = PreviewDlgState{};
  f.timerId = -1;
  g_lens.model = nullptr;
  g_lens.params = nullptr;
  return result > 0 ? static_cast<int>(result) : 0;
}

// The preview images for the view's new size.
void LensViewSize(HWND view, int width, int height) {
  PreviewDlgState& f = g_lens.frame;
  // The worker reads the preview source: it ends before the images go.
  LensWaitThread(0);
  LensBuildPreview(f.canvas, f.planeIndex, width - 16, height - 16, &f.images.preview, &f.images.source);
  InvalidateRect(view, nullptr, TRUE);
}

}  // namespace

int LensOpen(c_Lens* model, HWND owner, CanvData* canvas, LensParams* settings) {
  c_Lens own;
  LensInit(&own);
  LensParams edited = settings ? *settings : kLensDefaults;
  const int result = LensDlgRun(owner, model ? model : &own, &edited, canvas);
  if (result && settings) *settings = edited;
  return result;
}

LRESULT CALLBACK LensViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PreviewDlgState& f = g_lens.frame;
  if (message == WM_SIZE) {
    if (f.canvas) LensViewSize(window, LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  // The preview image 1:1, centred, in its black frame.
  return PreviewViewProc(f.canvas ? &f : nullptr, window, message, wParam, lParam);
}
