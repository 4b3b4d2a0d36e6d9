// A flat reference model of brush painting, for the tests: the rules of the
// stroke loops, the dabs, the tips, the sources and the row blend written
// out plainly over one layer held as arrays. Fed the cursor positions of a
// stroke, it gives the plane the program must hold afterwards.
//
// The cursor is taken to rest at every position long enough for the
// smoothing ring to fill, as a test's pauses make sure; a jump from a to b
// then reaches the brush as a + (b - a) k / N, k = 1..N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ModelPixel {
  uint8_t b, g, r, a;
  bool operator==(const ModelPixel& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

struct ModelLayer {
  int w = 0, h = 0;
  std::vector<ModelPixel> px;
  ModelLayer() = default;
  ModelLayer(int width, int height, ModelPixel fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  ModelPixel& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const ModelPixel& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

enum class ModelSource { Colour, Eraser, Restore, Clone, Smudge, Blur, Rainbow };
enum class ModelLoop { Lines, DabPerSample };

struct ModelBrush {
  ModelSource source = ModelSource::Colour;
  ModelLoop loop = ModelLoop::Lines;
  int tipType = 0;  // 0 soft, 10 square, 13 sparse soft
  double radiusX = 1, radiusY = 1;
  int opacity = 255;
  uint8_t r = 0, g = 0, b = 0;  // the current colour
  int cloneX = 0, cloneY = 0;   // the clone offset
  int smoothing = 10;
  uint32_t seed = 1;            // the random sequence at the stroke's start
  int originX = 0, originY = 0; // the display window's client origin on the screen
  bool single = false;          // Shift held: one dab
  int extraPasses = 0;          // passes beyond the ring's filling at the press point
};

class PaintModel {
 public:
  explicit PaintModel(ModelLayer layer) : m_layer(std::move(layer)), m_snapshot(m_layer) {}
  // The layer as it is now becomes what restore painting paints back.
  void TakeSnapshot() { m_snapshot = m_layer; }
  // Paints the layer over by other means, the snapshot kept.
  void SetLayer(const ModelLayer& layer) { m_layer = layer; }
  // One stroke through the cursor positions (screen pixels), the first one
  // the press. Returns the number of loop passes the model ran.
  int Stroke(const ModelBrush& brush, const std::vector<std::pair<int, int>>& cursor);
  const ModelLayer& Layer() const { return m_layer; }

 private:
  ModelLayer m_layer, m_snapshot;
};

// The tip a dab gets (high bytes, w by h), drawn from the model's random
// sequence for the random types.
struct ModelTip {
  int w = 0, h = 0;
  std::vector<uint8_t> v;
  int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[static_cast<size_t>(y) * w + x]; }
};
ModelTip ModelTipOf(int type, double rx, double ry, uint32_t* seed);
