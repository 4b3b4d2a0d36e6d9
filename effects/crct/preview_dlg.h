// The frame of the correction dialogs with a fitted preview or an overview
// (overview_dlg.cpp: the whole plane uncorrected with a draggable region
// that the panel shows corrected at 1:1): the opener, the outer dialog with
// its preview window and panel, the timer, the preview worker and its
// hand-over, Apply, Revert and the brush button.
//
// Threads: only the user-interface thread makes, swaps, paints and frees
// the images that windows show. A worker gets a job with a copy of the
// settings and a read-only view of the preview source and alpha; it makes
// its own image, leaves it in the job and posts a notice that carries
// nothing. The user-interface thread takes the image after the worker has
// ended, so nothing can be lost between the two.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "effects/crct/brcont_model.h"
#include "effects/crct/crct_data.h"
#include "effects/crct/histg_model.h"
#include "effects/crct/preview_model.h"

struct CanvData;

// The notice of a finished preview, posted to the panel.
constexpr UINT kMsgPreviewDone = WM_APP + 40;
constexpr int kPreviewTimerMs = 200;

struct PreviewJob;
typedef void (*PreviewRenderFn)(PreviewJob* job, c_Vms* target);

// One worker run: what it reads, the settings it was handed and what it
// made.
struct PreviewJob {
  HWND panel;
  c_Vms* source;  // the preview source, read only
  c_Vms* alpha;   // the preview alpha, read only, or null
  PreviewRenderFn render;
  CrctData curve;
  HistgLevels levels;
  BrContTables tables;
  int32_t values[2];  // the slider dialogs' values
  c_Vms* result;  // the worker's own image, taken by the user-interface thread
};

struct PreviewDlgState {
  CanvData* canvas;
  int planeIndex;
  c_Vms* sourceCopy;     // the plane as it was when the dialog opened, at its depth
  PreviewImages images;  // the fitted preview, or the region of an overview
  // The overview dialogs: the fitted plane over white, the region's offset
  // on it in overview pixels and the panel's control that shows the region
  // (images.preview, corrected; images.source before correction).
  c_Vms* overview;
  int regionX, regionY;
  HWND regionView;
  HWND outer, view, panel;
  int applyCount;
  int timerId;
  HANDLE worker;
  PreviewJob* job;
  int pending;
  int periodic;  // the timer keeps running after a tick
};

// What differs between the dialogs.
struct PreviewKind {
  const char* outerTemplate;
  const char* panelTemplate;
  const char* viewClass;
  int viewId;
  DLGPROC panelProc;
  PreviewDlgState* state;
  int freesPaintSources;  // the colour dialogs free the brush's paint sources
  int basePlane;          // work on the base layer's colour plane
  int overview = 0;       // an overview with a region instead of a fitted preview
};

// The outer frame of a dialog with a preview window and a panel: the
// floating panels disabled (the dialog enables them again when it is
// destroyed), the client area of the given size placed by PlaceWindow
// (mode 1), the preview window of its class and child id, and the modeless
// panel moved into place and shown. Places are x, y, width, height in the
// client area.
struct PreviewFrameLayout {
  int clientWidth, clientHeight;
  const char* viewClass;
  int viewId;
  int view[4];
  const char* panelTemplate;
  DLGPROC panelProc;
  int panel[4];
};
void PreviewBuildFrame(HWND dialog, const PreviewFrameLayout& layout, HWND* view, HWND* panel);

// The opener: keeps canvas and plane, makes the source copy, runs the outer
// dialog, frees the copy. 1 when an Apply remains at the end (the canvas
// command marks the canvas modified then), 0 otherwise, also when the copy
// could not be made and nothing was shown.
int PreviewOpen(HWND canvasWindow, CanvData* canvas, const PreviewKind& kind);
// The fitted preview window of every dialog.
LRESULT PreviewViewProc(PreviewDlgState* state, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The overview window: the plane fitted over white with the region's
// rectangle, which the left button drags; a drag's release rebuilds the
// region and runs a tick at once (a WM_TIMER sent to the panel).
LRESULT PreviewOverviewProc(PreviewDlgState* state, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes a static of the panel, of child id id, the region's control: it
// paints the region image at its top-left corner.
void PreviewRegionControl(PreviewDlgState* state, HWND panel, int id);
// Builds the region from the source copy when there is none, then has the
// control paint it.
void PreviewRegionShow(PreviewDlgState* state);

// Timer on or off (a new id from 0 up when on).
void PreviewSetTimer(PreviewDlgState* state, int on);
// Waits for a running worker, serving messages sent to this thread
// meanwhile, then takes what it made.
void PreviewWaitWorker(PreviewDlgState* state);
// A tick: when no worker runs and a change is pending, hands a job with the
// settings that prepare() wrote to a new worker.
void PreviewTick(PreviewDlgState* state, void (*prepare)(PreviewJob* job), LPTHREAD_START_ROUTINE thread);
// The worker's body for a thread routine: renders, composites over white,
// leaves the image in the job and posts the notice.
DWORD PreviewWorkerRun(PreviewJob* job);
// The notice: the finished image in place of the shown one.
void PreviewTakeResult(PreviewDlgState* state);
// A settings change: pending, timer armed.
void PreviewChanged(PreviewDlgState* state);

// Apply: stop, wait, one undo level, the plane back from the source copy,
// the correction, the count, Revert enabled, the canvas repainted.
void PreviewApply(PreviewDlgState* state, int (*correct)(PreviewDlgState* state));
// Revert: one undo step while Applies remain.
void PreviewRevert(PreviewDlgState* state);
// The brush button: the correction applied to the plane's contents becomes
// the brush's pattern; the layer is left as it was; the dialog ends with 1
// and the brush tool is chosen (posted when post is set).
void PreviewBrushHandOff(PreviewDlgState* state, int (*correct)(PreviewDlgState* state), int post);
// The hand-off with the canvas's busy flag cleared while it runs, so that
// the brush command it sends reaches the canvas although the command that
// opened the dialog is still running.
void PreviewBrushHandOffFreeingCanvas(PreviewDlgState* state, int (*correct)(PreviewDlgState* state), int post);
// Ends the dialog from the panel.
void PreviewEnd(PreviewDlgState* state, int result);

// The panel's face, separator included, and the common buttons' places.
void PreviewPaintFace(HWND panel, HDC dc);
// A panel's face as a raised box with 2-pixel edges in the panel colour and
// separators from x = 4 to the width - 4: a dark line at each row given and
// a light one below it.
void PreviewPaintPanel(HWND panel, HDC dc, std::initializer_list<int> separators);
// The panel's WM_PAINT of its face (the controls are painted after it).
void PreviewPaintPanel(HWND panel);
void PreviewPlaceButtons(HWND panel, int brushX, int closeWide);
// The brush button (a pen-icon window of id 19997).
void PreviewMakeBrushButton(HWND panel);
// The common buttons: 1 when the command was one of them.
int PreviewCommonCommand(PreviewDlgState* state, int id, int (*correct)(PreviewDlgState* state), int postBrush,
                         int closeResult);
