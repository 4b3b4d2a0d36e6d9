// The texture dialog's values for the run: the size and spacing
// percentages with their maxima, the rotation and the sizes remembered for
// transparent and opaque textures. The texture page's dialog sets them; the
// stroke loop of the paint tools reads the spacing at which it stamps a
// transparent pattern (TexStampDistance). Nothing of it is saved.
#pragma once

#include <cstdint>

struct c_Vms;

enum TexRotation { kTexRotateNone = 0, kTexRotateRight = 1, kTexRotateHalf = 2, kTexRotateLeft = 3, kTexRotateFree = 4 };

struct TexResizeState {
  c_Vms* preview;       // the caller's 24-bit preview; only while the dialog runs
  int32_t transparent;  // the texture's mask has a value below 255
  int32_t size, sizeMax;        // per cent; 50,000 / the preview's larger side
  int32_t spacing, spacingMax;  // per cent of the pattern's mean side; 100,000 / the larger side
  int32_t rotation;             // TexRotation
  float angle;                  // degrees 0..359.99 of the free rotation
  int32_t rememberedTransparent, rememberedOpaque;
  int32_t firstTransparent, firstOpaque;  // 1 until the first opening of each kind
  int32_t timerId;                        // the panel's re-draw timer, -1 for none
};

extern TexResizeState g_TexResizeState;

// The slider's smallest value and the step a Shift drag or a right drag
// keeps to.
constexpr int kTexSliderMin = 5, kTexSliderStep = 5;
constexpr float kTexAngleMax = 359.99f;

// The state at the start of the run.
void TexResizeInit(TexResizeState& s);
// Takes the preview's size and kind: the two maxima from its larger side.
void TexResizeBegin(TexResizeState& s, int width, int height, int transparent);
// The values a dialog opens with: the first opening of a kind gives 15 and
// 112 (transparent) or 100 (opaque), each held to its maximum; later ones the
// size remembered for the kind (held to the maximum), the spacing as last
// set. The angle and rotation start at 0.
void TexResizeOpen(TexResizeState& s);
// The reset button: size 15 and spacing 112 held to their maxima, for opaque
// textures too; no rotation.
void TexResizeReset(TexResizeState& s);
// The dialog has ended (OK or not): the size is remembered for its kind and
// the preview is forgotten.
void TexResizeClose(TexResizeState& s);

// The value of a slider of track width w for a cursor x: at least 5, the
// maximum once 5 or more reaches it, a multiple of 5 when `step` is set
// (Shift with the left button, or the right button).
int TexSliderValue(int x, int trackWidth, int max, int step);
// Where the knob of a slider stands.
int TexKnobX(int trackWidth, int value, int max);
// A side scaled by a percentage, at least 1 pixel.
int TexScaledSide(int side, int percent);
// The stroke's distance between two stamps of a transparent pattern:
// ((width + height) / 2) * spacing / 100.
int TexStampDistance(int patternWidth, int patternHeight, int spacing);
