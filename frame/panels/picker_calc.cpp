/*
 * Converts between stored channel values, shown numbers, colours and pixel columns for the
 * picker's controls. Each control has a matching set: a colour per column for painting, a marker
 * position for the stored value, and a pick that turns a cursor position back into a value. All of
 * it is integer arithmetic without state. Hues are stored in degrees, 0 to 359, but the colour
 * conversions here are given hues scaled to 0..255.
 */
#include "frame/panels/picker_calc.h"

#include <cstdio>

#include "core/base/color_models.h"

namespace {

// Turns a zero or negative width term into 1, so a collapsed control still gives a number.
int Divisor(int n) { return n > 0 ? n : 1; }
int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }
// Truncates: 180 degrees gives 127, and 359 gives 255.
int ScaledHue(int degrees) { return degrees * 255 / 359; }

}  // namespace

// In per cent, 128 shows as 50 and 50 stores as 128 again, but 129 shows as 51, which stores as
// 130. Writing a shown value back can therefore change the channel.
int PickerShown(int value, int percent) { return percent ? (value * 100 + 127) / 255 : value; }
int PickerStored(int shown, int percent) { return percent ? (shown * 255 + 50) / 100 : shown; }
int PickerFieldLimit(bool hue, int percent) { return hue ? 359 : percent ? 100 : 255; }

bool PickerChannelIsHue(int model, int channel) { return channel == 0 && (model == kPickHsv || model == kPickHls); }

int* PickerChannel(CurColorRec& c, int model, int channel) {
  // Rows follow the order of PickerModel. The last row holds lightness before saturation, the
  // order HlsToRgb takes them in. Out of range indexes use the nearest entry.
  int* const fields[4][3] = {{&c.r, &c.g, &c.b}, {&c.c, &c.m, &c.y}, {&c.hsvH, &c.hsvS, &c.hsvV},
                             {&c.hlsH, &c.hlsL, &c.hlsS}};
  return fields[Clamp(model, 0, 3)][Clamp(channel, 0, 2)];
}

int PickerChannelMax(int model, int channel) { return PickerChannelIsHue(model, channel) ? 359 : 255; }

int PickerSliderColumnValue(int column, int width) { return 255 * column / Divisor(width - 1); }

void PickerSliderColour(int model, int channel, int v, const CurColorRec& c, int* r, int* g, int* b) {
  switch (model) {
    case kPickCmy:
      CmyToRgb(channel == 0 ? v : 0, channel == 1 ? v : 0, channel == 2 ? v : 0, r, g, b);
      return;
    case kPickHsv:
      // A hue slider's v is already scaled; the hue taken from the record is in degrees and has to
      // go through ScaledHue.
      if (channel == 0) HsvToRgb(v, 255, 255, r, g, b, 1);
      else if (channel == 1) HsvToRgb(ScaledHue(c.hsvH), v, 255, r, g, b, 1);
      else *r = *g = *b = v;
      return;
    case kPickHls:
      if (channel == 0) HlsToRgb(v, 127, 255, r, g, b, 1);
      else if (channel == 1) HlsToRgb(ScaledHue(c.hlsH), v, 255, r, g, b, 1);
      else HlsToRgb(ScaledHue(c.hlsH), 128, v, r, g, b, 1);
      return;
    default:
      *r = channel == 0 ? v : 0;
      *g = channel == 1 ? v : 0;
      *b = channel == 2 ? v : 0;
      return;
  }
}

// Stays inside the frame: at width 103, value 0 stands at column 1 and the largest value at column
// 101, where PickerSliderPick returns 0 and max.
int PickerSliderMarkerX(int model, int channel, int value, int width) {
  const int d = PickerChannelIsHue(model, channel) ? ScaledHue(value) : value;
  return d * (width - 3) / 255 + 1;
}

int PickerSliderPick(int x, int width, int max) { return Clamp(max * (x - 1) / Divisor(width - 3), 0, max); }

void PickerFieldColour(int column, int row, int width, int height, int* r, int* g, int* b) {
  // The bitmap is width - 2 columns wide, so the divisor is reached before its end: at width 105,
  // column 100 gives 255 and the last two columns are held there.
  const int hue = std::min(255, 255 * column / Divisor(width - 5));
  const int saturation = std::min(255, 255 * row / Divisor(height - 5));
  HsvToRgb(hue, saturation, 255, r, g, b, 1);
}

void PickerFieldCross(int hue, int saturation, int width, int height, int* x, int* y) {
  *x = Clamp((width - 3) * hue / 359, 0, std::max(0, width - 3));
  *y = std::min((height - 3) * saturation / 255, height - 3);
}

// A cursor outside the field, as in a drag, picks the nearest edge value.
void PickerFieldPick(int x, int y, int width, int height, int* hue, int* saturation) {
  *hue = Clamp((x - 1) * 359 / Divisor(width - 3), 0, 359);
  *saturation = Clamp((y - 1) * 255 / Divisor(height - 3), 0, 255);
}

int PickerRampLevel(int column, int width) { return std::min(255, 255 * column / Divisor(width - 3)); }
int PickerRampMarkerX(int value, int width) { return value * (width - 3) / 255 + 1; }
int PickerRampPick(int x, int width) { return Clamp(255 * (x - 1) / Divisor(width - 3), 0, 255); }

void PickerBoxText(const CurColorRec& c, int percent, char* out, size_t capacity) {
  // The masks keep each hexadecimal channel at two digits; snprintf cuts the text to capacity.
  std::snprintf(out, capacity, "選択色\r\n%02X%02X%02X\r\nR:%03d G:%03d B:%03d", c.r & 255, c.g & 255, c.b & 255,
                PickerShown(c.r, percent), PickerShown(c.g, percent), PickerShown(c.b, percent));
}
