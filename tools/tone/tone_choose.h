// What the gradation dialog does to the gradation settings, without a
// window: choosing one shape, the angle bar's arithmetic and the shape
// previews of its buttons.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kToneDlgShapes = 7;  // the shapes of the dialog's buttons, 0..6
constexpr int kToneAngleMax = 359;

// Clears all twenty choices, frees the mask's texture and switches the
// shape on (0..6; others leave every choice off).
void ToneChooseShape(int shape);
// 1 while any of the twenty choices is on.
int ToneAnyChoice();

// The thumb's x in a bar w pixels wide for the angle: (w - 9) angle / 359 + 4.
int ToneAngleThumbX(int angle, int w);
// The angle of a cursor at x in the bar: (x - 4) 359 / (w - 9), held to
// 0..359 (0 for a bar too narrow to drag in).
int ToneAngleAtX(int x, int w);

// The preview of one shape over a w by h button: grey 255 - strength per
// pixel (blue, green, red, 0), row-major from the top, drawn with the
// current angle and dithering and only that shape on; the choices are the
// same afterwards.
std::vector<uint32_t> ToneShapePreview(int shape, int w, int h);
