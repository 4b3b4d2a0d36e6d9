// Reading the layout of a maker note from its bytes: which kind of offsets
// it holds, and for a note of offsets from the TIFF header every field that
// holds one, its sub-IFDs and next IFDs followed.
#include "io/exif/exif_note.h"

#include <algorithm>
#include <set>

#include "io/exif/ifd.h"

namespace {
// Maker notes that begin with these bytes hold offsets that count from the
// note itself (or from a TIFF header inside it): they hold wherever the
// note goes.
struct NoteSign {
  const char* bytes;
  size_t length;
};
const NoteSign kSelfRelativeNotes[] = {{"FUJIFILM", 8},  {"Nikon\0\x02", 7}, {"OLYMPUS\0", 8},
                                       {"OM SYSTEM", 9}, {"PENTAX \0", 8},   {"Apple iOS", 9}};

// The offset and length tags of data that an IFD names: the thumbnail's
// JPEG, strips, and the previews of notes of offsets from the TIFF header
// (0x0088 and 0x0089, 0x0004 and 0x0003). Only entries of one SHORT or LONG
// count as such.
struct PairTags {
  uint32_t start, length;
};
const PairTags kPairTags[] = {{0x0201, 0x0202}, {0x0111, 0x0117}, {0x0088, 0x0089}, {0x0004, 0x0003}};

// No note holds more IFDs, or deeper.
constexpr size_t kNoteIfdsMax = 16;
constexpr int kNoteDepthMax = 4;

int64_t ValueSize(uint32_t type, uint32_t count) { return IfdTypeSize(type == 13 ? kIfdLong : type, count); }

struct Walk {
  const uint8_t* bytes;
  size_t noteLength, spanLength;
  int64_t origin;
  bool little, canon;
  NoteScan* scan;
  std::set<size_t> seen;

  uint32_t Get(size_t at, int size) const { return NoteGet(bytes, at, size, little); }

  // An IFD at `ifd` of the span: its entries inside the span, each of a
  // TIFF type, every out-of-line value from valuesFrom (from the TIFF
  // header) to at most kNoteValuesPastEnd past the note's stated end. The
  // count of out-of-line values in *outside.
  bool IsIfd(size_t ifd, int64_t valuesFrom, int* outside) const {
    *outside = 0;
    if (ifd + 2 > spanLength) return false;
    const uint32_t n = Get(ifd, 2);
    if (n == 0 || n > 512 || ifd + 2 + 12 * static_cast<size_t>(n) > spanLength) return false;
    const int64_t limit = origin + static_cast<int64_t>(noteLength + kNoteValuesPastEnd);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t e = ifd + 2 + 12 * static_cast<size_t>(i);
      const uint32_t type = Get(e + 2, 2);
      if (type < 1 || type > 13) return false;
      const int64_t size = ValueSize(type, Get(e + 4, 4));
      if (size <= 4) continue;
      const int64_t at = Get(e + 8, 4);
      if (at < valuesFrom || at + size > limit) return false;
      ++*outside;
    }
    return true;
  }

  // An offset from the TIFF header that points at an IFD of the span.
  bool PointsAtIfd(uint32_t offset) const {
    if (offset < origin || offset - origin >= static_cast<int64_t>(spanLength) || (offset & 1)) return false;
    int outside = 0;
    return !seen.count(static_cast<size_t>(offset - origin)) &&
           IsIfd(static_cast<size_t>(offset - origin), origin, &outside);
  }

  bool IsPairStart(uint32_t tag) const {
    for (const PairTags& pair : kPairTags)
      if (pair.start == tag) return true;
    return false;
  }

  void Visit(size_t ifd, int depth) {
    if (seen.size() >= kNoteIfdsMax || !seen.insert(ifd).second) return;
    const uint32_t n = Get(ifd, 2);
    std::vector<size_t> subIfds;
    for (uint32_t i = 0; i < n; ++i) {
      const size_t e = ifd + 2 + 12 * static_cast<size_t>(i);
      const uint32_t tag = Get(e, 2), type = Get(e + 2, 2), count = Get(e + 4, 4);
      const int64_t size = ValueSize(type, count);
      if (size > 4) {
        scan->offsetFields.push_back(e + 8);
        scan->valuesEnd = std::max(scan->valuesEnd, static_cast<int64_t>(Get(e + 8, 4)) + size);
      } else if (count == 1 && (type == 13 || (type == kIfdLong && !IsPairStart(tag))) && depth < kNoteDepthMax &&
                 PointsAtIfd(Get(e + 8, 4))) {
        scan->offsetFields.push_back(e + 8);
        subIfds.push_back(static_cast<size_t>(Get(e + 8, 4) - origin));
      }
    }
    FindPairs(ifd, n);
    const size_t nextAt = ifd + 2 + 12 * static_cast<size_t>(n);
    if (nextAt + 4 <= spanLength && depth < kNoteDepthMax) {
      const uint32_t next = Get(nextAt, 4);
      if (next != 0 && PointsAtIfd(next)) {
        scan->offsetFields.push_back(nextAt);
        subIfds.push_back(static_cast<size_t>(next - origin));
      }
    }
    for (size_t sub : subIfds) Visit(sub, depth + 1);
  }

  // The pairs among the IFD's entries.
  void FindPairs(size_t ifd, uint32_t n) {
    for (const PairTags& tags : kPairTags) {
      NotePair pair = {};
      bool start = false, length = false;
      for (uint32_t i = 0; i < n; ++i) {
        const size_t e = ifd + 2 + 12 * static_cast<size_t>(i);
        const uint32_t tag = Get(e, 2), type = Get(e + 2, 2);
        if (Get(e + 4, 4) != 1 || (type != kIfdShort && type != kIfdLong)) continue;
        const int bytes = type == kIfdShort ? 2 : 4;
        if (tag == tags.start) {
          pair.startAt = e + 8, pair.startBytes = bytes, pair.start = Get(e + 8, bytes), start = true;
        } else if (tag == tags.length) {
          pair.lengthAt = e + 8, pair.lengthBytes = bytes, pair.length = Get(e + 8, bytes), length = true;
        }
      }
      if (start && length && pair.length > 0) scan->pairs.push_back(pair);
    }
    if (!canon) return;
    for (uint32_t i = 0; i < n; ++i) {
      const size_t e = ifd + 2 + 12 * static_cast<size_t>(i);
      if (Get(e, 2) != 0x00B6 || Get(e + 2, 2) != kIfdLong || Get(e + 4, 4) < 6) continue;
      const int64_t at = static_cast<int64_t>(Get(e + 8, 4)) - origin;
      if (at < 0 || at + 24 > static_cast<int64_t>(spanLength)) continue;
      NotePair pair = {static_cast<size_t>(at) + 20, static_cast<size_t>(at) + 8, 4, 4, 0, 0};
      pair.start = Get(pair.startAt, 4);
      pair.length = Get(pair.lengthAt, 4);
      if (pair.length > 0) scan->pairs.push_back(pair);
    }
  }
};
}  // namespace

uint32_t NoteGet(const uint8_t* bytes, size_t at, int size, bool little) {
  uint32_t v = 0;
  for (int k = 0; k < size; ++k) {
    const uint32_t b = bytes[at + static_cast<size_t>(k)];
    v |= little ? b << (8 * k) : b << (8 * (size - 1 - k));
  }
  return v;
}

void NotePut(uint8_t* bytes, size_t at, int size, bool little, uint32_t value) {
  for (int k = 0; k < size; ++k)
    bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (8 * (little ? k : size - 1 - k)));
}

bool NoteMadeByCanon(const c_Ifd& ifd0) {
  const c_IfdEntry* make = ifd0.FindTag(0x010F);
  return make && make->valueText.compare(0, 5, "Canon") == 0;
}

NoteScan NoteScanOf(const uint8_t* bytes, size_t noteLength, size_t spanLength, int64_t origin, bool canon) {
  NoteScan scan;
  spanLength = std::max(spanLength, noteLength);
  for (const NoteSign& sign : kSelfRelativeNotes)
    if (noteLength >= sign.length && std::equal(sign.bytes, sign.bytes + sign.length, bytes)) {
      scan.offsets = NoteOffsets::kFromNote;
      return scan;
    }
  if (origin <= 0) return scan;
  // The note's own IFD: at its start or behind a short head, its values
  // behind its entries, at least one of them out of line.
  for (size_t ifd = 0; ifd <= 20 && ifd + 2 <= noteLength; ifd += 2)
    for (bool little : {true, false}) {
      Walk walk{bytes, noteLength, spanLength, origin, little, canon, &scan, {}};
      int outside = 0;
      const uint32_t n = walk.Get(ifd, 2);
      if (!walk.IsIfd(ifd, origin + static_cast<int64_t>(ifd + 2 + 12 * static_cast<size_t>(n)), &outside) ||
          outside == 0)
        continue;
      scan.offsets = NoteOffsets::kFromHeader;
      scan.little = little;
      walk.Visit(ifd, 0);
      return scan;
    }
  return scan;
}

size_t NoteSpanEnd(const NoteScan& scan, size_t noteLength, size_t spanLength, int64_t origin) {
  spanLength = std::max(spanLength, noteLength);
  size_t end = noteLength;
  if (scan.offsets != NoteOffsets::kFromHeader) return end;
  if (scan.valuesEnd - origin > static_cast<int64_t>(end))
    end = static_cast<size_t>(std::min<int64_t>(scan.valuesEnd - origin, static_cast<int64_t>(spanLength)));
  // A pair's data travel when they start inside what travels already.
  for (bool grew = true; grew;) {
    grew = false;
    for (const NotePair& pair : scan.pairs) {
      const int64_t from = static_cast<int64_t>(pair.start) - origin, to = from + pair.length;
      if (from < 0 || from > static_cast<int64_t>(end) || to <= static_cast<int64_t>(end) ||
          to > static_cast<int64_t>(spanLength))
        continue;
      end = static_cast<size_t>(to);
      grew = true;
    }
  }
  return end;
}
