// What the corrections of the whole canvas compute, without their dialogs:
// the geometry of a larger or smaller canvas, the alpha cut inside the
// selection, the mirrors of every plane and the copy of one channel of the
// current layer into another. Platform-free; the dialogs are canvas.h.
#pragma once

#include <cstdint>

struct CanvData;
struct NewCanvReq;

// ---- Canvas size -----------------------------------------------------------

enum CanvSide { kSideLeft = 0, kSideRight = 1, kSideTop = 2, kSideBottom = 3 };
constexpr int kCanvSideMin = 1;
constexpr int kCanvSideMax = 1000;

// One side of the canvas-size settings, kept for the run.
struct CanvSideSetting {
  int32_t on;         // 0: the side is not changed
  int32_t amount;     // pixels, kCanvSideMin..kCanvSideMax
  int32_t direction;  // 0 grow, 1 shrink
};
extern CanvSideSetting g_CanvSides[4];  // CanvSide order; 8 pixels to grow, off

// Fills the request's layers from the canvas and the four sides: a layer
// that covers the whole canvas takes the new size and shifts its content by
// the left and top amounts; every other layer keeps its size and moves with
// the left and top edges. 1, or 0 when any layer would get a size of 0 or
// less (string 6000 is then shown and the request's layers are not
// filled).
int CanvResizeCompute(const CanvData* canvas, const CanvSideSetting sides[4], NewCanvReq* req);

// ---- Alpha cut and mirrors -------------------------------------------------

// Inside the committed selection's box, makes the selected part of the
// current layer's alpha plane transparent: fully selected pixels get
// 255 - paint opacity, partly selected ones keep their alpha weighed by how
// far they lie outside (T[s][a]); the colours stay. Repaints the canvas and
// sends the frame a status reset. Returns 1.
int SelClearAlpha(CanvData* canvas);
// The alpha cut of the Cut command: one undo level of the current layer's
// colour plane (which stands for its alpha, whichever plane is current),
// the canvas marked modified, then SelClearAlpha. Returns 1.
int SelCutAlpha(CanvData* canvas);
// Mirror every plane of every layer in place, left to right or top to
// bottom, with the layers' positions mirrored in the canvas. Return 1.
int CanvFlipH(CanvData* canvas);
int CanvFlipV(CanvData* canvas);

// ---- Channel copy ----------------------------------------------------------

// Channel codes of the copy's entries.
enum ChCode {
  kChRed = 0,
  kChGreen = 1,
  kChBlue = 2,
  kChAlpha = 4,
  kChValue = 5,   // brightness: the largest of red, green and blue
  kChArea = 6,    // the selection mask
  kChMask1 = 10,  // masks 1..5 are planes 2..6: code 9 + n
};

struct ChEntry {
  char text[64];
  int32_t code;
};
constexpr int kChEntryMax = 11;

// The entries of both lists for the current layer, in list order: red,
// green, blue, brightness, the layer alpha when the layer has one, the
// masks that exist, the selection. Their count.
int ChCopyEntries(CanvData* canvas, ChEntry entries[kChEntryMax]);
// The code of a list's choice among the entries: the fixed names exactly,
// the numbered mask names without regard to case; -1 when none matches.
int ChCopyCode(const ChEntry* entries, int count, const char* choice);
// Copies channel source into channel target over the current layer's
// rectangle, inverted when asked, only where selected when insideOnly is
// set (weighed by the selection there). A selection target starts from a
// mask with everything selected and becomes a mask-only selection. Returns
// 1, or 0 for codes that name no channel of the layer.
int ChCopyApply(CanvData* canvas, int source, int target, int invert, int insideOnly);

// Settings of the dialog, kept for the run: invert 0, inside only 1.
extern int32_t g_ChCopyInvert;
extern int32_t g_ChCopyInside;
