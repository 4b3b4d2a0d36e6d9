/*
 * Draws the stroke twice over: PaintStrokeRim paints live while polling the button and logs each
 * position it painted, then Replay rolls that back and runs the log through PaintRimReplay, once
 * for the rim and once for the body. The log block is shared through g_log and must be handed in
 * with PaintRimLogSet before a stroke. The two passes differ only in the global paint state, which
 * Replay swaps before each pass and puts back. One Box travels through all of it and gathers the
 * area to redraw.
 */
#include "tools/stroke/rim_pen.h"

#include <algorithm>
#include <climits>

#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_records.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/tip/tip.h"

namespace {

constexpr uint32_t kPassWaitMs = 4;
constexpr double kBodyScale = 0.8;
constexpr int kRedrawMargin = 8;

// Borrowed from whoever called PaintRimLogSet; nothing here allocates or frees it.
RimSample* g_log = nullptr;
int g_logRoom = 0;

PaintState& Paint() { return g_AppState.paint; }

bool ButtonHeld(int rightButton) { return (rightButton ? g_Input.InputRButton() : g_Input.InputLButton()) != 0; }

// The preset number is clamped, so an out-of-range setting picks the first or last preset instead
// of reading past the table.
const PenPreset& CurrentPreset() {
  return g_PenPresets[std::clamp<int32_t>(Paint().pen.curPreset, 0, kPenPresetCount - 1)];
}

// Starts inside out, so the first Add takes over its edges whole: adding 10..20 gives left
// min(INT_MAX, 10) = 10 and right max(INT_MIN, 20) = 20. Until then left > right marks it as
// empty.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  void Add(const PaintBox& b) {
    if (b.left > b.right || b.top > b.bottom) return;  // a line that laid no dab
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
  }
  bool Empty() const { return left > right; }
};

void Log(int* count, const PaintSample& s) {
  // Two limits apply: the fixed last index and the room of the block. Without a log the room is 0,
  // so this returns before g_log is touched.
  if (*count > kRimLastLogged || *count >= g_logRoom) return;
  RimSample& r = g_log[*count];
  r.x = static_cast<float>(s.x);
  r.y = static_cast<float>(s.y);
  r.pressure = 255;
  r.time = static_cast<int32_t>(g_Input.Tick());
  ++*count;
}

// Sets the rim colour's red, green and blue into the current colour; the
// colour's other models stay as they are.
void TakeRimColour() {
  // Red sits in the lowest byte: 0x204080 gives r 128, g 64, b 32.
  const uint32_t rim = CurrentPreset().rimColor;
  CurColorRec& c = Paint().CurColor;
  c.r = static_cast<int32_t>(rim & 0xFF);
  c.g = static_cast<int32_t>((rim >> 8) & 0xFF);
  c.b = static_cast<int32_t>((rim >> 16) & 0xFF);
}

// Undoes the live stroke, records the final stroke's level and draws the
// rim, then the body.
void Replay(CanvData* canvas, void* dc, int rightButton, int count, Box* box, const CurColorRec& colour,
            int32_t kind) {
  PaintState& paint = Paint();
  // The undo must come before the new level is saved; the level then holds the canvas as it was
  // before the stroke, and both passes fall under it.
  g_CanvUndo.CanvUndoRedo(canvas, 0, 0);
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  const double rx = paint.pen.radiusX, ry = paint.pen.radiusY;
  c_Vms* pattern = paint.patternImage;
  c_Vms* patternAlpha = paint.patternAlpha;

  // The rim is painted plain: the pattern images are taken out for this pass, and only the
  // pointers are kept for the second. The radii are unchanged, so no tip is built here.
  paint.PenKind = 0;
  paint.patternImage = nullptr;
  paint.patternAlpha = nullptr;
  TakeRimColour();
  PaintRimReplay(canvas, dc, rightButton, count, &box->left, &box->top, &box->right, &box->bottom);

  paint.CurColor = colour;
  paint.PenKind = kind;
  // A radius of 10 becomes 8, which leaves 2 units of rim on each side. The body has to come
  // second, since it covers the middle of the rim pass.
  paint.pen.radiusX = rx * kBodyScale;
  paint.pen.radiusY = ry * kBodyScale;
  paint.patternImage = pattern;
  paint.patternAlpha = patternAlpha;
  // New radii take effect only once the tip is built, so this has to stand between the change and
  // the replay.
  PenTipBuild(0);
  PaintRimReplay(canvas, dc, rightButton, count, &box->left, &box->top, &box->right, &box->bottom);

  // The user's radii return and the tip is built again, otherwise the next stroke would start with
  // the smaller one.
  paint.pen.radiusX = rx;
  paint.pen.radiusY = ry;
  PenTipBuild(1);
}

}  // namespace

void PaintRimLogSet(void* block, size_t bytes) {
  g_log = static_cast<RimSample*>(block);
  // Whole samples only: 1025600 bytes / 32 give room for 32050, and a remainder is dropped.
  g_logRoom = block ? static_cast<int>(std::min<size_t>(bytes / sizeof(RimSample), INT_MAX)) : 0;
}

void PaintRimReplay(CanvData* canvas, void* dc, int restore, int sampleCount, int* left, int* top, int* right,
                    int* bottom) {
  // Never reads past the block, whatever count the caller passes. With nothing to draw, the
  // caller's box is left untouched.
  const int n = std::min(sampleCount, g_logRoom);
  if (!g_log || n <= 0) return;
  const PaintHost* host = PaintHostGet();
  const double spacing = PaintSpacing();
  Box box;
  box.Add(PaintBox{*left, *top, *right, *bottom});
  auto report = [&] {
    if (box.Empty()) return;
    *left = box.left;
    *top = box.top;
    *right = box.right;
    *bottom = box.bottom;
  };
  // A click gives one sample and so no segment; the loop over the path would draw nothing for it.
  if (n == 1) {
    int first = 1;
    PaintBox dab{0, 0, 0, 0};
    PenDab(canvas, nullptr, g_log[0].x, g_log[0].y, restore, &dab.left, &dab.top, &dab.right, &dab.bottom, spacing,
           &first);
    host->redraw(canvas, dc, dab.left, dab.top, dab.right, dab.bottom);
    box.Add(dab);
    report();
    return;
  }
  // Each midpoint is kept in the earlier of its two samples. The last sample gets none, and the
  // path never asks for one.
  for (int i = 0; i + 1 < n; ++i) {
    RimSample& a = g_log[i];
    const RimSample& b = g_log[i + 1];
    a.midX = (a.x + b.x) * 0.5f;
    a.midY = (a.y + b.y) * 0.5f;
    // Summed in 64 bits, since two large tick values could overflow an int32_t.
    a.midPressure = static_cast<int32_t>((static_cast<int64_t>(a.pressure) + b.pressure) / 2);
    a.midTime = static_cast<int32_t>((static_cast<int64_t>(a.time) + b.time) / 2);
  }
  // The path runs s0, m0, s1, m1, ..., s(n-1): 2n - 1 points.
  auto pointX = [](int k) { return k % 2 ? g_log[k / 2].midX : g_log[k / 2].x; };
  auto pointY = [](int k) { return k % 2 ? g_log[k / 2].midY : g_log[k / 2].y; };
  Paint().dabCounter = 0;
  // With n = 3 there are 5 points: s0, m0, s1, m1, s2. Even k reads sample k / 2, odd k the
  // midpoint stored in it, so the last point k = 4 is g_log[2].
  const int points = 2 * n - 1;
  for (int k = 0; k + 1 < points; ++k) {
    int first = k == 0 ? 1 : 0;
    PaintBox line{0, 0, 0, 0};
    // No device context is passed for the single lines; the screen is brought up to date by the
    // one redraw after the loop.
    PaintLine(canvas, nullptr, pointX(k), pointY(k), pointX(k + 1), pointY(k + 1), 0, restore, &line.left, &line.top,
              &line.right, &line.bottom, 0, spacing, &first);
    box.Add(line);
    ++Paint().dabCounter;
  }
  if (!box.Empty())
    host->redraw(canvas, dc, box.left - kRedrawMargin, box.top - kRedrawMargin, box.right + kRedrawMargin,
                 box.bottom + kRedrawMargin);
  report();
}

int32_t PaintStrokeRim(CanvData* canvas, int rightButton) {
  if (!canvas) return 0;
  // Checked before the undo level, so that a stroke that cannot paint
  // leaves the history and the modified mark alone.
  if (rightButton && g_EnvData.patternSource == 0) return 0;
  PaintState& paint = Paint();
  PaintBegin(canvas, 0);
  // Saved before the first dab, because Replay's undo relies on this level to take the live stroke
  // away.
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  const double spacing = PaintSpacing();
  // Replay overwrites the colour and the pen kind, so the brush's own values are copied first.
  const CurColorRec colour = paint.CurColor;
  const int32_t kind = paint.PenKind;
  paint.dabCounter = 0;
  const PaintHost* host = PaintHostGet();
  host->showCursor(0);
  void* dc = host->getDc(canvas);
  host->outlineHide(canvas);

  int count = 0;
  int first = 1;
  Box box;
  PaintSample previous{};
  for (bool firstPass = true;; firstPass = false) {
    g_Input.Wait(kPassWaitMs);
    g_Input.RemoveMouseMessage();
    // A button already up after the first wait ends the loop with count 0, and no replay follows.
    if (!ButtonHeld(rightButton)) break;
    const PaintSample s = PaintSampleAt(canvas, firstPass ? 1 : 0);
    PaintBox painted{0, 0, 0, 0};
    if (firstPass) {
      PenDab(canvas, dc, s.x, s.y, rightButton, &painted.left, &painted.top, &painted.right, &painted.bottom, spacing,
             &first);
      box.Add(painted);
      Log(&count, s);
      previous = s;
    } else if (s.x != previous.x || s.y != previous.y) {
      // The outline is hidden while the line is painted and shown again at the new position. A
      // pass without movement skips all this and logs nothing.
      host->outlineHide(canvas);
      PaintLine(canvas, dc, previous.x, previous.y, s.x, s.y, 0, rightButton, &painted.left, &painted.top,
                &painted.right, &painted.bottom, 1, spacing, &first);
      box.Add(painted);
      host->outlineShow(canvas, s.ix, s.iy);
      Log(&count, s);
      previous = s;
    }
    ++paint.dabCounter;
  }
  host->outlineHide(canvas);
  // Without a log nothing could be replayed: the live stroke stays.
  if (g_log && count > 0) Replay(canvas, dc, rightButton, count, &box, colour, kind);

  host->releaseDc(canvas, dc);
  CanvSetModified(canvas);
  host->showCursor(1);
  PaintEnd(canvas);
  host->refreshToolButton(CMD_EDIT_UNDO);
  host->refreshToolButton(CMD_EDIT_REDO);
  return 1;
}
