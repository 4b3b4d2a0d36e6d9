// The levels dialog: the histogram of the current plane with its black, mid
// and white handles.
#include <windows.h>

#include <cstdlib>
#include <initializer_list>

#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/crct.h"
#include "effects/crct/histg_model.h"
#include "effects/crct/preview_dlg.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/strings.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/input/press_point.h"

namespace {

// Shows how the levels of the current plane are distributed and lets the user drag three handles
// that remap them. The handles and the channel live in g_levels; a channel change recounts the
// histogram, while a drag only moves the handles. Each change redraws the graph and tells
// PreviewChanged, and HistgPrepare later copies g_levels into the job that the worker renders. The
// same HistgApply serves the preview and the correction of the canvas.
PreviewDlgState g_histg;
// The channel survives closing the dialog; the handles start anew.
HistgLevels g_levels = {0, 128, 255, kHistgBrightness};
// One count per level for the channel chosen at the last Recount; g_largest is the highest of them
// and scales the graph.
int32_t g_counts[256];
int32_t g_largest;

INT_PTR CALLBACK HistgBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI HistgPreviewThread(LPVOID parameter);

const PreviewKind kHistgKind = {IDD_HISTG, IDD_HISTG_PANEL, "HistgViewClass", 100, HistgBaseDlgProc, &g_histg, 0, 0};

// Passes the canvas and no images, so the levels are written into the current plane itself;
// HistgRender passes images and no canvas.
int HistgCorrect(PreviewDlgState* s) { return HistgApply(1, g_levels, s->canvas, nullptr, nullptr); }

void HistgRender(PreviewJob* job, c_Vms* target) { HistgApply(0, job->levels, nullptr, job->source, target); }

void HistgPrepare(PreviewJob* job) {
  // The worker gets its own copy of the levels, so handles moved during a rendering do not change
  // it halfway.
  job->levels = g_levels;
  job->render = HistgRender;
}

// Has to follow every change of channel, or the graph would go on showing the old channel's
// counts.
void Recount() { g_largest = HistgCount(g_histg.canvas, g_levels.channel, g_counts); }

void DrawGraph(HWND panel) {
  HWND graph = GetDlgItem(panel, IDC_HISTG_GRAPH);
  RECT rc;
  GetClientRect(graph, &rc);
  const int w = rc.right, h = rc.bottom;
  HDC dc = GetDC(graph);
  GdiFillRect(dc, 0, 0, w, h, RGB(111, 124, 164));
  GdiFillRect(dc, 0, 0, 8, h, RGB(96, 100, 140));
  GdiFillRect(dc, w - 7, 0, w, h, RGB(96, 100, 140));
  // With no canvas or no image all counts are zero, and 1 stands in to avoid a division by zero.
  const int largest = g_largest > 0 ? g_largest : 1;
  // The largest count reaches row 1 and a count of zero lands on h, just below the visible area.
  // The product is taken in 64 bits because a pixel count times the height can exceed 32.
  auto y = [&](int i) { return h - static_cast<int>(int64_t(g_counts[i]) * (h - 1) / largest); };
  SetPixel(dc, 8, y(0), RGB(180, 180, 180));
  for (int i = 1; i < 256; ++i) GdiLine(dc, i + 8, y(i), i + 7, y(i - 1), RGB(180, 180, 180));
  for (int v : {g_levels.black, g_levels.mid, g_levels.white}) {
    // Level v stands at x = v + 8, right of the 8 pixel margin; HistgHitHandle and the drag use
    // the same offset.
    GdiLine(dc, v + 8, 16, v + 8, h - 16, RGB(240, 240, 240));
    GdiLine(dc, v + 9, 16, v + 9, h - 16, RGB(96, 96, 96));
    GdiRaisedBox(dc, v + 4, 96, v + 12, 104, RGB(240, 240, 240));
  }
  ReleaseDC(graph, dc);
}

void DragHandle(HWND panel) {
  HWND graph = GetDlgItem(panel, IDC_HISTG_GRAPH);
  POINT p = PressPoint();
  ScreenToClient(graph, &p);
  const int handle = HistgHitHandle(g_levels, p.x);
  if (handle < 0) return;
  // The distances are taken before anything moves, since HistgDragEnd uses their ratio to put mid
  // back in proportion.
  const int d0 = std::abs(g_levels.mid - g_levels.black), d1 = std::abs(g_levels.white - g_levels.mid);
  RECT rc;
  GetClientRect(graph, &rc);
  auto level = [&]() { return handle == kHistgBlack ? g_levels.black : (handle == kHistgMid ? g_levels.mid : g_levels.white); };
  HDC dc = GetDC(graph);
  ShowCursor(FALSE);
  int shown = level();
  // Drawing the inverted line a second time at the same x removes it, so shown must hold the
  // position last drawn, not the one wanted next.
  GdiXorPenLine(dc, shown + 8, 0, shown + 8, rc.bottom, PS_SOLID, RGB(0, 0, 0));
  // One more turn once the button is up, so that the drag ends where the
  // button was let go, however late the loop saw the last move.
  for (bool held = true; held;) {
    held = g_Input.InputLButton() != 0;
    int sx, sy;
    g_Input.InputCursor(&sx, &sy);
    POINT q = {sx, sy};
    ScreenToClient(graph, &q);
    int v = q.x - 8;
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    if (v == level()) continue;
    GdiXorPenLine(dc, shown + 8, 0, shown + 8, rc.bottom, PS_SOLID, RGB(0, 0, 0));
    HistgSetHandle(&g_levels, handle, v);
    // HistgSetHandle may stop the handle short of the mouse, so the line is drawn where the handle
    // really went.
    shown = level();
    GdiXorPenLine(dc, shown + 8, 0, shown + 8, rc.bottom, PS_SOLID, RGB(0, 0, 0));
  }
  HistgDragEnd(&g_levels, handle, d0, d1);
  // HistgDragEnd moves mid only after a drag of black or white, so shown still matches the line to
  // be erased.
  GdiXorPenLine(dc, shown + 8, 0, shown + 8, rc.bottom, PS_SOLID, RGB(0, 0, 0));
  ShowCursor(TRUE);
  ReleaseDC(graph, dc);
  DrawGraph(panel);
  PreviewChanged(&g_histg);
}

void InitPanel(HWND panel) {
  g_histg.panel = panel;
  g_histg.periodic = 1;
  // The levels return to their defaults but the channel is kept, and Recount below counts for that
  // channel.
  HistgResetLevels(&g_levels);
  RECT rc;
  GetClientRect(panel, &rc);
  // Created without a size; WM_SIZE gives it 272 by 144 and centres it.
  CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0, panel,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_HISTG_GRAPH)), GetModuleHandleA(nullptr), nullptr);
  // The buttons get consecutive ids in the order of the channel values, because Command and
  // WM_DRAWITEM find the channel by subtracting the first id.
  const char* labels[] = {LoadStr(IDS_LEVELS_BRIGHTNESS), "R", "G", "B"};
  for (int k = 0; k < 4; ++k)
    CreateWindowExA(0, "BUTTON", labels[k], WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 16 + 72 * k, 204, 62, 24, panel,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_HISTG_CHANNEL + k)), GetModuleHandleA(nullptr),
                    nullptr);
  MoveWindow(GetDlgItem(panel, IDC_HISTG_RESET), 16, 238, 80, 22, FALSE);
  PreviewMakeBrushButton(panel);
  Recount();
  EnableWindow(GetDlgItem(panel, IDC_CRCT_REVERT), g_histg.applyCount > 0);
}

void Command(HWND panel, int id) {
  if (id == IDC_HISTG_RESET) {
    HistgResetLevels(&g_levels);
    Recount();
    DrawGraph(panel);
    PreviewChanged(&g_histg);
    return;
  }
  if (id >= IDC_HISTG_CHANNEL && id < IDC_HISTG_CHANNEL + 4) {
    const int old = g_levels.channel;
    g_levels.channel = id - IDC_HISTG_CHANNEL;
    // Both the button that loses the mark and the one that gains it must be redrawn, as each draws
    // its state from g_levels.channel.
    InvalidateRect(GetDlgItem(panel, IDC_HISTG_CHANNEL + old), nullptr, FALSE);
    InvalidateRect(GetDlgItem(panel, id), nullptr, FALSE);
    Recount();
    DrawGraph(panel);
    PreviewChanged(&g_histg);
    return;
  }
  PreviewCommonCommand(&g_histg, id, HistgCorrect, 1, 1);
}

INT_PTR CALLBACK HistgBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(panel); return TRUE;
    case WM_SIZE:
      MoveWindow(GetDlgItem(panel, IDC_HISTG_GRAPH), (LOWORD(lParam) - 272) / 2, 32, 272, 144, TRUE);
      PreviewPlaceButtons(panel, LOWORD(lParam) / 20, 1);
      return TRUE;
    case WM_PAINT: {
      PreviewPaintPanel(panel);
      // Lets the graph control finish its own painting before the histogram is drawn over it.
      UpdateWindow(GetDlgItem(panel, IDC_HISTG_GRAPH));
      DrawGraph(panel);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const int k = static_cast<int>(item->CtlID) - IDC_HISTG_CHANNEL;
      if (k < 0 || k > 3) return FALSE;
      char label[32];
      GetWindowTextA(item->hwndItem, label, sizeof(label));
      DrawCheckItemBmp(item, label, k == g_levels.channel);
      return TRUE;
    }
    case WM_COMMAND: Command(panel, LOWORD(wParam)); return TRUE;
    case WM_TIMER: PreviewTick(&g_histg, HistgPrepare, HistgPreviewThread); return TRUE;
    case kMsgPreviewDone: PreviewWaitWorker(&g_histg); return TRUE;
    case WM_LBUTTONDOWN: {
      RECT r;
      const POINT p = PressPoint();
      GetWindowRect(GetDlgItem(panel, IDC_HISTG_GRAPH), &r);
      if (PtInRect(&r, p)) DragHandle(panel);
      return TRUE;
    }
    case WM_DESTROY:
      // Stopping the timer before the wait keeps a new job from starting after the last one has
      // ended.
      PreviewSetTimer(&g_histg, 0);
      PreviewWaitWorker(&g_histg);
      return FALSE;
    default: return FALSE;
  }
}

DWORD WINAPI HistgPreviewThread(LPVOID parameter) { return PreviewWorkerRun(static_cast<PreviewJob*>(parameter)); }

}  // namespace

int HistgOpen(HWND canvasWindow, CanvData* canvas) { return PreviewOpen(canvasWindow, canvas, kHistgKind); }

LRESULT CALLBACK HistgViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PreviewViewProc(&g_histg, window, message, wParam, lParam);
}
