/*
 * Picks, frames, drags and reorders layers with the mouse. A press is mapped to canvas pixels and
 * tested against the layer boxes from the top down, and the layer found is then framed, handed to
 * the layer drag or given the menu. Whether a layer is framed is kept in its colour plane, but
 * frames show only while the canvas's layer-frame record has its kind, so framing sets both before
 * the repaint.
 */
#include "tools/select/sel_layer.h"

#include <cstdio>
#include <cstdlib>

#include "core/doc/canv_edit.h"
#include "core/doc/layers.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/tool_frame_host.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr int kCornerHalf = 4;  // corner squares reach 4 view pixels around the corner
constexpr int kDragStart = 4;   // a move begins beyond 4 pixels from the press

PlaneData& Colour(CanvData* canvas, int layer) { return canvas->planes[layer][kPlaneColor]; }

// The layer menu's choice on a framed layer above the base.
void RunChoice(CanvData* canvas, int layer, int command) {
  const ToolFrameHost* host = ToolFrameHostGet();
  // Layer 0 is the base and keeps its place, so a layer can go to 1..top. With four layers top is
  // 3, and moving layer 3 forward asks for place 4, which is refused below.
  const int top = CanvLayerCount(canvas) - 1;
  int to = -1;
  switch (command) {
    case CMD_LAYER_MENU_OPTIONS: host->layerOptions(canvas, layer * kPlanesPerLayer); return;
    case CMD_LAYER_MENU_FRONT: to = top; break;
    case CMD_LAYER_MENU_FORWARD: to = layer + 1; break;
    case CMD_LAYER_MENU_BACK: to = 1; break;
    case CMD_LAYER_MENU_BACKWARD: to = layer - 1; break;
    case CMD_LAYER_MENU_DELETE: {
      // The panels are switched off while the question is open and on again after either answer,
      // so no return may come between the two calls.
      host->enablePanels(0);
      char text[256];
      std::snprintf(text, sizeof(text), DocText(IDS_DELETE_LAYER), Colour(canvas, layer).name);
      if (host->askYesNo(text)) LayerDelete(canvas, layer);
      host->enablePanels(1);
      DocRefreshCanvas(canvas);
      return;
    }
    default: return;
  }
  // The menu greys these for the base layer; the stack's ends are refused.
  if (layer == 0 || to < 1 || to > top) return;
  LayerMove(canvas, layer, to);
  PaintHostGet()->repaint(canvas);
}

}  // namespace

void SelLayerFrame(CanvData* canvas, int layer) {
  const int count = CanvLayerCount(canvas);
  for (int l = 0; l < count; ++l) Colour(canvas, l).picked = kLayerUnframed;
  canvas->selShapes[kSelLayerFrame].kind = kSelKindLayerFrames;
  Colour(canvas, layer).picked = kLayerFramed;
  PaintHostGet()->repaint(canvas);
  // The host is given a plane index, so the layer number is multiplied by the planes per layer.
  ToolFrameHostGet()->selectPlane(canvas, layer * kPlanesPerLayer);
}

int SelLayerAt(const CanvData* canvas, int x, int y, bool skipHidden) {
  // Layer 0 is not tested but returned when no other layer is hit, so callers get a layer index
  // they can use even for a point outside the canvas.
  for (int l = CanvLayerCount(canvas) - 1; l > 0; --l) {
    const LayerBox b = CanvLayerBox(canvas, l);
    if (skipHidden && canvas->planes[l][kPlaneColor].blendMode == BlendHidden) continue;
    // The right and bottom edges are exclusive: a box at x 10 with width 5 holds columns 10 to 14.
    // The sums are widened so that a box far out cannot overflow.
    if (x >= b.x && y >= b.y && static_cast<int64_t>(x) < static_cast<int64_t>(b.x) + b.width &&
        static_cast<int64_t>(y) < static_cast<int64_t>(b.y) + b.height)
      return l;
  }
  return 0;
}

void SelLayerDraw(CanvData* canvas, int planeIndex) {
  const int layer = PlaneLayerOf(planeIndex);
  // The range tests stand first because the last one indexes the plane array with the layer.
  if (layer <= 0 || layer >= kLayerMax || Colour(canvas, layer).picked == kLayerUnframed) return;
  const LayerBox b = CanvLayerBox(canvas, layer);
  const int l = CanvImageToViewX(canvas, b.x), t = CanvImageToViewY(canvas, b.y);
  // The last column and row inside the layer are mapped, not the ones just past it, so the frame
  // runs on the layer's own pixels.
  const int r = CanvImageToViewX(canvas, b.x + b.width - 1), btm = CanvImageToViewY(canvas, b.y + b.height - 1);
  const ToolFrameHost* host = ToolFrameHostGet();
  host->xorViewRect(canvas, l, t, r, btm);
  const int corners[4][2] = {{l, t}, {r, t}, {r, btm}, {l, btm}};
  for (const auto& c : corners)
    host->xorViewRect(canvas, c[0] - kCornerHalf, c[1] - kCornerHalf, c[0] + kCornerHalf, c[1] + kCornerHalf);
}

int32_t SelLayerXor(CanvData* canvas) {
  if (!canvas || canvas->selShapes[kSelLayerFrame].kind != kSelKindLayerFrames) return 0;
  const int count = CanvLayerCount(canvas);
  for (int l = 1; l < count; ++l) SelLayerDraw(canvas, l * kPlanesPerLayer);
  return 1;
}

int32_t SelLayerDown(CanvData* canvas) {
  // The frames are drawn by inversion, so this call takes shown ones off the screen before the
  // button is followed.
  SelLayerXor(canvas);
  const SelPoint press = SelCursorPixel(canvas);
  const int layer = SelLayerAt(canvas, press.x, press.y, true);
  while (g_Input.InputLButton()) {
    const SelPoint at = SelCursorPixel(canvas);
    const bool moved = std::abs(at.x - press.x) > kDragStart || std::abs(at.y - press.y) > kDragStart;
    // A layer not framed yet is not dragged: the loop waits for the release and then frames it, so
    // moving it takes a second press. The distance is in canvas pixels; from a press at 100, 104
    // is still a click and 105 a drag.
    if (moved && Colour(canvas, layer).picked == kLayerFramed) {
      ToolFrameHostGet()->dragLayer(canvas);
      return 1;
    }
  }
  SelLayerFrame(canvas, layer);
  return 1;
}

int32_t SelLayerPopup(CanvData* canvas) {
  const SelPoint at = SelCursorPixel(canvas);
  CanvSetModified(canvas);
  const int layer = SelLayerAt(canvas, at.x, at.y, false);
  // For an unframed layer the click path reads the cursor again; with the left button up its loop
  // ends at once and goes straight to framing.
  if (Colour(canvas, layer).picked < 1) {
    SelLayerDown(canvas);
    return 1;
  }
  static const int kBaseGreyed[] = {CMD_LAYER_MENU_DELETE, CMD_LAYER_MENU_FRONT, CMD_LAYER_MENU_BACK,
                                    CMD_LAYER_MENU_FORWARD, CMD_LAYER_MENU_BACKWARD};
  const int command = layer == 0 ? ToolFrameHostGet()->popup(kPopupObjectMenu, kBaseGreyed, 5)
                                 : ToolFrameHostGet()->popup(kPopupObjectMenu, nullptr, 0);
  RunChoice(canvas, layer, command);
  return 1;
}
