// How a maker note finds its values, read from its bytes: by offsets from
// the TIFF header of its file (Canon's IFD at its start, Panasonic's,
// Sony's and the older Olympus-like ones behind a head of their own), by
// offsets from the note itself (or from a TIFF header inside it), which
// hold wherever it goes, or in a way the program does not know. For a note
// of offsets from the TIFF header the scan lists every offset it holds:
// value offsets, sub-IFD and next-IFD pointers, and the starts of the data
// that offset and length pairs name (a preview, a thumbnail, strips).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Cameras write notes whose last values end some bytes past the note's
// stated length; values that end at most this far past it still count as
// the note's.
constexpr size_t kNoteValuesPastEnd = 256;
// The most bytes after a note's stated end that travel with it: its values
// past the end and the data of its offset and length pairs.
constexpr size_t kNoteTailMax = 60000;

enum class NoteOffsets { kFromHeader, kFromNote, kUnknown };

// An offset and length pair of a note's IFD: where the two 4-byte or
// 2-byte fields lie in the note, and their values.
struct NotePair {
  size_t startAt, lengthAt;
  int startBytes, lengthBytes;
  uint32_t start, length;
};

struct NoteScan {
  NoteOffsets offsets = NoteOffsets::kUnknown;
  bool little = true;
  // Where the 4-byte offset fields from the TIFF header lie in the note
  // (value offsets, sub-IFD pointers, next-IFD pointers).
  std::vector<size_t> offsetFields;
  std::vector<NotePair> pairs;
  // The farthest end of the out-of-line values, from the TIFF header.
  int64_t valuesEnd = 0;
};

// Scans the note of noteLength bytes that lay at origin from the TIFF
// header of its file (0: not known); bytes holds the note and what followed
// it (spanLength bytes in all), so that values and IFDs past the stated end
// can be read.
// Canon's notes (canon) also name a preview in the LONGs of their
// PreviewImageInfo entry (0x00B6: the length third, the start sixth).
NoteScan NoteScanOf(const uint8_t* bytes, size_t noteLength, size_t spanLength, int64_t origin, bool canon);

// Where the bytes that travel with a note end, from the note's start: its
// values, and the data its pairs name when they start inside what already
// travels. At least noteLength, at most spanLength.
size_t NoteSpanEnd(const NoteScan& scan, size_t noteLength, size_t spanLength, int64_t origin);

// Whether IFD0's Make names Canon.
class c_Ifd;
bool NoteMadeByCanon(const c_Ifd& ifd0);

// Reads and writes a field of the note's bytes.
uint32_t NoteGet(const uint8_t* bytes, size_t at, int size, bool little);
void NotePut(uint8_t* bytes, size_t at, int size, bool little, uint32_t value);
