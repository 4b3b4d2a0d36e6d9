/*
 * Computes where the text panel's controls go and converts between slider values and pixels,
 * without calling Windows. The layout lists the same controls on every call, giving hidden ones
 * size zero, so that applying the whole list both hides and restores them. Only widths follow the
 * panel; rows are fixed. The two slider functions share a travel of width - 9 pixels and a thumb
 * centre 4 pixels in, and must be changed together.
 */
#include "tools/text/text_panel_layout.h"

#include <algorithm>

#include "tools/text/sticker_block.h"

namespace {

struct Placer {
  // The caller's array, which needs room for every Put, hidden controls included, as nothing
  // checks n.
  TextItemPlace* places;
  int n = 0;
  void Put(int id, int x, int y, int width, int height) { places[n++] = {id, x, y, width, height}; }
  void Hide(int id, int x = 0, int y = 0) { Put(id, x, y, 0, 0); }
  // The item at its place, or hidden there.
  void PutIf(bool shown, int id, int x, int y, int width, int height) {
    if (shown) Put(id, x, y, width, height);
    else Hide(id, x, y);
  }
};

}  // namespace

int TextPanelLayout(int W, bool japanese, int shadowOn, int frameType, int backingOn, TextItemPlace* places) {
  Placer p{places};
  p.Put(IDC_TEXT_EDIT_LABEL, 16, 12, W - 32, 12);
  p.Put(IDC_TEXT_EDIT, 16, 28, W - 32, 56);
  p.Put(IDC_TEXT_FACE1_LABEL, 16, 98, 78, 12);
  // For a combo box the height includes the opened list, so 144 overlaps the rows below only while
  // it is dropped down.
  p.Put(IDC_TEXT_FACE1, 94, 96, W - 110, 144);
  if (japanese) {
    p.Put(IDC_TEXT_FACE2_LABEL, 16, 122, 78, 12);
    p.Put(IDC_TEXT_FACE2, 94, 120, W - 110, 144);
    p.Put(IDC_TEXT_STYLE_LABEL, 16, 166, 48, 12);
    p.Put(IDC_TEXT_STYLE, 64, 164, 104, 96);
    p.Put(IDC_TEXT_FRAME_LABEL, 190, 166, 24, 12);
    p.Put(IDC_TEXT_FRAME, 214, 164, 72, 144);
  } else {
    p.Hide(IDC_TEXT_FACE2_LABEL);
    p.Hide(IDC_TEXT_FACE2);
    p.Put(IDC_TEXT_STYLE_LABEL, 16, 134, 48, 12);
    p.Put(IDC_TEXT_STYLE, 94, 132, W - 110, 96);
    p.Put(IDC_TEXT_FRAME_LABEL, 16, 170, 24, 12);
    p.Put(IDC_TEXT_FRAME, 94, 168, W - 110, 144);
  }
  p.Put(IDC_TEXT_SHADOW, 16, 228, 64, 22);
  p.Put(IDC_TEXT_OK, 81, 436, 102, 22);
  p.Put(IDC_TEXT_CANCEL, 185, 436, 102, 22);

  const bool shadow = shadowOn != 0;
  p.PutIf(shadow, IDC_TEXT_SHADOW_X_LABEL, 88, 228, 16, 12);
  p.PutIf(shadow, IDC_TEXT_SHADOW_X, 104, 228, 144, 12);
  p.PutIf(shadow, IDC_TEXT_SHADOW_X_VALUE, 268, 228, 32, 12);
  p.PutIf(shadow, IDC_TEXT_SHADOW_Y_LABEL, 88, 248, 16, 12);
  p.PutIf(shadow, IDC_TEXT_SHADOW_Y, 104, 248, 144, 12);
  p.PutIf(shadow, IDC_TEXT_SHADOW_Y_VALUE, 268, 248, 32, 12);
  p.PutIf(shadow, IDC_TEXT_BLUR_LABEL, 136, 296, 48, 12);
  p.PutIf(shadow, IDC_TEXT_BLUR, 184, 296, 64, 12);
  p.PutIf(shadow, IDC_TEXT_BLUR_VALUE, 268, 296, 32, 12);
  if (shadow) p.Put(IDC_TEXT_SHADOW_COLOR, 40, 286, 80, 20);
  else p.Hide(IDC_TEXT_SHADOW_COLOR, 156, 0);

  // A rectangle frame hides the thickness, frame colour and backing controls together; the backing
  // colour also needs the backing turned on.
  const bool framed = frameType != kTextFrameRect;
  p.PutIf(framed, IDC_TEXT_THICKNESS_LABEL, 16, 334, 86, 12);
  p.PutIf(framed, IDC_TEXT_THICKNESS, 108, 334, 32, 20);
  p.PutIf(framed, IDC_TEXT_THICKNESS_SPIN, 140, 334, 10, 20);
  p.PutIf(framed, IDC_TEXT_FRAME_COLOR, 164, 334, 104, 20);
  p.PutIf(framed, IDC_TEXT_BACKING, 16, 382, 96, 22);
  p.PutIf(framed && backingOn, IDC_TEXT_BACKING_COLOR, 164, 384, 104, 20);
  return p.n;
}

int TextSliderThumb(int value, int min, int max, int width) {
  // An empty range would divide by zero below.
  if (max <= min) return 0;
  return (value - min) * (width - 9) / (max - min);
}

int TextSliderValue(int x, int min, int max, int width) {
  if (width <= 9) return min;
  // Multiplying by the number of values gives each an almost equal strip. For 0..10 and width 64,
  // x = 31 gives 27 * 11 / 55 = 5, the value whose thumb is centred there; x = 59 gives 11, which
  // the clamp brings back to 10.
  const int value = min + (x - 4) * (max - min + 1) / (width - 9);
  return std::min(max, std::max(min, value));
}
