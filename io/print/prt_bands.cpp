/*
 * Turns a picture into bands of 32-bit rows ready to be drawn on a printer. c_PrtSource supplies
 * the source rows, read from an image or rendered from the canvas, and two fillers consume them:
 * PrtFillBilinearBand scales to the target through Pair, PrtBlendRows and PrtResampleRow, while
 * PrtFillSourceBand copies rows at their own size and PrtStretchRows says where such a band lands.
 * Both fillers can reduce the pixels to one ink plate with PrtChannelPixel. Row pointers lead into
 * the source's own buffers, so each is used up before the next row is asked for.
 */
#include "io/print/prt_bands.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/base/color_models.h"
#include "core/dib/dib_rec.h"
#include "core/doc/view_render.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "io/print/prt_page.h"

void PrtChannelPixel(uint8_t* pixel, int channelType) {
  if (channelType < 1 || channelType > 7) return;
  const int b = pixel[0], g = pixel[1], r = pixel[2];
  int plates[4] = {0, 0, 0, 0};
  int plate;
  // Types 1..3 index the three CMY plates and 4..7 the four CMYK plates, so type 2 takes plates[1]
  // and type 7 takes plates[3].
  if (channelType <= 3) {
    RgbToCmy(r, g, b, &plates[0], &plates[1], &plates[2]);
    plate = plates[channelType - 1];
  } else {
    RgbToCmyk(r, g, b, &plates[0], &plates[1], &plates[2], &plates[3]);
    plate = plates[channelType - 4];
  }
  pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(255 - plate);
}

// --- The picture's rows --------------------------------------------------------

c_PrtSource::c_PrtSource(CanvData* canvas, c_Vms* image) : m_canvas(canvas), m_image(image) {
  if (image) {
    // An early return leaves m_ok false and the row buffers empty, so Ok() has to be checked
    // before a row is asked for.
    if (image->bits != 8 && image->bits != 32) return;
    m_width = image->width;
    m_height = image->height;
    if (image->bits == 8) m_bytes.assign(static_cast<size_t>(m_width), 0);
  } else {
    if (!canvas) return;
    m_width = PrtAtLeast1(canvas->width);
    m_height = PrtAtLeast1(canvas->height);
    m_render = g_DibRec.Create(m_width, 2, 32);
    if (!m_render) return;
  }
  for (auto& row : m_rows) row.assign(static_cast<size_t>(m_width) * 4, 255);
  m_scratch.assign(static_cast<size_t>(m_width) * 4, 0);
  m_ok = true;
}

c_PrtSource::~c_PrtSource() { g_DibRec.Free(&m_render); }

void c_PrtSource::Load(int m) {
  // The cache goes by m alone. When a picture is enlarged, neighbouring target rows often share a
  // source row, and this spares the repeated render or read.
  if (m == m_first) return;
  m_first = m;
  if (m_render) {
    // Two rows at a time, as the display renders them; a row below the
    // picture is rendered white and never weighed.
    std::memset(m_render->block + m_render->bitsOffset, 255, static_cast<size_t>(m_render->stride) * 2);
    CanvRenderInto(m_canvas, 0, m, m_render, 0, 0);
    for (int i = 0; i < 2; ++i) g_DibRec.GetRun32(m_render, i, 0, m_width - 1, m_rows[i].data());
    return;
  }
  for (int i = 0; i < 2; ++i) {
    // At the last row both buffers receive that same row, so nothing below the image is read.
    const int y = std::min(m + i, m_height - 1);
    if (m_image->bits == 32) {
      g_Vms.VmsReadRow(m_image, y, 0, m_width - 1, m_rows[i].data());
    } else {
      g_Vms.VmsReadRow(m_image, y, 0, m_width - 1, m_bytes.data());
      uint8_t* out = m_rows[i].data();
      for (int x = 0; x < m_width; ++x, out += 4) out[0] = out[1] = out[2] = out[3] = m_bytes[static_cast<size_t>(x)];
    }
  }
}

void c_PrtSource::Pair(int m, const uint8_t** upper, const uint8_t** lower) {
  Load(m);
  *upper = m_rows[0].data();
  *lower = m + 1 < m_height ? m_rows[1].data() : m_rows[0].data();
}

const uint8_t* c_PrtSource::Row(int m) {
  Load(m);
  return m_rows[0].data();
}

// --- Sampling ----------------------------------------------------------------

PrtSample PrtSampleAt(int r, int n, int t) {
  // The clamp to n - 1 keeps index inside the picture and makes percent 0 there. With n = 2 and t
  // = 8, r = 3 gives s = 0.75, so index 0 and 75 percent; r = 5 gives 1.25, cut to 1, so index 1
  // and 0 percent.
  const double s = std::min(static_cast<double>(n - 1), static_cast<double>(r) * n / (t < 1 ? 1 : t));
  const int index = static_cast<int>(s);
  return {index, static_cast<int32_t>((s - index) * 100)};
}

bool c_PrtColumns::Make(int sourceWidth, int targetWidth) {
  // The old table goes first, so a failed Make leaves a width of 0 and PrtResampleRow's loop does
  // nothing.
  m_samples.reset();
  m_width = 0;
  if (targetWidth < 1) return false;
  m_samples.reset(new (std::nothrow) PrtSample[static_cast<size_t>(targetWidth)]);
  if (!m_samples) return false;
  m_width = targetWidth;
  for (int j = 0; j < targetWidth; ++j) m_samples[j] = PrtSampleAt(j, sourceWidth, targetWidth);
  return true;
}

void PrtBlendRows(const uint8_t* upper, const uint8_t* lower, int width, int percent, uint8_t* out) {
  const int n = width * 4;
  if (percent == 0) {
    std::memcpy(out, upper, static_cast<size_t>(n));
    return;
  }
  const int keep = 100 - percent;
  // The two weights add up to 100, so the result stays within 0..255: at 25 percent, upper 100 and
  // lower 200 give (25 * 200 + 100 * 75) / 100 = 125.
  for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((percent * lower[i] + upper[i] * keep) / 100);
}

void PrtResampleRow(const uint8_t* row, int width, const c_PrtColumns& columns, int channelType, uint8_t* out) {
  const int last = width - 1;
  const int tw = columns.TargetWidth();
  for (int j = 0; j < tw; ++j, out += 4) {
    const PrtSample& s = columns[j];
    const uint8_t* p = row + s.index * 4;
    // The next pixel weighs nothing at the last column; it is not read there.
    const uint8_t* q = row + std::min(s.index + 1, last) * 4;
    const int fx = s.percent, keep = 100 - fx;
    out[0] = static_cast<uint8_t>((fx * q[0] + p[0] * keep) / 100);
    out[1] = static_cast<uint8_t>((fx * q[1] + p[1] * keep) / 100);
    out[2] = static_cast<uint8_t>((fx * q[2] + p[2] * keep) / 100);
    out[3] = 0;
    // The plate is worked out from the colour already scaled, not scaled from plate values.
    PrtChannelPixel(out, channelType);
  }
}

void PrtFillBilinearBand(c_PrtSource& source, const c_PrtColumns& columns, int th, int first, int channelType,
                         DibRec* band) {
  const int w = source.Width(), h = source.Height();
  uint8_t* blended = source.Scratch();
  for (int i = 0; i < band->height; ++i) {
    const PrtSample s = PrtSampleAt(first + i, h, th);
    const uint8_t *upper, *lower;
    source.Pair(s.index, &upper, &lower);
    PrtBlendRows(upper, lower, w, s.percent, blended);
    // A 32-bit band row is the target row itself.
    PrtResampleRow(blended, w, columns, channelType, DibRecRow(band, i));
  }
}

void PrtFillSourceBand(c_PrtSource& source, int first, int channelType, DibRec* band) {
  const int w = source.Width();
  for (int i = 0; i < band->height; ++i) {
    uint8_t* row = DibRecRow(band, i);
    std::memcpy(row, source.Row(first + i), static_cast<size_t>(w) * 4);
    if (channelType >= 1 && channelType <= 7)
      for (int x = 0; x < w; ++x) PrtChannelPixel(row + static_cast<size_t>(x) * 4, channelType);
  }
}

int PrtBandProgress(int bandIndex, int first, int total) {
  if (bandIndex % kPrtProgressEvery != 0) return -1;
  return static_cast<int>(static_cast<int64_t>(first) * 100 / (total < 1 ? 1 : total));
}

void PrtStretchRows(int y, int th, int first, int rows, int height, int* y0, int* y1) {
  // With height 100, th 200 and y 0, rows 32..63 get y0 = 199 * 32 / 99 = 64 and y1 = 199 * 64 /
  // 99 - 1 = 127. The next band starts at 128, so bands meet without gap or overlap.
  const int64_t d = height - 1 < 1 ? 1 : height - 1;
  *y0 = y + static_cast<int>(static_cast<int64_t>(th - 1) * first / d);
  *y1 = y + static_cast<int>(static_cast<int64_t>(th - 1) * (first + rows) / d) - 1;
  // The last band ends on the target's last row, which the scale would pass
  // by up to one picture row (or, for a single row, fall short of).
  if (first + rows >= height || *y1 > y + th - 1) *y1 = y + th - 1;
}
