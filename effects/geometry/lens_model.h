// What the lens correction computes without windows: the radial model that
// moves a pixel along the line from the picture's centre by an amount that
// follows a normalised logistic curve of the radius, the correction of the
// current plane with bilinear interpolation in 1/256 steps, the fitted
// preview with its re-rendering, the distortion grid and the sliders.
//
// The map runs from a target pixel to the source position its colour comes
// from. Positions are normalised so that the two ends of the picture's
// longer axis lie at radius 1; those two points stay in place.
#pragma once

#include <cstdint>

struct CanvData;
struct c_Vms;

// The three settings, each 0..100.
struct LensParams {
  int32_t amount;
  int32_t curve;
  int32_t balance;
};
static_assert(sizeof(LensParams) == 12, "three 32-bit settings");

constexpr int kLensParamMax = 100;
// Every opening starts here; the defaults correct at once (they are not
// neutral).
constexpr LensParams kLensDefaults = {100, 50, 50};

// The model: k the amount, s the steepness and m the centre of the logistic
// curve, N the factor that keeps radius 1 in place, A the curve's scale (0:
// the curve is off and the weight is the radius itself), H1 its value at 0.
class c_Lens {
 public:
  double k, s, m, N, A, H1;
};

void LensInit(c_Lens* model);
// Settings outside 0..100 are taken at the nearest end.
void LensSetParams(c_Lens* model, int amount, int curve, int balance);
void LensSetParams(c_Lens* model, const LensParams& params);
// The curve's weight of radius r (0 at 0, 1 at 1).
double LensWeight(const c_Lens* model, double r);
// A normalised point moved in place.
void LensMapPoint(const c_Lens* model, double* x, double* y);

// The source position of pixel (x, y) of a picture of width by height.
void LensSourcePos(const c_Lens* model, int x, int y, int width, int height, double* sx, double* sy);

// A source position cut into the integer corner and 1/256 fractions of the
// bilinear interpolation, x1 and y1 the next pixels (both within the
// picture). A position outside the picture takes its edge pixel.
struct LensTap {
  int x0, y0, x1, y1;
  int fx, fy;  // 0..255
};
LensTap LensTapOf(double sx, double sy, int width, int height);
// One channel interpolated: top = p00 + (p10 - p00) * fx / 256, bottom
// likewise, then top + (bottom - top) * fy / 256, truncating toward zero.
inline int LensLerp(int p00, int p10, int p01, int p11, int fx, int fy) {
  const int top = p00 + (p10 - p00) * fx / 256;
  const int bottom = p01 + (p11 - p01) * fx / 256;
  return top + (bottom - top) * fy / 256;
}

// Corrects the canvas's current plane and, when it is a colour plane whose
// layer has an alpha image, that alpha, reading the planes as they are now.
// The outermost row and column on every side keep their pixels. Reports
// progress to the main frame every 16 rows. 0 when nothing was changed
// (no plane, or the work images could not be made).
int LensApply(c_Lens* model, CanvData* canvas, const LensParams* params);

// The fitted preview: the plane's size fitted into the box (shrunk, never
// grown), sampled by nearest pixel and, with the layer's alpha, composited
// over white. Both images are freed first and replaced by new 32-bit ones
// of that size (preview shown, source kept for the renders); what cannot be
// made stays null.
void LensBuildPreview(CanvData* canvas, int planeIndex, int boxWidth, int boxHeight, c_Vms** preview,
                      c_Vms** source);
// A new image of the source's size holding the source corrected with these
// settings; null when it cannot be made.
c_Vms* LensPreviewRender(const LensParams& params, c_Vms* source);

// The distortion grid: 16 by 16 points 10 pixels apart over a 150-pixel
// square centred in a box of width by height, moved by the model; point
// (u, v) is x[v][u], y[v][u].
constexpr int kLensGridPoints = 16;
struct LensGrid {
  int x[kLensGridPoints][kLensGridPoints];
  int y[kLensGridPoints][kLensGridPoints];
};
void LensGridPoints(const c_Lens* model, int width, int height, LensGrid* grid);

// A slider's value for the cursor at x in a track of this width (0..100),
// and the column of its knob.
int LensSliderValue(int x, int trackWidth);
int LensKnobX(int value, int trackWidth);
