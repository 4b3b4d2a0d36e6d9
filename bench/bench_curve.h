// The tone curve the benchmarks apply: an S-curve through five points in
// the RGB channel.
#pragma once

#include "effects/crct/crct_data.h"
#include "effects/crct/curve_lut.h"

inline CrctData BenchSCurve() {
  CrctData r{};
  r.pointCount = 5;
  r.method = kCrctBezier;
  r.channelMode = kCrctRgb;
  CurveReset(&r);
  r.points[1][1] = 40;
  r.points[3][1] = 215;
  CurveBuild(&r, nullptr, nullptr);
  return r;
}
