// Hand-built TIFF structures for the Exif tests: IFDs of fields in either
// byte order with out-of-line values placed behind each IFD, pointers to
// other IFDs of the same file, and JPEG files that carry the structure in
// an APP1 "Exif" segment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TiffField {
  uint16_t tag = 0;
  uint16_t type = 0;
  // The values: numbers for BYTE, SHORT, LONG and SLONG, numerator and
  // denominator pairs for the rationals; for ASCII and UNDEFINED the bytes.
  std::vector<uint32_t> numbers;
  std::string bytes;
  // A LONG pointer to the IFD of this index of the file.
  int pointsTo = -1;
  // Overrides: the count written, and the value offset written for
  // out-of-line values (the values are then not placed).
  int64_t count = -1;
  int64_t valueOffset = -1;
};

struct TiffIfd {
  std::vector<TiffField> fields;
  int next = -1;  // index of the next IFD, -1 none
  int64_t nextOffset = -1;  // a raw next-IFD offset instead
};

TiffField Num(uint16_t tag, uint16_t type, std::vector<uint32_t> numbers);
TiffField Text(uint16_t tag, const std::string& text);  // ASCII with its NUL
TiffField Raw(uint16_t tag, uint16_t type, const std::string& bytes);
TiffField Pointer(uint16_t tag, int ifd);

// A TIFF structure: header ("II" or "MM", the magic, IFD 0's offset 8),
// then the IFDs in order, each followed by its values. extra goes at the
// end, at the returned structure's size before it (its offset from the
// header is returned in *extraAt when given).
std::vector<uint8_t> BuildTiff(bool little, const std::vector<TiffIfd>& ifds, uint16_t magic = 42,
                               const std::string& extra = "", uint32_t* extraAt = nullptr);

// A JPEG file: SOI, the segments given (marker byte and payload), an APP1
// segment "Exif\0\0" with the structure, then a DQT segment and EOI.
struct JpegSegment {
  uint8_t marker;
  std::string payload;
};
std::vector<uint8_t> BuildJpeg(const std::vector<uint8_t>& tiff, const std::vector<JpegSegment>& before = {});
// The JFIF APP0 segment of 16 bytes.
JpegSegment Jfif();

std::string Bytes(const std::vector<uint8_t>& data);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& data);
uint32_t Le32(const uint8_t* at);
uint16_t Le16(const uint8_t* at);

// A maker note built as Canon cameras write theirs, little-endian, for a
// note that lies at `at` from the TIFF header: an IFD of SHORT, LONG and
// ASCII entries whose out-of-line values follow its next-IFD pointer, the
// last of them (the owner name) ending 28 bytes past the note's stated
// length; a sub-IFD (tag 0x4100, a LONG pointer) with a value of its own;
// and a preview named by PreviewImageInfo (tag 0x00B6: its length and
// start), right behind the values, or at previewAt from the TIFF header
// when that is given (its bytes are then the caller's to place).
struct CanonNote {
  std::string note;   // the stated bytes
  std::string after;  // what follows them: the values past the end, the preview
  std::string preview;
  uint32_t previewStart = 0;
};
CanonNote BuildCanonNote(uint32_t at, uint32_t previewAt = 0);
