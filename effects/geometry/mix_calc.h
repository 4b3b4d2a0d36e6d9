// Compositing another canvas's picture onto a canvas: the settings of the
// compositing dialog, the blend of its preview, the placement of the
// source in the preview and on the canvas, its sliders, and the
// composition itself, which adds the source as a new layer.
//
// The source is the current colour plane of the other canvas inside its
// committed selection's box (the whole canvas without a selection), its
// effective alpha cut by the selection, scaled by nearest sampling to the
// size in percent. One gradation pattern, a shape of the gradation mask,
// fades it while the preview and the composition run; the mask's own
// choices are put back afterwards.
#pragma once

#include <cstdint>

#include "tools/tone/tone.h"

struct CanvData;
struct DibRec;
struct c_Vms;

// Pattern 0 is none; pattern k (1..7) is gradation shape k - 1.
constexpr int kMixPatternCount = 8;
// At least this many pixels of the source overlap the canvas each way.
constexpr int kMixMinOverlap = 10;

struct MixSettings {
  int32_t opacity;  // percent, 0..100
  int32_t size;     // percent, 0..100
  int32_t pattern;  // 0..7
  int32_t x, y;     // the source's top-left corner in canvas pixels
};

// The fitted preview in the view and the scaled source, as the last
// preview left them.
struct MixViewGeom {
  int32_t fitWidth, fitHeight;  // the fitted picture
  int32_t offX, offY;           // its top-left corner in the view
  int32_t srcWidth, srcHeight;  // the scaled source in canvas pixels
};

struct MixRect {
  int32_t left, top, width, height;
};

// The paint opacity of an opacity in percent.
int MixOpacityByte(int opacity);
// A side scaled by size percent; at least 1.
int MixScaledSide(int size, int side);

// While it lives, only the pattern's gradation shape is switched on among
// the canvas's fifteen gradation choices; it puts the choices back.
class MixToneScope {
 public:
  explicit MixToneScope(int pattern);
  ~MixToneScope();
  MixToneScope(const MixToneScope&) = delete;
  MixToneScope& operator=(const MixToneScope&) = delete;

 private:
  int32_t m_saved[kToneCanvasChoices];
};

// Blends n source pixels into the background row in place: with
// a = T[alpha][opacityByte], each channel becomes
// min(255, T[back][255 - a] + T[source][a]). Rows of 4-byte pixels; the
// fourth byte of the background stays.
void MixBlendRow(uint8_t* back, const uint8_t* source, const uint8_t* alpha, int n, int opacityByte);

// The source of a canvas at size percent: its colour and alpha images, new
// and the caller's. 0 (both null) when either cannot be made.
int MixTakeSource(CanvData* source, int size, c_Vms** colour, c_Vms** alpha);
// The source taken at a size, kept for the repaints that do not change
// it, so that a large source is extracted and scaled once rather than on
// every repaint. Take gives the images of the source at size percent, made
// anew only when the source or the size differs from the last (the cache
// keeps them; the caller does not free them); false when they cannot be
// made. Drop frees them, for a source that may change or end.
class MixSourceCache {
 public:
  MixSourceCache() = default;
  ~MixSourceCache() { Drop(); }
  MixSourceCache(const MixSourceCache&) = delete;
  MixSourceCache& operator=(const MixSourceCache&) = delete;
  bool Take(CanvData* source, int size, c_Vms** colour, c_Vms** alpha);
  void Drop();

 private:
  CanvData* m_source = nullptr;
  int m_size = 0;
  c_Vms* m_colour = nullptr;
  c_Vms* m_alpha = nullptr;
};

// The preview picture: the target's layers over white with the source
// blended in as the settings say, as a new 32-bit record of the target's
// size fitted into maxWidth by maxHeight (a smaller target keeps its size;
// rows and columns by nearest sampling), made a canvas row at a time; the
// scaled source's size goes to *srcWidth, *srcHeight. Null when the
// composite or the source cannot be made.
DibRec* MixPreviewImage(CanvData* target, CanvData* source, const MixSettings& settings, int* srcWidth,
                        int* srcHeight, int maxWidth = INT32_MAX, int maxHeight = INT32_MAX);
// The same with the source taken through the cache.
DibRec* MixPreviewImage(CanvData* target, MixSourceCache* cache, CanvData* source, const MixSettings& settings,
                        int* srcWidth, int* srcHeight, int maxWidth, int maxHeight);

// The source's frame in the view for a target of tw by th pixels.
MixRect MixFrameInView(const MixViewGeom& geom, int x, int y, int tw, int th);
// The canvas position of a frame dropped with its corner at (left, top) of
// the view, kept so that kMixMinOverlap pixels of the source overlap the
// canvas each way.
void MixDropPosition(const MixViewGeom& geom, int left, int top, int tw, int th, int* x, int* y);

// The sliders of the panel: the value 0..100 under a cursor at x of a track
// of that width, and the knob's centre for a value.
int MixSliderValue(int cursorX, int trackWidth);
int MixKnobX(int value, int trackWidth);

// The composition: the source added to the target as a new layer at
// (x, y) through the floating paste's painting, under the settings'
// opacity (the paint opacity is put back after) and pattern; the empty new
// layer is recorded as an undo level and the canvas marked modified. The
// new layer is then framed for the layer tool and made current. The new
// colour plane's index; 0 when no layer could be added (nothing changed);
// -1 when the source could not be taken (nothing changed).
int MixCompose(CanvData* target, CanvData* source, const MixSettings& settings);
