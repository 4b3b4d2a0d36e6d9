// The rim pen: the stroke of a preset with the rim-pen shape, a line with a
// rim of the preset's rim colour. While the button is down the stroke is
// drawn live with the brush and its samples are logged; after the release
// the live stroke is undone and the logged path is drawn twice, at full
// size in the rim colour and at 0.8 of the size in the brush's own colour,
// which leaves a band of rim colour about a tenth of the pen's width on
// each side. The stroke undoes as one step.
#pragma once

#include <cstddef>
#include <cstdint>

struct CanvData;

// One logged sample (32 bytes); the replay writes the midpoint with the
// next sample into the second half.
struct RimSample {
  float x, y;         // canvas position, sub-pixel
  int32_t pressure;   // 255 for every logged sample
  int32_t time;       // millisecond tick of the sample
  float midX, midY;
  int32_t midPressure, midTime;
};
static_assert(sizeof(RimSample) == 32, "a rim-pen sample is 32 bytes");

// The log block the program allocates at start-up and its size.
constexpr size_t kRimLogBytes = 1025600;
// Samples after this index are drawn live but not logged.
constexpr int kRimLastLogged = 31995;

// Hands the stroke its log block (null: no log; a rim stroke then keeps its
// live drawing as it is).
void PaintRimLogSet(void* block, size_t bytes);

// The stroke: 0 for a right-button stroke without a restore source (which
// paints nothing and records no undo level), else 1. The caller sets the
// opacity to 255 for its length.
int32_t PaintStrokeRim(CanvData* canvas, int rightButton);
// Draws the first sampleCount logged samples once with the current brush:
// one dab for a single sample, else lines through the samples and their
// midpoints. The box (left, top inclusive, right, bottom exclusive) comes
// in holding what is to be redrawn already and is widened by the replay,
// then redrawn 8 pixels wider on every side.
void PaintRimReplay(CanvData* canvas, void* dc, int restore, int sampleCount, int* left, int* top, int* right,
                    int* bottom);
