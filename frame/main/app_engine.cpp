/*
 * Brackets the life of the program's windows and engine. AppRegisterClasses loads the background
 * bitmaps, makes pattern brushes from them and registers one window class for each row of a table.
 * AppInitEngine needs the frame window and the loaded settings: it measures the screen, resets the
 * tool and paint state in g_AppState, takes the saved colour and pen from g_EnvData and then
 * starts the modules that depend on them. AppExitCleanup releases the modules, the shared images
 * and the background objects that the first two set up.
 */
#include "frame/main/app_engine.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "core/dib/dib_rec.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "effects/crct/crct.h"
#include "effects/filter/filter.h"
#include "effects/geometry/geometry.h"
#include "frame/bars/options_bar.h"
#include "frame/bars/screen_tip.h"
#include "frame/bars/status_bar.h"
#include "frame/bars/tool_bar.h"
#include "frame/bars/tool_palette.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/paint_host_win.h"
#include "frame/canvas/ruler_wnd.h"
#include "frame/controls/files.h"
#include "frame/controls/temp_files.h"
#include "frame/main/frame_wnd.h"
#include "frame/panels/color_panel.h"
#include "frame/panels/tex_resize_dlg.h"
#include "frame/panels/texture_page.h"
#include "io/exif/exif.h"
#include "io/partsbox/partsbox.h"
#include "io/plugin/plugin.h"
#include "io/print/print.h"
#include "res/ids.h"
#include "tools/preset/preset.h"
#include "tools/select/select.h"
#include "tools/select/tool_frame_host.h"
#include "tools/stroke/paint_host.h"
#include "tools/text/text.h"
#include "tools/tip/tip.h"
#include "tools/tone/tone.h"

const char kFrameClass[] = "kel_";

namespace {

// The shared bitmaps and the pattern brushes of the bars' backgrounds.
HBITMAP g_dialogBack, g_paletteBack, g_toolBarBack, g_optionsBack;
// Each brush is null when its bitmap could not be loaded. A class registered with a null brush has
// no background, so Windows erases nothing for its windows.
HBRUSH g_paletteBrush, g_toolBarBrush, g_optionsBrush;

// Only kSolid reads the colour field of a row; the other kinds ignore it.
enum Background { kStockWhite, kSolid, kPalettePattern, kToolBarPattern, kOptionsPattern };

// One row of the class table. Whatever is not listed here, such as the style bits, is the same for
// all classes and set in AppRegisterClasses.
struct ClassDef {
  const char* name;
  WNDPROC proc;
  int windowExtra;
  Background background;
  COLORREF colour;
  const char* icon;    // resource name, null = the standard application icon
  const char* cursor;  // resource name, null = the standard arrow
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The array has a fixed size, so a row and kAppClassCount must change together. With too many rows
// it does not compile; with too few, the remaining rows are zero and their null name makes the
// registration fail.
const ClassDef kClasses[kAppClassCount] = {
    {kFrameClass, FrameWndProc, 0, kStockWhite, 0, "azelico", nullptr},
    {"CanvClass", CanvClassProc, 4, kSolid, RGB(180, 180, 192), "canvasico", nullptr},
    {"CanvWndClass", CanvWndClassProc, 4, kSolid, RGB(200, 200, 200), nullptr, nullptr},
    {"CanvWndDispClass", CanvWndDispClassProc, 4, kSolid, RGB(230, 230, 230), nullptr, "def"},
    {StatusBarClass, StatusBarProc, 0, kSolid, RGB(164, 164, 164), nullptr, nullptr},
    {"ToolBarClass", ToolBarProc, 0, kToolBarPattern, 0, nullptr, nullptr},
    {"ToolBarIconClass", ToolBarIconProc, 0, kSolid, RGB(196, 196, 196), nullptr, nullptr},
    {"ToolBarClass2", ToolBarProc2, 0, kPalettePattern, 0, nullptr, nullptr},
    {"ToolBarIconClass2", ToolBarIconProc2, 0, kSolid, RGB(196, 196, 196), nullptr, nullptr},
    {"PenIconClass", PenIconProc, 0, kSolid, RGB(196, 196, 196), nullptr, nullptr},
    {"ToolBarClass3", ToolBarProc3, 0, kOptionsPattern, 0, nullptr, nullptr},
    {"hGageClass", hGageProc, 0, kSolid, RGB(180, 180, 180), nullptr, nullptr},
    {"vGageClass", vGageProc, 0, kSolid, RGB(180, 180, 180), nullptr, nullptr},
    {SelPenBaseClass, SelPenBaseWndProc, 0, kSolid, kWhite, nullptr, nullptr},
    {SelPenPenClass, SelPenPenWndProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"EffectViewClass", EffectViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"ToneSelBaseClass", ToneSelBaseWndProc, 0, kSolid, RGB(192, 128, 128), nullptr, nullptr},
    {"ToneSelClass", ToneSelWndProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"ToolTipClass", ToolTipProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"PalPokClass", PalPokProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"TexPalPokClass", TexPalPokProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"TexSelBaseClass", TexSelBaseProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"PrtViewClass", PrtViewWndProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"MixViewClass", MixViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"TrimViewClass", TrimViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"TexResizeViewClass", TexResizeViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"TextViewClass", TextViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"BrContViewClass", BrContViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"OndoViewClass", OndoViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"RotateViewClass", RotateViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"CurveViewClass", CurveViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"PartsBoxBaseClass", PartsBoxBaseWndProc, 0, kSolid, RGB(245, 248, 249), nullptr, nullptr},
    {"PartsBoxThmlClass", PartsCellWndProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"ExifDlgBaseClass", ExifDlgBaseWndProc, 0, kSolid, RGB(192, 128, 128), nullptr, nullptr},
    {"ExifGridClass", ExifGridWndProc, 0, kSolid, kWhite, nullptr, "paldrag2"},
    {"OoiViewClass", OoiViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"YakiViewClass", YakiViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"CameraViewClass", CameraViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"HistgViewClass", HistgViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"SharpViewClass", SharpViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"LensViewClass", LensViewProc, 0, kSolid, kWhite, nullptr, nullptr},
    {"TrpViewClass", TrpViewProc, 0, kSolid, kWhite, nullptr, nullptr},
};

// The pattern brushes must have been made before this is called, since it only hands out the
// globals. A solid colour gets a new brush on each call, even when two classes share the colour.
HBRUSH BackgroundOf(const ClassDef& def) {
  switch (def.background) {
    case kStockWhite: return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    case kPalettePattern: return g_paletteBrush;
    case kToolBarPattern: return g_toolBarBrush;
    case kOptionsPattern: return g_optionsBrush;
    case kSolid: break;
  }
  return CreateSolidBrush(def.colour);  // belongs to the class
}

// Returns the brush and passes the bitmap out through the pointer, because both have to be deleted
// later. When the resource is missing, both are null.
HBRUSH PatternOf(HINSTANCE instance, const char* name, HBITMAP* bitmap) {
  *bitmap = LoadBitmapA(instance, name);
  return *bitmap ? CreatePatternBrush(*bitmap) : nullptr;
}

// Setting the handle to null after the deletion makes a second clean-up harmless.
template <typename T>
void DeleteGdi(T* object) {
  if (*object) DeleteObject(*object);
  *object = nullptr;
}

}  // namespace

int AppRegisterClasses(HINSTANCE instance) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
  // The common controls are registered first, so that windows and dialogs using them can be
  // created later.
  InitCommonControlsEx(&controls);
  // The bitmaps and brushes have to exist before the loop, because BackgroundOf reads the brushes
  // while the classes are filled in.
  g_dialogBack = LoadBitmapA(instance, "dlgbg");
  g_paletteBrush = PatternOf(instance, "tbb", &g_paletteBack);
  g_toolBarBrush = PatternOf(instance, "tbb2", &g_toolBarBack);
  g_optionsBrush = PatternOf(instance, "tbb3", &g_optionsBack);
  for (const ClassDef& def : kClasses) {
    WNDCLASSA wc = {};
    // The two redraw styles repaint a whole window whenever its width or height changes.
    // CS_DBLCLKS is needed for the windows to get double-click messages at all.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = def.proc;
    wc.cbClsExtra = def.proc == FrameWndProc ? 4 : 0;
    wc.cbWndExtra = def.windowExtra;
    wc.hInstance = instance;
    HICON icon = def.icon ? LoadIconA(instance, def.icon) : nullptr;
    // A named icon that is not in the resources falls back to the standard one, just as a row
    // without a name does. The cursor below follows the same rule.
    wc.hIcon = icon ? icon : LoadIconA(nullptr, IDI_APPLICATION);
    HCURSOR cursor = def.cursor ? LoadCursorA(instance, def.cursor) : nullptr;
    wc.hCursor = cursor ? cursor : LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = BackgroundOf(def);
    wc.lpszClassName = def.name;
    // A name that this module has registered already is refused too, so the routine can succeed
    // only once in a process. Classes registered before a refusal stay registered.
    if (!RegisterClassA(&wc)) return 0;
  }
  return 1;
}

int AppInitEngine(HWND frame) {
  AppState& app = g_AppState;
  PaintState& paint = app.paint;
  HDC dc = GetDC(frame);
  MulTableInit();
  SelHistInit();
  app.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  app.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The colour depth is planes times bits per pixel: one plane of 32 bits gives 32.
  app.screenBits = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
  app.screenResX = GetDeviceCaps(dc, LOGPIXELSX);
  app.screenResY = GetDeviceCaps(dc, LOGPIXELSY);

  app.toolState = 0;
  paint.dabDelay = 0;
  app.prevTool = CMD_TOOL_LAYER;
  app.pasteStateFlag = 0;
  app.strokeFlag = 0;
  paint.opacity = 255;
  paint.density = 255;
  app.customBrush = nullptr;
  app.customBrushSettings[0] = 100;
  app.customBrushSettings[1] = app.customBrushSettings[2] = app.customBrushSettings[3] = 0;
  paint.PenKind = 0;
  paint.penFlag = 0;

  EnvData& env = g_EnvData;
  // The limit from the settings is brought into the range 5 to 100: 250 becomes 100, and 0 becomes
  // 5.
  if (env.selHistLimit >= 100) env.selHistLimit = 100;
  if (env.selHistLimit <= 5) env.selHistLimit = 5;
  env.selChannelOption = 0;
  env.afterShape = 0;
  // Both halves of each pair start at -1, so an entry not yet set can be told from one that holds
  // 0.
  for (auto& pair : app.numberTable) pair[0] = pair[1] = -1;
  paint.CurColor = env.savedColor;
  // The saved pen is copied as a whole, and its TipType is then overwritten below. The order
  // matters: a later copy would bring the saved type back.
  paint.pen = env.savedPen;

  paint.patternImage = nullptr;
  paint.patternAlpha = nullptr;
  paint.patternMode = 0;
  paint.pen.TipType = 2;
  // The device context was needed only for the screen measurements above and must be given back to
  // the window it came from.
  ReleaseDC(frame, dc);
  paint.ToolId = CMD_TOOL_LAYER;
  app.shapeSize = 1;
  app.shapeTip = 0;

  PlugInit(frame);
  env.strokeWait = 1;
  // The tip of the current preset, and the display windows as the
  // painting engine's host.
  paint.tipHigh = paint.tipLow = nullptr;
  // Built after the saved pen and its TipType are in place and both tip pointers have been set to
  // null.
  PenTipBuild(1);
  g_SelAfterShape = 0;
  PaintHostSet(CanvPaintHost());
  ToolFrameHostSet(CanvToolFrameHost());
  // The faces' character sets, which every text drawing of the frame needs.
  TextSetInit();
  char folder[MAX_PATH];
  // The folder name is joined without a separator, so programFolder must end with one: "C:\app\"
  // gives "C:\app\pattern". A path that does not fit is dropped, not created in its cut-off form.
  if (std::snprintf(folder, sizeof(folder), "%spattern", app.programFolder) < static_cast<int>(sizeof(folder)))
    CreateSharedDir(folder);
  return 1;
}

int AppExitCleanup() {
  PlugFree();
  g_DibRec.Free(&g_AppState.customBrush);
  g_DibRec.Free(&g_AppState.paint.customTip);
  // Only the files this program made: another program's "*.tmp" in the same
  // folder is none of its business.
  TempFileDeleteAll();
  PenTipFree();
  SelMgrFree();
  TextSetFree();
  DeleteGdi(&g_dialogBack);
  // Deleting a pattern brush does not delete the bitmap it was made from, so each pair takes two
  // calls.
  DeleteGdi(&g_paletteBrush);
  DeleteGdi(&g_paletteBack);
  DeleteGdi(&g_toolBarBrush);
  DeleteGdi(&g_toolBarBack);
  DeleteGdi(&g_optionsBrush);
  DeleteGdi(&g_optionsBack);
  g_ScreenTip.Release();
  return 1;
}
