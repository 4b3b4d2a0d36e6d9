#include "tools/stroke/paint_rand.h"

namespace {
// The linear congruential step of the Windows C library's rand(), of which
// bits 16..30 are handed out; the same on every build.
uint32_t g_state = kPaintRandStartSeed;
}  // namespace

int PaintRand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void PaintRandSeed(uint32_t seed) { g_state = seed; }
