/*
 * Carries out the commands sent to a canvas window. CanvOnCommand finds the canvas of the window
 * and brackets the work between Prologue and Epilogue, which forget the drawn brush outline, hold
 * the shared busy count up and, for the ids that need it, refresh the selection mask first.
 * RunCommand offers an id to the view commands, then to the table of correction dialogs, and last
 * to its own switch; an id that none of them knows does nothing. Helpers that change shared
 * settings for one operation put the old values back before they return.
 */
#include "frame/canvas/canv_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/dbcs.h"
#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_text.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/canvas/canvas.h"
#include "effects/crct/crct.h"
#include "effects/filter/filter.h"
#include "effects/geometry/geometry.h"
#include "frame/bars/status_bar.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/canvas/canv_cmd_rules.h"
#include "frame/canvas/canv_edit_win.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_view.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/layer_opt_dlg.h"
#include "frame/dialogs/small_dlgs.h"
#include "io/clip/clip.h"
#include "io/exif/exif.h"
#include "io/plugin/plugin.h"
#include "io/print/print.h"
#include "res/ids.h"
#include "tools/paste/layer_insert.h"
#include "tools/select/select.h"
#include "tools/stroke/stroke.h"
#include "tools/text/text.h"
#include "tools/tip/tip.h"
#include "tools/tone/tone.h"

namespace {

constexpr char kTooManyLayers[] = "レイヤー枚数はベースレイヤーを含めて128枚までです。";
constexpr char kLayerAddFailed[] = "レイヤーの追加に失敗しました。";

constexpr UINT kExifReloadMsg = WM_USER + 18;
constexpr int kNewLayerUndoDepth = 30;
// Colour planes keep four bytes a pixel (24-bit ones too).
constexpr int kColourBytes = 4;

// Draws nothing: it only replaces the recorded point, so that a later redraw at the last point
// leaves no stray outline on a repainted picture.
void ForgetBrushOutline(CanvData* canvas) { CanvDrawBrushOutline(canvas, kOutlineForget, kOutlineForget); }

void RepaintDisplay(CanvData* canvas) {
  if (canvas->hDisplay) InvalidateRect(canvas->hDisplay, nullptr, FALSE);
}

void UndoLevel(CanvData* canvas) { g_CanvUndo.CanvUndoSave(canvas, -1, 1); }

void RepaintToolBarButton(int command) {
  if (HWND button = ToolBarButtonOf(command)) InvalidateRect(button, nullptr, FALSE);
}

bool OnColourPlane(const CanvData* canvas) { return canvas->curPlane % kPlanesPerLayer == 0; }

int Ask(HWND owner, int textId, int kind) { return ShowMsgBox(owner, LoadStr(textId), kAppTitle, kind); }

// The outline is forgotten before the busy count rises, because CanvDrawBrushOutline returns at
// once while the count is not 0. The mask is refreshed before the command runs, so the command
// works on the current selection.
void Prologue(CanvData* canvas, int id) {
  ForgetBrushOutline(canvas);
  ++g_CanvBusy;
  if (CanvCommandRebuildsSelMask(id)) CanvUpdateSelMask(canvas);
  // The canvas part of the tone choices starts from zero for each command. The gradient ellipse
  // sets its own choice afterwards, as the fill would wipe it out.
  std::fill(g_ToneMask.Choice, g_ToneMask.Choice + kToneCanvasChoices, 0);
  if (canvas->selShapes[kSelCommitted].kind == kSelKindGradEllipse) g_ToneMask.Choice[ToneEllipseIn] = 1;
}

// Lowers the count first, for the same reason that Prologue raises it last. In a nested command
// the count is still above 0 here, so the outline is left to the outer Epilogue. The test keeps
// the count from going negative.
void Epilogue(CanvData* canvas) {
  if (g_CanvBusy > 0) --g_CanvBusy;
  ForgetBrushOutline(canvas);
}

// Fit the window to the zoomed picture, within the MDI client.
void FitWindow(HWND window, CanvData* canvas) {
  RECT client;
  // A maximized window keeps its size; its WM_SIZE handler is run twice instead, first with double
  // the client area and then with the true one, so the real size is the last it sees.
  if (IsZoomed(window)) {
    GetClientRect(window, &client);
    SendMessageA(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(2 * client.right, 2 * client.bottom));
    SendMessageA(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client.right, client.bottom));
    return;
  }
  // A picture 800 pixels wide at the current zoom, with a margin of 10 and a frame of 4, asks for
  // 800 + 40 + 8 = 848. If the MDI client is only 600 wide, the window gets 600.
  int width = CanvGetZoomedWidth(canvas) + 4 * canvas->marginLeft + 2 * GetSystemMetrics(SM_CXSIZEFRAME);
  int height = CanvGetZoomedHeight(canvas) + 4 * canvas->marginTop + GetSystemMetrics(SM_CYCAPTION) +
               2 * GetSystemMetrics(SM_CYSIZEFRAME);
  if (g_hMdiClient && GetClientRect(g_hMdiClient, &client)) {
    width = std::min<int>(width, client.right);
    height = std::min<int>(height, client.bottom);
  }
  // Windows sends WM_SIZE only when the size changes. Going to double size first makes the second
  // call a change even if the window already had the fitted size.
  MoveWindow(window, g_CanvPlaceMarginX, g_CanvPlaceMarginY, 2 * width, 2 * height, TRUE);
  MoveWindow(window, g_CanvPlaceMarginX, g_CanvPlaceMarginY, width, height, TRUE);
}

// Hiding the grid asks nothing. Showing it opens the dialog, and a cancelled dialog leaves the
// grid hidden; accepted colours are also copied to the shared settings.
void ToggleGrid(HWND window, CanvData* canvas) {
  if (canvas->grid[kGridShown]) {
    canvas->grid[kGridShown] = 0;
  } else if (ShowGridDlg(window, canvas->grid)) {
    g_EnvData.gridColor[0] = canvas->grid[kGridRed];
    g_EnvData.gridColor[1] = canvas->grid[kGridGreen];
    g_EnvData.gridColor[2] = canvas->grid[kGridBlue];
    canvas->grid[kGridShown] = 1;
  }
  RepaintDisplay(canvas);
}

// Renders a sticker or plain text into an image with its mask and inserts them as a layer. Both
// images belong to this function, which frees them after the insertion. If no image comes back,
// nothing is inserted and the canvas is not marked.
void PasteText(CanvData* canvas) {
  const int32_t pasteState = g_AppState.pasteStateFlag;
  g_AppState.pasteStateFlag = 0;
  c_Vms* image = nullptr;
  c_Vms* mask = nullptr;
  if (g_SelMgr.PasteMode == 2) {
    c_Vms* backing = nullptr;
    StickerRun(g_hFrameWnd, 0, &image, &mask, &backing);
    // The insertion has no use for the third image, so it is freed right away.
    g_Vms.VmsFree(&backing);
  } else {
    TextRenderMask(&image, &mask, 0);
  }
  if (image) {
    LayerInsertVmsOffset(canvas, image, mask, g_SelMgr.shadowX, g_SelMgr.shadowY);
    CanvSetModified(canvas);
  }
  if (image) g_Vms.VmsFree(&image);
  if (mask) g_Vms.VmsFree(&mask);
  // Reached on every path, since the function has no early return; one added above would leave the
  // flag at 0.
  g_AppState.pasteStateFlag = pasteState;
}

void SaveSelection(HWND window, CanvData* canvas, const char* path) {
  const SelShape& sel = canvas->selShapes[kSelCommitted];
  int saved = 0;
  // A shape's corners need not be in order: with left 300 and right 100, the saved area must still
  // run from 100 to 300.
  PlugSaveFile(canvas, std::min(sel.left, sel.right), std::min(sel.top, sel.bottom), std::max(sel.left, sel.right),
               std::max(sel.top, sel.bottom), path, 1, &saved);
  (void)window;
}

void ExportSelection(HWND window, CanvData* canvas) {
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  DbcsCopy(path, sizeof(path), LoadStr(IDS_UNTITLED));
  if (FileDlgSave(window, path, title)) SaveSelection(window, canvas, path);
}

void SelectionToPartsBox(HWND window, CanvData* canvas) {
  char name[MAX_PATH] = "";
  // A cancelled dialog and an empty name both end the command without a message.
  if (!ShowNameDlg(window, name, sizeof(name)) || !name[0]) return;
  char path[MAX_PATH];
  const int n = std::snprintf(path, sizeof(path), "%spartsbox\\%s.zka", g_AppState.programFolder, name);
  // snprintf returns the length the full path would have had, so a result of sizeof(path) or more
  // means the path was cut. Saving under a cut name is avoided.
  if (n <= 0 || n >= static_cast<int>(sizeof(path))) return;
  // Attributes can be read when a file or folder of that name exists, so an existing part is not
  // overwritten.
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
    ShowMsgBox(g_hFrameWnd, LoadStr(IDS_NAME_IN_USE), kAppTitle, kMsgOk);
    return;
  }
  SaveSelection(window, canvas, path);
}

// The selection's outline is hidden while the paint runs (a second
// XOR drawing shows it again), so that the repaint of the painted box does
// not cut it.
void FillSelection(CanvData* canvas) {
  PlatWaitCursor wait;
  SelXorDraw(canvas, 1);
  // Taken before the paint so that undo brings back the unpainted pixels.
  UndoLevel(canvas);
  const SelShape& sel = canvas->selShapes[kSelCommitted];
  // The fill runs with mode 1 whatever the user has set, and the user's mode returns afterwards.
  const int32_t fillMode = g_AppState.fillMode;
  g_AppState.fillMode = 1;
  PaintFillRect(canvas, kFillSelection, sel.left, sel.top, sel.right, sel.bottom);
  g_AppState.fillMode = fillMode;
  SelXorDraw(canvas, 1);
  CanvSetModified(canvas);
}

// Paints along the edge of the committed selection with the current pen, choosing the painter by
// the kind of shape. The undo level comes before the first dab, and the selection's XOR outline is
// off while painting.
void StrokeOutline(CanvData* canvas) {
  // One eighth of the tip, but at least 1: a tip of 40 gives 5, while a tip of 4 would give 0.5
  // and is raised to 1.
  const double spacing = std::max(PenTipSize() / 8.0, 1.0);
  const int32_t dabDelay = g_AppState.paint.dabDelay;
  // The whole path is painted without the pause between dabs; the user's delay is restored at the
  // end.
  g_AppState.paint.dabDelay = 0;
  {
    PlatWaitCursor wait;
    SelXorDraw(canvas, 1);
    UndoLevel(canvas);
    const SelShape& sel = canvas->selShapes[kSelCommitted];
    switch (sel.kind) {
      case kSelKindRect:
        PaintRectOutline(canvas, 1, sel.left, sel.top, sel.right, sel.bottom);
        break;
      case kSelKindLine: {
        int l = 0, t = 0, r = 0, b = 0, first = 1;
        PaintLine(canvas, nullptr, sel.left, sel.top, sel.right, sel.bottom, 0, 0, &l, &t, &r, &b, 1, spacing, &first);
        break;
      }
      case kSelKindEllipse:
        PaintEllipseOutline(canvas, 1, sel.left, sel.top, sel.right, sel.bottom);
        break;
      case kSelKindPolyline:
        PaintPolyline(canvas);
        break;
      case kSelKindSpline:
        PaintSplinePath(canvas);
        break;
      case kSelKindPolygon: case kSelKindWire: case kSelKindBezier: case kSelKindFreeBezier:
        PaintPolyOutline(canvas, kSelCommitted);
        break;
      default:
        break;
    }
    SelXorDraw(canvas, 1);
    CanvSetModified(canvas);
  }
  g_AppState.paint.dabDelay = dabDelay;
}

// A colour plane offers a choice of how to clear, where a negative answer means cancel. Any other
// plane gets a yes or no question and is cleared by its number within the layer, so plane 19 is
// passed on as 3.
void ClearPlaneAsked(HWND window, CanvData* canvas) {
  if (OnColourPlane(canvas)) {
    const int choice = ShowClearDlg(window);
    if (choice < 0) return;
    ClearImage(canvas, choice);
    PlaneClearDbl(canvas);
  } else if (Ask(g_hFrameWnd, IDS_CLEAR_PLANE, kMsgYesNo) == IDYES) {
    CanvClearPlane(canvas, canvas->curPlane % kPlanesPerLayer);
    PlaneClearDbl(canvas);
  }
}

void ResetTransparency(CanvData* canvas) {
  if (Ask(g_hFrameWnd, IDS_RESET_TRANSPARENCY, kMsgOkCancel) != IDOK) return;
  CanvClearAlpha(canvas);
  PlaneClearDbl(canvas);
  UndoLevel(canvas);
}

void ShapeToBezier(CanvData* canvas) {
  SelXorDraw(canvas, 1);
  // Starts at 1 so that a kind with no conversion here still switches to the Bezier tool. Only a
  // failed conversion keeps the current tool.
  int done = 1;
  switch (canvas->selShapes[kSelCommitted].kind) {
    case kSelKindRect: done = SelBoxToBezie(canvas); break;
    case kSelKindLine: done = SelLineToBezie(canvas); break;
    case kSelKindEllipse: done = SelCircleToBezie(canvas); break;
    default: break;
  }
  if (done && g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, CMD_TOOL_BEZIER, 0);
}

void ClearExif(HWND window, CanvData* canvas) {
  if (Ask(window, IDS_CLEAR_EXIF, kMsgYesNo) != IDYES) return;
  ExifBlobFree(canvas->exifBlock);
  // Pointer and size are reset together, so nothing can read the freed block. The panel's message
  // is posted, not sent, and is handled after both are cleared.
  canvas->exifBlock = nullptr;
  canvas->exifSize = 0;
  if (g_hExifPanel) PostMessageA(g_hExifPanel, kExifReloadMsg, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(window));
}

void GradationFill(HWND window, CanvData* canvas) {
  // Keeps the full set of choices, not just the part that Prologue resets, so that what is chosen
  // in the dialog applies to this one fill. The copy goes back after a cancel as well.
  int32_t kept[kToneChoiceCount];
  std::copy(g_ToneMask.Choice, g_ToneMask.Choice + kToneChoiceCount, kept);
  if (ToneDlg(window)) {
    UndoLevel(canvas);
    const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
    // The right and bottom edges are included in the fill: a plane at x = 10 with width 100 ends
    // at 109.
    PaintFillRect(canvas, kFillGiven, plane->x, plane->y, plane->x + plane->width - 1, plane->y + plane->height - 1);
    CanvSetModified(canvas);
  }
  std::copy(kept, kept + kToneChoiceCount, g_ToneMask.Choice);
}

// Every row of an image set to one byte value.
void FillImage(c_Vms* image, int width, int height, int bytesPerPixel, uint8_t value) {
  if (!image || width <= 0 || height <= 0) return;
  // One row is built and written to each line. The cast makes the size calculation run in size_t,
  // so a wide image does not overflow int.
  std::vector<uint8_t> row(static_cast<size_t>(width) * bytesPerPixel, value);
  for (int y = 0; y < height; ++y) g_Vms.VmsWriteRow(image, y, 0, width - 1, row.data());
}

// Clears without asking. A colour plane turns white, and a mask plane is set to 255 throughout.
void ClearLayer(CanvData* canvas) {
  UndoLevel(canvas);
  const int layer = canvas->curPlane / kPlanesPerLayer;
  PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  if (OnColourPlane(canvas)) {
    FillImage(plane->image, plane->width, plane->height, kColourBytes, 255);
    PlaneData& alpha = canvas->planes[layer][1];
    // Layers above the base also become fully transparent, so the white does not cover what lies
    // below. The base layer keeps its alpha.
    if (layer > 0) FillImage(alpha.image, alpha.width, alpha.height, 1, 0);
  } else {
    FillImage(plane->image, plane->width, plane->height, 1, 255);
  }
  RepaintDisplay(canvas);
  CanvSetModified(canvas);
}

// Counts up to the first layer without a colour image, so layers must fill the array without
// holes. The bound is tested first, which keeps a full canvas from reading past the end.
int LayerCount(const CanvData* canvas) {
  int count = 0;
  while (count < kLayerMax && canvas->planes[count][0].image) ++count;
  return count;
}

void AddLayer(CanvData* canvas) {
  if (LayerCount(canvas) >= kLayerMax) {
    ShowMsgBox(g_hFrameWnd, kTooManyLayers, kAppTitle, kMsgOk);
    return;
  }
  // The result is a plane index, not a layer number, and is negative on failure.
  const int added = LayerAdd(canvas, 0, 0, canvas->width, canvas->height);
  if (added < 0) {
    ShowMsgBox(g_hFrameWnd, kLayerAddFailed, kAppTitle, kMsgOk);
    return;
  }
  int layer = added / kPlanesPerLayer;
  const int current = canvas->curPlane / kPlanesPerLayer;
  // With layer 1 current and the new one created as layer 4, it is moved to 2, directly above the
  // current layer. If the move fails, layer stays 4, and the selection and undo setup below still
  // address the right one.
  if (layer > current + 1 && LayerMove(canvas, layer, current + 1)) layer = current + 1;
  CanvSelectPlane(canvas, layer * kPlanesPerLayer);
  RepaintDisplay(canvas);
  LayerEnableUndo(canvas, 1, layer);
  LayerSetUndoDepth(canvas, kNewLayerUndoDepth, layer);
}

void DeleteLayer(CanvData* canvas) {
  const int layer = canvas->curPlane / kPlanesPerLayer;
  // The base layer cannot be deleted, so the command stops here before any question is asked.
  if (layer == 0) {
    ShowMsgBox(g_hFrameWnd, LoadStr(IDS_BASE_LAYER_STAYS), kAppTitle, kMsgOk);
    return;
  }
  char text[512];
  // The loaded string serves as the printf format and must keep exactly one %s for the layer's
  // name. A text that is too long is cut to the buffer.
  std::snprintf(text, sizeof(text), LoadStr(IDS_DELETE_LAYER), canvas->planes[layer][0].name);
  if (ShowMsgBox(g_hFrameWnd, text, kAppTitle, kMsgYesNo) != IDYES) return;
  LayerDelete(canvas, layer);
  CanvSetTitle(canvas);
  RepaintDisplay(canvas);
}

void SetSelStyle(CanvData* canvas, int style) {
  g_EnvData.selDisplayStyle = style;
  RepaintDisplay(canvas);
}


// The commands that need only the canvas; 1 when the id is one of them.
int RunViewCommand(HWND window, CanvData* canvas, int id) {
  // A result of 0 counts as false, so ids that are no preset go on to the switch.
  if (const double preset = CanvZoomPreset(id)) {
    CanvSetZoom(window, canvas, preset);
    return 1;
  }
  switch (id) {
    case CMD_VIEW_COORDS:
      if (g_hStatusBar) SendMessageA(g_hStatusBar, WM_COMMAND, kStatusCoordsId, 0);
      return 1;
    case CMD_VIEW_RULERS: {
      const int mode = ShowRulerDlg(window, canvas->rulerMode);
      // 0 is a valid ruler mode; only a negative result means that the dialog was cancelled.
      if (mode >= 0) {
        canvas->rulerMode = mode;
        CanvForceRelayout(window);
      }
      return 1;
    }
    case CMD_VIEW_ZOOM_IN: CanvSetZoom(window, canvas, CanvZoomIn(canvas->zoom)); return 1;
    case CMD_VIEW_ZOOM_OUT: CanvSetZoom(window, canvas, CanvZoomOut(canvas->zoom)); return 1;
    case CMD_VIEW_DIM_OUTSIDE:
      g_EnvData.dimOutsideLayer = !g_EnvData.dimOutsideLayer;
      RepaintDisplay(canvas);
      return 1;
    case CMD_VIEW_GRID: ToggleGrid(window, canvas); return 1;
    case CMD_WINDOW_FIT: FitWindow(window, canvas); return 1;
    case CMD_SEL_STYLE_FIRST:
    case CMD_SEL_STYLE_FIRST + 1:
    case CMD_SEL_STYLE_LAST: SetSelStyle(canvas, id - CMD_SEL_STYLE_FIRST); return 1;
    case CMD_SEL_STYLE_NEXT:
      // Steps through 0, 1, 2 and back to 0. The comparison with >= also brings a stored value
      // above 2 back into range.
      SetSelStyle(canvas, g_EnvData.selDisplayStyle >= 2 ? 0 : g_EnvData.selDisplayStyle + 1);
      return 1;
    default: return 0;
  }
}

// The correction dialogs that mark the canvas modified when they change it.
using OpenFn = int (*)(HWND, CanvData*);
struct Correction {
  int id;
  OpenFn open;
  // When false, a change reported by open is not marked here.
  bool marksWhenChanged;
};
constexpr Correction kCorrections[] = {
    {CMD_CRCT_CURVE, CurveOpen, true},       {CMD_CRCT_ROTATE, RotateOpen, false},
    {CMD_CRCT_BRIGHTNESS, BrContOpen, true}, {CMD_CRCT_KEYSTONE, TrpOpen, false},
    {CMD_CRCT_EFFECT, EffectOpen, false},    {CMD_CRCT_FOCUS, SharpOpen, true},
    {CMD_CRCT_TEMPERATURE, OndoOpen, true},  {CMD_CRCT_DODGE, OoiOpen, true},
    {CMD_CRCT_BURN, YakiOpen, true},         {CMD_CRCT_CAMERA, CameraOpen, false},
    {CMD_CRCT_COMPOSITE, MixOpen, false},    {CMD_CRCT_LEVELS, HistgOpen, true},
};

// Returns 1 once the id is found, even if the dialog changed nothing, so that RunCommand does not
// look further.
int RunCorrection(HWND window, CanvData* canvas, int id) {
  for (const Correction& c : kCorrections) {
    if (c.id != id) continue;
    // The open call must stay on the left of the &&: the other way round, dialogs with
    // marksWhenChanged false would never open.
    if (c.open(window, canvas) && c.marksWhenChanged) CanvSetModified(canvas);
    return 1;
  }
  return 0;
}

void RunCommand(HWND window, CanvData* canvas, int id) {
  // The || stops at the first function that claims the id, so an id handled there never reaches
  // the switch below.
  if (RunViewCommand(window, canvas, id) || RunCorrection(window, canvas, id)) return;
  switch (id) {
    case CMD_FILE_SAVE: CanvSave(window, 0); break;
    case CMD_FILE_PRINT: PrtShowDlg(window, canvas); break;
    case CMD_FILE_SAVE_AS: CanvSave(window, 1); break;
    case CMD_EDIT_COPY:
      ClipCopy(canvas);
      RepaintToolBarButton(CMD_EDIT_PASTE);
      break;
    case CMD_EDIT_PASTE_LAYER:
      LayerPasteClip(canvas);
      CanvSetModified(canvas);
      break;
    case CMD_EDIT_INSERT_FILE:
      LayerInsertFile(canvas, 0, nullptr, -1, -1, 0);
      CanvSetModified(canvas);
      break;
    case CMD_EDIT_CUT:
      // What the clipboard did not take stays on the canvas.
      if (ClipCopy(canvas)) SelCutAlpha(canvas);
      RepaintToolBarButton(CMD_EDIT_PASTE);
      break;
    case CMD_EDIT_PASTE_TEXT: PasteText(canvas); break;
    case CMD_EDIT_EXPORT_SELECTION: ExportSelection(window, canvas); break;
    case CMD_EDIT_UNDO:
      g_CanvUndo.CanvUndoRedo(canvas, 0, 1);
      CanvSetModified(canvas);
      break;
    case CMD_EDIT_TO_PARTS_BOX: SelectionToPartsBox(window, canvas); break;
    case CMD_EDIT_REDO:
      g_CanvUndo.CanvUndoRedo(canvas, 1, 1);
      CanvSetModified(canvas);
      break;
    case CMD_SEL_NONE:
      ToneMaskReset();
      SelNone(canvas);
      RepaintDisplay(canvas);
      UndoLevel(canvas);
      break;
    case CMD_SEL_ALL:
      SelAll(canvas);
      CanvPressPaletteButton(CMD_TOOL_RECT);
      break;
    // For this and the next three commands the undo level is taken first, so that undo returns the
    // selection as it was.
    case CMD_SEL_INVERT: UndoLevel(canvas); SelInvert(canvas); break;
    case CMD_SEL_GROW: UndoLevel(canvas); SelGrow(canvas); break;
    case CMD_SEL_SHRINK: UndoLevel(canvas); SelShrink(canvas); break;
    case CMD_SEL_SOFTEN: UndoLevel(canvas); SelSoften(canvas, 1); break;
    case CMD_SEL_LAYER_RECT:
      SelLayerRect(canvas);
      CanvPressPaletteButton(CMD_TOOL_RECT);
      break;
    case CMD_IMAGE_FILL: FillSelection(canvas); break;
    case CMD_IMAGE_STROKE: StrokeOutline(canvas); break;
    case CMD_IMAGE_CLEAR_PLANE: ClearPlaneAsked(window, canvas); break;
    case CMD_IMAGE_RESET_TRANSPARENCY: ResetTransparency(canvas); break;
    case CMD_IMAGE_INVERT: CanvInvertPlane(canvas); break;
    case CMD_IMAGE_INVERT_MASK: CanvInvertMaskPlane(canvas, 1); break;
    case CMD_IMAGE_MERGE: LayerMergeToBase(canvas); break;
    case CMD_CRCT_AUTO:
      // The balance records its undo level once it knows the plane changes.
      if (ToneBalAuto(window)) CanvSetModified(canvas);
      break;
    case CMD_IMAGE_CHANNEL_COPY:
      if (ChCopyRun(window)) CanvSetModified(canvas);
      break;
    // The braces are required, because C++ does not let later case labels jump past the
    // initialization of wait. They also end the wait cursor at the break.
    case CMD_IMAGE_SEL_TO_LAYER: {
      PlatWaitCursor wait;
      LayerNewFromSel(canvas);
      RepaintDisplay(canvas);
      break;
    }
    case CMD_IMAGE_BLACK_TO_LAYER: CanvBlackToLayer(canvas); break;
    case CMD_IMAGE_TRIM:
      // The frame does the cropping. SendMessage returns only when the frame is done, so the crop
      // runs while this canvas still counts as busy.
      if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, CMD_IMAGE_CROP, 0);
      break;
    case CMD_SEL_TO_BEZIER: ShapeToBezier(canvas); break;
    case CMD_CRCT_LENS: LensOpen(nullptr, window, canvas, nullptr); break;
    case CMD_IMAGE_CLEAR_EXIF: ClearExif(window, canvas); break;
    case CMD_IMAGE_GRADATION_FILL: GradationFill(window, canvas); break;
    case CMD_IMAGE_CLEAR: ClearLayer(canvas); break;
    case CMD_TOOL_SWITCHED_KEEP: canvas->reservedFlag = 0; break;
    case CMD_LAYER_ADD: AddLayer(canvas); break;
    case CMD_LAYER_DELETE: DeleteLayer(canvas); break;
    case CMD_LAYER_OPTIONS:
      // Dividing and multiplying again rounds down to the layer's colour plane: plane 19 becomes
      // 16.
      ShowLayerOptDlg(g_hFrameWnd, canvas, (canvas->curPlane / kPlanesPerLayer) * kPlanesPerLayer);
      break;
    default: break;
  }
}

}  // namespace

// Windows without a canvas are ignored. The helpers return early only from themselves, so Epilogue
// follows each Prologue and the busy count stays balanced.
void CanvOnCommand(HWND window, int id, LPARAM, int) {
  CanvData* canvas = CanvasOf(window);
  if (!canvas) return;
  Prologue(canvas, id);
  RunCommand(window, canvas, id);
  Epilogue(canvas);
}

// Turns the darkness of the current colour plane into a new layer that is black everywhere and
// lets its alpha carry the picture. The source plane is only read.
void CanvBlackToLayer(CanvData* canvas) {
  if (!OnColourPlane(canvas)) return;
  if (Ask(g_hFrameWnd, IDS_BLACK_TO_LAYER, kMsgYesNo) != IDYES) return;
  // A copy of the descriptor, not of the pixels: size, position and image pointer stay fixed for
  // the loop even if adding a layer changes the canvas's plane table.
  const PlaneData source = *CanvPlane(canvas, canvas->curPlane);
  const int added = LayerAdd(canvas, source.x, source.y, source.width, source.height);
  if (added < 0 || !source.image) return;
  const int layer = added / kPlanesPerLayer;
  PlaneData& colour = canvas->planes[layer][0];
  PlaneData& alpha = canvas->planes[layer][1];
  const int bytes = kColourBytes;
  std::vector<uint8_t> in(static_cast<size_t>(source.width) * bytes);
  std::vector<uint8_t> black(static_cast<size_t>(colour.width) * kColourBytes, 0);
  std::vector<uint8_t> weight(static_cast<size_t>(source.width));
  for (int y = 0; y < source.height; ++y) {
    g_Vms.VmsReadRow(source.image, y, 0, source.width - 1, in.data());
    for (int x = 0; x < source.width; ++x) {
      const uint8_t* p = &in[static_cast<size_t>(x) * bytes];
      // White gives 0 and becomes transparent, black gives 255 and becomes opaque; (30, 60, 90)
      // averages 60 and gives 195. The sum is at most 765, so the result cannot go below 0. The
      // fourth byte is not used.
      weight[x] = static_cast<uint8_t>(255 - (p[0] + p[1] + p[2]) / 3);
    }
    if (colour.image) g_Vms.VmsWriteRow(colour.image, y, 0, colour.width - 1, black.data());
    if (alpha.image) g_Vms.VmsWriteRow(alpha.image, y, 0, source.width - 1, weight.data());
  }
  RepaintDisplay(canvas);
}
