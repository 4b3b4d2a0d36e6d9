/*
 * Converts one colour at a time with integer arithmetic. The HLS pair works from the largest and
 * smallest channel and shares the hue helpers of the header, while CMYK is built on the CMY result
 * by moving the part common to all three inks into black.
 */
#include "core/base/color_models.h"

using namespace color_detail;

void RgbToHls(int r, int g, int b, int* h, int* l, int* s, int scaled) {
  // Channels beyond 0..255 would make the saturation's divisor 0 or negative.
  r = Clamp255(r);
  g = Clamp255(g);
  b = Clamp255(b);
  const int max = std::max(r, std::max(g, b));
  const int min = std::min(r, std::min(g, b));
  *l = (max + min) / 2;
  // A grey has no hue, and d = 0 would make HueOf divide by zero; black would also make max + min
  // zero.
  if (max == min) {
    *h = *s = 0;
    return;
  }
  // For 200, 100, 50: l = 125, d = 150, s = 150 * 255 / 250 = 153 and the hue is 20.
  const int d = max - min;
  *s = *l < 128 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
  *h = HueOf(r, g, b, max, d, scaled);
}

int HlsValue(int hue, int m1, int m2) {
  hue = NormalHue(hue, 0);
  m1 = Clamp255(m1);
  m2 = Clamp255(m2);
  if (hue < 60) return m1 + (m2 - m1) * hue / 60;
  if (hue < 180) return m2;
  if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
  return m1;
}

void HlsToRgb(int h, int l, int s, int* r, int* g, int* b, int scaled) {
  h = NormalHue(h, scaled);
  l = Clamp255(l);
  s = Clamp255(s);
  if (s == 0) {
    *r = *g = *b = l;
    return;
  }
  // m2 is the highest channel level and m1 the lowest: l = 125, s = 153 give 200 and 50.
  const int m2 = l < 128 ? l * (s + 255) / 255 : l + s - l * s / 255;
  const int m1 = 2 * l - m2;
  *r = HlsValue(h + 120, m1, m2);
  *g = HlsValue(h, m1, m2);
  *b = HlsValue(h - 120, m1, m2);
}

void RgbToCmy(int r, int g, int b, int* c, int* m, int* y) {
  r = Clamp255(r);
  g = Clamp255(g);
  b = Clamp255(b);
  // The magenta ink is weighed by red, the yellow ink by the corrected green.
  const int corrected = g * 255 / (192 + r * 63 / 255);
  *c = Clamp255(255 - r);
  *m = Clamp255(255 - corrected);
  *y = Clamp255(255 - b * 255 / (176 + corrected * 79 / 255));
}

void CmyToRgb(int c, int m, int y, int* r, int* g, int* b) {
  *r = Clamp255(255 - c);
  *g = Clamp255((c * 192 / 255 - c + 255) * (255 - m) / 255);
  *b = Clamp255((m * 176 / 255 - m + 255) * (255 - y) / 255);
}

void RgbToCmyk(int r, int g, int b, int* c, int* m, int* y, int* k) {
  RgbToCmy(r, g, b, c, m, y);
  *k = std::min(*c, std::min(*m, *y));
  *c -= *k;
  *m -= *k;
  *y -= *k;
}
