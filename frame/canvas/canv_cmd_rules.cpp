#include "frame/canvas/canv_cmd_rules.h"

#include <algorithm>

namespace {

constexpr int kZoomPresetFirst = 11031;
constexpr double kZoomPresets[] = {10, 25, 50, 75, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
constexpr int kZoomPresetCount = sizeof(kZoomPresets) / sizeof(kZoomPresets[0]);

struct IdRange {
  int first, last;
};

constexpr IdRange kKeepSelMask[] = {
    {10001, 10001}, {10018, 10018}, {11011, 11011}, {11013, 11015}, {11017, 11018}, {11020, 11020},
    {11022, 11022}, {11031, 11045}, {12000, 12004}, {13000, 13001}, {20500, 20500}, {21028, 21028},
    {21065, 21065}, {23000, 23002}, {25000, 25002},
};

}  // namespace

bool CanvCommandRebuildsSelMask(int id) {
  for (const IdRange& r : kKeepSelMask)
    if (id >= r.first && id <= r.last) return false;
  return true;
}

double CanvZoomIn(double zoom) { return std::min(zoom + 10, 1000.0); }
double CanvZoomOut(double zoom) { return std::max(zoom - 10, 10.0); }

double CanvZoomPreset(int id) {
  const int k = id - kZoomPresetFirst;
  return k >= 0 && k < kZoomPresetCount ? kZoomPresets[k] : 0;
}
