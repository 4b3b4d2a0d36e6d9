// The Exif data of PNG files: the TIFF structure of an eXIf chunk (or of a
// raw profile text) parsed from memory, and the structure of the eXIf
// chunk of a saved PNG file.
#include "io/exif/exif.h"
#include "io/exif/exif_model.h"
#include "io/exif/photo_meta_png.h"

int c_Exif::OpenBytes(const uint8_t* data, size_t size) {
  m_file.OpenMemory(data, size);
  m_sourceLength = static_cast<int64_t>(size);
  ShareFile(&m_file, 0, 1);
  const int result = Parse();
  const c_IfdEntry* noteEntry = exif.Find("MakerNote");
  if (noteEntry && IfdTypeSize(noteEntry->type, noteEntry->count) > 4) {
    makerNoteOrigin = noteEntry->valueOffset;
    ReadNoteTail(*noteEntry);
  }
  // A thumbnail's position counts in no file.
  thumbPos = 0;
  thumbLength = 0;
  stripTail = 0;
  m_file.Close();
  ShareFile(nullptr, 0, 1);
  return result;
}

bool c_Exif::PngExifData(int width, int height, const uint8_t* thumb, int32_t thumbLength, std::vector<uint8_t>* out) {
  out->clear();
  // Made as a JPEG file's segment is (exif_write.cpp), with the same tries;
  // the TIFF structure follows the segment's 12 bytes of head.
  c_IfdFile memory;
  const bool built = BuildSegment(&memory, width, height, thumb, thumbLength);
  ShareFile(nullptr, 0, 1);
  const std::vector<uint8_t>& bytes = memory.Memory();
  if (!built || bytes.size() <= 12) return false;
  out->assign(bytes.begin() + 12, bytes.end());
  return true;
}

uint8_t* ExifReadPngFile(const char* path, int32_t* size) {
  *size = 0;
  const std::vector<uint8_t> tiff = PhotoPngExifFromFile(path);
  c_Exif exif;
  if (tiff.empty() || exif.OpenBytes(tiff.data(), tiff.size()) != kExifOk) return nullptr;
  const int bytes = exif.ToBlob(nullptr);
  uint8_t* block = ExifBlobAlloc(bytes);
  if (!block) return nullptr;
  exif.ToBlob(block);
  *size = bytes;
  return block;
}

int ExifPngData(const uint8_t* block, int32_t blockSize, const uint8_t* thumb, int32_t thumbLength, int width,
                int height, std::vector<uint8_t>* out) {
  out->clear();
  c_Exif exif;
  if (!block || blockSize <= 0 || exif.FromBlob(block, static_cast<size_t>(blockSize)) != 0) return 1;
  return exif.PngExifData(width, height, thumb, thumbLength, out) ? 1 : 0;
}
