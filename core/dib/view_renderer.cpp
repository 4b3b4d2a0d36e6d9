/*
 * Draws a rectangle of a pixel store into a 24-bit bitmap and keeps that picture up to date while
 * the view moves. Render and Scroll both end in RenderPart, which maps bitmap pixels to source
 * positions, has ReadSpan fetch the source rows it needs into m_row, and blends them in m_sum.
 * Scroll first moves m_view, then shifts the existing pixels and renders just the uncovered strip,
 * or renders everything when the shift is not exact. It therefore expects the bitmap to hold a
 * full render of the current m_view, so a source, a bitmap, a view and a first Render must come
 * before it.
 */
#include "core/dib/view_renderer.h"

#include <cstring>

#include "core/vms/vms_store.h"

#ifdef _WIN32
#include "core/dib/dib_file_section.h"
#endif

namespace {
// Moves the span lo..hi by delta, kept within 0..limit when it fits; the
// distance it moved.
int MoveSpan(int32_t& lo, int32_t& hi, int delta, int limit) {
  const int64_t size = int64_t(hi) - lo;
  int64_t to = int64_t(lo) + delta;
  // The upper limit is applied before the lower one, so a span longer than the limit ends up at 0
  // and not at a negative start. For 10..30 moved by 100 within 50, the start becomes 30 and the
  // distance returned is 20.
  if (to > limit - size) to = limit - size;
  if (to < 0) to = 0;
  const int moved = static_cast<int>(to - lo);
  lo += moved;
  hi += moved;
  return moved;
}

// The bitmap shift of a view move, or 0 when the move is not a whole number
// of bitmap pixels smaller than the bitmap.
int WholeShift(int moved, int bitmapSize, int viewSize) {
  if (viewSize <= 0) return 0;
  const int64_t product = int64_t(moved) * bitmapSize;
  // Only an exact shift lets old pixels stand in for new ones. Moving 10 source pixels in a view
  // of 100 shown on 300 bitmap pixels gives 3000 / 100 = 30; moving 1 pixel shown on 50 leaves a
  // remainder and returns 0.
  if (product % viewSize != 0) return 0;
  const int64_t shift = product / viewSize;
  return shift > -bitmapSize && shift < bitmapSize ? static_cast<int>(shift) : 0;
}

// Rounds to the nearest value by adding a half before the cut, and clamps to 0..255 so the cast
// stays in range.
uint8_t ToByte(float value) {
  const float v = value + 0.5f;
  return v >= 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<uint8_t>(v);
}
}  // namespace

c_ViewRenderer::~c_ViewRenderer() {
  delete m_bitmap;
  delete m_source;
}

void c_ViewRenderer::SetSource(c_VmsStore* store) {
  m_row.clear();
  m_sum.clear();
  // Setting the same store again must not delete it, since it stays in use. The view rectangle is
  // not adjusted to the new store; that is left to the caller.
  if (store != m_source) delete m_source;
  m_source = store;
  SizeBuffers();
}

int c_ViewRenderer::SourceWidth() const {
  if (!m_source) return 0;
  // The unit depends on the depth: pixels for 8-bit cells, whole cells otherwise. The x positions
  // passed to ReadSpan count in the same unit.
  return m_source->CellBits() == 8 ? m_source->WidthInPixels() : m_source->WidthInCells();
}

int c_ViewRenderer::SourceHeight() const { return m_source ? m_source->Height() : 0; }

void c_ViewRenderer::SizeBuffers() {
  // The buffers serve both sides, source pixels in m_row and bitmap columns in m_sum, so the wider
  // of the two counts. They grow here but never shrink.
  const int width = SourceWidth() > Width() ? SourceWidth() : Width();
  if (m_row.size() < static_cast<size_t>(width) * 4) m_row.resize(static_cast<size_t>(width) * 4);
  if (m_sum.size() < static_cast<size_t>(width) * 4) m_sum.resize(static_cast<size_t>(width) * 4);
}

int c_ViewRenderer::MakeBitmap(void* window, int width, int height) {
  if (m_bitmap && m_bitmap->Width() == width && m_bitmap->Height() == height) return 1;
  // The old bitmap goes before the new one is tried, so after a failure Width and Height are 0 and
  // Render returns -1. A new bitmap does not take over the old picture and needs a full Render.
  delete m_bitmap;
  m_bitmap = nullptr;
  m_window = window;
#ifdef _WIN32
  c_DibFileSection* section = new c_DibFileSection;
  HWND owner = static_cast<HWND>(window);
  HDC dc = GetDC(owner);
  const int made = section->CreateSection(dc, width, height, 24, 1);
  // Released before the result is looked at, so the failure path gives the device context back
  // too.
  ReleaseDC(owner, dc);
  if (made != c_DibFileSection::kCreated) {
    delete section;
    return 0;
  }
  m_bitmap = section;
#else
  c_DibInfo* bitmap = new c_DibInfo;
  if (!bitmap->Create(width, height, 24, 1)) {
    delete bitmap;
    return 0;
  }
  m_bitmap = bitmap;
#endif
  SizeBuffers();
  return 1;
}

bool c_ViewRenderer::ReadSpan(int y, int x0, int x1) {
  const int count = x1 - x0 + 1;
  const bool read = m_source->ReadRow(m_row.data(), y, x0, count) != 0;
  if (m_source->CellBits() != 8) return read;
  // The grey bytes sit at the start of the same buffer. Going backwards, pixel i writes bytes 4i
  // to 4i + 3 and the unread bytes below i stay intact; going forwards would overwrite them. This
  // runs after a failed read as well.
  for (int i = count - 1; i >= 0; --i) {  // grey to 4 bytes, from the end
    uint8_t* p = &m_row[static_cast<size_t>(i) * 4];
    p[0] = p[1] = p[2] = m_row[i];
    p[3] = 0;
  }
  return read;
}

int c_ViewRenderer::Render(const IntRect& source, const IntRect& bitmap) {
  if (!m_bitmap || !m_source) return -1;
  return RenderPart(source, bitmap, IntRect{0, 0, bitmap.Width(), bitmap.Height()}) ? 0 : -1;
}

bool c_ViewRenderer::RenderPart(const IntRect& source, const IntRect& bitmap, const IntRect& part) {
  const int64_t sw = source.Width(), sh = source.Height(), dw = bitmap.Width(), dh = bitmap.Height();
  const int width = SourceWidth(), height = SourceHeight();
  // Empty rectangles count as success with nothing drawn.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || width <= 0 || height <= 0) return true;
  // The part, cut to the bitmap rectangle and to the bitmap.
  IntRect cut = part;
  if (!cut.Intersect(IntRect{0, 0, static_cast<int32_t>(dw), static_cast<int32_t>(dh)})) return true;
  // The bitmap's own bounds in coordinates of the rectangle: with left = -10 and a width of 100
  // the visible columns are 10 to 109. Cutting changes which pixels are drawn but not their
  // mapping, so a strip gets the same bytes as a full render.
  IntRect inBitmap = {-bitmap.left, -bitmap.top, Width() - bitmap.left, Height() - bitmap.top};
  if (!cut.Intersect(inBitmap)) return true;
  SizeBuffers();

  auto clampTo = [](int64_t v, int top) { return static_cast<int>(v < 0 ? 0 : v > top ? top : v); };
  // Each column's source pixel, its right neighbour and the weight of the
  // neighbour, over the span of source pixels they need.
  const int columns = cut.Width();
  std::vector<int> left(columns), right(columns);
  std::vector<float> weight(columns);
  // Deliberately reversed start values, so the first column sets both ends of the span.
  int spanFirst = width - 1, spanLast = 0;
  for (int i = 0; i < columns; ++i) {
    // Whole pixel and remainder come from one 64-bit product, so no rounding error builds up. With
    // sw = 50 and dw = 200, column 3 gives 150: source pixel 0 and a weight of 150 / 200 = 0.75
    // for its neighbour.
    const int64_t at = (cut.left + i) * sw;
    const int x = clampTo(source.left + at / dw, width - 1);
    left[i] = x;
    right[i] = x + 1 < width ? x + 1 : x;
    weight[i] = static_cast<float>(at % dw) / static_cast<float>(dw);
    if (x < spanFirst) spanFirst = x;
    if (right[i] > spanLast) spanLast = right[i];
  }
  for (int i = 0; i < columns; ++i) {
    // ReadSpan stores pixel spanFirst at the start of m_row, so the indices are made relative to
    // it.
    left[i] -= spanFirst;
    right[i] -= spanFirst;
  }

  bool read = true;  // every row came from the store
  for (int j = cut.top; j < cut.bottom; ++j) {
    const int64_t at = j * sh;
    const int y = clampTo(source.top + at / dh, height - 1);
    const float below = static_cast<float>(at % dh) / static_cast<float>(dh);
    uint8_t* out = m_bitmap->RowAddress(static_cast<int>(bitmap.top + j)) + (bitmap.left + cut.left) * 3;
    // A failed row is remembered but does not stop the loop; the remaining rows are still drawn.
    read &= ReadSpan(y, spanFirst, spanLast);
    // With equal widths every column weight is 0 too, so the copy gives what the blend would,
    // without the float work.
    if (sw == dw && below == 0.0f) {  // one to one: the bytes as they are
      for (int i = 0; i < columns; ++i) std::memcpy(out + i * 3, &m_row[static_cast<size_t>(left[i]) * 4], 3);
      continue;
    }
    // Row y horizontally with the weight 1 - below, then the row under it
    // with the weight below.
    for (int pass = 0; pass < 2; ++pass) {
      const float rowWeight = pass == 0 ? 1.0f - below : below;
      if (pass == 1) {
        if (below == 0.0f) break;
        // This overwrites m_row, which is why the first row must already be in m_sum. On the last
        // source row the same row is read again.
        read &= ReadSpan(y + 1 < height ? y + 1 : y, spanFirst, spanLast);
      }
      for (int i = 0; i < columns; ++i) {
        const uint8_t* p = &m_row[static_cast<size_t>(left[i]) * 4];
        const uint8_t* q = &m_row[static_cast<size_t>(right[i]) * 4];
        float* sum = &m_sum[static_cast<size_t>(i) * 4];
        for (int c = 0; c < 3; ++c) {
          const float value = p[c] + (q[c] - p[c]) * weight[i];
          // The first pass assigns, so m_sum needs no clearing. Pixels 100 and 200 at weight 0.25
          // give 125; with a lower row of 50 and below = 0.5 the sum is 62.5 + 25 = 87.5, stored
          // as 88.
          sum[c] = pass == 0 ? value * rowWeight : sum[c] + value * rowWeight;
        }
      }
    }
    for (int i = 0; i < columns; ++i)
      for (int c = 0; c < 3; ++c) out[i * 3 + c] = ToByte(m_sum[static_cast<size_t>(i) * 4 + c]);
  }
  return read;
}

void c_ViewRenderer::ShiftRows(int rows) {
  const int height = Height();
  const uint32_t bytes = m_bitmap->RowBytes();
  if (rows > 0) {
    // A positive shift moves the picture up. Going from the top reads each row before it is
    // overwritten; the other direction needs the reverse order. The uncovered rows keep old pixels
    // until ScrollAxis renders them.
    for (int j = 0; j + rows < height; ++j) std::memcpy(m_bitmap->RowAddress(j), m_bitmap->RowAddress(j + rows), bytes);
  } else {
    for (int j = height - 1; j + rows >= 0; --j)
      std::memcpy(m_bitmap->RowAddress(j), m_bitmap->RowAddress(j + rows), bytes);
  }
}

void c_ViewRenderer::ShiftColumns(int columns) {
  const int width = Width();
  const size_t kept = static_cast<size_t>(width - (columns > 0 ? columns : -columns)) * 3;
  for (int j = 0; j < Height(); ++j) {
    uint8_t* row = m_bitmap->RowAddress(j);
    if (columns > 0)
      std::memmove(row, row + columns * 3, kept);
    else
      std::memmove(row - columns * 3, row, kept);
  }
}

int c_ViewRenderer::Scroll(int dx, int dy) {
  if (!m_bitmap || !m_source) return -1;
  bool read = true;
  // The order is free of gaps: the strip drawn by the vertical step is shifted along with the rest
  // by the horizontal one, which then redraws its own strip over the full height.
  if (dy) read &= ScrollAxis(true, dy);
  if (dx) read &= ScrollAxis(false, dx);
  return read ? 0 : -1;
}

bool c_ViewRenderer::ScrollAxis(bool vertical, int delta) {
  // References into m_view, so MoveSpan changes the view itself and the rendering below already
  // uses the new position.
  int32_t& lo = vertical ? m_view.top : m_view.left;
  int32_t& hi = vertical ? m_view.bottom : m_view.right;
  const int moved = MoveSpan(lo, hi, delta, vertical ? SourceHeight() : SourceWidth());
  // The view is already at the edge, so the picture is still valid.
  if (!moved) return true;
  const int width = Width(), height = Height(), size = vertical ? height : width;
  const IntRect whole = {0, 0, width, height};
  const int shift = WholeShift(moved, size, hi - lo);
  if (!shift) return RenderPart(m_view, whole, whole);
  if (vertical)
    ShiftRows(shift);
  else
    ShiftColumns(shift);
  // The strip that came into view: at the far end for a move forward.
  const int from = shift > 0 ? size - shift : 0, to = shift > 0 ? size : -shift;
  return RenderPart(m_view, whole, vertical ? IntRect{0, from, width, to} : IntRect{from, 0, to, height});
}

void c_ViewRenderer::Fill(uint32_t colour) {
  if (!m_bitmap) return;
  // The bitmap stores blue first, so 0x00FF8000 becomes the bytes 255, 128, 0.
  const uint8_t bgr[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour)};
  for (int j = 0; j < Height(); ++j) {
    uint8_t* row = m_bitmap->RowAddress(j);
    for (int i = 0; i < Width(); ++i) std::memcpy(row + i * 3, bgr, 3);
  }
}

namespace {
void Expand(uint8_t* row, int count, uint8_t fourth, bool swap) {
  // Runs from the last pixel back, because each one is written at or beyond the place it is read
  // from. The three bytes are taken into locals first, since source and destination of the first
  // pixels overlap.
  for (int i = count - 1; i >= 0; --i) {
    const uint8_t first = row[i * 3], second = row[i * 3 + 1], third = row[i * 3 + 2];
    row[i * 4] = swap ? third : first;
    row[i * 4 + 1] = second;
    row[i * 4 + 2] = swap ? first : third;
    row[i * 4 + 3] = fourth;
  }
}
}  // namespace

void RowExpand3To4(uint8_t* row, int count, uint8_t fourth) { Expand(row, count, fourth, false); }
void RowExpand3To4Swapped(uint8_t* row, int count, uint8_t fourth) { Expand(row, count, fourth, true); }
