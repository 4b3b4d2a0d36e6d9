// The arithmetic of the option pages and icon panels that belong with the
// brush panel: where their buttons stand, which selections the fill and
// stroke buttons serve, the range page's threshold ramp and the captions of
// its layer and plane buttons. Pure functions.
#pragma once

constexpr int kIconSide = 22;

struct IconPos {
  int x, y;
};

// The top-left corner of button index: from (2, 2), perLine to a row when
// the panel runs along a row (else to a column); with gapAfter >= 0 the
// buttons after that index stand one button further on.
IconPos IconButtonPos(int index, int perLine, bool alongRow, int gapAfter);

// Whether the committed selection of this kind can be filled or stroked
// from the fill and stroke panel.
bool SelKindCanFill(int kind);
bool SelKindCanStroke(int kind);

// The range ramp of width w: the threshold's marker column and the
// threshold under column x (0..255).
int RangeMarkX(int threshold, int width);
int RangeThresholdAt(int x, int width);
// One step of the right button: the threshold moved by one toward the one
// under the cursor.
int RangeStepToward(int threshold, int target);

// The caption of the range page's layer button for the layer choice (-2 as
// seen, -1 current, else the layer's name, given), and of its plane button.
void RangeLayerCaption(int layer, const char* layerName, char* out, int capacity);
void RangePlaneCaption(int layer, int plane, char* out, int capacity);
