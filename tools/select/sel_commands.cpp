/*
 * Changes the selection as a whole, either by setting an uncommitted working rectangle or by
 * editing the mask in place. A mask edit then moves or measures the working box and makes the
 * shape mask-only, so that a later commit keeps the edited mask instead of rasterising the old
 * outline. Grow, shrink and the radius blur first get an amount from a replaceable asker, and zero
 * or less changes nothing.
 */
#include "tools/select/sel_commands.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/dib/dib.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_mask.h"
#include "tools/stroke/paint_host.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/controls/frame_windows.h"
#include "frame/dialogs/small_dlgs.h"
#endif

namespace {

enum AmountType { kAmountSoften = 0, kAmountShrink = 1, kAmountGrow = 2 };

int AskWithDialog(int type) {
#ifdef _WIN32
  int method = 0;
  return ShowSelAmountDlg(g_hFrameWnd, type, &method);
#else
  (void)type;
  // Without the dialog the answer counts as a cancel, so a platform other than Windows needs an
  // asker set through SelSetAmountAsk.
  return 0;
#endif
}

SelAmountFn g_ask = nullptr;

int Ask(int type) { return g_ask ? g_ask(type) : AskWithDialog(type); }

SelShape& Working(CanvData* canvas) { return canvas->selShapes[kSelWorking]; }

// An edge moved by d, raised to 0 when negative and held inside int32.
int32_t Edge(int32_t v, int64_t d) { return static_cast<int32_t>(std::clamp<int64_t>(v + d, 0, INT32_MAX)); }

// The working shape becomes the mask-only selection; the mask as it is now
// is the selection, so an unfeathered copy of an earlier one is dropped.
void MaskOnly(CanvData* canvas) {
  SelShape& s = Working(canvas);
  s.kind = kSelKindMask;
  s.count = 0;
  // If this copy stayed, the next commit of the mask-only shape would copy it back over the mask
  // and undo the edit.
  g_Vms.VmsFree(&canvas->selMaskBase);
  PaintHostGet()->repaint(canvas);
}

// The same with the box moved per edge.
void MaskOnlyMoved(CanvData* canvas, int64_t dl, int64_t dt, int64_t dr, int64_t db) {
  SelShape& s = Working(canvas);
  s.left = Edge(s.left, dl);
  s.top = Edge(s.top, dt);
  s.right = Edge(s.right, dr);
  s.bottom = Edge(s.bottom, db);
  MaskOnly(canvas);
}

// The working rectangle over a box, not committed.
void WorkingRect(CanvData* canvas, int left, int top, int right, int bottom) {
  // This must come first: it resets the working shape to no selection and frees the mask, and
  // would wipe a rectangle set before it.
  SelNone(canvas);
  SelShape& s = Working(canvas);
  s.kind = kSelKindRect;
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
  s.count = 0;
  PaintHostGet()->repaint(canvas);
#ifdef _WIN32
  if (g_hToolBar) InvalidateRect(g_hToolBar, nullptr, TRUE);
#endif
}

// n passes of the minimum (grow) or maximum (shrink) over the whole mask.
void Passes(CanvData* canvas, int n, bool grow) {
  for (int i = 0; i < n; ++i) {
    // The divisor makes the last pass report 100: five passes give 0, 25, 50, 75, 100. The lower
    // limit of 1 avoids a division by zero for a single pass.
    StatusMsg(kStatusToBar, kStatusWorking, static_cast<intptr_t>(i * 100 / std::max(1, n - 1)));
    if (grow) g_Dib.MaskMin3x3(canvas->selMask);
    else g_Dib.MaskMax3x3(canvas->selMask);
  }
  StatusMsg(kStatusToBar, kStatusDone, 0);
}

void GrowOrShrink(CanvData* canvas, bool grow) {
  // Tested before asking, so no amount is requested when there is nothing to change.
  if (!canvas->selMask) return;
  const int n = Ask(grow ? kAmountGrow : kAmountShrink);
  if (n <= 0) return;
  Passes(canvas, n, grow);
  // Each pass shifts the border by one pixel, and the box is left one pixel looser than that. For
  // n = 3, growing moves a left edge from 10 to 6, while shrinking moves it from 10 to 12.
  if (grow) MaskOnlyMoved(canvas, -n - 1, -n - 1, n + 1, n + 1);
  else MaskOnlyMoved(canvas, n - 1, n - 1, -n + 1, -n + 1);
}

}  // namespace

// Null brings the dialog back. The returned asker may itself be null and can be passed in again to
// restore the earlier state.
SelAmountFn SelSetAmountAsk(SelAmountFn ask) {
  const SelAmountFn previous = g_ask;
  g_ask = ask;
  return previous;
}

void SelAll(CanvData* canvas) { WorkingRect(canvas, 0, 0, canvas->width - 1, canvas->height - 1); }

void SelLayerRect(CanvData* canvas) {
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  WorkingRect(canvas, plane->x, plane->y, plane->x + plane->width - 1, plane->y + plane->height - 1);
}

void SelInvert(CanvData* canvas) {
  SelMaskAlloc(canvas, 0);
  if (!canvas->selMask) return;
  g_Dib.MaskInvert(canvas->selMask);
  SelShape& s = Working(canvas);
  // The inverse can lie anywhere on the canvas, so the box is measured from the inverted mask and
  // not derived from the old one.
  SelMaskBounds(canvas, &s.left, &s.top, &s.right, &s.bottom);
  MaskOnly(canvas);
}

void SelGrow(CanvData* canvas) { GrowOrShrink(canvas, true); }
void SelShrink(CanvData* canvas) { GrowOrShrink(canvas, false); }

void SelSoften(CanvData* canvas, int mode) {
  if (!canvas->selMask) return;
  if (mode == 1) {
    g_Dib.MaskMax3x3(canvas->selMask);
    g_Dib.MaskSmooth3x3(canvas->selMask);
    MaskOnlyMoved(canvas, 1, 1, -1, -1);
    return;
  }
  const int r = Ask(kAmountSoften);
  if (r <= 0) return;
  g_Dib.MaskBoxBlur(canvas->selMask, r);
  // The blur spreads the selection by up to r pixels, and one more is added as a margin: r = 4
  // moves a left edge from 10 to 5.
  MaskOnlyMoved(canvas, -r - 1, -r - 1, r + 1, r + 1);
}
