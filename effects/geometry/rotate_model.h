// The rotation dialog's choice, kept for the run, and the turn of its
// preview.
#pragma once

struct c_Vms;

// How the frame's rotated copy turns the picture.
enum RotateKinds { kRotateRight = 0, kRotateHalf = 1, kRotateLeft = 2, kRotateFree = 3, kRotateKinds = 4 };
constexpr float kRotateAngleMin = 0.0f;
constexpr float kRotateAngleMax = 359.99f;
constexpr float kRotateFirstAngle = 45.0f;

// The choice (0 at the start of the run) and the free angle in degrees.
extern int RotateKind;
extern float RotateAngle;

// The first call of the run sets the free angle to 45 degrees; later calls
// keep the choice as the last dialog left it.
void RotateFirstOpening();

// A new image of the source turned the chosen way: kinds 0..2 by a quarter
// turn clockwise, a half turn or a quarter turn counter-clockwise, the free
// angle clockwise into the rotated bounding box. Null for an unknown kind or
// when the image cannot be made.
c_Vms* RotatePreviewTurn(c_Vms* source, int kind, float angle);
