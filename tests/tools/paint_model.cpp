/*
 * Turns cursor positions into averaged samples, samples into dabs, and dabs into integer blends on
 * the layer of PaintModel. Stroke fills the ring and drives a Run, either one dab per sample or
 * through Line. Dab makes a tip, shifts it by the fraction of the position and gets a row of
 * pixels from Source before Blend writes them; restore painting goes through RestoreDab instead. A
 * Run lasts one stroke and carries the random state, the counter, the last dab and the smudge
 * capture, so the order of dabs and random draws affects the result, as does each truncation.
 */
#include "tests/tools/paint_model.h"

#include <algorithm>
#include <cmath>

#include "core/base/color_models.h"

namespace {

// Multiplies two 0..255 values and scales back with rounding. The ends are exact: T(255, b) is b
// and T(a, 0) is 0, so full weight replaces a value and zero weight leaves it alone.
int T(int a, int b) { return std::min(255, (a * b + 128) / 255); }

// Advances the caller's state, with uint32_t wrapping, and returns its bits 16 to 30, so 0 to
// 32767. State 0 gives 38 first. One call more or less changes the sparse tips that follow.
int Rand(uint32_t* seed) {
  *seed = *seed * 214013u + 2531011u;
  return static_cast<int>((*seed >> 16) & 0x7FFF);
}

// --- Tips ---------------------------------------------------------------------

// The 16-bit soft profile of one quadrant pixel (i rows, j columns from the
// centre) for the integer radii a, b.
int64_t SoftValue(int a, int b, int i, int j) {
  if (i > b || j > a) return 0;
  const int64_t s = int64_t(a) * a * b * b;
  const int64_t q = int64_t(i) * i * a * a + int64_t(j) * j * b * b;
  if (q > s) return 0;
  // The peak is 32767 / 3 = 10922, whose high byte is 42, so a single soft dab stays far below
  // full weight. The max avoids a division by zero when a radius is 0.
  const double t = 32767.0 - 32767.0 * double(q) / double(std::max<int64_t>(1, s));
  return t > 0 ? std::min<int64_t>(65535, int64_t(std::trunc(t) / 3.0)) : 0;
}

// Mixes the profiles of the whole radius below and the one above by the fraction of rx, which
// serves both axes. For radius 4.5, four pixels out on the centre row, the inner profile gives 0
// and the outer 15, so the weight is int(7.5) = 7.
ModelTip SoftTip(double rx, double ry) {
  const int irx = int(rx), iry = int(ry);
  ModelTip tip;
  tip.w = 2 * (irx + 1);
  tip.h = 2 * (iry + 1);
  tip.v.assign(size_t(tip.w) * tip.h, 0);
  // Without this case the doubled centre would give four pixels of weight 42; here one pixel of
  // weight 10 is set.
  if (rx == 0 && ry == 0) {
    tip.v[0] = uint8_t((32767 / 12) >> 8);
    return tip;
  }
  const double f = rx - irx;
  for (int y = 0; y < tip.h; ++y) {
    for (int x = 0; x < tip.w; ++x) {
      // Distance in whole pixels from the doubled centre row and column.
      const int i = y > iry ? y - iry - 1 : iry - y;
      const int j = x > irx ? x - irx - 1 : irx - x;
      const int inner = int(SoftValue(irx, iry, i, j) >> 8), outer = int(SoftValue(irx + 1, iry + 1, i, j) >> 8);
      tip.v[size_t(y) * tip.w + x] = uint8_t(outer * f + inner * (1.0 - f));
    }
  }
  return tip;
}

ModelTip SparseTip(double rx, double ry, uint32_t* seed) {
  const int64_t irx = int(rx), iry = int(ry);
  ModelTip tip;
  tip.w = int(2 * (irx + 1));
  tip.h = int(2 * (iry + 1));
  tip.v.assign(size_t(tip.w) * tip.h, 0);
  const int64_t all = irx * irx * iry * iry;
  if (all == 0) return tip;
  for (int y = 0; y < tip.h; ++y)
    for (int x = 0; x < tip.w; ++x) {
      const int64_t v = (x - irx) * (x - irx) * iry * iry + (y - iry) * (y - iry) * irx * irx;
      // The test order matters: pixels outside the ellipse draw no random number. About one in ten
      // of those inside is kept, with a weight falling from 127 at the centre.
      if (v > all || Rand(seed) % 100 >= 10) continue;
      const uint32_t w = uint32_t(std::trunc(65535.0 - double(v) * 65535.0 / double(all))) >> 1;
      tip.v[size_t(y) * tip.w + x] = uint8_t(w >> 8);
    }
  return tip;
}

ModelTip SquareTip(double rx, double ry) {
  ModelTip tip;
  tip.w = 2 * (int(rx) + 1);
  tip.h = 2 * (int(ry) + 1);
  tip.v.assign(size_t(tip.w) * tip.h, 0);
  // The array keeps an even size while the filled part follows the diameter: radius 3 fills 7 of 8
  // columns, radius 2.5 all 6.
  const int w = std::min(tip.w, int(2 * rx + 1)), h = std::min(tip.h, int(2 * ry + 1));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tip.v[size_t(y) * tip.w + x] = 255;
  return tip;
}

// --- The model's stroke -------------------------------------------------------

struct Run {
  const ModelBrush& brush;
  ModelLayer& layer;
  const ModelLayer& snapshot;
  uint32_t seed;
  // Counts line steps and loop passes, including those whose dab is skipped. It sets the rainbow
  // hue and decides whether a smudge dab captures or paints.
  int counter = 0;
  double lastX = 0, lastY = 0;
  bool first = true;
  // The smudge capture of the last even dab: colour and alpha per
  // footprint pixel (alpha -1 where nothing was captured).
  struct Captured {
    ModelPixel p;
    int taken;
  };
  std::vector<Captured> capture;
  int captureW = 0, captureH = 0, captureCounter = -1;
  bool skipNear = true;

  // Measures with a scratch seed, so asking for the size leaves the stroke's random sequence
  // untouched.
  int TipSize() {
    ModelTip tip = TipNow(false);
    return std::min(tip.w, tip.h);
  }
  ModelTip TipNow(bool draw) {
    switch (brush.tipType) {
      case 13: {
        if (draw) return SparseTip(brush.radiusX, brush.radiusY, &seed);
        uint32_t scratch = 0;
        return SparseTip(brush.radiusX, brush.radiusY, &scratch);
      }
      case 10: return SquareTip(brush.radiusX, brush.radiusY);
      default: return SoftTip(brush.radiusX, brush.radiusY);
    }
  }

  ModelPixel Clamped(const ModelLayer& l, int x, int y) const {
    return l.at(std::clamp(x, 0, l.w - 1), std::clamp(y, 0, l.h - 1));
  }

  // The weight is scaled by opacity and by 255 - mask. Kind 0 lays colour on and builds up alpha,
  // kind 1 moves colour and alpha towards the source, and kind 2 changes colour only.
  void Blend(int x, int y, ModelPixel s, int weight, int mask, int kind) {
    if (!layer.inside(x, y)) return;
    ModelPixel& d = layer.at(x, y);
    const int w = T(weight, brush.opacity);
    const int e = T(w, 255 - mask);
    uint8_t* dc[3] = {&d.b, &d.g, &d.r};
    const uint8_t sc[3] = {s.b, s.g, s.r};
    if (kind == 0) {
      // Avoids a division by zero: a transparent pixel given no weight takes the source colour and
      // stays transparent.
      if (d.a + e == 0) {
        d.b = s.b;
        d.g = s.g;
        d.r = s.r;
        return;
      }
      for (int c = 0; c < 3; ++c) {
        // The old alpha is needed for all three channels, so d.a is updated after the loop. With
        // alpha 100, value 50, source 200 and e = 100, t is 125, the channel becomes 76 + 78 = 154
        // and alpha 61 + 100 = 161.
        const int t = (d.a * *dc[c] + e * sc[c]) / (d.a + e);
        *dc[c] = uint8_t(std::min(255, T(t, 255 - e) + T(sc[c], e)));
      }
      d.a = uint8_t(std::min(255, T(d.a, 255 - e) + e));
      return;
    }
    for (int c = 0; c < 3; ++c) *dc[c] = uint8_t(std::min(255, T(*dc[c], 255 - e) + T(sc[c], e)));
    if (kind == 1) d.a = uint8_t(std::min(255, T(s.a, e) + T(d.a, 255 - e)));
  }

  // The source pixel at (x, y) of a dab whose footprint starts at (l, t)
  // and is fw by fh; false where the source paints nothing. kind as the
  // blend takes it.
  bool Source(int x, int y, int l, int t, int fw, int fh, ModelPixel* s, int* mask, int* kind) {
    *mask = 0;
    switch (brush.source) {
      case ModelSource::Colour:
        *s = {brush.b, brush.g, brush.r, 0};
        *kind = 0;
        return true;
      case ModelSource::Rainbow: {
        int r, g, b;
        HsvToRgb(counter % 256, 255, 255, &r, &g, &b, 1);
        *s = {uint8_t(b), uint8_t(g), uint8_t(r), 0};
        *kind = 0;
        return true;
      }
      // The source is the pixel itself with alpha 0, so kind 1 fades the alpha and keeps the
      // colour up to rounding.
      case ModelSource::Eraser:
        *s = layer.inside(x, y) ? layer.at(x, y) : ModelPixel{255, 255, 255, 0};
        s->a = 0;
        *kind = 1;
        return true;
      case ModelSource::Clone: {
        // The source's transparency becomes the mask, so a transparent pixel or one off the layer
        // paints nothing.
        const int sx = x + brush.cloneX, sy = y + brush.cloneY;
        *s = Clamped(layer, sx, sy);
        *mask = layer.inside(sx, sy) ? 255 - layer.at(sx, sy).a : 255;
        s->a = 255;
        *kind = 2;
        return true;
      }
      case ModelSource::Blur: {
        static const int dx[5] = {-1, 1, 0, 0, 0}, dy[5] = {0, 0, 0, -1, 1};
        int sum[4] = {0, 0, 0, 0};
        // Averages the pixel and its four neighbours. At a corner, clamping counts the corner
        // pixel three times.
        for (int k = 0; k < 5; ++k) {
          const ModelPixel p = Clamped(layer, x + dx[k], y + dy[k]);
          sum[0] += p.b;
          sum[1] += p.g;
          sum[2] += p.r;
          sum[3] += p.a;
        }
        *s = {uint8_t((sum[0] + 2) / 5), uint8_t((sum[1] + 2) / 5), uint8_t((sum[2] + 2) / 5), uint8_t((sum[3] + 2) / 5)};
        *kind = 1;
        return true;
      }
      case ModelSource::Smudge:
        if (fw > 290 || fh > 290) return false;
        // Even counts pick up and odd counts lay down at the new position. The mask of 255 makes
        // the pick-up leave the layer as it is. Rows off the layer are never captured, so the next
        // dab paints nothing from them.
        if (counter % 2 == 0) {
          if (captureCounter != counter || captureW != fw || captureH != fh) {
            capture.assign(size_t(fw) * fh, Captured{{0, 0, 0, 0}, 0});
            captureW = fw;
            captureH = fh;
            captureCounter = counter;
          }
          capture[size_t(y - t) * fw + (x - l)] = {Clamped(layer, x, y), 1};
          *mask = 255;
          *kind = 0;
          return true;
        }
        if (captureW != fw || captureH != fh || !capture[size_t(y - t) * fw + (x - l)].taken) return false;
        *s = capture[size_t(y - t) * fw + (x - l)].p;
        *kind = 1;
        return true;
      case ModelSource::Restore:
        break;
    }
    return false;
  }

  // Placed on whole pixels without the fractional shift; outside the snapshot the source is
  // transparent white.
  void RestoreDab(int ix, int iy) {
    const ModelTip tip = TipNow(true);
    const int l = ix - tip.w / 2, t = iy - tip.h / 2;
    for (int j = 0; j < tip.h; ++j)
      for (int i = 0; i < tip.w; ++i) {
        const int x = l + i, y = t + j;
        const ModelPixel s = snapshot.inside(x, y) ? snapshot.at(x, y) : ModelPixel{255, 255, 255, 0};
        Blend(x, y, s, tip.at(i, j), 0, 1);
      }
  }

  void Dab(double x, double y, double spacing) {
    if (first) {
      first = false;
    } else if (std::hypot(x - lastX, y - lastY) < spacing && skipNear) {
      return;
    }
    // Only a painted dab moves this point, so short steps add up until the spacing is reached.
    lastX = x;
    lastY = y;
    // Subtracting 1 makes truncation round down for negative positions: -1.5 gives pixel -2 and
    // fraction 0.5. Position 0 gives pixel -1 with fx = 255, which the shift below brings back to
    // pixel 0.
    const int ix = int(x > 0 ? x : x - 1), iy = int(y > 0 ? y : y - 1);
    if (brush.source == ModelSource::Restore) {
      RestoreDab(ix, iy);
      return;
    }
    const ModelTip tip = TipNow(true);
    const int fx = int((x - ix) * 255), fy = int((y - iy) * 255);
    const int l = ix + 1 - (tip.w + 1) / 2, t = iy + 1 - (tip.h + 1) / 2;
    // Shifts the tip right by fx / 255 of a pixel by mixing each column with its left neighbour;
    // the weight below does the same downwards with fy. This is why the footprint is one pixel
    // wider and higher than the tip.
    auto a = [&](int i, int j) { return std::min(255, T(tip.at(i, j), 255 - fx) + T(tip.at(i - 1, j), fx)); };
    // A row off the layer is not read by the source at all.
    const bool columns = l + tip.w >= 0 && l <= layer.w - 1;
    for (int j = 0; j <= tip.h; ++j) {
      const int y0 = t + j;
      if (y0 < 0 || y0 >= layer.h || !columns) continue;
      // The source reads the whole row before the row is blended, so the
      // rows painted before feed the next ones, the pixels of a row do not.
      struct Src {
        ModelPixel s;
        int mask, kind;
        bool paints;
      };
      std::vector<Src> row(size_t(tip.w) + 1);
      for (int i = 0; i <= tip.w; ++i) {
        Src& r = row[size_t(i)];
        r.paints = Source(l + i, y0, l, t, tip.w + 1, tip.h + 1, &r.s, &r.mask, &r.kind);
      }
      for (int i = 0; i <= tip.w; ++i) {
        const int weight = std::min(255, T(a(i, j), 255 - fy) + T(a(i, j - 1), fy));
        const Src& r = row[size_t(i)];
        if (r.paints) Blend(l + i, y0, r.s, weight, r.mask, r.kind);
      }
    }
  }

  void Line(double x0, double y0, double x1, double y1, double spacing) {
    const double step = std::max(1.0, 0.125 * TipSize());
    const bool alongX = std::abs((long long)(10 * x0 - 10 * x1)) > std::abs((long long)(10 * y0 - 10 * y1));
    const double a0 = alongX ? x0 : y0, b0 = alongX ? y0 : x0, b1 = alongX ? y1 : x1;
    double a1 = alongX ? x1 : y1;
    // Taken before a1 is shortened, so the slope still aims at the true end. Equal ends lay no dab
    // and never reach the division.
    const double span = a1 - a0;
    auto at = [&](double a) {
      const double b = b0 + (a - a0) * (b1 - b0) / span;
      if (alongX) Dab(a, b, spacing);
      else Dab(b, a, spacing);
      ++counter;
    };
    if (a1 > a0) {
      // Stops short of the end, which the next line starts from. From 10 to 14 in steps of 1.25
      // the dabs fall at 10, 11.25 and 12.5; without the cut 13.75 would be added.
      if (a1 - a0 > 1.5) a1 -= 0.5;
      for (double c = a0; c < a1; c += step) at(c);
    } else {
      if (a0 - a1 > 1.5) a1 += 0.5;
      for (double c = a0; c > a1; c -= step) at(c);
    }
  }
};

}  // namespace

ModelTip ModelTipOf(int type, double rx, double ry, uint32_t* seed) {
  switch (type) {
    case 13: return SparseTip(rx, ry, seed);
    case 10: return SquareTip(rx, ry);
    default: return SoftTip(rx, ry);
  }
}

int PaintModel::Stroke(const ModelBrush& brush, const std::vector<std::pair<int, int>>& cursor) {
  Run run{brush, m_layer, m_snapshot, brush.seed};
  const double spacing = std::max(1.0, 0.05 * run.TipSize());
  const int n = std::max(brush.smoothing, 1);
  // The samples of the passes: the press point until the ring is full, then
  // each jump reached in n steps of the ring's integer sums.
  // The mean of the ring in screen pixels is split into its whole pixel,
  // which goes to the window's client pixels, and its fraction.
  std::vector<std::pair<double, double>> samples;
  std::vector<std::pair<int, int>> ring;
  auto pass = [&](int x, int y) {
    if (ring.size() == size_t(n)) ring.erase(ring.begin());
    ring.push_back({x, y});
    long sx = 0, sy = 0;
    for (auto& p : ring) {
      sx += p.first;
      sy += p.second;
    }
    // A jump from 310 to 340 with a ring of 4 gives 317.5, 325, 332.5 and 340.
    const double mx = double(sx) / ring.size(), my = double(sy) / ring.size();
    const int vx = int(mx), vy = int(my);
    samples.push_back({(vx - brush.originX) + (mx - vx), (vy - brush.originY) + (my - vy)});
  };
  for (size_t c = 0; c < cursor.size(); ++c)
    for (int k = 0; k < n + (c == 0 ? brush.extraPasses : 0); ++k) pass(cursor[c].first, cursor[c].second);
  if (brush.single) samples.resize(1);

  int passes = 0;
  if (brush.loop == ModelLoop::DabPerSample) {
    run.skipNear = false;
    double lx = -1, ly = -1;
    for (auto [x, y] : samples) {
      // A resting cursor lays no further dab, but the counter still advances, so smudge parity
      // follows passes, not dabs.
      if (x != lx || y != ly) run.Dab(x, y, spacing);
      lx = x;
      ly = y;
      ++run.counter;
      ++passes;
    }
    return passes;
  }
  double startX = 0, startY = 0;
  for (size_t k = 0; k < samples.size(); ++k) {
    const double x = samples[k].first, y = samples[k].second;
    if (k == 0) {
      run.Dab(x, y, spacing);
      // The press dab uses the exact position, while the first line starts from its whole pixel.
      startX = std::floor(x);
      startY = std::floor(y);
    } else if (int(x + 0.5) != int(startX + 0.5) || int(y + 0.5) != int(startY + 0.5)) {
      // Reached when the rounded pixel has changed. Smaller moves leave the start where it was, so
      // the next line covers them.
      run.Line(startX, startY, x, y, spacing);
      startX = x;
      startY = y;
    }
    ++run.counter;
    ++passes;
  }
  return passes;
}
