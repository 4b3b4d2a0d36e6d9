// The bilinear arithmetic of the samplers, shared by the per-pixel samplers
// and the row-wise rotations so that both give the same bytes.
#pragma once

// Splits a sampling position into its pixel and its fraction. A position
// just left of (or above) the first pixel, between -1 and 0, truncates to
// pixel 0; its fraction is taken as 0 so that the sample is that edge pixel
// instead of an extrapolation beyond 0..255.
inline double SampleFraction(double position, int pixel) {
  const double f = position - pixel;
  return f > 0.0 ? f : 0.0;
}

// Colour channels: (br + tl - bl - tr) fx fy + (bl - tl) fy + (tr - tl) fx + tl, truncated.
inline int BilinearRgbChannel(int tl, int tr, int bl, int br, double fx, double fy) {
  return static_cast<int>((br + tl - bl - tr) * fx * fy + (bl - tl) * fy + (tr - tl) * fx + tl);
}

// Mask values: d00 + fx (d10 - d00) + fy (d01 - d00) + fx fy (d11 + d00 - d10 - d01), truncated.
inline int BilinearMaskValue(int d00, int d10, int d01, int d11, double fx, double fy) {
  return static_cast<int>(d00 + fx * (d10 - d00) + fy * (d01 - d00) + fx * fy * (d11 + d00 - d10 - d01));
}
