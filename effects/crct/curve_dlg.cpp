// The tone curve dialog: a curve of three to eight points on one of ten
// channels, its preview through the executor, .CRC files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/base/color_models.h"
#include "core/plat/plat.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/crct.h"
#include "effects/crct/curve_lut.h"
#include "effects/crct/preview_dlg.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/input/press_point.h"

namespace {

// Edits the tone curve held in g_CrctData and keeps the panel and the preview in step with it.
// Combo boxes, buttons and point drags change the record, its table is rebuilt or reset where the
// change affects it, the panel is drawn again and PreviewChanged is told. The timer passes
// CurvePrepare and the thread entry to PreviewTick; CurvePrepare copies the record into a job, so
// rendering works on a snapshot while editing goes on. CurveOpen must fill the record before the
// panel exists, because InitPanel puts its values into the combo boxes.
PreviewDlgState g_curve;

INT_PTR CALLBACK CurveBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

const PreviewKind kCurveKind = {IDD_CURVE, IDD_CURVE_PANEL, "CurveViewClass", 2000, CurveBaseDlgProc, &g_curve, 1, 0};

// Runs the executor on the canvas with the live record, where CurveRender passes 0, a source and a
// target image and no canvas. Command hands it to PreviewCommonCommand as the dialog's own
// correction.
int CurveCorrect(PreviewDlgState* s) { return CrctExec(1, s->canvas, &g_CrctData, nullptr, nullptr, nullptr); }

// Reads job->curve and not g_CrctData, since the user may be dragging a point while the job is
// rendered.
void CurveRender(PreviewJob* job, c_Vms* target) { CrctExec(0, nullptr, &job->curve, nullptr, job->source, target); }

void CurvePrepare(PreviewJob* job) {
  job->curve = g_CrctData;
  job->render = CurveRender;
}

// The colour of level v in a gradient bar of the channel.
COLORREF LevelColour(int mode, int v) {
  int r = v, g = v, b = v;
  // Red, green and blue run from black to the full colour; cyan, magenta and yellow run from
  // white, by lowering the complementary component. Yellow at level 64 is (255, 255, 191). The
  // channels without a case keep the grey set above.
  switch (mode) {
    case kCrctRed: g = b = 0; break;
    case kCrctGreen: r = b = 0; break;
    case kCrctBlue: r = g = 0; break;
    case kCrctCyan: r = 255 - v, g = b = 255; break;
    case kCrctMagenta: g = 255 - v, r = b = 255; break;
    case kCrctYellow: b = 255 - v, r = g = 255; break;
    case kCrctHue: HsvToRgb(v, 255, 255, &r, &g, &b, 1); break;
    default: break;
  }
  return RGB(r, g, b);
}

void DrawBar(const DRAWITEMSTRUCT* item) {
  const RECT& rc = item->rcItem;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  const int mode = g_CrctData.channelMode;
  if (item->CtlID == IDC_CURVE_OUT_BAR) {
    // The output bar stands beside the graph, so its top row is level 255 and its bottom row level
    // 0, like the graph's y axis. A bar one pixel high divides by 1 instead of 0.
    for (int r = 0; r < h; ++r)
      GdiFillRect(item->hDC, 0, r, w, r + 1, LevelColour(mode, 255 - r * 255 / (h > 1 ? h - 1 : 1)));
    return;
  }
  for (int c = 0; c < w; ++c) {
    const int level = c * 255 / (w > 1 ? w - 1 : 1);
    // The map bar shows what the curve makes of each level and the input bar the level itself, so
    // the two one above the other compare before and after.
    const int v = item->CtlID == IDC_CURVE_MAP_BAR ? g_CrctData.table1[level] : level;
    GdiFillRect(item->hDC, c, 0, c + 1, h, LevelColour(mode, v));
  }
}

void DrawLabel(const DRAWITEMSTRUCT* item, int stringId) {
  GdiFillRect(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom,
              RGB(185, 208, 222));
  DrawTextFit(item->hDC, item->rcItem, LoadStr(stringId), RGB(0, 0, 0), nullptr, 0, FW_NORMAL, 1);
}

void GraphLine(void* dc, int x0, int y0, int x1, int y1) {
  GdiLine(static_cast<HDC>(dc), x0, y0, x1, y1, RGB(200, 200, 200));
}

// Paints straight onto the graph control at one pixel per level, with y as 255 minus the value
// because window rows count downwards. It draws from back to front: diagonal and centre lines, the
// table as dots, the polygon through the points, the point boxes, then the Bezier curve.
void DrawGraph(HWND panel) {
  HWND graph = GetDlgItem(panel, IDC_CURVE_GRAPH);
  HDC dc = GetDC(graph);
  const int n = g_CrctData.pointCount;
  GdiFillRect(dc, 0, 0, 256, 256, RGB(255, 255, 255));
  GdiLine(dc, 0, 255, 255, 0, RGB(0, 0, 0));
  GdiLine(dc, 128, 0, 128, 255, RGB(0, 0, 0));
  GdiLine(dc, 0, 128, 255, 128, RGB(0, 0, 0));
  for (int i = 0; i < 256; ++i) SetPixel(dc, i, 255 - g_CrctData.table1[i], RGB(0, 0, 0));
  for (int i = 0; i + 1 < n; ++i)
    GdiLine(dc, g_CrctData.points[i][0], 255 - g_CrctData.points[i][1], g_CrctData.points[i + 1][0],
            255 - g_CrctData.points[i + 1][1], RGB(144, 144, 144));
  for (int i = 0; i < n; ++i) {
    const int x = g_CrctData.points[i][0], y = g_CrctData.points[i][1];
    GdiRaisedBox(dc, x - 2, 253 - y, x + 2, 257 - y, RGB(64, 64, 64));
  }
  // Passing 0 for fill only draws the curve and leaves the table as it is. The straight method has
  // no drawing callback; its call writes the segments into table 1 again.
  if (g_CrctData.method == kCrctBezier) CurveBezierLut(&g_CrctData, 0, GraphLine, dc);
  if (g_CrctData.method == kCrctStraight) CurveLineLut(&g_CrctData);
  ReleaseDC(graph, dc);
  // The map bar is coloured from table 1, so it has to be drawn again whenever the graph is.
  InvalidateRect(GetDlgItem(panel, IDC_CURVE_MAP_BAR), nullptr, FALSE);
}

void ShowRecord(HWND panel) {
  SendDlgItemMessageA(panel, IDC_CURVE_METHOD, CB_SETCURSEL, g_CrctData.method, 0);
  SendDlgItemMessageA(panel, IDC_CURVE_CHANNEL, CB_SETCURSEL, g_CrctData.channelMode, 0);
  // Entry 0 of the list stands for the smallest point count, so the minimum is subtracted here and
  // added back in Command.
  SendDlgItemMessageA(panel, IDC_CURVE_POINTS, CB_SETCURSEL, g_CrctData.pointCount - kCrctPointCountMin, 0);
}

void Repaint(HWND panel) {
  RepaintAfterLayout(panel);
  UpdateWindow(panel);
}

// The polygon through the points and the box at the cursor, drawn to show
// them and drawn again to take them away.
void XorFeedback(HDC dc, int cx, int cy) {
  // Inverting the same pixels twice restores them, so the call that erases must see the same
  // cursor and the same points as the call that drew.
  GdiXorRect(dc, cx - 4, cy - 4, cx + 4, cy + 4);
  for (int i = 0; i + 1 < g_CrctData.pointCount; ++i)
    GdiXorPenLine(dc, g_CrctData.points[i][0], 255 - g_CrctData.points[i][1], g_CrctData.points[i + 1][0],
                  255 - g_CrctData.points[i + 1][1], PS_SOLID, RGB(0, 0, 0));
}

// Follows the mouse in a polling loop of its own until the button is up. Only the points move
// during the drag; the table, the graph and the preview are brought up to date once at the end. A
// press that hits no point does nothing.
void DragPoint(HWND panel) {
  HWND graph = GetDlgItem(panel, IDC_CURVE_GRAPH);
  POINT p = PressPoint();
  ScreenToClient(graph, &p);
  const int index = CurveHitPoint(&g_CrctData, p.x, p.y);
  if (index < 0) return;
  HDC dc = GetDC(graph);
  int cx = p.x < 0 ? 0 : (p.x > 255 ? 255 : p.x), cy = p.y < 0 ? 0 : (p.y > 255 ? 255 : p.y);
  XorFeedback(dc, cx, cy);
  // One more turn once the button is up, so that the drag ends where the
  // button was let go, however late the loop saw the last move.
  for (bool held = true; held;) {
    // The button is read before the cursor, so on the last turn the position is taken after the
    // release was seen.
    held = g_Input.InputLButton() != 0;
    int sx, sy;
    g_Input.InputCursor(&sx, &sy);
    POINT q = {sx, sy};
    ScreenToClient(graph, &q);
    const int nx = q.x < 0 ? 0 : (q.x > 255 ? 255 : q.x), ny = q.y < 0 ? 0 : (q.y > 255 ? 255 : q.y);
    // Without movement there is nothing to redraw; continue goes back to the test of held, so a
    // released button still ends the loop.
    if (nx == cx && ny == cy) continue;
    // The old feedback is erased before CurveDragPoint changes the record and drawn anew after it.
    // Swapping these steps would leave stray lines, because the polygon is computed from the
    // points.
    XorFeedback(dc, cx, cy);
    cx = nx;
    cy = ny;
    CurveDragPoint(&g_CrctData, index, cx, cy);
    XorFeedback(dc, cx, cy);
  }
  XorFeedback(dc, cx, cy);
  ReleaseDC(graph, dc);
  CurveBuild(&g_CrctData, nullptr, nullptr);
  DrawGraph(panel);
  PreviewChanged(&g_curve);
}

void LoadOrSave(HWND panel, bool save) {
  // The timer is stopped first and the worker waited for second, so that no new job starts between
  // the two and none is running when the record is saved or replaced.
  PreviewSetTimer(&g_curve, 0);
  PreviewWaitWorker(&g_curve);
  char path[kPlatMaxPath] = "";
  if (save) {
    if (FileDlgSaveCrc(panel, path)) CrcWrite(path, &g_CrctData);
    return;
  }
  // Cancelling, or a file that CrcRead refuses, leaves the record unchanged, and the steps below
  // simply show it again.
  if (FileDlgOpenCrc(panel, path)) CrcRead(path, &g_CrctData);
  ShowRecord(panel);
  Repaint(panel);
  PreviewChanged(&g_curve);
}

void Place(HWND panel, int id, int x, int y, int w, int h) { MoveWindow(GetDlgItem(panel, id), x, y, w, h, FALSE); }

// Lays out the controls, fills the lists and only then selects the record's values, since a combo
// box cannot select an entry it does not hold yet. The timer starts last, when the panel is
// complete.
void InitPanel(HWND panel) {
  g_curve.panel = panel;
  Place(panel, IDC_CURVE_GRAPH, 32, 4, 256, 256);
  Place(panel, IDC_CURVE_OUT_BAR, 16, 4, 16, 256);
  Place(panel, IDC_CURVE_IN_BAR, 32, 260, 256, 14);
  Place(panel, IDC_CURVE_MAP_BAR, 32, 276, 256, 14);
  Place(panel, IDC_CURVE_METHOD_LABEL, 16, 296, 80, 20);
  Place(panel, IDC_CURVE_METHOD, 16, 320, 80, 144);
  Place(panel, IDC_CURVE_CHANNEL_LABEL, 100, 296, 80, 20);
  Place(panel, IDC_CURVE_CHANNEL, 100, 320, 80, 144);
  Place(panel, IDC_CURVE_POINTS_LABEL, 184, 296, 80, 20);
  Place(panel, IDC_CURVE_POINTS, 184, 320, 80, 144);
  Place(panel, IDC_CURVE_RESET, 16, 360, 80, 22);
  Place(panel, IDC_CURVE_SAVE, 100, 360, 80, 22);
  Place(panel, IDC_CURVE_LOAD, 184, 360, 80, 22);
  // Command stores the selected index directly as the method, and does the same for the channel,
  // so the order of the entries must match the values in the record.
  for (int id : {IDS_CURVE_BEZIER, IDS_CURVE_STRAIGHT})
    SendDlgItemMessageA(panel, IDC_CURVE_METHOD, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStr(id)));
  for (int i = 0; i < kCrctCurveChannels; ++i)
    SendDlgItemMessageA(panel, IDC_CURVE_CHANNEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStr(IDS_CHANNEL_RED + i)));
  for (int n = kCrctPointCountMin; n <= kCrctPointCountMax; ++n) {
    char text[4];
    std::snprintf(text, sizeof(text), "%d", n);
    SendDlgItemMessageA(panel, IDC_CURVE_POINTS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  PreviewMakeBrushButton(panel);
  ShowRecord(panel);
  EnableWindow(GetDlgItem(panel, IDC_CRCT_REVERT), g_curve.applyCount > 0);
  PreviewSetTimer(&g_curve, 1);
}

void Command(HWND panel, int id, int code) {
  // The index is asked for whatever control sent the command, but only the combo box cases use it;
  // there a negative value means that nothing is selected.
  const int sel = static_cast<int>(SendDlgItemMessageA(panel, id, CB_GETCURSEL, 0, 0));
  switch (id) {
    case IDC_CURVE_METHOD:
      if (code != CBN_SELCHANGE || sel < 0) return;
      g_CrctData.method = sel;
      CurveBuild(&g_CrctData, nullptr, nullptr);
      DrawGraph(panel);
      PreviewChanged(&g_curve);
      return;
    case IDC_CURVE_CHANNEL:
      if (code != CBN_SELCHANGE || sel < 0) return;
      // The table does not depend on the channel, so nothing is rebuilt; the whole panel is
      // repainted because the bars take their colours from it.
      g_CrctData.channelMode = sel;
      Repaint(panel);
      PreviewChanged(&g_curve);
      return;
    case IDC_CURVE_POINTS:
      if (code != CBN_SELCHANGE || sel < 0) return;
      // The count is set before CurveReset, which spaces the points by it. Changing the count
      // therefore discards the edited curve and starts again from the diagonal.
      g_CrctData.pointCount = sel + kCrctPointCountMin;
      CurveReset(&g_CrctData);
      Repaint(panel);
      PreviewChanged(&g_curve);
      return;
    case IDC_CURVE_RESET:
      PreviewSetTimer(&g_curve, 0);
      PreviewWaitWorker(&g_curve);
      CurveReset(&g_CrctData);
      Repaint(panel);
      PreviewChanged(&g_curve);
      return;
    case IDC_CURVE_SAVE: LoadOrSave(panel, true); return;
    case IDC_CURVE_LOAD: LoadOrSave(panel, false); return;
    default: PreviewCommonCommand(&g_curve, id, CurveCorrect, 0, 0); return;
  }
}

INT_PTR CALLBACK CurveBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(panel); return TRUE;
    case WM_SIZE: PreviewPlaceButtons(panel, LOWORD(lParam) / 20 - 4, 0); return TRUE;
    case WM_PAINT: {
      PreviewPaintPanel(panel);
      for (int id : {IDC_CURVE_OUT_BAR, IDC_CURVE_IN_BAR, IDC_CURVE_MAP_BAR, IDC_CURVE_METHOD_LABEL,
                     IDC_CURVE_CHANNEL_LABEL, IDC_CURVE_POINTS_LABEL})
        InvalidateRect(GetDlgItem(panel, id), nullptr, FALSE);
      // The graph control's own pending paint is carried out first; if it came later it would wipe
      // out what DrawGraph puts on top.
      UpdateWindow(GetDlgItem(panel, IDC_CURVE_GRAPH));
      DrawGraph(panel);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      switch (item->CtlID) {
        case IDC_CURVE_METHOD_LABEL: DrawLabel(item, IDS_CURVE_LABEL); break;
        case IDC_CURVE_CHANNEL_LABEL: DrawLabel(item, IDS_CHANNEL_LABEL); break;
        case IDC_CURVE_POINTS_LABEL: DrawLabel(item, IDS_POINTS_LABEL); break;
        default: DrawBar(item); break;
      }
      return TRUE;
    }
    case WM_COMMAND: Command(panel, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_TIMER: PreviewTick(&g_curve, CurvePrepare, CurvePreviewThread); return TRUE;
    case kMsgPreviewDone: PreviewWaitWorker(&g_curve); return TRUE;
    case WM_LBUTTONDOWN: {
      RECT r;
      // The press point is in screen coordinates, as is the rectangle from GetWindowRect, so the
      // two compare without conversion.
      const POINT p = PressPoint();
      GetWindowRect(GetDlgItem(panel, IDC_CURVE_GRAPH), &r);
      if (PtInRect(&r, p)) DragPoint(panel);
      return TRUE;
    }
    case WM_DESTROY:
      // No tick may start a job once the wait is over, hence the timer goes first. The worker must
      // have finished before the panel it belongs to is gone.
      PreviewSetTimer(&g_curve, 0);
      PreviewWaitWorker(&g_curve);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int CurveOpen(HWND canvasWindow, CanvData* canvas) {
  // Each opening starts afresh. Five points are spaced 256 / 4 = 64 apart, at 0, 64, 128, 192 and
  // 255, the last one capped.
  std::memset(&g_CrctData, 0, sizeof(g_CrctData));
  g_CrctData.method = kCrctBezier;
  g_CrctData.channelMode = kCrctRgb;
  g_CrctData.pointCount = 5;
  CurveReset(&g_CrctData);
  return PreviewOpen(canvasWindow, canvas, kCurveKind);
}

DWORD WINAPI CurvePreviewThread(LPVOID parameter) { return PreviewWorkerRun(static_cast<PreviewJob*>(parameter)); }

LRESULT CALLBACK CurveViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PreviewViewProc(&g_curve, window, message, wParam, lParam);
}
