// The frame of the correction dialogs.
#include "effects/crct/preview_dlg.h"

#include "core/dib/dib.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "res/ids.h"
#include "tools/stroke/pen_src.h"

namespace {

// Runs a correction dialog from opening to close around one PreviewDlgState. PreviewOpen copies
// the plane and runs the modal box; a settings change sets pending and arms the timer, the tick
// hands a PreviewJob to a worker thread, and the finished image replaces the shown one. Apply,
// Revert and the brush hand-off first stop the timer and wait for the worker. The worker borrows
// the preview images, so they may be freed or rebuilt only after PreviewWaitWorker.
constexpr COLORREF kPanelFace = RGB(185, 208, 222);
constexpr int kClientWidth = 640, kClientHeight = 480;

// Set only around the modal call in PreviewOpen; OuterProc reads it because the dialog gets 0 as
// its parameter.
const PreviewKind* g_kind = nullptr;  // the open dialog's; the dialogs are modal

PlaneData* Plane(PreviewDlgState* s) { return CanvPlane(s->canvas, s->planeIndex); }

void EnableRevert(PreviewDlgState* s) {
  EnableWindow(GetDlgItem(s->panel, IDC_CRCT_REVERT), s->applyCount > 0);
}

INT_PTR CALLBACK OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const PreviewKind* kind = g_kind;
  PreviewDlgState* s = kind ? kind->state : nullptr;
  switch (message) {
    case WM_INITDIALOG: {
      s->outer = dialog;
      s->images = PreviewImages{};
      s->applyCount = 0;
      // View and panel are 304 wide with a margin of 8 and a gap of 16: 8 + 304 + 16 + 304 + 8 =
      // 640. In height, 8 + 464 + 8 = 480.
      const PreviewFrameLayout layout = {kClientWidth, kClientHeight, kind->viewClass, kind->viewId, {8, 8, 304, 464},
                                         kind->panelTemplate, kind->panelProc, {328, 8, 304, 464}};
      PreviewBuildFrame(dialog, layout, &s->view, &s->panel);
      if (kind->overview) {
        if (s->canvas->hDisplay) RefreshWindow(s->canvas->hDisplay);
        if (s->view) InvalidateRect(s->view, nullptr, TRUE);
      }
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        PreviewEnd(s, 0);
        return TRUE;
      }
      return FALSE;
    // A parent gets WM_DESTROY before its children do, so the panel still exists for its timer to
    // be stopped. The worker ends before the images it reads are freed, and the floating panels
    // disabled by PreviewBuildFrame are enabled again.
    case WM_DESTROY:
      PreviewSetTimer(s, 0);
      PreviewWaitWorker(s);
      PreviewFree(&s->images);
      g_Vms.VmsFree(&s->overview);
      EnablePanels(1);
      return FALSE;
    default: return FALSE;
  }
}

// The handle is cleared on closing, so a non-null worker means a thread that has not been
// collected yet.
void CloseWorkerHandle(PreviewDlgState* s) {
  CloseHandle(s->worker);
  s->worker = nullptr;
}

}  // namespace

void PreviewBuildFrame(HWND dialog, const PreviewFrameLayout& layout, HWND* view, HWND* panel) {
  EnablePanels(0);
  // The size given in the layout is that of the client area; the frame edges on both sides and the
  // caption are added to get the window size.
  const int w = layout.clientWidth + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
  const int h = layout.clientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
  SetWindowPos(dialog, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
  PlaceWindow(dialog, 1);
  const int* v = layout.view;
  *view = CreateWindowExA(0, layout.viewClass, "", WS_CHILD | WS_VISIBLE, v[0], v[1], v[2], v[3], dialog,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.viewId)), GetModuleHandleA(nullptr),
                          nullptr);
  // The panel's own WM_INITDIALOG may look for the view: it is made first.
  *panel = CreateDialogParamA(GetModuleHandleA(nullptr), layout.panelTemplate, dialog, layout.panelProc, 0);
  if (*panel) {
    const int* p = layout.panel;
    // The move sends WM_SIZE, in which a panel can lay out its controls, before the panel is
    // shown.
    MoveWindow(*panel, p[0], p[1], p[2], p[3], TRUE);
    ShowWindow(*panel, SW_SHOW);
  }
}

int PreviewOpen(HWND canvasWindow, CanvData* canvas, const PreviewKind& kind) {
  PreviewDlgState* s = kind.state;
  if (!canvas) return 0;
  if (kind.freesPaintSources) PenSrcClear();
  // The current plane is changed on the canvas itself and is not set back when the dialog ends.
  if (kind.basePlane) canvas->curPlane = 0;
  if (!PlaneIndexValid(canvas->curPlane)) return 0;
  *s = PreviewDlgState{};
  s->canvas = canvas;
  s->planeIndex = canvas->curPlane;
  // Timer ids count from 0, so -1 stands for no timer.
  s->timerId = -1;
  s->periodic = 0;
  PlaneData* plane = Plane(s);
  if (!plane->image) return 0;
  // The copy keeps the plane's own depth, so that restoring it gives the
  // plane back exactly; the previews are made 32-bit from it.
  s->sourceCopy = g_Vms.VmsCreate(plane->width, plane->height, plane->image->bits == 8 ? 8 : 24, 0, 1);
  if (!s->sourceCopy) return 0;
  if (!g_Vms.VmsCopy(s->sourceCopy, plane->image)) {
    g_Vms.VmsFree(&s->sourceCopy);
    return 0;
  }
  g_kind = &kind;
  // Returns after the dialog is gone. By then WM_DESTROY has waited for the worker and freed the
  // images, so only the source copy is left to free.
  ModalDialogBox(GetModuleHandleA(nullptr), kind.outerTemplate, canvasWindow, OuterProc, 0);
  g_kind = nullptr;
  g_Vms.VmsFree(&s->sourceCopy);
  // The count decides, not the dialog's result: two Applies and one Revert give 1, two Applies and
  // two Reverts give 0.
  const int applied = s->applyCount > 0 ? 1 : 0;
  s->outer = s->view = s->panel = s->regionView = nullptr;
  // The view procedures test canvas, so a later size or button message finds nothing to work on.
  s->canvas = nullptr;
  return applied;
}

LRESULT PreviewViewProc(PreviewDlgState* s, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (s && s->canvas) {
        // The worker reads the preview source: it ends before the images go.
        PreviewWaitWorker(s);
        // The 16 pixels taken off leave a margin of at least 8 on each side, with room for the
        // black frame one pixel outside the image.
        PreviewFitBuild(s->canvas, s->planeIndex, LOWORD(lParam) - 16, HIWORD(lParam) - 16, &s->images);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (s && s->images.preview) {
        RECT client;
        GetClientRect(window, &client);
        const int w = s->images.preview->width, h = s->images.preview->height;
        const int x0 = (client.right - w) / 2, y0 = (client.bottom - h) / 2;
        GdiRectFrame(dc, x0 - 1, y0 - 1, x0 + w, y0 + h, RGB(0, 0, 0));
        g_Dib.Draw(dc, s->images.preview, x0, y0);
      }
      EndPaint(window, &ps);
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

void PreviewSetTimer(PreviewDlgState* s, int on) {
  // Without a panel there is no window to own the timer; this also covers a panel that could not
  // be created.
  if (!s->panel) return;
  if (on)
    TimerArm(s->panel, &s->timerId, kPreviewTimerMs);
  else
    NumFieldDisarm(s->panel, &s->timerId);
}

void PreviewWaitWorker(PreviewDlgState* s) {
  if (s->worker) {
    // Messages sent to this thread are served while it waits; nothing is
    // taken off the queue.
    for (;;) {
      const DWORD r = MsgWaitForMultipleObjects(1, &s->worker, FALSE, INFINITE, QS_SENDMESSAGE);
      // The value above WAIT_OBJECT_0 means a sent message has arrived; any other result ends the
      // wait.
      if (r != WAIT_OBJECT_0 + 1) break;
      MSG msg;
      // Peeking delivers waiting sent messages as a side effect, while PM_NOREMOVE leaves posted
      // ones in the queue. Without it, a thread blocked in SendMessage to this one could never go
      // on.
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    CloseWorkerHandle(s);
  }
  // Also takes over the finished image, so callers that go on to free or rebuild the images have
  // no job left pointing at them.
  PreviewTakeResult(s);
}

void PreviewTakeResult(PreviewDlgState* s) {
  if (s->worker) {
    DWORD code = 0;
    // PreviewWorkerRun returns 0, so its exit code cannot be mistaken for STILL_ACTIVE.
    if (GetExitCodeThread(s->worker, &code) && code == STILL_ACTIVE) return;
    CloseWorkerHandle(s);
  }
  PreviewJob* job = s->job;
  if (!job) return;
  s->job = nullptr;
  if (job->result) {
    // The result is used only if it still fits the shown preview; one rendered for another size is
    // dropped by the free below.
    if (s->images.preview && s->images.preview->width == job->result->width &&
        s->images.preview->height == job->result->height) {
      g_Vms.VmsFree(&s->images.preview);
      s->images.preview = job->result;
      // The image now belongs to s->images; clearing the job's pointer keeps the free below from
      // taking it.
      job->result = nullptr;
      // In the overview dialogs the corrected image appears in the panel's region control,
      // otherwise in the preview window.
      HWND shown = s->regionView ? s->regionView : s->view;
      if (shown) InvalidateRect(shown, nullptr, FALSE);
    }
    g_Vms.VmsFree(&job->result);
  }
  delete job;
}

void PreviewTick(PreviewDlgState* s, void (*prepare)(PreviewJob* job), LPTHREAD_START_ROUTINE thread) {
  // Unless periodic is set the timer fires once per change, and PreviewChanged arms it again.
  if (!s->periodic) PreviewSetTimer(s, 0);
  if (s->worker) {
    DWORD code = 0;
    if (GetExitCodeThread(s->worker, &code) && code == STILL_ACTIVE) return;
  }
  PreviewTakeResult(s);
  // A tick without a change has still collected a finished image above.
  if (!s->pending) return;
  s->pending = 0;
  if (!s->images.source || !s->images.preview) return;
  PreviewJob* job = new PreviewJob{};
  job->panel = s->panel;
  // Source and alpha are borrowed, not copied: they stay owned by s->images and must outlive the
  // thread.
  job->source = s->images.source;
  job->alpha = s->images.alpha;
  // The settings are written into the job on this thread, so a slider moved during the run does
  // not alter the values being rendered.
  prepare(job);
  DWORD id = 0;
  // The thread gets only the job, never s, so s->job can be set after the start. The notice is
  // posted and is therefore not handled before this function returns.
  s->worker = CreateThread(nullptr, 0, thread, job, 0, &id);
  if (s->worker)
    s->job = job;
  else
    delete job;
}

// Runs on the worker thread and touches only the job. If no image can be made the result stays
// null, but the notice is still posted so that the thread gets collected.
DWORD PreviewWorkerRun(PreviewJob* job) {
  c_Vms* image = g_Vms.VmsCreate(job->source->width, job->source->height, 24, 255, 1);
  if (image) {
    job->render(job, image);
    // The correction also changes the white behind transparent pixels; compositing afterwards puts
    // it back.
    PreviewComposite(image, job->alpha);
  }
  job->result = image;
  // Posted while the thread is still finishing, so the receiver has to wait for the thread's end
  // before it uses the result.
  PostMessageA(job->panel, kMsgPreviewDone, 0, 0);
  return 0;
}

// Starts no worker itself. The tick reads the settings when it runs, so several quick changes can
// end in one rendering of the latest values.
void PreviewChanged(PreviewDlgState* s) {
  s->pending = 1;
  PreviewSetTimer(s, 1);
}

void PreviewApply(PreviewDlgState* s, int (*correct)(PreviewDlgState*)) {
  PreviewSetTimer(s, 0);
  PreviewWaitWorker(s);
  PlaneData* plane = Plane(s);
  if (!plane->image) return;
  // The canvas is marked modified when the dialog ends with an Apply left.
  g_CanvUndo.CanvUndoSave(s->canvas, -1, 0);
  // Starts from the plane as it was at opening, so Applies replace each other: value 5 and then 10
  // gives the effect of 10, not of both.
  g_Vms.VmsCopy(plane->image, s->sourceCopy);
  correct(s);
  // Counted whatever correct returns, because the undo level has already been saved and Revert
  // needs one count per level.
  ++s->applyCount;
  EnableRevert(s);
  if (s->canvas->hDisplay) RefreshWindow(s->canvas->hDisplay);
}

void PreviewRevert(PreviewDlgState* s) {
  PreviewSetTimer(s, 0);
  PreviewWaitWorker(s);
  // Stops Revert from going on into undo levels that were saved before the dialog opened.
  if (s->applyCount <= 0) return;
  --s->applyCount;
  EnableRevert(s);
  g_CanvUndo.CanvUndoRedo(s->canvas, 0, 1);
}

void PreviewEnd(PreviewDlgState* s, int result) {
  if (s && s->outer) EndDialog(s->outer, result);
}

// The old value is put back, whatever it was. This suits post = 0, where the brush command is sent
// before the flag returns; a posted command would wait in the queue until after that.
void PreviewBrushHandOffFreeingCanvas(PreviewDlgState* s, int (*correct)(PreviewDlgState*), int post) {
  const int32_t busy = g_CanvBusy;
  g_CanvBusy = 0;
  PreviewBrushHandOff(s, correct, post);
  g_CanvBusy = busy;
}

void PreviewBrushHandOff(PreviewDlgState* s, int (*correct)(PreviewDlgState*), int post) {
  PreviewSetTimer(s, 0);
  PreviewWaitWorker(s);
  const int layer = PlaneLayerOf(s->planeIndex);
  LayerEnableUndo(s->canvas, 0, layer);
  PreviewFree(&s->images);
  if (s->view) InvalidateRect(s->view, nullptr, TRUE);
  PlaneData* plane = Plane(s);
  // Copies the plane as it is now, not the source copy, because earlier Applies are part of the
  // layer and must survive the hand-off.
  c_Vms* kept = plane->image ? g_Vms.VmsCreate(plane->width, plane->height, plane->image->bits == 8 ? 8 : 24, 0, 1)
                             : nullptr;
  // A failed copy is folded into the failed allocation: the free clears the pointer, and one
  // branch handles both before the plane has been touched.
  if (kept && !g_Vms.VmsCopy(kept, plane->image)) g_Vms.VmsFree(&kept);
  if (!kept) {
    LayerEnableUndo(s->canvas, 1, layer);
    ShowMsgBox(g_hFrameWnd, LoadStr(IDS_NO_MEMORY), kAppTitle, kMsgOk);
    PreviewEnd(s, 1);
    return;
  }
  correct(s);
  // The corrected contents become the brush's 32-bit pattern; the plane
  // takes back what it held, at its own depth.
  c_Vms* result = PreviewCopy32(plane->image);
  g_Vms.VmsCopy(plane->image, kept);
  g_Vms.VmsFree(&kept);
  if (s->canvas->hDisplay) RefreshWindow(s->canvas->hDisplay);
  PenSrcClear();
  if (result) {
    // The pattern passes to the application state and is not freed here. If the conversion failed
    // the brush is left without one, and the dialog still ends with 1.
    g_AppState.paint.patternImage = result;
    PenPatternPlace(s->canvas);
    PenSnapshot(s->canvas);
  }
  LayerEnableUndo(s->canvas, 1, layer);
  PreviewEnd(s, 1);
  if (post)
    PostMessageA(g_hFrameWnd, WM_COMMAND, CMD_TOOL_BRUSH, 10);
  else if (g_hFrameWnd)
    CommandGateSend(g_hFrameWnd, CMD_TOOL_BRUSH, 10);  // a step of the running correction
}

void PreviewPaintFace(HWND panel, HDC dc) {
  RECT r;
  GetClientRect(panel, &r);
  // In a panel 464 high the separator lies at 392, just above the button row at 405.
  PreviewPaintPanel(panel, dc, {static_cast<int>(r.bottom) - 72});
}

void PreviewPaintPanel(HWND panel, HDC dc, std::initializer_list<int> separators) {
  RECT r;
  GetClientRect(panel, &r);
  GdiRaisedBoxN(dc, 0, 0, r.right - 1, r.bottom - 1, kPanelFace, 2);
  for (int y : separators) {
    GdiLine(dc, 4, y, r.right - 4, y, RGB(111, 125, 133));
    GdiLine(dc, 4, y + 1, r.right - 4, y + 1, RGB(224, 223, 227));
  }
}

// EndPaint validates the panel, so a dialog draws its own rows afterwards through a separate
// device context, as nothing in this call would paint over them.
void PreviewPaintPanel(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  PreviewPaintFace(panel, dc);
  EndPaint(panel, &ps);
}

// Apply spans 102 to 192 and Revert 195 to 285. The narrow Close lines up with Revert at 195,
// while the wide one reaches from 185 to 287.
void PreviewPlaceButtons(HWND panel, int brushX, int closeWide) {
  MoveWindow(GetDlgItem(panel, IDC_CRCT_BRUSH), brushX, 405, 81, 28, TRUE);
  MoveWindow(GetDlgItem(panel, IDC_CRCT_APPLY), 102, 405, 90, 28, TRUE);
  MoveWindow(GetDlgItem(panel, IDC_CRCT_REVERT), 195, 405, 90, 28, TRUE);
  if (closeWide)
    MoveWindow(GetDlgItem(panel, IDC_CRCT_CLOSE), 185, 436, 102, 22, TRUE);
  else
    MoveWindow(GetDlgItem(panel, IDC_CRCT_CLOSE), 195, 436, 90, 22, TRUE);
  MoveWindow(GetDlgItem(panel, IDC_CRCT_HIDDEN), 0, 0, 0, 0, FALSE);
}

// Made with no size; PreviewPlaceButtons finds it by its id and gives it its place.
void PreviewMakeBrushButton(HWND panel) {
  CreateWindowExA(0, "PenIconClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, panel,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CRCT_BRUSH)), GetModuleHandleA(nullptr), nullptr);
}

// A panel that needs another brush hand-off must handle that id before calling this, as this one
// always uses PreviewBrushHandOff directly.
int PreviewCommonCommand(PreviewDlgState* s, int id, int (*correct)(PreviewDlgState*), int postBrush,
                         int closeResult) {
  switch (id) {
    case IDC_CRCT_APPLY: PreviewApply(s, correct); return 1;
    case IDC_CRCT_REVERT: PreviewRevert(s); return 1;
    case IDC_CRCT_BRUSH: PreviewBrushHandOff(s, correct, postBrush); return 1;
    case IDC_CRCT_CLOSE: PreviewEnd(s, closeResult); return 1;
    default: return 0;
  }
}
