// The Exif blocks and what the plug-in host calls: reading a file's Exif
// data into a block, the exif.buf side files, writing a block back into a
// saved file and the preview's embedded thumbnail.
#include <cstring>

#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "io/exif/exif.h"
#include "io/exif/exif_model.h"

namespace {
// No block is larger: a block's offsets are 32-bit, and a real one holds a
// few kilobytes.
constexpr int64_t kBlobMax = 64 << 20;
}  // namespace

uint8_t* ExifBlobAlloc(int32_t size) {
  if (size <= 0) return nullptr;
  return static_cast<uint8_t*>(PlatGlobalAlloc(static_cast<uint64_t>(size)));
}

uint8_t* ExifBlobCopy(const uint8_t* block, int32_t size) {
  if (!block || size <= 0) return nullptr;
  uint8_t* copy = ExifBlobAlloc(size);
  if (copy) std::memcpy(copy, block, static_cast<size_t>(size));
  return copy;
}

void ExifBlobFree(uint8_t* block) { PlatGlobalFree(block); }

ExifFileKind ExifKindOfPath(const char* path) {
  if (!path) return kExifFileNone;
  if (FileExtEquals(path, "jpg") || FileExtEquals(path, "jpeg")) return kExifFileJpeg;
  if (FileExtEquals(path, "tif") || FileExtEquals(path, "tiff")) return kExifFileTiff;
  if (FileExtEquals(path, "orf")) return kExifFileRaw;
  if (FileExtEquals(path, "png")) return kExifFilePng;
  return kExifFileNone;
}

uint8_t* ExifReadFromFile(const char* path, int32_t* size) {
  *size = 0;
  if (ExifKindOfPath(path) == kExifFilePng) return ExifReadPngFile(path, size);
  c_Exif exif;
  if (!path || exif.Open(path) != kExifOk) return nullptr;
  const int bytes = exif.ToBlob(nullptr);
  uint8_t* block = ExifBlobAlloc(bytes);
  if (!block) return nullptr;
  exif.ToBlob(block);
  *size = bytes;
  return block;
}

uint8_t* ExifTakeSideFile(const char* path, int32_t* size) {
  *size = 0;
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return nullptr;
  const uint64_t length = PlatFileGetLength(file);
  uint8_t* block = nullptr;
  if (length > 0 && length <= static_cast<uint64_t>(kBlobMax)) {
    block = ExifBlobAlloc(static_cast<int32_t>(length));
    if (block && PlatFileReadAt(file, 0, block, static_cast<uint32_t>(length)) != length) {
      ExifBlobFree(block);
      block = nullptr;
    }
  }
  PlatFileClose(file);
  PlatFileDelete(path);
  if (block) *size = static_cast<int32_t>(length);
  return block;
}

int ExifWriteSideFile(const char* path, const uint8_t* block, int32_t size) {
  if (!block || size <= 0) return 0;
  PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return 0;
  const bool ok = PlatFileWriteAt(file, 0, block, static_cast<uint32_t>(size)) == static_cast<uint32_t>(size);
  PlatFileClose(file);
  if (!ok) PlatFileDelete(path);
  return ok ? 1 : 0;
}

int ExifInsertIntoFile(const char* path, const uint8_t* thumb, int32_t thumbLength, int width, int height,
                       const uint8_t* block, int32_t blockSize, int kind) {
  if (!path) return 0;
  if (!block || blockSize <= 0) return 1;
  c_Exif exif;
  if (exif.FromBlob(block, static_cast<size_t>(blockSize)) != 0) return 1;
  const int result =
      kind == kExifFileJpeg ? exif.WriteJpeg(path, width, height, thumb, thumbLength) : exif.WriteTiff(path, width, height);
  // Any failure, data too large for the file's one Exif segment too, is a
  // failed save: the saved file would lack what the user had.
  return result == kExifOk ? 1 : 0;
}

uint8_t* ExifLoadThumbnail(const char* path, int32_t* size) {
  *size = 0;
  const ExifFileKind kind = ExifKindOfPath(path);
  // A PNG file's Exif data are in no JPEG or TIFF structure of the file.
  if (kind == kExifFileNone || kind == kExifFilePng) return nullptr;
  c_Exif exif;
  if (exif.Open(path) != kExifOk) return nullptr;
  const int length = exif.GetThumbnail(nullptr, 0, nullptr);
  if (length <= 0 || length > kBlobMax - 10) return nullptr;
  uint8_t* block = ExifBlobAlloc(length + 10);
  if (!block) return nullptr;
  if (exif.GetThumbnail(block, length, nullptr) != length) {
    ExifBlobFree(block);
    return nullptr;
  }
  *size = length;
  return block;
}
