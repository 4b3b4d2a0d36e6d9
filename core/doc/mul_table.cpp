#include "core/doc/mul_table.h"

uint8_t MulTable[256][kMulTableRow];

void MulTableInit() {
  for (int a = 0; a < 256; ++a) {
    // A running sum instead of a product per entry: sum = a * b + 128.
    int sum = 128;
    for (int b = 0; b < 256; ++b, sum += a) MulTable[a][b] = static_cast<uint8_t>(sum / 255);
  }
}

namespace {
// Ready before main, like the rest of the image core's machinery.
const int g_filled = (MulTableInit(), 1);
}  // namespace
