// The effect and camera-effect dialogs.
#include "effects/filter/effect_dlg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"
#include "core/doc/canv_undo.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/preview_dlg.h"
#include "effects/filter/effect_dat.h"
#include "effects/filter/effect_region.h"
#include "effects/filter/effect_table.h"
#include "effects/filter/filter.h"
#include "effects/filter/filter_host.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/stroke/pen_src.h"

namespace {

constexpr char kDllError[] = "DLL ERROR";
constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr int kViewId = 1000;
// Posted rather than sent, so a first preview runs from the message loop after the current setup
// or paint has returned. InitPanel posts it once, and RegionControlProc posts it while
// firstPreviewDue is set.
constexpr UINT kMsgFirstPreview = WM_USER + 10;
constexpr int kStartLevel = 2;

// What tells the two dialogs apart.
struct Design {
  const EffectEntry* table;
  const char* outerTemplate;
  const char* viewClass;
  // Row n of the table is listed under the string stringFirst + n, so the string ids have to run
  // in table order.
  int stringFirst;
  // Nonzero works on the canvas's current plane, takes the camera parameter files and leaves the
  // paint opacity alone in BrushCorrect; 0 makes Open switch the canvas to plane 0.
  int camera;
  DLGPROC outerProc;
  DLGPROC panelProc;
};

// One dialog's state, kept for the whole program run. Open resets the parts that belong to a
// single opening, and WM_INITDIALOG sets level, switch and region offset. The offset leads to
// region through BuildRegion; Preview takes its size from region and leaves its result in
// g_FilterHost.workDib, which both dialogs share.
struct EffectDlg {
  const Design* design;
  PreviewDlgState frame;  // canvas, plane, windows, apply count; images.preview is the overview
  int opened;             // the dialog has been opened in this run of the program
  int effect;             // the chosen row, kept from one opening to the next
  int level;              // 0..4
  int previewOn;
  int regionX, regionY;   // the region's offset on the overview
  DibRec* region;         // the plane's region over white; its size is the region's
  DibRec* regionAlpha;    // the layer alpha's region, or null
  int firstPreviewDue;    // the preview asked for at opening waits for the region
  // The undo levels each Apply recorded beyond its own (planes the plug-in
  // wrote besides the current one), newest last, so that Revert takes back
  // the whole Apply.
  std::vector<int> applyExtra;
};

const Design kEffectDesign = {g_EffectTable, IDD_EFFECT, "EffectViewClass", IDS_EFFECT_FIRST, 0,
                              EffectDlgProc, EffectBaseDlgProc};
const Design kCameraDesign = {g_CameraEffectTable, IDD_CAMERA, "CameraViewClass", IDS_CAMERA_FIRST, 1,
                              CameraDlgProc, CameraBaseDlgProc};
// The initialisers follow the declaration order of EffectDlg, so a field added in its middle needs
// an entry at the same place in both objects.
EffectDlg g_effect = {&kEffectDesign, {}, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, {}};
EffectDlg g_camera = {&kCameraDesign, {}, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, {}};

PlaneData* PlaneOf(EffectDlg* d) { return CanvPlane(d->frame.canvas, d->frame.planeIndex); }
const EffectEntry* Row(EffectDlg* d) { return EffectTableRow(d->design->table, d->effect); }
// Null until the panel is known. InitPanel stores the panel handle itself, so this already works
// while the panel is still being created.
HWND RegionControl(EffectDlg* d) { return d->frame.panel ? GetDlgItem(d->frame.panel, IDC_EFFECT_REGION) : nullptr; }

// Nothing is put between the two parts, so programFolder has to end with a separator.
void PluginFolder(char* folder, size_t size) { std::snprintf(folder, size, "%sfilter\\", g_AppState.programFolder); }

// The plan is worked out afresh from the present row and level on each call. Writing and deleting
// therefore meet the same file only if d->effect does not change between them.
int PlanOf(EffectDlg* d, int previewRun, EffectDatPlan* plan) {
  if (d->design->camera) return CameraDatPlanFor(d->effect, d->level, plan);
  const int gw = d->region ? d->region->width : 0;
  return EffectDatPlanFor(d->effect, d->level, previewRun, gw, PlaneOf(d)->width, plan);
}

int WriteDat(EffectDlg* d, int previewRun) {
  EffectDatPlan plan;
  if (!PlanOf(d, previewRun, &plan)) return 0;
  char folder[MAX_PATH + 16];
  PluginFolder(folder, sizeof(folder));
  return EffectDatWrite(folder, plan);
}

void DeleteDat(EffectDlg* d) {
  EffectDatPlan plan;
  // The preview flag changes only values inside the file, not its name, so 0 serves for deleting
  // after a preview as well.
  if (!PlanOf(d, 0, &plan)) return;
  char folder[MAX_PATH + 16];
  PluginFolder(folder, sizeof(folder));
  EffectDatDelete(folder, plan);
}

// Whether the host will run the plug-in: a kind of 0 or more and the entry
// that kind is called through.
bool Runnable(const FilterEntries& entries) {
  // The kind is learned only through getTitle, so a module without it cannot be judged and is
  // refused.
  if (!entries.getTitle) return false;
  char title[2 * FILTER_TITLE_SIZE] = {};
  // kind starts at -1, so a plug-in that leaves it untouched is refused as well.
  int32_t aux = 0, kind = -1;
  entries.getTitle(g_hFrameWnd, title, &aux, &kind);
  if (kind < 0) return false;
  // Kinds from FILTER_KIND_LINE upward need proc; the lower ones are content with either proc or
  // script.
  return kind >= FILTER_KIND_LINE ? entries.proc != nullptr : entries.proc || entries.script;
}

// The chosen effect's DLL, or null after telling the user. It is checked
// before anything is recorded, so that a DLL that cannot run leaves the
// history as it was.
HMODULE LoadEffect(EffectDlg* d) {
  // The caller owns the returned module and must call FreeLibrary on it. A non-null result also
  // proves that Row(d) exists, which ApplyRun depends on when it reads the row unchecked. A
  // refused module is freed here before the message is shown.
  const EffectEntry* e = Row(d);
  HMODULE module = e ? FilterLoad(e->dll) : nullptr;
  if (module) {
    if (Runnable(FilterEntriesOf(module))) return module;
    FreeLibrary(module);
  }
  ShowMsgBox(g_hFrameWnd, kDllError, kAppTitle, kMsgOk);
  return nullptr;
}

// The region's size for the preview control and the plane.
void RegionSize(EffectDlg* d, int* gw, int* gh) {
  // The smaller of control and plane wins on each axis: a 274-pixel control over a 200-pixel plane
  // gives 200. Without a control the rectangle stays empty and the size is 0, which BuildRegion
  // takes as "not yet".
  RECT rc = {0, 0, 0, 0};
  if (HWND control = RegionControl(d)) GetClientRect(control, &rc);
  const PlaneData* plane = PlaneOf(d);
  *gw = std::min<int>(rc.right, plane->width);
  *gh = std::min<int>(rc.bottom, plane->height);
}

// The region's top-left plane pixel, kept so that the region lies inside
// the plane.
void RegionOrigin(EffectDlg* d, int gw, int gh, int* ox, int* oy) {
  // The offset is scaled from overview to plane pixels first and clamped second. With an overview
  // 300 wide for a plane of 3000, regionX 100 becomes column 1000; a region 274 wide may start at
  // column 2726 at the latest. RegionSize keeps gw and gh within the plane, so the upper bound
  // never falls below 0.
  const c_Vms* overview = d->frame.images.preview;
  const PlaneData* plane = PlaneOf(d);
  EffectRegionOrigin(d->regionX, d->regionY, overview ? overview->width : 0, overview ? overview->height : 0,
                     plane->width, plane->height, ox, oy);
  *ox = std::max(0, std::min(*ox, plane->width - gw));
  *oy = std::max(0, std::min(*oy, plane->height - gh));
}

// Callers test d->region afterwards, so this relies on Free clearing the pointer whose address it
// gets.
void FreeRegion(EffectDlg* d) {
  g_DibRec24.Free(&d->region);
  g_DibRec.Free(&d->regionAlpha);
}

// The plane's region as it is now, over white. Nothing while the preview
// control has no size yet.
void BuildRegion(EffectDlg* d) {
  // The old images go first, so a return further down leaves no region instead of a stale one, and
  // the next paint or preview tries again.
  FreeRegion(d);
  int gw = 0, gh = 0, ox = 0, oy = 0;
  RegionSize(d, &gw, &gh);
  if (gw <= 0 || gh <= 0) return;
  RegionOrigin(d, gw, gh, &ox, &oy);
  // The alpha has to come first because EffectRegionImage uses it to lay the pixels over white.
  d->regionAlpha = EffectRegionAlpha(d->frame.canvas, d->frame.planeIndex, ox, oy, gw, gh);
  d->region = EffectRegionImage(d->frame.canvas, d->frame.planeIndex, ox, oy, gw, gh, d->regionAlpha);
}

void PaintRegion(EffectDlg* d, HDC dc) {
  // A work bitmap means a processed preview is up, and it takes precedence over the plain region.
  // Calling FilterFreeDib is therefore all it takes to return the control to the unprocessed
  // picture at its next paint.
  if (g_FilterHost.workDib) {
    g_DibRec24.Draw(dc, g_FilterHost.workDib, 0, 0);
    return;
  }
  if (!d->region) BuildRegion(d);
  if (d->region) g_DibRec24.Draw(dc, d->region, 0, 0);
}

void ShowRegion(EffectDlg* d) {
  if (HWND control = RegionControl(d)) {
    // UpdateWindow makes the control paint before this returns, so the result is visible even if
    // the caller goes on working.
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
  }
}

void Preview(EffectDlg* d) {
  // The opacity is changed only after the last early return, so only the full path has to restore
  // it.
  const int savedOpacity = g_AppState.paint.opacity;
  FilterFreeDib();
  if (!d->region) BuildRegion(d);
  if (!d->region) {
    // The control has no size yet: its first paint builds the region and
    // runs this preview then.
    d->firstPreviewDue = 1;
    return;
  }
  d->firstPreviewDue = 0;
  const EffectEntry* e = Row(d);
  if (!e) return;
  const int gw = d->region->width, gh = d->region->height;
  int ox = 0, oy = 0;
  RegionOrigin(d, gw, gh, &ox, &oy);
  // The corners are inclusive: ox 100 with gw 274 asks for columns 100 to 373. The pixels come
  // from the plane itself, not from d->region, which has already been laid over white.
  if (!FilterPlaneToDib(d->frame.canvas, ox, oy, ox + gw - 1, oy + gh - 1)) return;
  DibRec* before = nullptr;
  if (e->blend) {
    // The run changes the work bitmap in place, so a blend row needs a copy of the untouched
    // pixels to mix back in.
    before = g_DibRec24.Clone(g_FilterHost.workDib);
    if (!before) {
      FilterFreeDib();
      return;
    }
  }
  HMODULE module = LoadEffect(d);
  // With the work bitmap freed, ShowRegion falls back to the plain region, so no unprocessed copy
  // passes for a result.
  if (!module) {
    g_DibRec24.Free(&before);
    FilterFreeDib();
    ShowRegion(d);
    return;
  }
  // A blend row expresses the level as opacity, the others through their parameter file. The file
  // must be in place before FilterRun and is deleted only after it.
  if (e->blend)
    g_AppState.paint.opacity = EffectBlendOpacity(d->level);
  else
    WriteDat(d, 1);
  FilterRun(d->frame.canvas, d->level, module);
  FreeLibrary(module);
  // The mix comes before the laying over white: both bitmaps still hold raw plane pixels here, so
  // transparency is applied once, to the mixed result.
  if (before && g_FilterHost.workDib) EffectBlendDib(g_FilterHost.workDib, before, EffectBlendOpacity(d->level));
  g_DibRec24.Free(&before);
  if (g_FilterHost.workDib) EffectCompositeOverWhite(g_FilterHost.workDib, d->regionAlpha);
  ShowRegion(d);
  g_AppState.paint.opacity = savedOpacity;
  // Same condition as for writing, so a blend row touches no file on either side of the run.
  if (!e->blend) DeleteDat(d);
}

// One run on the current contents of the plane, written back through the
// masks, with a DLL the caller has loaded; before is called once the run is
// sure to start. 1 when the plug-in ran.
int ApplyRun(EffectDlg* d, HMODULE module, const FilterBeforeRun& before = nullptr) {
  // Drops the preview's bitmap, since the run goes through the same host bitmap. Unlike Preview,
  // this has no blend step of its own: for a blend row the opacity set below stays in force during
  // FilterRunPaste and is restored right after it. The module remains the caller's to free.
  FilterFreeDib();
  const EffectEntry* e = Row(d);
  const int savedOpacity = g_AppState.paint.opacity;
  if (e->blend)
    g_AppState.paint.opacity = EffectBlendOpacity(d->level);
  else
    WriteDat(d, 0);
  const int ran = FilterRunPaste(d->frame.canvas, d->level, module, before);
  g_AppState.paint.opacity = savedOpacity;
  if (!e->blend) DeleteDat(d);
  return ran;
}

void EnableRevert(EffectDlg* d) { EnableWindow(GetDlgItem(d->frame.panel, IDC_CRCT_REVERT), d->frame.applyCount > 0); }

void Apply(EffectDlg* d) {
  if (!Row(d)) return;
  // The DLL first: an effect that cannot run (no DLL, no memory for its
  // bitmap, an empty box) records no undo level and counts no Apply.
  HMODULE module = LoadEffect(d);
  if (!module) return;
  CanvData* canvas = d->frame.canvas;
  // The undo level is saved from inside the run, through the callback, and so still before the
  // plane is written.
  const int ran = ApplyRun(d, module, [canvas] { g_CanvUndo.CanvUndoSave(canvas, -1, 1); });
  FreeLibrary(module);
  if (!ran) return;
  // applyExtra and applyCount grow together, one entry for each counted Apply. The number is read
  // before the preview below starts another run.
  d->applyExtra.push_back(FilterRunUndoLevels());
  if (d->frame.canvas->hDisplay) RefreshWindow(d->frame.canvas->hDisplay);
  ++d->frame.applyCount;
  EnableRevert(d);
  // Preview copies its pixels from the plane again, so it shows the effect on top of what has just
  // been applied.
  if (d->previewOn) Preview(d);
}

// One Revert takes back one Apply with every level it recorded.
void Revert(EffectDlg* d) {
  if (d->frame.applyCount <= 0) return;
  // The extra levels were recorded after the Apply's own one, so they are undone first. An Apply
  // with 2 extra levels takes two steps here, and PreviewRevert then takes back the last one.
  if (!d->applyExtra.empty()) {
    for (int k = d->applyExtra.back(); k > 0; --k) g_CanvUndo.CanvUndoRedo(d->frame.canvas, 0, 0);
    d->applyExtra.pop_back();
  }
  PreviewRevert(&d->frame);
}

EffectDlg* g_open = nullptr;  // the open dialog; the dialogs are modal

// The brush button's correction: one run on the plane, the effect at full
// paint opacity (a blend row sets its own), the camera effect at the
// current one.
int BrushCorrect(PreviewDlgState*) {
  // The callback's own parameter is not used; the dialog comes from g_open, so without an open
  // dialog the answer is 0.
  EffectDlg* d = g_open;
  if (!d || !Row(d)) return 0;
  HMODULE module = LoadEffect(d);
  if (!module) return 0;
  const int savedOpacity = g_AppState.paint.opacity;
  if (!d->design->camera) g_AppState.paint.opacity = 255;
  // The plane is put back after the run, so the run changes nothing else
  // of the layer and leaves the canvas as modified as it was.
  const int32_t modified = d->frame.canvas->modified;
  // The hold has to enclose just the run and be released straight after it, or later runs would be
  // held too.
  FilterHoldOtherPlanes(1);
  ApplyRun(d, module);
  FilterHoldOtherPlanes(0);
  d->frame.canvas->modified = modified;
  FreeLibrary(module);
  g_AppState.paint.opacity = savedOpacity;
  return 1;
}

void BrushHandOff(EffectDlg* d) {
  // The preview's bitmap is not needed once the brush takes over.
  FilterFreeDib();
  if (d->design->camera) {
    PreviewBrushHandOff(&d->frame, BrushCorrect, 0);
    return;
  }
  PreviewBrushHandOffFreeingCanvas(&d->frame, BrushCorrect, 0);
  // The tool palette shows the brush as chosen.
  if (g_hToolPalette) RefreshWindowAndChildren(g_hToolPalette);
}

// ---- Outer dialog and overview ------------------------------------------

INT_PTR OuterProc(EffectDlg* d, HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG: {
      d->frame.outer = dialog;
      // Images, and the canvas set by Open, must be ready before the view is created: creating it
      // sends WM_SIZE, whose handler builds the overview into images.
      d->frame.images = PreviewImages{};
      d->frame.applyCount = 0;
      d->applyExtra.clear();
      // Undone by the matching call in WM_DESTROY.
      EnablePanels(0);
      // The template's own size is replaced so that the client area is exactly 640 by 480. With a
      // 3-pixel frame and a 23-pixel caption the window becomes 646 by 509.
      const int w = kClientWidth + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
      const int h = kClientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
      SetWindowPos(dialog, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
      PlaceWindow(dialog, 1);
      // These are set before the panel exists, because its level buttons, its switch and the first
      // preview read them.
      d->level = kStartLevel;
      d->previewOn = 1;
      d->regionX = d->regionY = 0;
      // The view covers columns 8 to 311 and the panel 328 to 631, which leaves 16 pixels between
      // them and 8 at either side.
      d->frame.view = CreateWindowExA(0, d->design->viewClass, "", WS_CHILD | WS_VISIBLE, 8, 8, 304, 464, dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)),
                                      GetModuleHandleA(nullptr), nullptr);
      d->frame.panel =
          CreateDialogParamA(GetModuleHandleA(nullptr), IDD_EFFECT_PANEL, dialog, d->design->panelProc, 0);
      if (d->frame.panel) {
        // The panel's WM_SIZE handler lays out the controls, which InitPanel creates with no size,
        // so sizing comes before showing.
        MoveWindow(d->frame.panel, 328, 8, 304, 464, TRUE);
        ShowWindow(d->frame.panel, SW_SHOW);
      }
      if (d->frame.canvas->hDisplay) RefreshWindow(d->frame.canvas->hDisplay);
      if (d->frame.view) InvalidateRect(d->frame.view, nullptr, TRUE);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam internally, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        // Closing by the caption ends with 0 and the Close button with 1; Open hands these on to
        // its caller.
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      PreviewFree(&d->frame.images);
      g_DibRec.Free(&d->regionAlpha);
      EnablePanels(1);
      return FALSE;
    default: return FALSE;
  }
}

POINT OverviewOrigin(HWND window, const c_Vms* overview) {
  // Centres the overview: one 288 wide in a view 304 wide starts at 8. The overview must not be
  // null; the callers check it.
  RECT rc;
  GetClientRect(window, &rc);
  return {(rc.right - overview->width) / 2, (rc.bottom - overview->height) / 2};
}

// The region's rectangle on the overview, in overview pixels.
SIZE RegionFrame(EffectDlg* d) {
  const c_Vms* overview = d->frame.images.preview;
  const PlaneData* plane = PlaneOf(d);
  if (!overview || !d->region || plane->width <= 0 || plane->height <= 0) return {0, 0};
  // The product is formed in 64 bits before the division. A region 274 wide on a plane of 3000
  // with an overview of 288 gives 26, rounded down.
  return {static_cast<LONG>(static_cast<int64_t>(d->region->width) * overview->width / plane->width),
          static_cast<LONG>(static_cast<int64_t>(d->region->height) * overview->height / plane->height)};
}

// Drawn once to show it and once more to take it away.
void XorRegionFrame(EffectDlg* d, HWND window, HDC dc) {
  const c_Vms* overview = d->frame.images.preview;
  if (!overview || !d->region) return;
  const POINT o = OverviewOrigin(window, overview);
  const SIZE f = RegionFrame(d);
  // The second drawing cancels the first only if offset and region size are the same in both, so
  // regionX and regionY may change only between an erase and the next draw.
  const int x = o.x + d->regionX, y = o.y + d->regionY;
  GdiXorRect(dc, x, y, x + f.cx, y + f.cy);
}

void DragRegion(EffectDlg* d, HWND window) {
  const c_Vms* overview = d->frame.images.preview;
  if (!overview || !d->region) return;
  int cx0 = 0, cy0 = 0;
  // Only differences between cursor positions are used, so the coordinate origin does not matter.
  g_Input.InputCursor(&cx0, &cy0);
  const int rx0 = d->regionX, ry0 = d->regionY;
  const SIZE f = RegionFrame(d);
  int lastX = cx0, lastY = cy0;
  // The drag is followed by polling until the button is released, all inside the one
  // WM_LBUTTONDOWN message.
  while (g_Input.InputLButton()) {
    int cx = 0, cy = 0;
    g_Input.InputCursor(&cx, &cy);
    if (cx == lastX && cy == lastY) {
      // A resting pointer waits 10 ms a turn, which keeps the loop from occupying the processor.
      Sleep(10);
      continue;
    }
    lastX = cx;
    lastY = cy;
    HDC dc = GetDC(window);
    // Erase at the old offset, move, draw at the new one: this order leaves no trace of the frame
    // behind.
    XorRegionFrame(d, window, dc);
    // The offset is reckoned from the start of the drag, not from the last step, so a pointer that
    // overshoots the edge and comes back finds the frame where it left it. From 50, a move of 30
    // gives 80; an overview 288 wide with a frame of 26 stops at 261.
    d->regionX = std::max(0, std::min<int>(rx0 + (cx - cx0), overview->width - f.cx - 1));
    d->regionY = std::max(0, std::min<int>(ry0 + (cy - cy0), overview->height - f.cy - 1));
    XorRegionFrame(d, window, dc);
    ReleaseDC(window, dc);
  }
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  // Region and preview are made once, after the release, because each preview is a full plug-in
  // run. With the preview off, the last call alone brings up the new region.
  BuildRegion(d);
  if (d->previewOn) Preview(d);
  ShowRegion(d);
}

LRESULT ViewProc(EffectDlg* d, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Canvas is null outside Open, and PlaneOf needs one, so such messages get the default
  // treatment.
  if (!d->frame.canvas) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      // Taking 16 off each side leaves a margin of at least 8 around the centred overview, room
      // for the black frame drawn one pixel outside it.
      PreviewFitBuild(d->frame.canvas, d->frame.planeIndex, LOWORD(lParam) - 16, HIWORD(lParam) - 16,
                      &d->frame.images);
      // Only the overview is kept: the region is read from the plane.
      g_Vms.VmsFree(&d->frame.images.source);
      g_Vms.VmsFree(&d->frame.images.alpha);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (const c_Vms* overview = d->frame.images.preview) {
        const POINT o = OverviewOrigin(window, overview);
        GdiRectFrame(dc, o.x - 1, o.y - 1, o.x + overview->width, o.y + overview->height, RGB(0, 0, 0));
        g_Dib.Draw(dc, d->frame.images.preview, o.x, o.y);
        // The XOR frame goes on after the bitmap, on fresh pixels, so this drawing always shows it
        // and the drag's first one removes it.
        XorRegionFrame(d, window, dc);
      }
      EndPaint(window, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: DragRegion(d, window); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

// ---- Panel ----------------------------------------------------------------

WNDPROC g_staticProc = nullptr;

// The preview control paints the region itself, so that it survives being
// covered and uncovered.
LRESULT CALLBACK RegionControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && g_open) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    PaintRegion(g_open, dc);
    EndPaint(control, &ps);
    // PaintRegion has just built the region that Preview was missing. The preview is posted, not
    // called, because it repaints this same control and the paint should be over first.
    if (g_open->firstPreviewDue && g_open->region) PostMessageA(g_open->frame.panel, kMsgFirstPreview, 0, 0);
    return 0;
  }
  // Reporting the background as erased avoids a flash before each repaint.
  if (message == WM_ERASEBKGND) return 1;
  return CallWindowProcA(g_staticProc, control, message, wParam, lParam);
}

HWND MakeChild(HWND panel, const char* cls, const char* text, DWORD style, int id) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, panel,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

void InitPanel(EffectDlg* d, HWND panel) {
  // CreateDialogParamA has not returned yet, so the handle is stored here for EnableRevert and
  // RegionControl.
  d->frame.panel = panel;
  d->frame.applyCount = 0;
  d->applyExtra.clear();
  HWND control = MakeChild(panel, "static", "", SS_SIMPLE, IDC_EFFECT_REGION);
  if (control) {
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RegionControlProc)));
    // Both dialogs subclass the same standard class; the procedure found first is kept for
    // forwarding messages.
    if (!g_staticProc) g_staticProc = old;
  }
  for (int i = 0; i < kEffectLevels; ++i) MakeChild(panel, "button", "", BS_OWNERDRAW, IDC_EFFECT_LEVEL + i);
  MakeChild(panel, "button", LoadStr(IDS_EFFECT_PREVIEW), BS_OWNERDRAW, IDC_EFFECT_SWITCH);
  PreviewMakeBrushButton(panel);
  HWND combo = GetDlgItem(panel, IDC_EFFECT_COMBO);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  // The list index is later used directly as the table row, so the entries must stay in table
  // order, which rules out a sorted combo box.
  const int rows = EffectTableRows(d->design->table);
  for (int row = 0; row < rows; ++row)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStr(d->design->stringFirst + row)));
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(d->effect), 0);
  EnableRevert(d);
  PostMessageA(panel, kMsgFirstPreview, 0, 0);
}

void PlacePanel(HWND panel, int w, int h) {
  // For a panel of 304 by 464, x0 is 15 and hp is 257: the preview control is 274 by 257, the
  // level buttons start at 15, 67, 119 and so on at height 305, and the list stands at 352. The
  // height given to the combo box includes its dropped list.
  const int x0 = w / 20, hp = 2 * h / 3 - 52;
  MoveWindow(GetDlgItem(panel, IDC_EFFECT_REGION), x0, 16, w - 2 * x0, hp, TRUE);
  for (int i = 0; i < kEffectLevels; ++i)
    MoveWindow(GetDlgItem(panel, IDC_EFFECT_LEVEL + i), x0 + 52 * i, hp + 48, 52, 24, TRUE);
  MoveWindow(GetDlgItem(panel, IDC_EFFECT_COMBO), x0, h - 112, w - 3 * x0, h - 180, TRUE);
  PreviewPlaceButtons(panel, x0 - 4, 1);
  MoveWindow(GetDlgItem(panel, IDC_EFFECT_SWITCH), x0, 436, 102, 22, TRUE);
}

void RepaintLevels(HWND panel) {
  for (int i = 0; i < kEffectLevels; ++i) InvalidateRect(GetDlgItem(panel, IDC_EFFECT_LEVEL + i), nullptr, FALSE);
}

void DrawItem(EffectDlg* d, const DRAWITEMSTRUCT* item) {
  const RECT& rc = item->rcItem;
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, RGB(0, 0, 0));
  const int id = static_cast<int>(item->CtlID);
  if (id >= IDC_EFFECT_LEVEL && id < IDC_EFFECT_LEVEL + kEffectLevels) {
    char label[8];
    // Labels count from 1 while level counts from 0, so level 2 is the button marked 3.
    std::snprintf(label, sizeof(label), "%d", id - IDC_EFFECT_LEVEL + 1);
    DrawCheckItemBmp(item, label, id - IDC_EFFECT_LEVEL == d->level);
  } else if (id == IDC_EFFECT_SWITCH) {
    DrawCheckItem(item, LoadStr(IDS_EFFECT_PREVIEW), d->previewOn);
  }
}

void PanelCommand(EffectDlg* d, HWND panel, int id, int code) {
  switch (id) {
    // The modal dialog is the outer one, so it is the one to end; the panel is destroyed with it
    // as its child.
    case IDC_CRCT_CLOSE: EndDialog(d->frame.outer, 1); return;
    case IDC_EFFECT_COMBO: {
      if (code != CBN_SELCHANGE) return;
      const int sel = static_cast<int>(SendMessageA(GetDlgItem(panel, IDC_EFFECT_COMBO), CB_GETCURSEL, 0, 0));
      if (sel == -1) return;
      d->effect = sel;
      if (d->previewOn) Preview(d);
      return;
    }
    case IDC_EFFECT_SWITCH:
      d->previewOn = !d->previewOn;
      InvalidateRect(GetDlgItem(panel, IDC_EFFECT_SWITCH), nullptr, FALSE);
      // Without this, switching off would go on showing the processed picture, since PaintRegion
      // prefers the work bitmap.
      FilterFreeDib();
      if (d->previewOn)
        Preview(d);
      else
        ShowRegion(d);
      return;
    case IDC_CRCT_APPLY: Apply(d); return;
    case IDC_CRCT_REVERT: Revert(d); return;
    case IDC_CRCT_BRUSH: BrushHandOff(d); return;
    default:
      // A click on the level already chosen is ignored, which saves a needless plug-in run.
      if (id >= IDC_EFFECT_LEVEL && id < IDC_EFFECT_LEVEL + kEffectLevels && id - IDC_EFFECT_LEVEL != d->level) {
        d->level = id - IDC_EFFECT_LEVEL;
        RepaintLevels(panel);
        if (d->previewOn) Preview(d);
      }
      return;
  }
}

INT_PTR PanelProc(EffectDlg* d, HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(d, panel); return TRUE;
    case kMsgFirstPreview:
      // Two of these messages can arrive, from InitPanel and from the control's first paint.
      // Whichever finds a sized control runs the preview; a later one then sees a work bitmap and
      // nothing due, and does nothing.
      if (d->previewOn && (!g_FilterHost.workDib || d->firstPreviewDue)) Preview(d);
      return TRUE;
    case WM_SIZE: PlacePanel(panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(panel, &ps);
      PreviewPaintFace(panel, dc);
      EndPaint(panel, &ps);
      // The controls are asked to repaint after the face, so they end up on top of it.
      for (int id : {IDC_CRCT_APPLY, IDC_CRCT_CLOSE, IDC_EFFECT_SWITCH, IDC_EFFECT_REGION, IDC_EFFECT_COMBO,
                     IDC_CRCT_REVERT, IDC_CRCT_BRUSH})
        InvalidateRect(GetDlgItem(panel, id), nullptr, FALSE);
      RepaintLevels(panel);
      return TRUE;
    }
    case WM_DRAWITEM: DrawItem(d, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: PanelCommand(d, panel, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_DESTROY:
      FilterFreeDib();
      FreeRegion(d);
      return FALSE;
    default: return FALSE;
  }
}

int Open(EffectDlg* d, HWND canvasWindow, CanvData* canvas) {
  if (!canvas) return 0;
  // The effect dialog always works on plane 0, whatever was current; the camera dialog keeps the
  // current plane.
  if (!d->design->camera) canvas->curPlane = 0;
  if (!PlaneIndexValid(canvas->curPlane) || !CanvPlane(canvas, canvas->curPlane)->image) return 0;
  PenSrcClear();
  if (!d->opened) {
    d->opened = 1;
    d->effect = 0;
  }
  d->frame = PreviewDlgState{};
  d->frame.canvas = canvas;
  d->frame.planeIndex = canvas->curPlane;
  d->frame.timerId = -1;
  // Set without freeing: the end of the previous Open has already released both images.
  d->region = d->regionAlpha = nullptr;
  d->firstPreviewDue = 0;
  // Must be set before the modal loop, since the control's paint procedure and BrushCorrect find
  // the dialog only through it.
  g_open = d;
  const INT_PTR result =
      ModalDialogBox(GetModuleHandleA(nullptr), d->design->outerTemplate, canvasWindow, d->design->outerProc, 0);
  g_open = nullptr;
  // Repeats what the windows free on destruction, which also covers a dialog that failed to come
  // up.
  FilterFreeDib();
  FreeRegion(d);
  PreviewFree(&d->frame.images);
  d->frame.outer = d->frame.view = d->frame.panel = nullptr;
  d->frame.canvas = nullptr;
  // A failed dialog, with a negative result, counts as 0, just like closing by the caption.
  return result > 0 ? static_cast<int>(result) : 0;
}

}  // namespace

int EffectOpen(HWND canvasWindow, CanvData* canvas) { return Open(&g_effect, canvasWindow, canvas); }
int CameraOpen(HWND canvasWindow, CanvData* canvas) { return Open(&g_camera, canvasWindow, canvas); }

// Window procedures receive no pointer to their state, so each dialog has its own thin set that
// binds the fixed object.
INT_PTR CALLBACK EffectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return OuterProc(&g_effect, dialog, message, wParam);
}
INT_PTR CALLBACK CameraDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return OuterProc(&g_camera, dialog, message, wParam);
}
INT_PTR CALLBACK EffectBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  return PanelProc(&g_effect, panel, message, wParam, lParam);
}
INT_PTR CALLBACK CameraBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  return PanelProc(&g_camera, panel, message, wParam, lParam);
}
LRESULT CALLBACK EffectViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ViewProc(&g_effect, window, message, wParam, lParam);
}
LRESULT CALLBACK CameraViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ViewProc(&g_camera, window, message, wParam, lParam);
}

void EffectPreview(HWND) { Preview(&g_effect); }
void CameraPreview(HWND) { Preview(&g_camera); }
// Unlike the Apply button, this passes no callback: it saves no undo level before the run, counts
// no Apply and refreshes nothing.
void EffectApply() {
  if (HMODULE module = LoadEffect(&g_effect)) {
    ApplyRun(&g_effect, module);
    FreeLibrary(module);
  }
}
void CameraApply() {
  if (HMODULE module = LoadEffect(&g_camera)) {
    ApplyRun(&g_camera, module);
    FreeLibrary(module);
  }
}
int EffectWriteDat(int previewRun) { return WriteDat(&g_effect, previewRun); }
int CameraWriteDat() { return WriteDat(&g_camera, 0); }
// The name comes from the row chosen now, so this belongs before any change of effect.
void EffectDeleteDat() { DeleteDat(&g_effect); }
void CameraDeleteDat() { DeleteDat(&g_camera); }
void EffectDrawRegion(HWND) { ShowRegion(&g_effect); }
void CameraDrawRegion(HWND) { ShowRegion(&g_camera); }
