/*
 * Keeps the four models of the current colour in step, with RGB as the hub. The model the caller
 * wrote is first turned into RGB, and the others are then derived from that RGB. In a build
 * without Windows the swatch repaint does nothing.
 */
#include "frame/controls/cur_color.h"

#include "core/base/color_models.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#endif

namespace {

void RepaintSwatch() {
#ifdef _WIN32
  if (g_hOptionsBar) {
    HWND swatch = GetDlgItem(g_hOptionsBar, kOptBarSwatchId);
    if (swatch) RefreshWindow(swatch);
  }
#endif
}

void CmyFromRgb(CurColorRec& c) { RgbToCmy(c.r, c.g, c.b, &c.c, &c.m, &c.y); }
void HsvFromRgb(CurColorRec& c) { RgbToHsv(c.r, c.g, c.b, &c.hsvH, &c.hsvS, &c.hsvV, 0); }
void HlsFromRgb(CurColorRec& c) { RgbToHls(c.r, c.g, c.b, &c.hlsH, &c.hlsL, &c.hlsS, 0); }

}  // namespace

void SetCurColor(int source) {
  PaintState& paint = g_AppState.paint;
  PaintSourcesFree();

  CurColorRec& c = paint.CurColor;
  switch (source) {
    case kColorFromRgb:
      break;
    case kColorFromCmy:
      CmyToRgb(c.c, c.m, c.y, &c.r, &c.g, &c.b);
      break;
    case kColorFromHsv:
      HsvToRgb(c.hsvH, c.hsvS, c.hsvV, &c.r, &c.g, &c.b, 0);
      break;
    case kColorFromHls:
      HlsToRgb(c.hlsH, c.hlsL, c.hlsS, &c.r, &c.g, &c.b, 0);
      break;
    // An unknown source has already dropped the paint sources by now and still repaints the
    // swatch.
    default:
      RepaintSwatch();
      return;
  }
  // The source model is left as the caller wrote it: a trip through RGB could change it, since a
  // grey, for one, carries no hue.
  if (source != kColorFromCmy) CmyFromRgb(c);
  if (source != kColorFromHsv) HsvFromRgb(c);
  if (source != kColorFromHls) HlsFromRgb(c);
  // The swatch paints from the RGB fields, so it is repainted once they hold
  // the new colour.
  RepaintSwatch();
}
