// BMP files of paged images: writing, reading into a new image or into an
// existing one.
#include <algorithm>
#include <cstring>

#include "core/dib/bmp_load.h"
#include "core/dib/bmp_write.h"
#include "core/dib/dib.h"
#include "core/dib/dib_clip.h"
#include "core/dib/dib_rows.h"
#include "core/dib/packed_dib.h"

namespace {
// Hands every stored row that the file holds, in file order, to put together
// with the picture row it belongs to; false when a read fails or put refuses.
template <typename Put>
bool ForEachStoredRow(PlatFile file, const BmpLayout& layout, uint8_t* row, Put put) {
  for (uint32_t k = 0; k < layout.rows; ++k) {
    if (PlatFileReadAt(file, BmpRowOffset(layout, k), row, static_cast<uint32_t>(layout.stride)) != layout.stride)
      return false;
    if (!put(row, BmpPictureRow(layout, k))) return false;
  }
  return true;
}

// Bytes of a stored row that hold pixels of an image's row.
uint64_t UsedBytes(const c_Vms* image) {
  return image->bits >= 8 ? static_cast<uint64_t>(image->width) * (image->bits / 8)
                          : static_cast<uint64_t>(image->width - 1) * image->bits / 8 + 1;
}
}  // namespace

int c_Dib::SaveBmp(c_Vms* image, const char* path) {
  if (!image || !path) return 0;
  const int w = image->width, h = image->height, bits = image->bits;
  const uint64_t stride = DibStride(w, bits), used = UsedBytes(image);
  uint8_t* row = m_shared0.Get(stride);
  if (!row || stride > UINT32_MAX) return 0;
  BmpFileWriter file(path);
  if (!file.Ok()) return 0;
  PlatWaitCursor wait;
  const int paletteBytes = PaletteBytes(image);
  file.WriteFileHeader(static_cast<uint32_t>(paletteBytes), stride * static_cast<uint64_t>(h));
  BmpInfoHeader info = {};
  info.biSize = 40;
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = static_cast<uint16_t>(bits);
  info.biXPelsPerMeter = DpiToPpm(image->resX);
  info.biYPelsPerMeter = DpiToPpm(image->resY);
  file.Write(&info, sizeof(info));
  file.Write(image->palette, static_cast<uint64_t>(std::min(paletteBytes, 1024)));
  // The padding bytes are written as 0, so equal pictures give equal files.
  std::memset(row + used, 0, static_cast<size_t>(stride - used));
  for (int k = 0; k < h && file.Ok(); ++k) {
    if (!m_vms.VmsReadRow(image, h - 1 - k, 0, w - 1, row)) file.Abandon();
    file.Write(row, stride);
  }
  return file.Finish();
}

c_Vms* c_Dib::LoadBmp(const char* path) {
  BmpLayout layout;
  PlatFile file = BmpOpen(path, kBmpNeedMagic, &layout);
  if (file == kPlatNoFile) return nullptr;
  uint8_t palette[1024] = {};
  c_Vms* image = nullptr;
  uint8_t* row = m_shared0.Get(layout.stride);
  uint8_t* wide = layout.bits == 24 ? m_row0.Get(static_cast<uint64_t>(layout.width) * 4) : row;
  if (row && wide && BmpReadPalette(file, layout, palette))
    image = NewImage(layout.width, layout.height, layout.bits == 24 ? 32 : layout.bits, 255);
  bool ok = image != nullptr;
  if (ok) {
    std::memcpy(image->palette, palette, static_cast<size_t>(layout.paletteEntries) * 4);
    image->resX = PpmToDpi(layout.ppmX);
    image->resY = PpmToDpi(layout.ppmY);
    PlatWaitCursor wait;
    ok = ForEachStoredRow(file, layout, row, [&](const uint8_t* stored, int y) {
      if (layout.bits == 24) DibRowToBgr0(stored, 24, layout.width, nullptr, 0, wide);
      return m_vms.VmsWriteRow(image, y, 0, layout.width - 1, wide) == 1;
    });
  }
  PlatFileClose(file);
  // 1- and 4-bit pictures end as 8-bit images of their palette indexes.
  if (!ok || (image->bits < 8 && !ConvertTo8(&image))) m_vms.VmsFree(&image);
  return image;
}

int c_Dib::LoadBmpInto(c_Vms* image, const char* path) {
  if (!image || image->bits != 32) return 0;
  BmpLayout layout;
  PlatFile file = BmpOpen(path, kBmpNeedMagic | kBmpShortRows, &layout);
  if (file == kPlatNoFile) return 0;
  // Only the columns the image has are converted; a stored row is no longer
  // than the file once the file holds one.
  const int width = std::min(layout.width, image->width);
  DibBuffer palette(2048);
  uint8_t* row = layout.rows ? m_row0.Get(layout.stride) : nullptr;
  uint8_t* out = layout.rows ? m_row1.Get(static_cast<uint64_t>(width) * 4) : nullptr;
  bool ok = palette && row && out && BmpReadPalette(file, layout, palette.get());
  if (ok) {
    PlatWaitCursor wait;
    ok = ForEachStoredRow(file, layout, row, [&](const uint8_t* stored, int y) {
      DibRowToBgr0(stored, layout.bits, width, palette.get(), 4, out);
      m_vms.VmsWriteRow(image, y, 0, width - 1, out);  // rows beyond the image are clipped away
      return true;
    });
  }
  PlatFileClose(file);
  // A file that ends early leaves the rows it holds and reports the loss.
  return ok && layout.rows == static_cast<uint32_t>(layout.height) ? 1 : 0;
}

int c_Dib::ReadBmpInfo(const char* path, int afterFileHeader, int* width, int* height, int* bits) {
  if (!path) return 0;
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return 0;
  uint8_t header[40] = {};
  const uint32_t got = PlatFileReadAt(file, afterFileHeader ? 14 : 0, header, sizeof(header));
  PlatFileClose(file);
  // A file shorter than the header it announces gives nothing.
  uint32_t size = 0;
  if (got >= 4) std::memcpy(&size, header, 4);
  int32_t w = 0, h = 0, depth = 0;
  if (size == 12 && got >= sizeof(BmpCoreHeader)) {
    BmpCoreHeader core;
    std::memcpy(&core, header, sizeof(core));
    w = core.bcWidth;
    h = core.bcHeight;
    depth = core.bcBitCount;
  } else if (got >= sizeof(header)) {
    BmpInfoHeader info;
    std::memcpy(&info, header, sizeof(info));
    w = info.biWidth;
    h = info.biHeight;
    depth = info.biBitCount;
  } else {
    return 0;
  }
  // The sizes come from the file: only those a picture can have are given,
  // so that the caller may take the height's magnitude as it is.
  if (w < 1 || w > kDibMaxSide || h == 0 || h < -kDibMaxSide || h > kDibMaxSide) return 0;
  *width = w;
  *height = h;
  *bits = depth;
  return 1;
}

int c_Dib::LoadBmpGrey(c_Vms* image, const char* path, int invert) {
  if (!image || image->bits != 8) return 0;
  BmpLayout layout;
  PlatFile file = BmpOpen(path, kBmpNeedMagic | kBmpShortRows, &layout);
  if (file == kPlatNoFile) return 0;
  const int width = std::min(layout.width, image->width);
  uint8_t palette[1024] = {};
  uint8_t* row = layout.rows ? m_row0.Get(layout.stride) : nullptr;
  uint8_t* colour = layout.rows ? m_row1.Get(static_cast<uint64_t>(width) * 4) : nullptr;
  bool ok = row && colour && BmpReadPalette(file, layout, palette);
  if (ok) {
    PlatWaitCursor wait;
    ok = ForEachStoredRow(file, layout, row, [&](const uint8_t* stored, int y) {
      DibRowToBgr0(stored, layout.bits, width, palette, 4, colour);
      // The grey values overwrite the colour row from its start.
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = colour + 4 * static_cast<size_t>(x);
        const int grey = (p[0] + p[1] + p[2]) / 3;
        colour[x] = static_cast<uint8_t>(invert ? 255 - grey : grey);
      }
      m_vms.VmsWriteRow(image, y, 0, width - 1, colour);
      return true;
    });
  }
  PlatFileClose(file);
  return ok && layout.rows == static_cast<uint32_t>(layout.height) ? 1 : 0;
}
