/*
 * Decides from constant tables which canvas commands leave a stale selection mask alone and which
 * zoom a command leads to. The functions keep no state and touch no window.
 */
#include "frame/canvas/canv_cmd_rules.h"

#include "res/ids.h"

#include <algorithm>

namespace {

constexpr double kZoomPresets[] = {10, 25, 50, 75, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
constexpr int kZoomPresetCount = sizeof(kZoomPresets) / sizeof(kZoomPresets[0]);

struct IdRange {
  int first, last;
};

// Both ends of a range are included. The ranges rely on the numeric order of the ids, so a new id
// placed inside one is exempt from the rebuild as well.
constexpr IdRange kKeepSelMask[] = {
    {CMD_FILE_EXIT, CMD_FILE_EXIT},
    {CMD_FILE_COLOR_MANAGEMENT, CMD_FILE_COLOR_MANAGEMENT},
    {CMD_VIEW_COORDS, CMD_VIEW_COORDS},
    {CMD_VIEW_RULERS, CMD_VIEW_ZOOM_OUT},
    {CMD_VIEW_DIM_OUTSIDE, CMD_VIEW_COLOR_PANEL},
    {CMD_VIEW_BRUSH_PANEL, CMD_VIEW_BRUSH_PANEL},
    {CMD_VIEW_EXIF_PANEL, CMD_VIEW_EXIF_PANEL},
    {CMD_VIEW_ZOOM_10, CMD_VIEW_ZOOM_1000},
    {CMD_WINDOW_TILE, CMD_WINDOW_FIT},
    {CMD_HELP, CMD_HELP_ABOUT},
    {CMD_SEL_NONE, CMD_SEL_NONE},
    {CMD_IMAGE_RESIZED_COPY, CMD_IMAGE_RESIZED_COPY},
    {CMD_IMAGE_CLEAR_EXIF, CMD_IMAGE_CLEAR_EXIF},
    {CMD_SEL_STYLE_FIRST, CMD_SEL_STYLE_LAST},
    {CMD_LAYER_ADD, CMD_LAYER_OPTIONS},
};

}  // namespace

bool CanvCommandRebuildsSelMask(int id) {
  for (const IdRange& r : kKeepSelMask)
    if (id >= r.first && id <= r.last) return false;
  return true;
}

// The step is added before the clamp: 995 becomes 1000, and 15 zoomed out becomes 10.
double CanvZoomIn(double zoom) { return std::min(zoom + 10, kCanvZoomMax); }
double CanvZoomOut(double zoom) { return std::max(zoom - 10, kCanvZoomMin); }

// Id 11035 gives k = 4 and so 100 per cent. Since 0 means no preset, the table must not contain
// it.
double CanvZoomPreset(int id) {
  const int k = id - CMD_VIEW_ZOOM_10;
  return k >= 0 && k < kZoomPresetCount ? kZoomPresets[k] : 0;
}
