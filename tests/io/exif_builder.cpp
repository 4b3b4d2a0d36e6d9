/*
 * Builds TIFF, JPEG and Canon maker note bytes in memory, and reads and writes them as files. Num,
 * Text, Raw and Pointer make single fields, which callers group into IFDs; BuildTiff lays these
 * out in either byte order, and BuildJpeg wraps the result in an Exif segment. IFDs refer to each
 * other by index until BuildTiff turns the indexes into offsets. BuildCanonNote works apart from
 * this, in little-endian order only, and its offsets hold only if the note is placed at the
 * position it was built for.
 */
#include "tests/io/exif_builder.h"

#include <fstream>
#include <iterator>

namespace {
// Types not listed count as one byte, so Encode writes the numbers of such a field as single
// bytes.
uint32_t UnitSize(uint16_t type) {
  switch (type) {
    case 3: return 2;
    case 4: case 9: return 4;
    case 5: case 10: return 8;
    default: return 1;
  }
}

// Writes the low bytes of value at a position, growing the buffer with zeros when it is too short;
// passing the current size therefore appends. For 0x0102 in two bytes, little-endian gives 02 01
// and big-endian 01 02.
void Put(std::vector<uint8_t>* out, size_t at, uint32_t value, int bytes, bool little) {
  if (out->size() < at + bytes) out->resize(at + bytes, 0);
  for (int k = 0; k < bytes; ++k) (*out)[at + (little ? k : bytes - 1 - k)] = static_cast<uint8_t>(value >> (8 * k));
}

std::vector<uint8_t> Encode(const TiffField& f, bool little) {
  std::vector<uint8_t> v;
  // Text and raw bytes have no byte order and are copied as they stand; a BYTE field does so only
  // when it has no numbers.
  if (f.type == 2 || f.type == 7 || (f.type == 1 && f.numbers.empty())) {
    v.assign(f.bytes.begin(), f.bytes.end());
    return v;
  }
  // A rational is two 4-byte numbers, each in the byte order by itself; swapping all 8 bytes as
  // one unit would exchange numerator and denominator.
  const uint32_t unit = f.type == 5 || f.type == 10 ? 4 : UnitSize(f.type);
  for (size_t i = 0; i < f.numbers.size(); ++i) Put(&v, v.size(), f.numbers[i], static_cast<int>(unit), little);
  return v;
}

uint32_t CountOf(const TiffField& f) {
  // A stated count is written even when it disagrees with the data, which lets a test make a field
  // that lies; a negative one means the count is worked out. For rationals that is the number of
  // pairs: {72, 1} counts as 1.
  if (f.count >= 0) return static_cast<uint32_t>(f.count);
  if (f.type == 2 || f.type == 7 || (f.type == 1 && f.numbers.empty())) return static_cast<uint32_t>(f.bytes.size());
  if (f.type == 5 || f.type == 10) return static_cast<uint32_t>(f.numbers.size() / 2);
  return static_cast<uint32_t>(f.numbers.size());
}
}  // namespace

TiffField Num(uint16_t tag, uint16_t type, std::vector<uint32_t> numbers) {
  TiffField f;
  f.tag = tag;
  f.type = type;
  f.numbers = std::move(numbers);
  return f;
}

TiffField Text(uint16_t tag, const std::string& text) {
  TiffField f;
  f.tag = tag;
  f.type = 2;
  // The terminating zero belongs to the value and is counted: "OLYMPUS" takes 8 bytes.
  f.bytes = text + std::string(1, '\0');
  return f;
}

// The bytes are used for types 1, 2 and 7 only. For other types Encode looks at the numbers, which
// are empty here.
TiffField Raw(uint16_t tag, uint16_t type, const std::string& bytes) {
  TiffField f;
  f.tag = tag;
  f.type = type;
  f.bytes = bytes;
  return f;
}

TiffField Pointer(uint16_t tag, int ifd) {
  // The zero holds the place of the offset. It is 4 bytes long like the final value, so filling it
  // in later does not move the layout.
  TiffField f = Num(tag, 4, {0});
  f.pointsTo = ifd;
  return f;
}

// Works in two passes because a pointer may name an IFD that comes later: the first fixes the
// start of each IFD, the second writes. Each IFD is followed directly by its own long values.
std::vector<uint8_t> BuildTiff(bool little, const std::vector<TiffIfd>& ifds, uint16_t magic, const std::string& extra,
                               uint32_t* extraAt) {
  // First pass: where each IFD goes.
  std::vector<size_t> at(ifds.size());
  size_t pos = 8;
  for (size_t i = 0; i < ifds.size(); ++i) {
    at[i] = pos;
    // An IFD is a 2-byte count, 12 bytes for each entry and a 4-byte next offset. One entry with
    // an 8-byte value at 8 puts that value at 26 and the next IFD at 34.
    pos += 2 + 12 * ifds[i].fields.size() + 4;
    for (const TiffField& f : ifds[i].fields) {
      const size_t size = Encode(f, little).size();
      // This must match the choice made when writing; if the two differ, the starts in at no
      // longer fit and pointers lead astray.
      if (size > 4 && f.valueOffset < 0) pos += size;
    }
  }
  std::vector<uint8_t> out;
  out.push_back(little ? 'I' : 'M');
  out.push_back(little ? 'I' : 'M');
  Put(&out, 2, magic, 2, little);
  Put(&out, 4, ifds.empty() ? 0 : 8, 4, little);
  for (size_t i = 0; i < ifds.size(); ++i) {
    const TiffIfd& ifd = ifds[i];
    size_t e = at[i];
    Put(&out, e, static_cast<uint32_t>(ifd.fields.size()), 2, little);
    size_t values = e + 2 + 12 * ifd.fields.size() + 4;
    for (size_t k = 0; k < ifd.fields.size(); ++k) {
      TiffField f = ifd.fields[k];
      if (f.pointsTo >= 0) f.numbers = {static_cast<uint32_t>(at[f.pointsTo])};
      const std::vector<uint8_t> data = Encode(f, little);
      const size_t d = e + 2 + 12 * k;
      Put(&out, d, f.tag, 2, little);
      Put(&out, d + 2, f.type, 2, little);
      Put(&out, d + 4, CountOf(f), 4, little);
      if (data.size() > 4 || f.valueOffset >= 0) {
        if (f.valueOffset >= 0) {
          // A stated offset is written whatever the length of the data, and the data itself is
          // left out; the caller provides what lies there.
          Put(&out, d + 8, static_cast<uint32_t>(f.valueOffset), 4, little);
        } else {
          Put(&out, d + 8, static_cast<uint32_t>(values), 4, little);
          if (out.size() < values + data.size()) out.resize(values + data.size(), 0);
          std::copy(data.begin(), data.end(), out.begin() + static_cast<long>(values));
          values += data.size();
        }
      } else {
        // Short values are left-aligned in the 4-byte field and the rest stays zero, so a
        // big-endian SHORT of 1 becomes 00 01 00 00.
        if (out.size() < d + 12) out.resize(d + 12, 0);
        std::copy(data.begin(), data.end(), out.begin() + static_cast<long>(d + 8));
      }
    }
    // A stated next offset wins over an IFD index, so a test can point the chain anywhere; with
    // neither, 0 ends it.
    const uint32_t next = ifd.nextOffset >= 0 ? static_cast<uint32_t>(ifd.nextOffset)
                                             : (ifd.next >= 0 ? static_cast<uint32_t>(at[ifd.next]) : 0);
    Put(&out, e + 2 + 12 * ifd.fields.size(), next, 4, little);
    if (out.size() < values) out.resize(values, 0);
  }
  // The position is taken before extra is appended, so it is that of its first byte.
  if (extraAt) *extraAt = static_cast<uint32_t>(out.size());
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// The length 14 is given because the payload contains zeros, at which a plain C string would end.
JpegSegment Jfif() { return {0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)}; }

std::vector<uint8_t> BuildJpeg(const std::vector<uint8_t>& tiff, const std::vector<JpegSegment>& before) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  auto segment = [&out](uint8_t marker, const std::string& payload) {
    // The segment length includes its own two bytes and is stored high byte first, whatever the
    // order of the TIFF data, so a payload may have at most 65533 bytes.
    const size_t length = payload.size() + 2;
    out.push_back(0xFF);
    out.push_back(marker);
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), payload.begin(), payload.end());
  };
  for (const JpegSegment& s : before) segment(s.marker, s.payload);
  // The TIFF data follows the 6-byte Exif signature; with no segments before, it starts at byte 2
  // + 4 + 6 = 12 of the file.
  segment(0xE1, std::string("Exif\0\0", 6) + Bytes(tiff));
  segment(0xDB, std::string(65, '\1'));
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

std::string Bytes(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

// Reading byte by byte works at any alignment. The top byte is widened to unsigned first, since
// shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }
uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// The offsets in the note include at, the note's own position. With previewAt 0 the preview
// follows the note's last value and is returned as part of after; otherwise the note only points
// to previewAt and the caller puts the preview there.
CanonNote BuildCanonNote(uint32_t at, uint32_t previewAt) {
  CanonNote built;
  // A small JPEG: SOI, a table, EOI.
  built.preview = std::string("\xFF\xD8\xFF\xDB\x00\x43", 6) + std::string(65, '\x05') + std::string("\xFF\xD9", 2);
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    std::vector<uint8_t> data;  // out of line when longer than 4 bytes
  };
  std::vector<uint8_t> settings, focal, info, owner;
  for (uint32_t v : {12u, 2u, 0u, 4u, 1u, 3u}) Put(&settings, settings.size(), v, 2, true);
  for (uint32_t v : {0u, 50u, 0u, 0u}) Put(&focal, focal.size(), v, 2, true);
  auto text = [](const std::string& s, size_t size) {
    std::vector<uint8_t> v(s.begin(), s.end());
    v.resize(size, 0);
    return v;
  };
  owner = text("Lumivo User", 32);
  auto u32 = [](uint32_t v) {
    std::vector<uint8_t> b;
    Put(&b, 0, v, 4, true);
    return b;
  };
  std::vector<Entry> entries = {{0x0001, 3, 6, settings},
                                {0x0002, 3, 4, focal},
                                {0x0006, 2, 14, text("IMG:EOS JPEG", 14)},
                                {0x0007, 2, 24, text("Firmware Version 1.0.2", 24)},
                                {0x0009, 2, 32, owner},
                                {0x000C, 4, 1, u32(1234567)},
                                {0x0010, 4, 1, u32(0x80000190)},
                                {0x00B6, 4, 12, {}},
                                {0x4100, 4, 1, {}}};
  const size_t ifdEnd = 2 + 12 * entries.size() + 4;
  // The values in entry order, the owner name last; the sub-IFD between
  // them and the owner name.
  std::vector<uint8_t> values;
  std::vector<uint32_t> valueAt(entries.size(), 0);
  // These are positions in the entries list above and must change with it.
  const size_t infoIndex = 7, subIndex = 8, ownerIndex = 4;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i == ownerIndex || i == subIndex) continue;
    // Zeros reserve the 12 words for now: the contents need the preview's start, which is known
    // only after the other values are placed.
    if (i == infoIndex) entries[i].data.assign(48, 0);
    // A valueAt of 0 later means that the value stays in its record; a real offset is never 0, as
    // it is at least ifdEnd = 114.
    if (entries[i].data.size() <= 4) continue;
    valueAt[i] = static_cast<uint32_t>(at + ifdEnd + values.size());
    values.insert(values.end(), entries[i].data.begin(), entries[i].data.end());
  }
  // The sub-IFD: an ASCII value out of line and a SHORT.
  const uint32_t subAt = static_cast<uint32_t>(at + ifdEnd + values.size());
  std::vector<uint8_t> sub;
  Put(&sub, 0, 2, 2, true);
  Put(&sub, 2, 0x0001, 2, true), Put(&sub, 4, 2, 2, true), Put(&sub, 6, 10, 4, true);
  // The text starts behind the sub-IFD's count, two records and next offset, at subAt + 30.
  Put(&sub, 10, subAt + 2 + 24 + 4, 4, true);
  Put(&sub, 14, 0x0002, 2, true), Put(&sub, 16, 3, 2, true), Put(&sub, 18, 1, 4, true), Put(&sub, 22, 7, 2, true);
  Put(&sub, 26, 0, 4, true);
  const std::vector<uint8_t> subValue = text("sub value", 10);
  sub.insert(sub.end(), subValue.begin(), subValue.end());
  values.insert(values.end(), sub.begin(), sub.end());
  entries[subIndex].data = u32(subAt);
  valueAt[ownerIndex] = static_cast<uint32_t>(at + ifdEnd + values.size());
  values.insert(values.end(), owner.begin(), owner.end());
  const size_t valuesEnd = ifdEnd + values.size();
  built.previewStart = previewAt ? previewAt : static_cast<uint32_t>(at + valuesEnd);
  // PreviewImageInfo: its size in bytes / 2, quality, length, width,
  // height, start.
  const uint32_t infoValues[6] = {24, 2, static_cast<uint32_t>(built.preview.size()), 8, 8, built.previewStart};
  // Turns the absolute offset back into an index in values: 12 + 8 + 14 + 24 = 58.
  const size_t infoAt = valueAt[infoIndex] - at - ifdEnd;
  for (int k = 0; k < 6; ++k) Put(&values, infoAt + 4 * static_cast<size_t>(k), infoValues[k], 4, true);

  std::vector<uint8_t> note;
  Put(&note, 0, static_cast<uint32_t>(entries.size()), 2, true);
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t e = 2 + 12 * i;
    Put(&note, e, entries[i].tag, 2, true);
    Put(&note, e + 2, entries[i].type, 2, true);
    Put(&note, e + 4, entries[i].count, 4, true);
    if (valueAt[i]) {
      Put(&note, e + 8, valueAt[i], 4, true);
    } else {
      // The zero makes the note long enough for the copy that follows, which does not grow it.
      Put(&note, e + 8, 0, 4, true);
      std::copy(entries[i].data.begin(), entries[i].data.end(), note.begin() + static_cast<long>(e + 8));
    }
  }
  Put(&note, ifdEnd - 4, 0, 4, true);
  note.insert(note.end(), values.begin(), values.end());
  // The stated length ends 28 bytes before the owner name does.
  const size_t stated = note.size() - 28;
  // The whole is 292 bytes and the stated part 264. The owner name starts at 260, so its first 4
  // bytes are in note and the other 28 in after; the two must be placed one behind the other for
  // the name to be whole.
  built.note.assign(note.begin(), note.begin() + static_cast<long>(stated));
  built.after.assign(note.begin() + static_cast<long>(stated), note.end());
  if (!previewAt) built.after += built.preview;
  return built;
}
