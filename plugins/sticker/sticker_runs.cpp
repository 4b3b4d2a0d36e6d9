/*
 * Splits Shift JIS text into runs of Japanese and other characters in one pass over the bytes, and
 * releases coverage buffers.
 */
#include <cstdlib>

#include "plugins/sticker/sticker_glyphs.h"

void StickerCoverageFree(StickerCoverage* c) {
  std::free(c->data);
  *c = StickerCoverage();
}

namespace {
bool Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool Trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
}  // namespace

// The bytes 41 82 A0 42 (hex) give the runs {0, 1, 0}, {1, 2, 1} and {3, 1, 0}.
int StickerSplitRuns(const char* text, int length, StickerRun* runs, int maxRuns) {
  int n = 0;
  for (int i = 0; i < length;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    int size = 1, japanese = -1;  // -1: not a character
    if (b < 0x80) {
      japanese = 0;
    } else if (b >= 0xA1 && b <= 0xDF) {
      japanese = 1;
    } else if (Lead(b) && i + 1 < length && Trail(static_cast<unsigned char>(text[i + 1]))) {
      japanese = 1;
      size = 2;
    }
    if (japanese >= 0) {
      // A skipped byte leaves a gap, so the run before it must not be extended across it.
      const bool extend = n > 0 && runs[n - 1].japanese == japanese && runs[n - 1].start + runs[n - 1].length == i;
      if (extend) {
        runs[n - 1].length += size;
      } else if (n < maxRuns) {
        runs[n++] = {i, size, japanese};
      } else {
        // With the array full, the remaining text is left out.
        break;
      }
    }
    i += size;
  }
  return n;
}
