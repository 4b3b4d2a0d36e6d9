// What the correction dialogs compute without windows: slider steps, the
// fitted preview's images and their compositing over white. Preview and
// work images are always 32-bit, whatever the depth of the plane.
#pragma once

#include <cstdint>

struct CanvData;
struct c_Vms;

constexpr int kSliderMin = -20;
constexpr int kSliderMax = 20;

// An arrow click: up to the next multiple of 4 (capped at +20), down to the
// one before (at least -20); division truncating toward zero.
int PreviewArrowStep(int value, int up);
// The signed slider value at column x of a slider width pixels wide.
int PreviewSliderValue(int x, int width);
// The marker column of a signed value.
int PreviewSliderMarker(int value, int width);

// The level sliders of 0..40 (dodge, burn) step, read and mark the same way
// within their own range.
constexpr int kLevelMax = 40;
int PreviewLevelStep(int value, int up);
int PreviewLevelValue(int x, int width);
int PreviewLevelMarker(int value, int width);

// A 32-bit copy of an image: 8-bit values become grey pixels. Null when it
// cannot be made.
c_Vms* PreviewCopy32(c_Vms* image);
// Each colour over white through the alpha row: T[a][c] + T[255 - a][255].
void PreviewCompositeRow(uint8_t* pixels, const uint8_t* alpha, int count);
// The image composited over white through an 8-bit alpha image of its size.
void PreviewComposite(c_Vms* image, c_Vms* alpha);

// The fitted preview: the plane shrunk by nearest pixel to fit the box
// (maxWidth by maxHeight), its copy before correction and the shrunk alpha
// of a colour plane's layer. The images are replaced; what cannot be made
// stays null and the build stops there.
struct PreviewImages {
  c_Vms* preview;  // displayed, composited over white
  c_Vms* source;   // before correction and compositing
  c_Vms* alpha;    // 8-bit, or null
};
void PreviewFree(PreviewImages* images);
void PreviewFitBuild(CanvData* canvas, int planeIndex, int maxWidth, int maxHeight, PreviewImages* images);
// Only the shrunk plane, as preview and as source, without the alpha.
void PreviewFitPlane(CanvData* canvas, int planeIndex, int maxWidth, int maxHeight, PreviewImages* images);
