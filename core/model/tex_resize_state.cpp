/*
 * Keeps the texture dialog's percentages within maxima that shrink as the preview grows, and
 * converts between slider positions and values. TexResizeBegin has to set the maxima and the kind
 * before TexResizeOpen or TexResizeReset uses them; TexResizeClose stores the size from which the
 * next opening of that kind starts.
 */
#include "core/model/tex_resize_state.h"

#include <algorithm>

TexResizeState g_TexResizeState = {nullptr, 0, 100, 100, 112, 112, 0, 0.0f, 0, 0, 1, 1, -1};

namespace {
constexpr int kSizeBase = 50000, kSpacingBase = 100000;
constexpr int kFirstSize = 15, kFirstSpacing = 112, kFirstOpaqueSize = 100;
int Divisor(int n) { return n > 0 ? n : 1; }
// A maximum below 5 lowers the minimum with it: max 3 gives 3 for every value.
int HeldTo(int value, int max) { return std::max(std::min(kTexSliderMin, max), std::min(value, max)); }
}  // namespace

void TexResizeInit(TexResizeState& s) {
  s = TexResizeState{nullptr, 0, 100, 100, 112, 112, 0, 0.0f, 0, 0, 1, 1, -1};
}

void TexResizeBegin(TexResizeState& s, int width, int height, int transparent) {
  const int side = Divisor(std::max(width, height));
  // A larger side of 1000 gives maxima of 50 and 100; a side above 50,000 would divide to 0, hence
  // the floor of 1.
  s.sizeMax = std::max(1, kSizeBase / side);
  s.spacingMax = std::max(1, kSpacingBase / side);
  s.transparent = transparent ? 1 : 0;
}

void TexResizeOpen(TexResizeState& s) {
  if (s.transparent) {
    if (s.firstTransparent) {
      s.size = std::min(s.sizeMax, kFirstSize);
      s.spacing = std::min(s.spacingMax, kFirstSpacing);
      s.firstTransparent = 0;
    } else {
      s.size = HeldTo(s.rememberedTransparent, s.sizeMax);
      s.spacing = HeldTo(s.spacing, s.spacingMax);
    }
  } else if (s.firstOpaque) {
    s.size = std::min(s.sizeMax, kFirstOpaqueSize);
    // An opaque opening leaves the spacing as it was.
    s.firstOpaque = 0;
  } else {
    s.size = HeldTo(s.rememberedOpaque, s.sizeMax);
  }
  s.angle = 0.0f;
  s.rotation = kTexRotateNone;
}

void TexResizeReset(TexResizeState& s) {
  s.size = std::min(s.sizeMax, kFirstSize);
  s.spacing = std::min(s.spacingMax, kFirstSpacing);
  s.angle = 0.0f;
  s.rotation = kTexRotateNone;
}

void TexResizeClose(TexResizeState& s) {
  (s.transparent ? s.rememberedTransparent : s.rememberedOpaque) = s.size;
  s.preview = nullptr;
}

int TexSliderValue(int x, int trackWidth, int max, int step) {
  int v = static_cast<int>(static_cast<int64_t>(max) * (x - 4) / Divisor(trackWidth - 9));
  if (std::max(v, kTexSliderMin) >= max) v = max;
  else v = std::max(v, kTexSliderMin);
  // Rounding down comes after the cap, so a maximum of 53 yields 50 when stepping; values below 5
  // stay, or they would become 0.
  if (step && v >= kTexSliderStep) v -= v % kTexSliderStep;
  return v;
}

int TexKnobX(int trackWidth, int value, int max) {
  return static_cast<int>(static_cast<int64_t>(trackWidth - 9) * value / Divisor(max));
}

int TexScaledSide(int side, int percent) {
  return std::max(1, static_cast<int>(static_cast<int64_t>(side) * percent / 100));
}

int TexStampDistance(int patternWidth, int patternHeight, int spacing) {
  // A 64 by 32 pattern at 112 per cent gives 48 * 112 / 100 = 53.
  return static_cast<int>((static_cast<int64_t>(patternWidth) + patternHeight) / 2 * spacing / 100);
}
