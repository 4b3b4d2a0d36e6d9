#include "tools/select/sel_commit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "frame/controls/poly_fill.h"
#include "tools/select/bezier_draft.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_bezier.h"
#include "tools/select/sel_ellipse.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"
#include "tools/select/sel_wand.h"
#include "tools/select/sel_wire.h"
#include "tools/stroke/paint_host.h"

namespace {

void OrderBox(SelShape& s) {
  if (s.left > s.right) std::swap(s.left, s.right);
  if (s.top > s.bottom) std::swap(s.top, s.bottom);
}

void ClampBox(const CanvData* canvas, SelShape& s) {
  s.left = std::clamp(s.left, 0, std::max(canvas->width - 1, 0));
  s.right = std::clamp(s.right, 0, std::max(canvas->width - 1, 0));
  s.top = std::clamp(s.top, 0, std::max(canvas->height - 1, 0));
  s.bottom = std::clamp(s.bottom, 0, std::max(canvas->height - 1, 0));
}

// A polygon point as an integer pixel, truncated toward zero. Points far
// off the canvas (from a damaged draft file, say) are held a canvas width
// or height beyond it, so that neither the conversion nor the scan runs
// away.
int PolyCoord(float v, int size) {
  const double margin = std::max(size, 1);
  const double lo = -margin, hi = size + margin;
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(static_cast<double>(v), lo, hi));
}

struct ZeroSpans {
  CanvData* canvas;
  std::vector<uint8_t> zeros;
};

void ZeroSpan(void* context, int x0, int x1, int y) {
  ZeroSpans* z = static_cast<ZeroSpans*>(context);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, z->canvas->width - 1);
  if (y < 0 || y >= z->canvas->height || x0 > x1) return;
  SelMaskWriteRow(z->canvas, y, x0, x1, z->zeros.data());
}

// The mask-only selection: its mask is kept, and a commit puts back the
// unfeathered mask that the first commit put aside, so that feathering
// again starts from the selection itself.
void KeepMaskOnly(CanvData* canvas) {
  if (!canvas->selMask) return;
  if (canvas->selMaskBase) {
    g_Vms.VmsCopy(canvas->selMask, canvas->selMaskBase);
    return;
  }
  canvas->selMaskBase = g_Vms.VmsCreate(canvas->width, canvas->height, 8, kSelMaskSelected, 1);
  if (canvas->selMaskBase && !g_Vms.VmsCopy(canvas->selMaskBase, canvas->selMask)) g_Vms.VmsFree(&canvas->selMaskBase);
}

// A press of the magic wand adds to (or replaces) the selection itself, not
// to its feathered mask: the unfeathered copy comes back and is dropped.
void TakeUnfeathered(CanvData* canvas) {
  if (!canvas->selMaskBase) return;
  if (canvas->selMask) g_Vms.VmsCopy(canvas->selMask, canvas->selMaskBase);
  g_Vms.VmsFree(&canvas->selMaskBase);
}

}  // namespace

void SelKindClassOf(int kind, int* hasArea, int* hasOutline) {
  int area = 1, outline = 1;
  switch (kind) {
    case kSelKindNone:
    case kSelKindWand:
      outline = 0;
      break;
    case kSelKindLine:
    case kSelKindPolyline:
    case kSelKindSpline:
      area = 0;
      break;
    default:
      break;
  }
  if (hasArea) *hasArea = area;
  if (hasOutline) *hasOutline = outline;
}

void SelKindClass(CanvData* canvas, int* hasArea, int* hasOutline) {
  SelKindClassOf(canvas ? canvas->selShapes[kSelWorking].kind : kSelKindNone, hasArea, hasOutline);
}

void SelBoxRaster(CanvData* canvas) {
  SelShape& s = canvas->selShapes[kSelWorking];
  SelMaskFill(canvas, 1);
  const int x0 = std::max(s.left, 0), x1 = std::min(s.right, canvas->width - 1);
  const int y0 = std::max(s.top, 0), y1 = std::min(s.bottom, canvas->height - 1);
  if (x0 > x1) return;
  const std::vector<uint8_t> zeros(static_cast<size_t>(x1 - x0 + 1), kSelMaskSelected);
  for (int y = y0; y <= y1; ++y) SelMaskWriteRow(canvas, y, x0, x1, zeros.data());
}

int32_t SelPolyRaster(CanvData* canvas) {
  SelShape& s = canvas->selShapes[kSelWorking];
  SelMaskFill(canvas, 1);
  const int count = std::clamp(s.count, 0, kSelPointMax);
  if (count < 3) return 0;
  std::vector<int> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    xs[i] = PolyCoord(s.points[i][0], canvas->width);
    ys[i] = PolyCoord(s.points[i][1], canvas->height);
  }
  ZeroSpans spans{canvas, std::vector<uint8_t>(static_cast<size_t>(std::max(canvas->width, 1)), kSelMaskSelected)};
  int l = 0, t = 0, r = 0, b = 0;
  if (!FillPolygonSpans(xs.data(), ys.data(), count, ZeroSpan, &spans, &l, &t, &r, &b)) return 0;
  s.left = l;
  s.top = t;
  s.right = r;
  s.bottom = b;
  ClampBox(canvas, s);
  return 1;
}

void SelCommit(CanvData* canvas, int repaint) {
  SelShape& s = canvas->selShapes[kSelWorking];
  canvas->selMaskStale = 1;
  // A wand shape is filled when its press commits it; rebuilt later, it
  // keeps the mask the press made, as a mask-only selection does.
  const bool wandPress = s.kind == kSelKindWand && SelWandTakePress();
  if (s.kind == kSelKindMask || (s.kind == kSelKindWand && !wandPress)) KeepMaskOnly(canvas);
  else if (wandPress) TakeUnfeathered(canvas);
  else SelMaskAlloc(canvas, 1);
  if (s.kind != kSelKindLine) OrderBox(s);
  DrfDelete(canvas);
  switch (s.kind) {
    case kSelKindRect: SelBoxRaster(canvas); break;
    case kSelKindLine:
    case kSelKindPolyline:
    case kSelKindSpline:
    case kSelKindNone:
    case kSelKindMask:
      break;  // an open shape and no shape select everything; a mask-only selection is its mask
    case kSelKindEllipse:
    case kSelKindGradEllipse: SelCircleRaster(canvas); break;
    case kSelKindPolygon: SelPolyRaster(canvas); break;
    case kSelKindWand:
      // A fill that could not be made leaves the mask as it was; the
      // selection stays the one committed before the press.
      if (wandPress && !SelWandRaster(canvas)) {
        std::memcpy(&s, &canvas->selShapes[kSelCommitted], sizeof(SelShape));
        return;
      }
      break;
    case kSelKindWire: SelWireRaster(canvas); break;
    case kSelKindBezier:
    case kSelKindFreeBezier: SelBezieRaster(canvas); break;
    default: SelMaskFill(canvas, 1); break;  // an unknown kind selects nothing
  }
  if (repaint) PaintHostGet()->repaint(canvas);
  std::memcpy(&canvas->selShapes[kSelCommitted], &s, sizeof(SelShape));
  // A rectangle moved partly off the canvas selects only its part on it; the
  // committed box says so, while the working shape keeps where the user put
  // it.
  if (s.kind == kSelKindRect) ClampBox(canvas, canvas->selShapes[kSelCommitted]);
}

void SelNone(CanvData* canvas) {
  SelXorDraw(canvas, 1);
  SelShape& s = canvas->selShapes[kSelWorking];
  if (s.kind == kSelKindBezier || s.kind == kSelKindFreeBezier) BezieClear();
  s.kind = kSelKindNone;
  s.left = s.top = 0;
  s.right = canvas->width - 1;
  s.bottom = canvas->height - 1;
  s.count = 0;
  std::memcpy(&canvas->selShapes[kSelCommitted], &s, sizeof(SelShape));
  SelMaskFree(canvas);
}

void CanvUpdateSelMask(CanvData* canvas) {
  if (!canvas->selMaskStale) return;
  PlatWaitCursor wait;
  SelCommit(canvas, 0);
  const int n = g_AppState.featherAmount;
  if (n > 0 && canvas->selMask) {
    const SelShape& sel = canvas->selShapes[kSelCommitted];
    // A feather that cannot be made leaves the selection as drawn, not
    // shrunk by the amount with a hard edge, and says why.
    if (g_Dib.MaskFeather(canvas->selMask, n, sel.left, sel.top, sel.right, sel.bottom)) {
      // The passes that take the soft edge back inside the drawn outline
      // tell their share, as the feather's own steps do.
      for (int k = 0; k < n; ++k) {
        StatusMsg(kStatusToBar, kStatusWorking, k * 100 / n);
        g_Dib.MaskMax3x3(canvas->selMask);
      }
      StatusMsg(kStatusToBar, kStatusDone, 0);
    } else {
      DocMessage(DocText(IDS_NO_MEMORY));
    }
  }
  canvas->selMaskStale = 0;
}
