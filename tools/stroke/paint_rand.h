// The one random sequence of the paint tools: the density of the row blend,
// the random tips, the stir and noise sources and the gradation dither all
// draw from it, in the order they run. It starts from a fixed seed, never
// from the clock, so the same strokes paint the same pixels in every run,
// and the test hook seeds it anew.
#pragma once

#include <cstdint>

constexpr uint32_t kPaintRandStartSeed = 1;
constexpr int kPaintRandMax = 32767;

// The next number, 0..kPaintRandMax.
int PaintRand();
// Starts the sequence again from the seed.
void PaintRandSeed(uint32_t seed);
