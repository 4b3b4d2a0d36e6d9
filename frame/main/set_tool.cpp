// The tool switch. A switch whose dialog is cancelled (or whose paste cannot
// start) does not hold: the tool, the brush kind, the layer snapshot and the
// pattern state all come back as they were.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/geometry/geometry.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/bars/tool_palette.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/not_yet.h"
#include "frame/controls/strings.h"
#include "frame/main/frame_command.h"
#include "frame/panels/brush_panel.h"
#include "io/partsbox/partsbox.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tools/paste/paste.h"
#include "tools/select/select.h"
#include "tools/stroke/stroke.h"
#include "tools/tone/tone.h"

namespace {


// Takes the fields by address and frees what they hold at that moment, so a snapshot that SetTool
// has set aside in its locals is out of reach here.
void FreeSources(PaintState& paint) {
  for (c_Vms** image : {&paint.patternImage, &paint.patternAlpha, &paint.snapshotImage, &paint.snapshotAlpha})
    g_Vms.VmsFree(image);
}


// A tool may have no button on the first bar, in which case only the second bar is asked to
// repaint.
void RepaintToolButtons(int tool) {
  if (HWND button = ToolBarButtonOf(tool)) RefreshWindow(button);
  ToolBar2RepaintTool(tool);
}

// Whether the switch to the tool holds: a paste tool holds only once its
// paste has started (the clipboard, a chosen file or material, the text),
// the brushes set their kind, every other tool holds.
bool SwitchHolds(CanvData* canvas, int tool, int oldTool) {
  // Runs after SetTool has put the new tool in ToolId and a default in PenKind; on false, SetTool
  // undoes both.
  PaintState& paint = g_AppState.paint;
  char path[MAX_PATH] = "", name[MAX_PATH] = "";
  switch (tool) {
    case CMD_EDIT_PASTE:
      return PasteStart(canvas, 0, nullptr) != 0;
    case CMD_EDIT_PASTE_FILE:
      return FileDlgOpen(g_hFrameWnd, path, name, g_AppState.startFolder) && PasteStart(canvas, 1, path);
    case CMD_EDIT_PASTE_MATERIAL: {
      char folder[MAX_PATH];
      // snprintf returns the length it needed, so a value at or above the buffer size means the
      // folder was cut short, and the switch is refused.
      int n = std::snprintf(folder, sizeof(folder), "%smaterial\\", g_AppState.programFolder);
      if (n < 0 || n >= static_cast<int>(sizeof(folder))) return false;
      if (!PartsBoxShow(g_hFrameWnd, folder, path, "*.*", LoadStr(IDS_MATERIAL_FOLDER))) return false;
      // The material paste goes on as a file paste under that tool's id. SetTool reads ToolId
      // again afterwards for this reason.
      paint.ToolId = CMD_EDIT_PASTE_FILE;
      return PasteStart(canvas, 1, path) != 0;
    }
    case CMD_TOOL_PASTE_IMAGE:
      return PasteStart(canvas, 2, nullptr) != 0;
    case CMD_TOOL_SMUDGE:
      paint.PenKind = 3;
      return true;
    case CMD_TOOL_BLUR:
      paint.PenKind = 2;
      return true;
    case CMD_TOOL_RAINBOW:
      paint.PenKind = 20;
      return true;
    default:
      // Reached also by the wire, clone, eraser and trim tools; the paste tools, smudge, blur and
      // rainbow leave prevTool as it was.
      g_AppState.prevTool = oldTool;
      return true;
  }
}

}  // namespace

// A source of 1 or 10 keeps the present snapshot and sets patternSource to 0 or 1; any other value
// sets the snapshot aside and frees it only if the switch holds. Without an active canvas nothing
// changes.
void SetTool(int tool, int source) {
  CanvData* canvas = CanvGetActive();
  if (!canvas) return;
  AppState& app = g_AppState;
  PaintState& paint = app.paint;
  EnvData& env = g_EnvData;

  app.strokeFlag = 0;
  // A float whose commit is refused stays, and the paste tool with it.
  if (!PasteEnd(canvas)) return;
  SelCancelDraft(canvas);
  // Called on both sides of the ToolId change, once under the old tool and once under the new one.
  CanvTrackBrushOutline();
  int oldTool = paint.ToolId;
  paint.ToolId = tool;
  CanvTrackBrushOutline();

  // What a switch that does not hold gives back.
  const int oldKind = paint.PenKind;
  // These values must be read before the source and tool cases below overwrite them.
  const int32_t oldPatternSource = env.patternSource;
  c_Vms* heldSnapshot = paint.snapshotImage;
  c_Vms* heldSnapshotAlpha = paint.snapshotAlpha;
  bool snapshotReleased = false;

  if (source == 1) {
    env.patternSource = 0;
  } else if (source == 10) {
    env.patternSource = 1;
  } else {
    // Kept aside until the switch is known to hold.
    paint.snapshotImage = paint.snapshotAlpha = nullptr;
    // With the fields null, FreeSources in the clone and eraser cases cannot free the held images,
    // which now belong to the two locals.
    snapshotReleased = true;
    env.patternSource = 0;
  }
  // The trim panel closes on a switch to any tool, trim itself included, which then gets a new
  // panel.
  if (g_hTrimPanel) {
    DestroyWindow(g_hTrimPanel);
    g_hTrimPanel = nullptr;
  }

  switch (tool) {
    case CMD_TOOL_WIRE:
      // Leaves PenKind alone, as the trim case does, so the kind of the previous tool stays in
      // force.
      if (canvas->selShapes[kSelWorking].kind == kSelKindBezier) SelNone(canvas);
      break;
    case CMD_TOOL_CLONE:
      paint.PenKind = 11;
      FreeSources(paint);
      env.patternSource = 0;
      paint.patternMode = 0;
      break;
    case CMD_TOOL_ERASER:
      FreeSources(paint);
      // Must come after FreeSources, which empties the snapshot fields too.
      PenSnapshot(canvas);
      paint.PenKind = 7;
      env.patternSource = 1;
      break;
    case CMD_TOOL_TRIM: {
      HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(g_hFrameWnd, GWLP_HINSTANCE));
      if (DialogTemplateHere(instance, IDD_TRIM_PANEL))
        g_hTrimPanel = CreateDialogParamA(instance, IDD_TRIM_PANEL, g_hFrameWnd, TrimDlgProc, 0);
      break;
    }
    default:
      // Only a starting value: SwitchHolds then sets 3 for smudge, 2 for blur and 20 for rainbow.
      paint.PenKind = 0;
      break;
  }
  ToneMaskReset();

  bool holds = SwitchHolds(canvas, tool, oldTool);
  // Can differ from the requested tool, since a material paste has become a file paste by now.
  int shownTool = paint.ToolId;
  RepaintToolButtons(oldTool);
  RepaintToolButtons(shownTool);
  if (holds) {
    if (snapshotReleased) {
      g_Vms.VmsFree(&heldSnapshot);
      g_Vms.VmsFree(&heldSnapshotAlpha);
    }
  } else {
    paint.ToolId = oldTool;
    paint.PenKind = oldKind;
    env.patternSource = oldPatternSource;
    if (snapshotReleased) {
      paint.snapshotImage = heldSnapshot;
      paint.snapshotAlpha = heldSnapshotAlpha;
    }
    // The old tool's button was last repainted while ToolId named the new tool, so it is repainted
    // now that the old id is back.
    RepaintToolButtons(oldTool);
  }

  if (g_hBrushPanel) {
    bool shapeTool = tool == CMD_TOOL_PAINT_LINE || tool == CMD_TOOL_PAINT_RECT_OUTLINE ||
                     tool == CMD_TOOL_PAINT_ELLIPSE_OUTLINE || tool == CMD_TOOL_PAINT_POLYGON_OUTLINE;
    SendMessageA(g_hBrushPanel, kBrushPageMsg, shapeTool ? 1 : 0, 0);
  }
  StatusMsg(kStatusToBar, kStatusDone, 0);
  // The range test relies on the command ids from line to ellipse outline being consecutive.
  if (tool == CMD_TOOL_DAB_BRUSH || tool == CMD_TOOL_BRUSH ||
      (tool >= CMD_TOOL_PAINT_LINE && tool <= CMD_TOOL_PAINT_ELLIPSE_OUTLINE) || tool == CMD_TOOL_PAINT_POLYGON_OUTLINE)
    SendMessageA(g_hFrameWnd, WM_COMMAND, source == 0 ? CMD_TOOL_SWITCHED : CMD_TOOL_SWITCHED_KEEP, 0);
}
