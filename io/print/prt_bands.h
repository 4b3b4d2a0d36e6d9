// The pixels of a print, band by band: the picture's rows read from an image
// or rendered from the canvas as the display shows it, resampled to the
// target size with weights in whole percent (the banded renderer), or kept at
// the picture's size for the printer driver to stretch (the stretching
// renderer), each pixel optionally turned into one ink plate. Pure pixel
// work, built in both builds; drawing the bands is the printer's (prt_render).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct CanvData;
struct DibRec;
struct c_Vms;

// Rows of the target (banded renderer) or of the picture (stretching
// renderer) held at a time.
constexpr int kPrtBandRows = 32;
// A progress message goes out before every this many bands.
constexpr int kPrtProgressEvery = 5;

// Channel types: 0 the colours as they are; 1..3 the cyan, magenta or yellow
// plate of RgbToCmy and 4..7 the cyan, magenta, yellow or black plate of
// RgbToCmyk, each plate value v shown as the grey 255 - v. Other values
// count as 0.
enum PrtChannel { kPrtChannelRgb = 0 };
// One 4-byte pixel (blue, green, red, fourth byte) by the channel type.
void PrtChannelPixel(uint8_t* pixel, int channelType);

// The rows of the picture: an 8- or 32-bit image (its size), or, without
// one, the canvas rendered by its current plane's display kind (the canvas's
// size) without the display's overlays.
class c_PrtSource {
 public:
  c_PrtSource(CanvData* canvas, c_Vms* image);
  ~c_PrtSource();
  c_PrtSource(const c_PrtSource&) = delete;
  c_PrtSource& operator=(const c_PrtSource&) = delete;

  // False when the rows could not be made (no picture, or no memory).
  bool Ok() const { return m_ok; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Rows m and m + 1 as 4-byte pixels of Width() entries each, valid until
  // the next call (below the last row, lower is row m again). Rendered
  // pictures are rendered two rows at a time and only when m changes.
  void Pair(int m, const uint8_t** upper, const uint8_t** lower);
  // Row m alone.
  const uint8_t* Row(int m);
  // A row of Width() pixels for the caller's work.
  uint8_t* Scratch() { return m_scratch.data(); }

 private:
  void Load(int m);

  CanvData* m_canvas;
  c_Vms* m_image;
  int m_width = 1, m_height = 1;
  bool m_ok = false;
  int m_first = -1;  // the row held in m_rows[0]
  DibRec* m_render = nullptr;
  std::vector<uint8_t> m_rows[2];
  std::vector<uint8_t> m_scratch;
  std::vector<uint8_t> m_bytes;  // an 8-bit image's row
};

// Where target row r or column j of a size-t target of a size-n picture
// samples: the source index and the fraction in whole percent toward the
// next one: s = min(n - 1, r * n / t), index = trunc s, percent =
// trunc((s - index) * 100).
struct PrtSample {
  int32_t index, percent;
};
PrtSample PrtSampleAt(int r, int n, int t);

// The columns of a target row, computed once per print.
class c_PrtColumns {
 public:
  c_PrtColumns() = default;
  c_PrtColumns(int sourceWidth, int targetWidth) { Make(sourceWidth, targetWidth); }
  // Builds the table; false when it cannot be made.
  bool Make(int sourceWidth, int targetWidth);
  bool Ok() const { return m_samples != nullptr; }
  const PrtSample& operator[](int j) const { return m_samples[j]; }
  int TargetWidth() const { return m_width; }

 private:
  std::unique_ptr<PrtSample[]> m_samples;
  int m_width = 0;
};

// Blends rows upper and lower (width pixels) by percent toward lower:
// v = (percent * lower + upper * (100 - percent)) / 100 per channel.
void PrtBlendRows(const uint8_t* upper, const uint8_t* lower, int width, int percent, uint8_t* out);
// Resamples one row to the target width by the columns, with the same
// weighting toward the next pixel (the last pixel has none), and applies the
// channel type.
void PrtResampleRow(const uint8_t* row, int width, const c_PrtColumns& columns, int channelType, uint8_t* out);

// The banded renderer's band: target rows first..first + band height - 1 of a
// tw x th target (tw is the band's width), into the band's rows.
void PrtFillBilinearBand(c_PrtSource& source, const c_PrtColumns& columns, int th, int first, int channelType,
                         DibRec* band);
// The stretching renderer's band: picture rows first..first + band height - 1
// whole, converted by the channel type, into the band's rows (the band is as
// wide as the picture).
void PrtFillSourceBand(c_PrtSource& source, int first, int channelType, DibRec* band);

// Rows of band starting at first of total rows.
inline int PrtBandHeight(int total, int first) {
  return total - first < kPrtBandRows ? total - first : kPrtBandRows;
}
// The progress percentage sent before a band, or -1 when none is sent
// before this one.
int PrtBandProgress(int bandIndex, int first, int total);

// The target rows y0..y1 that the stretching renderer gives picture rows
// first..first + rows - 1 of H rows on a th-row target at y: from
// y + (th - 1) * first / (H - 1) to y + (th - 1) * (first + rows) / (H - 1) - 1,
// with H - 1 at least 1; the last band ends on the target's last row
// (empty when y1 < y0).
void PrtStretchRows(int y, int th, int first, int rows, int height, int* y0, int* y1);
// Whether the stretching renderer takes a tw x th target of a W x H picture:
// only when it is not smaller either way.
inline bool PrtStretchTakes(int tw, int th, int width, int height) { return tw >= width && th >= height; }
