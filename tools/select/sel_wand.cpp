/*
 * A press commits an empty wand shape, and the commit's rasteriser turns the cursor position into
 * a canvas pixel and starts the fill there. The fill pulls rows of red, green and blue integers
 * through one of two readers, chosen by the source setting, and marks the connected area. The
 * marks are then copied into the selection mask and the working shape gets its box. A flag raised
 * during the commit tells a fresh press from a later rebuild.
 */
#include "tools/select/sel_wand.h"

#include <algorithm>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/doc/mul_table.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_render.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_mask.h"
#include "tools/select/wand_fill.h"

namespace {

constexpr int kKeyShift = 0x10;
constexpr int kKeyEscape = 0x1B;
constexpr char kEscapeText[] = "[esc]で中断できます";
// Lies outside the channel range 0 to 255, so a transparent pixel is 100 away from black, well
// past the tolerance of 20, where a plain 0 would match it.
constexpr int32_t kTransparent = -100;  // a pixel of alpha 0 of the current-plane source

// The wand's settings, fixed for the run: the tolerance per channel and the
// source (-2 the merged picture, -1 the current plane weighted by its
// layer's alpha, 0 or more that layer's plane of the plane setting).
int g_tolerance = 20;
int g_source = -2;
int g_planeSetting = -1;

bool g_pressed = false;

// Travels as the untyped context of WandSource. The two buffers are sized once for a full canvas
// row and reused for every row; row is set for the merged source only.
struct Reader {
  CanvData* canvas;
  int plane;  // the plane index read, for the plane sources
  bool weighted;
  DibRec* row;
  std::vector<uint8_t> pixels, alpha;
};

// The merged picture as the display shows it, a row at a time.
void ReadMerged(void* context, int y, int32_t* rgb) {
  Reader* r = static_cast<Reader*>(context);
  const int w = r->canvas->width;
  // Cleared first, so a row that cannot be rendered reads as black and not as the previous
  // contents.
  std::fill(rgb, rgb + 3 * static_cast<size_t>(w), 0);
  if (!r->row || !CanvRenderInto(r->canvas, 0, y, r->row, 0, 0)) return;
  g_DibRec.GetRun32(r->row, 0, 0, w - 1, r->pixels.data());
  for (int x = 0; x < w; ++x) {
    rgb[3 * x] = r->pixels[4 * x + 2];
    rgb[3 * x + 1] = r->pixels[4 * x + 1];
    rgb[3 * x + 2] = r->pixels[4 * x];
  }
}

// A plane of a layer: its pixels where the layer lies, black elsewhere.
void ReadPlane(void* context, int y, int32_t* rgb) {
  Reader* r = static_cast<Reader*>(context);
  const int w = r->canvas->width;
  std::fill(rgb, rgb + 3 * static_cast<size_t>(w), 0);
  const PlaneData* plane = CanvPlane(r->canvas, r->plane);
  if (!plane->image) return;
  const int py = y - plane->y;
  // Clips the plane to the canvas. A plane at x -10 and 50 wide on a canvas of 100 gives columns 0
  // to 39, read from plane columns 10 to 49.
  const int x0 = std::max(plane->x, 0), x1 = std::min(plane->x + plane->image->width - 1, w - 1);
  if (py < 0 || py >= plane->image->height || x0 > x1) return;
  const bool colour = plane->image->bits == 32;
  g_Vms.VmsReadRow(plane->image, py, x0 - plane->x, x1 - plane->x, r->pixels.data());
  const PlaneData* alpha = colour ? CanvPlane(r->canvas, r->plane + 1) : nullptr;
  const bool weigh = r->weighted && alpha && alpha->image && alpha->image->bits == 8;
  // Read with the colour plane's own row and columns, so the alpha plane has to lie at the same
  // place with the same size.
  if (weigh) g_Vms.VmsReadRow(alpha->image, py, x0 - plane->x, x1 - plane->x, r->alpha.data());
  for (int x = x0; x <= x1; ++x) {
    const size_t i = static_cast<size_t>(x - x0);
    int32_t* c = &rgb[3 * static_cast<size_t>(x)];
    if (!colour) {
      c[0] = c[1] = c[2] = r->pixels[i];
      continue;
    }
    c[0] = r->pixels[4 * i + 2];
    c[1] = r->pixels[4 * i + 1];
    c[2] = r->pixels[4 * i];
    if (!weigh) continue;
    const int a = r->alpha[i];
    if (a == 0) {
      c[0] = c[1] = c[2] = kTransparent;
      continue;
    }
    for (int k = 0; k < 3; ++k) c[k] = MulTable[a][c[k]];
  }
}

bool EscapeHeld() { return g_Input.InputKey(kKeyEscape) != 0; }

}  // namespace

bool SelWandTakePress() {
  const bool pressed = g_pressed;
  // Reading clears the flag, so a second question during the same commit gets false.
  g_pressed = false;
  return pressed;
}

void SelWandXor(CanvData*) {}

int32_t SelWandDown(CanvData* canvas) {
  SelShape& s = canvas->selShapes[kSelWorking];
  s.kind = kSelKindWand;
  // An inverted box, left 999999 beyond right -1, stands for empty until the fill stores the real
  // one.
  s.left = s.top = 999999;
  s.right = s.bottom = -1;
  s.count = 0;
  g_pressed = true;
  SelCommit(canvas, 1);
  // Lowered here as well, in case the commit never asked for it; a later rebuild would otherwise
  // pass for a press.
  g_pressed = false;
  StatusMsg(kStatusToBar, kStatusDone, 0);
  return 1;
}

int32_t SelWandRaster(CanvData* canvas) {
  const SelPoint v = SelCursorView(canvas);
  // Shift counts only when a mask exists, as there is otherwise nothing to add to.
  const int add = g_Input.InputKey(kKeyShift) && canvas->selMask ? 1 : 0;
  return SelWandFill(canvas, CanvViewToImageX(canvas, v.x), CanvViewToImageY(canvas, v.y), add);
}

int32_t SelWandFill(CanvData* canvas, int x, int y, int add) {
  const int w = canvas->width, h = canvas->height;
  if (w < 1 || h < 1) return 0;
  Reader reader{canvas, canvas->curPlane, false, nullptr, {}, {}};
  WandSource source{w, h, &reader, ReadPlane};
  if (g_source == -2) {
    source.readRow = ReadMerged;
    reader.row = g_DibRec.Create(w, 1, 32);
    if (!reader.row) {
      DocMessage(DocText(IDS_NO_MEMORY));
      return 0;
    }
  } else if (g_source == -1) {
    reader.weighted = true;
  } else {
    const int plane = g_source * kPlanesPerLayer + g_planeSetting;
    // An index out of range or a plane without an image leaves the reader on the current plane.
    if (plane >= 0 && plane < kLayerMax * kPlanesPerLayer && CanvPlane(canvas, plane)->image) reader.plane = plane;
  }
  reader.pixels.assign(static_cast<size_t>(w) * 4, 0);
  reader.alpha.assign(static_cast<size_t>(w), 0);
  WandArea area;
  int filled;
  {
    PlatWaitCursor wait;
    StatusMsg(kStatusToBar, kStatusPassing, reinterpret_cast<intptr_t>(kEscapeText));
    filled = WandFill(source, x, y, g_tolerance, EscapeHeld, &area);
  }
  // Freed ahead of the result checks, so that none of the returns below leaks the row.
  g_DibRec.Free(&reader.row);
  if (filled == kWandNoMemory) DocMessage(DocText(IDS_NO_MEMORY));
  // The mask is not touched before this point, so a failed fill keeps the earlier selection.
  if (filled != 1) return 0;
  SelMaskAlloc(canvas, 0);
  if (!canvas->selMask) {
    DocMessage(DocText(IDS_NO_MEMORY));
    return 0;
  }
  // The loop below writes only inside the area's box; when replacing, everything outside it has to
  // be cleared here.
  if (!add) SelMaskFill(canvas, 1);
  SelShape& s = canvas->selShapes[kSelWorking];
  if (area.left <= area.right) {
    std::vector<uint8_t> row(static_cast<size_t>(area.right - area.left + 1));
    for (int py = area.top; py <= area.bottom; ++py) {
      // The old row is read back because, when adding, unmarked pixels must keep their earlier
      // value.
      SelMaskReadRow(canvas, py, area.left, area.right, row.data());
      for (int px = area.left; px <= area.right; ++px) {
        uint8_t& m = row[static_cast<size_t>(px - area.left)];
        if (area.Marked(px, py)) m = kSelMaskSelected;
        else if (!add) m = kSelMaskOutside;
      }
      SelMaskWriteRow(canvas, py, area.left, area.right, row.data());
    }
  }
  // The earlier selection may reach beyond the new area, so the box becomes the whole canvas: 0 to
  // 99 for a width of 100.
  if (add) {
    s.left = s.top = 0;
    s.right = w - 1;
    s.bottom = h - 1;
  } else {
    s.left = area.left;
    s.top = area.top;
    s.right = area.right;
    s.bottom = area.bottom;
  }
  return 1;
}
