// Where the text panel puts its controls for the settings, and the
// arithmetic of its mini sliders.
#include <gtest/gtest.h>

#include <map>

#include "res/ids.h"
#include "tools/text/sticker_block.h"
#include "tools/text/text_panel_layout.h"

namespace {

// Runs the panel's layout at a width of 304 and looks the results up by control id, then checks
// the slider functions with plain numbers, so no window is made. Places turns the array the layout
// fills into a map and reports an id that comes twice. An id the layout leaves out reads through
// the map's operator[] as a value-initialised place, which Shown takes as hidden, just like a
// control of zero size.
std::map<int, TextItemPlace> Places(bool japanese, int shadow, int frame, int backing) {
  TextItemPlace places[kTextPanelPlaces];
  const int n = TextPanelLayout(304, japanese, shadow, frame, backing, places);
  std::map<int, TextItemPlace> byId;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(byId.count(places[i].id), 0u) << "placed twice: " << places[i].id;
    byId[places[i].id] = places[i];
  }
  return byId;
}

bool Shown(const TextItemPlace& p) { return p.width > 0 && p.height > 0; }

TEST(TextPanelLayout, PlacesTheRowsByLanguage) {
  // The edit box ends at 16 + 272 = 288, which leaves 16 pixels on the right as on the left.
  // Without Japanese the second face row is gone, so the style list moves up from y 164 to 132,
  // and style and frame take a row each.
  struct Case {
    bool japanese;
    int id, x, y, width, height;
  } cases[] = {
      {true, IDC_TEXT_EDIT, 16, 28, 272, 56},      {true, IDC_TEXT_FACE1, 94, 96, 194, 144},
      {true, IDC_TEXT_FACE2, 94, 120, 194, 144},   {true, IDC_TEXT_STYLE, 64, 164, 104, 96},
      {true, IDC_TEXT_FRAME, 214, 164, 72, 144},   {false, IDC_TEXT_FACE2, 0, 0, 0, 0},
      {false, IDC_TEXT_STYLE, 94, 132, 194, 96},   {false, IDC_TEXT_FRAME, 94, 168, 194, 144},
      {false, IDC_TEXT_FRAME_LABEL, 16, 170, 24, 12}, {true, IDC_TEXT_OK, 81, 436, 102, 22},
      {true, IDC_TEXT_CANCEL, 185, 436, 102, 22},  {false, IDC_TEXT_SHADOW, 16, 228, 64, 22},
  };
  for (const Case& c : cases) {
    const TextItemPlace p = Places(c.japanese, 1, kTextFrameNone, 1)[c.id];
    EXPECT_EQ(p.x, c.x) << c.id;
    EXPECT_EQ(p.y, c.y) << c.id;
    EXPECT_EQ(p.width, c.width) << c.id;
    EXPECT_EQ(p.height, c.height) << c.id;
  }
}

TEST(TextPanelLayout, ShowsTheShadowAndFrameRowsAsTheSettingsAsk) {
  const int shadowRows[] = {IDC_TEXT_SHADOW_X_LABEL, IDC_TEXT_SHADOW_X, IDC_TEXT_SHADOW_X_VALUE,
                            IDC_TEXT_SHADOW_Y_LABEL, IDC_TEXT_SHADOW_Y, IDC_TEXT_SHADOW_Y_VALUE,
                            IDC_TEXT_BLUR_LABEL,     IDC_TEXT_BLUR,     IDC_TEXT_BLUR_VALUE,
                            IDC_TEXT_SHADOW_COLOR};
  const int frameRows[] = {IDC_TEXT_THICKNESS_LABEL, IDC_TEXT_THICKNESS, IDC_TEXT_THICKNESS_SPIN,
                           IDC_TEXT_FRAME_COLOR, IDC_TEXT_BACKING};
  // The frame rows depend on the frame kind alone: the rectangle hides them. The backing colour
  // needs both another kind and backing on, hence a circle with backing 0 and a rectangle with
  // backing 1.
  struct Case {
    int shadow, frame, backing;
    bool shadowShown, frameShown, backingColourShown;
  } cases[] = {
      {1, kTextFrameNone, 1, true, true, true},     {0, kTextFrameNone, 1, false, true, true},
      {1, kTextFrameCircle, 0, true, true, false},  {1, kTextFrameRect, 1, true, false, false},
      {0, kTextFrameRect, 0, false, false, false},
  };
  for (const Case& c : cases) {
    auto places = Places(true, c.shadow, c.frame, c.backing);
    for (int id : shadowRows) EXPECT_EQ(Shown(places[id]), c.shadowShown) << id << " shadow " << c.shadow;
    for (int id : frameRows) EXPECT_EQ(Shown(places[id]), c.frameShown) << id << " frame " << c.frame;
    EXPECT_EQ(Shown(places[IDC_TEXT_BACKING_COLOR]), c.backingColourShown) << c.frame << " " << c.backing;
    EXPECT_TRUE(Shown(places[IDC_TEXT_SHADOW]));
  }
  auto places = Places(true, 1, kTextFrameNone, 1);
  EXPECT_EQ(places[IDC_TEXT_SHADOW_COLOR].x, 40);
  EXPECT_EQ(places[IDC_TEXT_SHADOW_COLOR].y, 286);
  EXPECT_EQ(places[IDC_TEXT_BACKING_COLOR].y, 384);
  EXPECT_EQ(places[IDC_TEXT_BLUR].width, 64);
}

TEST(TextSlider, ThumbAndDragFollowTheRange) {
  // The shadow offset's slider is 144 pixels wide for -20..20.
  EXPECT_EQ(TextSliderThumb(-20, -20, 20, 144), 0);
  // The thumb's position ends at 135, 9 pixels short of the width. Zero lies 20 steps of 40 into
  // the range: 135 * 20 / 40 is 67.5, cut to 67.
  EXPECT_EQ(TextSliderThumb(20, -20, 20, 144), 135);
  EXPECT_EQ(TextSliderThumb(0, -20, 20, 144), 67);
  struct Case {
    int x, value;
  } cases[] = {{-50, -20}, {0, -20}, {4, -20}, {72, 0}, {143, 20}, {500, 20}};
  for (const Case& c : cases) EXPECT_EQ(TextSliderValue(c.x, -20, 20, 144), c.value) << c.x;
  // The blur's is 64 pixels wide for 0..10.
  EXPECT_EQ(TextSliderValue(200, 0, 10, 64), 10);
  EXPECT_EQ(TextSliderValue(-3, 0, 10, 64), 0);
  EXPECT_EQ(TextSliderThumb(10, 0, 10, 64), 55);
}

}  // namespace
