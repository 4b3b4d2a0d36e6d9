// The current painting colour, CurColor of the paint settings, held in four
// models at once.
#pragma once

enum CurColorSource { kColorFromRgb = 0, kColorFromCmy = 1, kColorFromHsv = 2, kColorFromHls = 3 };

// Id of the colour swatch on the tool-options bar.
constexpr int kOptBarSwatchId = 120;

// Called after the caller wrote one model of CurColor (the source): drops the
// paint-source images of the paint settings, so that a brush paints the new
// colour at once, repaints the swatch of the tool-options bar and recomputes
// the other three models from the source (hues in degrees). A source outside
// 0..3 recomputes nothing.
void SetCurColor(int source);
