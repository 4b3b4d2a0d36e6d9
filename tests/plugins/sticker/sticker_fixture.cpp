/*
 * Builds a parameter block over an 8-bit bitmap in memory, sends it through StickerJobRead and
 * StickerDraw, and reads the resulting pixels back with the top row as row 0. BlockGlyphs stands
 * in for the fonts by splitting the text into runs and filling a rectangle per character, so
 * letter sizes can be worked out by hand. The block holds the bitmap's address, so a test that
 * resizes the bitmap must set the target again.
 */
#include "tests/plugins/sticker/sticker_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "plugins/sticker/sticker_draw.h"
#include "plugins/sticker/sticker_job.h"

namespace {
// Calls take(position, advance, blank) for every character of the runs.
template <class Take>
int EachCharacter(const char* text, const StickerRun* runs, int n, int cell, Take take) {
  int x = 0;
  for (int i = 0; i < n; ++i) {
    for (int k = runs[i].start; k < runs[i].start + runs[i].length;) {
      const unsigned char b = static_cast<unsigned char>(text[k]);
      // Bytes A1 to DF in a Japanese run are single-byte kana and take half a cell; the rest come
      // in pairs. With a cell of 40 the advances are 20 and 40.
      const bool wide = runs[i].japanese && !(b >= 0xA1 && b <= 0xDF);
      const int advance = wide ? cell : cell / 2;
      take(x, advance, text[k] == ' ');
      x += advance;
      k += wide ? 2 : 1;
    }
  }
  return x;
}
}  // namespace

bool BlockGlyphs::SetLine(const char* text, int length, const StickerFont& latin, const StickerFont& japanese,
                          int cellHeight, StickerCoverage* out) {
  // Recorded before the refusal, so tests can see the sizes of failed tries too.
  cells.push_back(cellHeight);
  if (refuse) return false;
  StickerRun runs[64];
  const int n = StickerSplitRuns(text, length, runs, 64);
  for (int i = 0; i < n; ++i) faces.push_back(runs[i].japanese ? japanese.faceName : latin.faceName);
  const int width = EachCharacter(text, runs, n, cellHeight, [](int, int, bool) {});
  // Empty text gives no width, and neither does a single-byte letter in a cell of 1, as half of it
  // rounds down to 0.
  if (width < 1) return false;
  out->width = width;
  out->height = cellHeight;
  out->data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(width) * cellHeight, 1));
  // For a cell of 40 the margin is 2, so a half-width letter fills columns 2 to 17 of its 20 and
  // rows 5 to 34.
  const int margin = std::max(1, cellHeight / 16);
  EachCharacter(text, runs, n, cellHeight, [&](int x, int advance, bool blank) {
    if (blank) return;
    for (int y = cellHeight / 8; y < cellHeight * 7 / 8; ++y)
      for (int c = x + margin; c < x + advance - margin; ++c) out->data[static_cast<size_t>(y) * width + c] = 255;
  });
  return true;
}

StickerFixture::StickerFixture(int width, int height) {
  const int stride = (width + 3) & ~3;
  // A 40-byte header and 256 palette entries of 4 bytes put the pixels at offset 1064. Rows are
  // padded to multiples of 4, so a width of 30 takes 32 bytes.
  dib.assign(40 + 1024 + static_cast<size_t>(stride) * height, 0);
  auto put32 = [&](int at, int32_t v) { std::memcpy(&dib[at], &v, 4); };
  put32(0, 40);
  put32(4, width);
  put32(8, height);
  dib[12] = 1;
  dib[14] = 8;
  std::memset(&block, 0, sizeof(block));
  block.one4 = block.one8 = 1;
  block.width = width;
  block.height = height;
  block.target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dib.data()));
  block.clip = {0, 0, width - 1, height - 1};
}

void StickerFixture::Lines(const std::vector<std::string>& lines, int style, double p, double q) {
  block.lineCount = static_cast<int>(lines.size());
  for (size_t i = 0; i < lines.size() && i < STICKER_MAX_LINES; ++i) {
    std::strncpy(block.lines[i], lines[i].c_str(), STICKER_LINE_BYTES - 1);
    block.lineStyle[i] = i == 0 ? style : STICKER_WARP_PLAIN;
    block.lineSize[i] = 80;
    block.lineOn[i] = 1;
    block.lineFill[i] = -1;
    std::strcpy(block.font1[i].faceName, "Latin");
    std::strcpy(block.font2[i].faceName, "Japanese");
  }
  block.warpP[0] = p;
  block.warpQ[0] = q;
}

void StickerFixture::Draw(StickerGlyphs& glyphs) {
  StickerJob job;
  // A refused block is skipped silently and the bitmap keeps its earlier pixels.
  if (StickerJobRead(&block, &job)) StickerDraw(job, glyphs);
}

void StickerFixture::Fill(uint8_t value) { std::memset(dib.data() + 1064, value, dib.size() - 1064); }

uint8_t StickerFixture::At(int x, int y) const {
  const int stride = (block.width + 3) & ~3;
  // Rows are stored bottom first: in a picture 72 high, row 0 is stored row 71. Coordinates must
  // lie inside the picture.
  return dib[1064 + static_cast<size_t>(block.height - 1 - y) * stride + x];
}

bool StickerFixture::InkBox(int minimum, int* left, int* top, int* right, int* bottom) const {
  *left = *top = 1 << 30;
  *right = *bottom = -1;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      if (At(x, y) >= minimum) {
        *left = std::min(*left, x);
        *top = std::min(*top, y);
        *right = std::max(*right, x);
        *bottom = std::max(*bottom, y);
      }
  // Without a matching pixel the outputs keep their starting values and are no usable box.
  return *right >= 0;
}

int StickerFixture::ColumnInk(int x, double* meanY) const {
  int n = 0;
  double sum = 0;
  for (int y = 0; y < Height(); ++y)
    if (At(x, y) >= 128) {
      ++n;
      sum += y;
    }
  *meanY = n ? sum / n : 0;
  return n;
}

int StickerFixture::Maximum() const {
  int m = 0;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) m = std::max<int>(m, At(x, y));
  return m;
}
