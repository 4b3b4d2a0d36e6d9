// The block form of a container's Exif data: a 328-byte head, then for
// IFD0, the Exif, Interoperability, GPS and maker-note IFDs an entry array
// of 12-byte records followed by the values that do not fit in a record,
// all little-endian. The maker-note area ends with one more record (tag
// 0xFFFF, one LONG) when the maker note's place in its file is known, and
// also, holding 0, when the maker note has an entry of tag 0xFFFF of its
// own: the last record of the area is the origin when it has that tag and
// type, so a note's own entry is never taken for it. A record of one LONG
// holds the origin; one of more LONGs, out of line, holds the origin, the
// length of the note's tail (the bytes that followed the note in its file
// and travel with it), the tail's bytes (to a multiple of 4), and then,
// when there are any, the count of the data the note's pairs name apart
// from it and for each its start, its length and its bytes (to a multiple
// of 4).
#include <cstring>

#include "io/exif/exif_model.h"

namespace {
void Put32(uint8_t* at, uint32_t value) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(value >> (8 * k));
}

uint32_t Get32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

// The five IFDs of a block, in block order.
constexpr int kBlobIfds = 5;
constexpr int kMakerNoteArea = 4;
}  // namespace

int c_Ifd::BlobSizes(int64_t* entryBytes, int64_t* valueBytes) const {
  int64_t values = 0;
  for (const auto& item : m_entries) {
    const int64_t size = IfdTypeSize(item.second->type, item.second->count);
    if (size > 4) values += size;
  }
  *entryBytes = 12 * static_cast<int64_t>(m_entries.size());
  *valueBytes = values;
  return static_cast<int>(m_entries.size());
}

int c_Ifd::ToBlobArea(uint8_t* entries, uint8_t* values) const {
  uint8_t* record = entries;
  for (const auto& item : m_entries) {
    const c_IfdEntry& entry = *item.second;
    record[0] = static_cast<uint8_t>(entry.tag);
    record[1] = static_cast<uint8_t>(entry.tag >> 8);
    record[2] = static_cast<uint8_t>(entry.type);
    record[3] = static_cast<uint8_t>(entry.type >> 8);
    Put32(record + 4, entry.count);
    const int64_t size = IfdTypeSize(entry.type, entry.count);
    if (size > 4) {
      // Out-of-line values count from the start of this IFD's entry array.
      Put32(record + 8, static_cast<uint32_t>(values - entries));
      IfdEncodeValues(entry, values, true);
      values += size;
    } else {
      IfdEncodeValues(entry, record + 8, true);
    }
    record += 12;
  }
  return static_cast<int>(m_entries.size());
}

void c_Ifd::FromBlobArea(const uint8_t* block, size_t blockSize, size_t entryOffset, uint32_t count) {
  Clear();
  ResetBudget();
  const uint8_t* entries = block + entryOffset;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = entries + 12 * static_cast<size_t>(i);
    auto entry = std::make_unique<c_IfdEntry>();
    entry->position = static_cast<int32_t>(i * 12 + 10);
    entry->tag = record[0] | record[1] << 8;
    entry->type = record[2] | record[3] << 8;
    entry->count = Get32(record + 4);
    entry->valueOffset = static_cast<int32_t>(Get32(record + 8));
    NameOrNumber(entry->tag, &entry->name);
    if (HasTag(entry->name)) continue;
    Description(entry->name, &entry->description);
    const int64_t size = IfdTypeSize(entry->type, entry->count);
    const uint8_t* bytes = record + 8;
    if (size > 4) {
      const uint64_t at = entryOffset + static_cast<uint64_t>(static_cast<uint32_t>(entry->valueOffset));
      if (at + static_cast<uint64_t>(size) > blockSize || !TakeBudget(size)) continue;
      bytes = block + at;
    }
    ParseValues(bytes, entry.get());
    ValueText(entry.get());
    Store(std::move(entry));
  }
}

int c_Exif::ToBlob(uint8_t* block) const {
  const c_Ifd* const ifds[kBlobIfds] = {&ifd0, &exif, &interop, &gps, &makerNote};
  int64_t entryBytes[kBlobIfds], valueBytes[kBlobIfds];
  int counts[kBlobIfds];
  int64_t size = kExifBlobHead;
  for (int i = 0; i < kBlobIfds; ++i) {
    counts[i] = ifds[i]->BlobSizes(&entryBytes[i], &valueBytes[i]);
    size += entryBytes[i] + valueBytes[i];
  }
  // The maker note's origin: one more record of the maker-note area.
  const bool origin = makerNoteOrigin > 0 || makerNote.FindTag(kMakerNoteOriginTag) != nullptr;
  const bool tail = makerNoteOrigin > 0 && (!makerNoteTail.empty() || !makerNoteData.empty());
  int64_t originLongs = tail ? 2 + (static_cast<int64_t>(makerNoteTail.size()) + 3) / 4 : 1;
  if (tail && !makerNoteData.empty()) {
    ++originLongs;
    for (const NoteData& data : makerNoteData) originLongs += 2 + (static_cast<int64_t>(data.bytes.size()) + 3) / 4;
  }
  const int64_t originValueAt = entryBytes[kMakerNoteArea] + 12 + valueBytes[kMakerNoteArea];
  if (origin) {
    ++counts[kMakerNoteArea];
    entryBytes[kMakerNoteArea] += 12;
    size += 12;
  }
  if (tail) {
    valueBytes[kMakerNoteArea] += 4 * originLongs;
    size += 4 * originLongs;
  }
  if (size > 0x7FFFFFFF) return 0;
  if (!block) return static_cast<int>(size);
  int64_t at = kExifBlobHead;
  for (int i = 0; i < kBlobIfds; ++i) {
    Put32(block + 12 * i, static_cast<uint32_t>(at));
    Put32(block + 12 * i + 4, static_cast<uint32_t>(at + entryBytes[i]));
    Put32(block + 12 * i + 8, static_cast<uint32_t>(counts[i]));
    at += entryBytes[i] + valueBytes[i];
  }
  Put32(block + 60, static_cast<uint32_t>(thumbPos));
  Put32(block + 64, static_cast<uint32_t>(thumbLength));
  std::memcpy(block + 68, sourcePath, kExifPathMax);
  block[68 + kExifPathMax - 1] = 0;
  for (int i = 0; i < kBlobIfds; ++i) {
    if (counts[i] == 0) continue;
    const uint32_t entries = Get32(block + 12 * i), values = Get32(block + 12 * i + 4);
    ifds[i]->ToBlobArea(block + entries, block + values);
  }
  if (origin) {
    uint8_t* record = block + Get32(block + 12 * kMakerNoteArea) + 12 * (counts[kMakerNoteArea] - 1);
    record[0] = record[1] = 0xFF;
    record[2] = kIfdLong;
    Put32(record + 4, static_cast<uint32_t>(originLongs));
    if (!tail) {
      Put32(record + 8, static_cast<uint32_t>(makerNoteOrigin > 0 ? makerNoteOrigin : 0));
    } else {
      uint8_t* values = block + Get32(block + 12 * kMakerNoteArea) + originValueAt;
      Put32(record + 8, static_cast<uint32_t>(originValueAt));
      Put32(values, static_cast<uint32_t>(makerNoteOrigin));
      Put32(values + 4, static_cast<uint32_t>(makerNoteTail.size()));
      if (!makerNoteTail.empty()) std::memcpy(values + 8, makerNoteTail.data(), makerNoteTail.size());
      if (!makerNoteData.empty()) {
        uint8_t* at = values + 8 + (makerNoteTail.size() + 3) / 4 * 4;
        Put32(at, static_cast<uint32_t>(makerNoteData.size()));
        at += 4;
        for (const NoteData& data : makerNoteData) {
          Put32(at, data.start);
          Put32(at + 4, static_cast<uint32_t>(data.bytes.size()));
          if (!data.bytes.empty()) std::memcpy(at + 8, data.bytes.data(), data.bytes.size());
          at += 8 + (data.bytes.size() + 3) / 4 * 4;
        }
      }
    }
  }
  return static_cast<int>(size);
}

void c_Exif::ReadNoteData(const uint8_t* block, uint64_t at, uint64_t limit) {
  if (at + 4 > limit) return;
  const uint32_t count = Get32(block + at);
  at += 4;
  for (uint32_t i = 0; i < count && at + 8 <= limit; ++i) {
    const uint32_t start = Get32(block + at), length = Get32(block + at + 4);
    if (length > limit - at - 8) return;
    makerNoteData.push_back({start, std::vector<uint8_t>(block + at + 8, block + at + 8 + length)});
    at += 8 + (static_cast<uint64_t>(length) + 3) / 4 * 4;
  }
}

int c_Exif::FromBlob(const uint8_t* block, size_t size) {
  if (!block || size < static_cast<size_t>(kExifBlobHead)) return -1;
  c_Ifd* const ifds[kBlobIfds] = {&ifd0, &exif, &interop, &gps, &makerNote};
  makerNoteOrigin = 0;
  makerNoteTail.clear();
  makerNoteData.clear();
  for (int i = 0; i < kBlobIfds; ++i) {
    const uint32_t entries = Get32(block + 12 * i);
    uint32_t count = Get32(block + 12 * i + 8);
    if (count == 0) continue;
    // An area that does not lie inside the block is left out.
    if (entries < static_cast<uint32_t>(kExifBlobHead) || entries > size ||
        static_cast<uint64_t>(count) * 12 > size - entries)
      continue;
    // The maker-note area's last record may be the note's origin.
    if (i == kMakerNoteArea) {
      const uint8_t* last = block + entries + 12 * static_cast<size_t>(count - 1);
      const uint32_t longs = Get32(last + 4);
      if ((last[0] | last[1] << 8) == kMakerNoteOriginTag && (last[2] | last[3] << 8) == kIfdLong && longs >= 1) {
        uint32_t at = Get32(last + 8);
        if (longs > 1) {
          // The origin, the tail's length and its bytes, out of line.
          const uint64_t values = entries + static_cast<uint64_t>(at);
          at = 0;
          if (longs <= size / 4 && values + 4 * static_cast<uint64_t>(longs) <= size) {
            at = Get32(block + values);
            const uint32_t length = Get32(block + values + 4);
            const uint64_t limit = values + 4 * static_cast<uint64_t>(longs);
            if (length <= 4 * static_cast<uint64_t>(longs - 2)) {
              makerNoteTail.assign(block + values + 8, block + values + 8 + length);
              ReadNoteData(block, values + 8 + (length + 3) / 4 * 4, limit);
            }
          }
        }
        makerNoteOrigin = at <= 0x7FFFFFFF ? static_cast<int32_t>(at) : 0;
        if (makerNoteOrigin == 0) makerNoteTail.clear(), makerNoteData.clear();
        --count;
      }
    }
    ifds[i]->FromBlobArea(block, size, entries, count);
  }
  std::memcpy(sourcePath, block + 68, kExifPathMax);
  sourcePath[kExifPathMax - 1] = 0;
  thumbPos = static_cast<int32_t>(Get32(block + 60));
  thumbLength = static_cast<int32_t>(Get32(block + 64));
  return 0;
}
