// One canvas row as the canvas shows it (the current plane's display kind,
// no overlays), rendered through one reusable bitmap record, and the alpha
// of the layers' composite on the row.
#pragma once

#include <cstdint>

struct CanvData;
struct DibRec;

// The layers' own colour of count composited pixels (pixelBytes bytes
// each, blue, green, red first) shown over white with the composite's
// alpha a: each channel v is the white's share 255 - a and the colour c
// weighed by a, v = (255 - a) + c * a / 255, so c = (v - (255 - a)) * 255 / a,
// in place. A clear or opaque pixel stays as it is.
void PlugTakeOutWhite(uint8_t* pixels, int pixelBytes, const uint8_t* alpha, int count);

class PlugRowRender {
 public:
  PlugRowRender() = default;
  ~PlugRowRender();
  PlugRowRender(const PlugRowRender&) = delete;
  PlugRowRender& operator=(const PlugRowRender&) = delete;

  // Pixels x0..x1 of canvas row y as four-byte pixels (blue, green, red,
  // unused); null when the record cannot be made or the plane's display
  // kind renders nothing. Valid until the next call.
  const uint8_t* Row(CanvData* canvas, int y, int x0, int x1);
  // The composite's alpha (the union of the shown layers' weights) of the
  // same pixels, one byte each; null when the record cannot be made. Valid
  // until the next call of AlphaRow.
  const uint8_t* AlphaRow(CanvData* canvas, int y, int x0, int x1);

 private:
  DibRec* m_rec = nullptr;
  DibRec* m_alphaRec = nullptr;
};
