// Turning what a scanner source announces and delivers into a packed bitmap:
// the checked geometry of an image, the header, the resolution, the
// palette, the check of every strip and the final row order. Free of the
// platform, so that both builds test it.
//
// Everything here comes from the source, a driver of some other maker:
// sizes, depths, palettes and strips are taken only after they were checked
// against each other and against what the program can hold.
#pragma once

#include <cstdint>

#include "core/dib/bmp_format.h"
#include "io/scan/twain_abi.h"

// The largest side of a scanned picture (the largest canvas).
constexpr int32_t kScanMaxSide = 30000;
// The largest block of pixel data the program allocates for one scan.
constexpr uint64_t kScanMaxData = 1ull << 30;
// The header and the largest palette in front of the rows.
constexpr uint32_t kScanHeadBytes = 40 + 1024;

// What the source's image information says, after the check.
struct ScanPlan {
  int32_t width;
  int32_t height;
  int32_t bits;        // 1, 4, 8 or 24
  int32_t pixelType;   // TWPT_
  uint32_t stride;     // bytes of a row, a multiple of 4
  uint64_t rowsBytes;  // stride * height
  uint64_t dataSize;   // rowsBytes rounded up to whole preferred buffers, one more
  uint32_t preferred;  // the source's preferred buffer size
};

// The verdict on an image's information.
enum ScanInfoVerdict {
  kScanInfoOk = 0,
  kScanInfoUnsupported = 1,  // a colour mode the program cannot hold
  kScanInfoBadSize = 2,      // sides, buffer size or block out of range
};

// Checks the depth and pixel type (ScanInfoUnsupported for anything but
// 1-bit black and white, 4- or 8-bit grey or palette, 24-bit RGB,
// uncompressed and chunky).
int ScanInfoColourMode(const TW_IMAGEINFO& info);
// Checks the information and the preferred buffer size and fills the plan.
int ScanPlanMake(const TW_IMAGEINFO& info, uint32_t preferred, ScanPlan* plan);

// Whole + Frac / 65536.
double Fix32ToFloat(TW_FIX32 value);
// Pixels per metre of a resolution in the units (TWUN_); 0 for other
// units, a negative or an absurd resolution.
int32_t ScanPelsPerMeter(int units, TW_FIX32 resolution);

// The header of the plan's bitmap (resolution 0, no palette counted yet).
void ScanFillHeader(const ScanPlan& plan, BmpInfoHeader* header);

// The palette that follows the header, written as blue, green, red, 0
// entries into palette (room for 256); returns the entry count (0 for RGB).
// Black and white takes the pixel flavour (vanilla: 0 is white); a palette
// image takes the source's palette when it has one (palette8 not null) with
// a usable count, otherwise greys.
int ScanFillPalette(const ScanPlan& plan, int vanilla, const TW_PALETTE8* palette8, uint8_t* palette);

// The strips received so far.
struct ScanStrips {
  uint64_t written;  // bytes
  uint32_t rows;     // rows
};

// The bytes that a row's pixels take, without padding.
uint32_t ScanRowBytes(const ScanPlan& plan);
// 1 when the strip that the source reports is whole rows of the image, each
// of at least ScanRowBytes bytes, placed right after the rows so far, no
// longer than the buffer that was offered (length) and not beyond the
// image; the rows are then counted. Rows of another length than the
// stride, which the source wrote at at (the buffer offered, right after
// the rows so far), are laid out again there at the stride with zero
// padding. An empty strip is taken only as the last one.
int ScanStripTake(const ScanPlan& plan, const TW_IMAGEMEMXFER& strip, uint32_t length, int last,
                  ScanStrips* strips, uint8_t* at);
// 1 when every row of the image has arrived.
int ScanStripsComplete(const ScanPlan& plan, const ScanStrips& strips);
// The buffer length to offer for the next strip: the preferred size, never
// more than the room left in the block.
uint32_t ScanNextLength(const ScanPlan& plan, const ScanStrips& strips);

// The rows arrive with the top row first; a bitmap stores the bottom row
// first, and 24-bit pixels in blue, green, red order. Reverses the rows of
// the plan in place (through one row of work memory) and, for RGB, swaps
// the red and blue bytes of every pixel. 0 when the work row cannot be had
// (the rows stay as they arrived).
int ScanFixRows(const ScanPlan& plan, uint8_t* rows);
