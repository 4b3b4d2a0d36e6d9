// Where the controls of the text panel go, and the arithmetic of its mini
// sliders; the panel's window code applies them.
#pragma once

#include "res/ids.h"

struct TextItemPlace {
  int id;
  int x, y, width, height;
};

// The most places TextPanelLayout gives.
constexpr int kTextPanelPlaces = 32;

// The places for the panel's client width: the fixed rows (the face rows
// side by side when the program runs in Japanese), then the shadow rows and
// the frame rows as the settings show them (hidden ones get size 0). The
// caller has already switched the backing paper off for a rectangle frame.
// The number of places.
int TextPanelLayout(int clientWidth, bool japanese, int shadowOn, int frameType, int backingOn,
                    TextItemPlace* places);

// The x of the thumb of a mini slider width pixels wide for the value, and
// the value for a cursor at x, clamped to min..max.
int TextSliderThumb(int value, int min, int max, int width);
int TextSliderValue(int x, int min, int max, int width);
