// Drawing paged images onto a device context (Windows only).
#include <windows.h>

#include <cstring>
#include <vector>

#include "core/dib/packed_dib.h"
#include "core/vms/vms.h"

namespace {
// Paints a paged image by gathering its picture rows into a packed bitmap that GDI reads as
// header, palette and pixels in one block. The unstretched drawing fills a bitmap of full height
// and sends it once. The stretched one refills a two-row bitmap for each output line, so the
// bitmap does not grow with the image's height.
int PaletteBytesOf(int bits) { return bits == 1 ? 8 : bits == 4 ? 64 : bits == 8 ? 1024 : 0; }

// Puts one picture row of the image into row y of a packed bitmap of the
// image's width and bits.
void PutRow(PackedDib dib, const c_Vms* image, int rows, int y, const uint8_t* row) {
  const int w = image->width;
  if (image->bits == 8)
    PackedDibPutRun8Sized(dib, w, rows, image->stride, y, 0, w - 1, row);
  else if (image->bits == 32)
    PackedDibPutRun32Sized(dib, w, rows, image->stride, y, 0, w - 1, row);
  else
    PackedDibPutRowRaw(dib, 40 + PaletteBytesOf(image->bits), image->bits, w, rows, y, 0, w - 1, row);
}
}  // namespace

int c_VmsMgr::VmsDraw(HDC dc, c_Vms* image, int x, int y) {
  if (!image) return 0;
  const int paletteBytes = PaletteBytesOf(image->bits);
  PackedDib dib = PackedDibCreate(image->width, image->height, image->bits);
  if (!dib) return 0;
  // The pixels start right after the palette, at 40 + 1024 = 1064 for 8 bits, so the pointer
  // passed to GDI must use the same paletteBytes.
  std::memcpy(dib + 40, image->palette, paletteBytes);
  std::vector<uint8_t> row(static_cast<size_t>(image->stride) + 4);
  for (int r = 0; r < image->height; ++r) {
    VmsReadRow(image, r, 0, image->width - 1, row.data());
    PutRow(dib, image, image->height, r, row.data());
  }
  SetDIBitsToDevice(dc, x, y, image->width, image->height, 0, 0, 0, image->height, dib + 40 + paletteBytes,
                    reinterpret_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS);
  PackedDibFree(&dib);
  return 1;
}

int c_VmsMgr::VmsDrawStretch(HDC dc, c_Vms* image, int x, int y, int width, int count, unsigned long rop) {
  if (!image) return 0;
  const int paletteBytes = PaletteBytesOf(image->bits);
  std::vector<uint8_t> row;
  PackedDib dib = PackedDibCreate(image->width, 2, image->bits);
  if (!dib) return 0;
  row.resize(2 * static_cast<size_t>(image->stride));
  SetStretchBltMode(dc, COLORONCOLOR);
  std::memcpy(dib + 40, image->palette, paletteBytes);
  for (int i = 0; i < count; ++i) {
    // Spreads the output lines from the first picture row to the last: height 100 and count 50
    // give row 0, then 99 / 49 = 2, and 99 for i = 49. The test for 1 avoids a division by zero.
    const int r = count == 1 ? 0 : static_cast<int>(static_cast<int64_t>(i) * (image->height - 1) / (count - 1));
    VmsReadRow(image, r, 0, image->width - 1, row.data());
    // Both rows get the same pixels, so the output line shows picture row r whichever of the two
    // the stretch keeps.
    PutRow(dib, image, 2, 0, row.data());
    PutRow(dib, image, 2, 1, row.data());
    StretchDIBits(dc, x, y + i, width, 1, 0, 0, image->width, 2, dib + 40 + paletteBytes,
                  reinterpret_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS, rop);
  }
  PackedDibFree(&dib);
  return 1;
}
