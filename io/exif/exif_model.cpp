// The Exif container: finding the TIFF structure in a JPEG, TIFF or camera
// raw file, following IFD0, IFD1 and the sub-IFD pointers, the maker note's
// thumbnail and the embedded thumbnail's bytes.
#include "io/exif/exif_model.h"

#include <algorithm>
#include <cstring>

#include "core/base/str_util.h"
#include "io/exif/exif_note.h"

// Open parses through one file object that all six IFDs share, with a common base and byte order,
// and detaches them before it returns. Parse finds the TIFF header, sets that base, then reads
// IFD0, IFD1 and the sub-IFDs in turn. Open then looks at the maker note, whose thumbnail replaces
// the one Parse found. GetThumbnail works after the file is closed: it reopens sourcePath and
// reads at the absolute position kept in thumbPos.
c_Exif::c_Exif() { std::memset(sourcePath, 0, sizeof(sourcePath)); }

c_Ifd* c_Exif::Ifds(int index) {
  c_Ifd* const all[6] = {&makerNote, &interop, &gps, &exif, &ifd0, &ifd1};
  return all[index];
}

// Open calls this with provisional values, Parse again once the header gives the real base and
// byte order, and Open last with null so that no IFD keeps pointing at the closed file.
void c_Exif::ShareFile(c_IfdFile* file, int32_t base, int littleEndian) {
  for (int i = 0; i < 6; ++i) {
    c_Ifd* ifd = Ifds(i);
    ifd->SetFile(file);
    ifd->SetBase(base);
    ifd->SetByteOrder(littleEndian);
  }
}

int c_Exif::Open(const char* path) {
  if (!m_file.OpenRead(path)) return kExifCannotOpen;
  m_sourceLength = m_file.Length();
  ShareFile(&m_file, 0, 1);
  std::strncpy(sourcePath, path, kExifPathMax - 1);
  sourcePath[kExifPathMax - 1] = 0;
  const int result = Parse();
  const uint8_t* note = nullptr;
  size_t noteLength = 0;
  const c_IfdEntry* noteEntry = exif.Find("MakerNote");
  // One maker's note starts "OLYMP" and a NUL and holds an IFD whose tag
  // 0x0100 is a larger thumbnail.
  if (result == kExifOk && noteEntry && exif.GetMakerNote(&note, &noteLength) && noteLength >= 6 && note[5] == 0 &&
      CompareNoCase(reinterpret_cast<const char*>(note), "OLYMP") == 0) {
    const int64_t at = static_cast<uint32_t>(noteEntry->valueOffset);
    // The note's IFD starts 8 bytes in, behind the six signature bytes and two more.
    makerNote.ReadIfd(at + 8);
    if (const c_IfdEntry* thumb = makerNote.FindTag(0x0100)) {
      thumbIsJpeg = 1;
      thumbPos = static_cast<int32_t>(makerNote.Base() + static_cast<int64_t>(thumb->valueOffset));
      thumbLength = static_cast<int32_t>(thumb->count);
      stripTail = 0;
    }
  }
  // A value of 4 bytes or less sits in the entry itself, so valueOffset would be no position. This
  // also runs after a failed Parse: a bad GPS pointer, say, is found only after the Exif IFD was
  // read.
  if (noteEntry && IfdTypeSize(noteEntry->type, noteEntry->count) > 4) {
    makerNoteOrigin = noteEntry->valueOffset;
    ReadNoteTail(*noteEntry);
  }
  m_file.Close();
  ShareFile(nullptr, 0, 1);
  return result;
}

void c_Exif::ReadNoteTail(const c_IfdEntry& note) {
  makerNoteTail.clear();
  makerNoteData.clear();
  const int64_t origin = static_cast<uint32_t>(note.valueOffset);
  const int64_t available = exif.LengthRel() - origin;
  // With no usable position, or a note that runs past the end of the file, both lists stay empty.
  if (origin <= 0 || available < static_cast<int64_t>(note.count)) return;
  // The note and what follows it in the file: values that end past the
  // note's stated length, and data its pairs name, travel with it.
  std::vector<uint8_t> span(
      static_cast<size_t>(std::min<int64_t>(available, note.count + static_cast<int64_t>(kNoteTailMax))));
  exif.Seek(origin);
  if (exif.ReadBytes(span.data(), static_cast<uint32_t>(span.size())) != span.size()) return;
  const NoteScan scan = NoteScanOf(span.data(), note.count, span.size(), origin, NoteMadeByCanon(ifd0));
  const size_t end = NoteSpanEnd(scan, note.count, span.size(), origin);
  makerNoteTail.assign(span.begin() + static_cast<std::ptrdiff_t>(note.count),
                       span.begin() + static_cast<std::ptrdiff_t>(end));
  // The data of pairs that lie apart from what travels, inside the file.
  size_t carried = makerNoteTail.size();
  for (const NotePair& pair : scan.pairs) {
    const int64_t start = pair.start, stop = start + pair.length;
    // Left out are data already inside the note and tail, data that start in the 8-byte TIFF
    // header or end past the file, and data that would push the tail and these blocks together
    // over kNoteTailMax.
    if ((start >= origin && stop <= origin + static_cast<int64_t>(end)) || start < 8 || stop > exif.LengthRel() ||
        carried + pair.length > kNoteTailMax)
      continue;
    bool known = false;
    // Several pairs may name the same start; the first one read is kept.
    for (const NoteData& data : makerNoteData) known = known || data.start == pair.start;
    if (known) continue;
    NoteData data = {pair.start, std::vector<uint8_t>(pair.length)};
    exif.Seek(start);
    if (exif.ReadBytes(data.bytes.data(), pair.length) != pair.length) continue;
    carried += pair.length;
    makerNoteData.push_back(std::move(data));
  }
}

int c_Exif::Parse() {
  c_Ifd& first = ifd0;
  first.SetByteOrder(1);
  first.SeekAbs(0);
  // In a TIFF file these are already the byte-order mark. In a JPEG both are read again from the
  // Exif segment below.
  uint32_t b0 = first.ReadU8(), b1 = first.ReadU8();
  int32_t base = 0;
  bool jpeg = false;
  uint32_t app1Length = 0;
  if (b0 == 0xFF) {
    if (b1 != 0xD8) return kExifBadHeader;
    jpeg = true;
    const int64_t length = m_file.Length();
    // The segments before the Exif segment: JFIF and other application
    // segments only.
    for (;;) {
      const uint32_t m0 = first.ReadU8(), m1 = first.ReadU8();
      first.SetByteOrder(0);
      // JPEG segment lengths are big-endian whatever the byte order of the TIFF data inside.
      const uint32_t segment = first.ReadU16();
      first.SetByteOrder(1);
      char id[4];
      first.ReadBytes(id, 4);
      if (m0 != 0xFF || segment < 2) return kExifNoApp1;
      if (m1 == 0xE1) {
        if (std::memcmp(id, "Exif", 4) != 0) return kExifNoApp1;
        // The NULs after "Exif", then the TIFF header.
        do {
          if (first.Tell() >= length) return kExifNoApp1;
          b0 = first.ReadU8();
        } while (b0 == 0);
        // Tell is already one past the byte-order letter. With the Exif segment first in the file
        // and two NULs after the id, the letter is at 12, Tell gives 13 and base becomes 12.
        base = static_cast<int32_t>(first.Tell() - 1);
        b1 = first.ReadU8();
        app1Length = segment;
        break;
      }
      if (m1 == 0xE0 && std::memcmp(id, "JFIF", 4) != 0) return kExifNoApp1;
      if (m1 < 0xE0) return kExifNoApp1;
      // The length counts its own two bytes, and the id took four more, so 6 are already consumed:
      // a segment of 16 leaves 10 to skip.
      first.SeekAbs(first.Tell() + static_cast<int64_t>(segment) - 6);
    }
  }
  if ((b0 != 'I' && b0 != 'M') || b1 != b0) return kExifBadHeader;
  const int little = b0 == 'I' ? 1 : 0;
  ShareFile(&m_file, base, little);
  ifd0.Seek(2);
  const uint32_t magic = ifd0.ReadU16();
  if (magic != 42 && magic != 0x4F52 && magic != 0x5352) return kExifBadMagic;
  const int64_t offset0 = ifd0.ReadU32();

  const uint32_t n = ifd0.ReadIfd(offset0);
  const int32_t exifAt = ifd0.FirstValue("ExifIFDPointer");
  const int32_t gpsAt = ifd0.FirstValue("GPSInfoIFDPointer");
  // The next-IFD pointer follows the count and the 12-byte entries: 10 entries at offset 8 put it
  // at 8 + 2 + 120 = 130.
  ifd0.Seek(offset0 + 2 + 12 * static_cast<int64_t>(n));
  if (exifAt != 0 || gpsAt != 0 || jpeg) {
    // A damaged thumbnail directory (a next-IFD pointer that leads outside
    // the file, entries that run past its end) is left out: a rewrite makes
    // the thumbnail anew, and IFD0 and the sub-IFDs are whole without it.
    const uint32_t next = ifd0.ReadU32();
    if (next != 0 && static_cast<int64_t>(next) + 2 <= ifd0.LengthRel()) {
      const uint32_t count = ifd1.ReadIfd(next);
      if (static_cast<int64_t>(next) + 2 + 12 * static_cast<int64_t>(count) > ifd1.LengthRel()) ifd1.Clear();
    }
    if (ifd1.Count() > 0) {
      if (ifd1.HasTag("JPEGInterchangeFormat") && ifd1.HasTag("JPEGInterchangeFormatLength")) {
        thumbIsJpeg = 1;
        thumbPos = static_cast<int32_t>(base + static_cast<int64_t>(ifd1.FirstValue("JPEGInterchangeFormat")));
        thumbLength = ifd1.FirstValue("JPEGInterchangeFormatLength");
        stripTail = 0;
      } else {
        // A thumbnail kept as strips.
        const int64_t tail = jpeg ? static_cast<int64_t>(app1Length) + 2 : ifd0.FirstValue("StripOffsets");
        thumbIsJpeg = 0;
        // For strips the range starts at IFD1 itself, not at picture data; GetThumbnail answers -1
        // for it.
        thumbPos = static_cast<int32_t>(base + static_cast<int64_t>(next));
        thumbLength = static_cast<int32_t>(tail - thumbPos);
        stripTail = static_cast<int32_t>(tail - ifd1.FirstValue("StripOffsets"));
      }
    }
  }
  // FirstValue alone can't tell a missing pointer from a zero one. A missing pointer is fine, a
  // present one that is zero or negative ends the parse. A bad Interoperability pointer is merely
  // ignored.
  if (ifd0.HasTag("ExifIFDPointer")) {
    if (exifAt <= 0) return kExifCannotOpen;
    exif.ReadIfd(exifAt);
    const int32_t interopAt = exif.FirstValue("InteroperabilityIFDPointer");
    if (interopAt > 0) interop.ReadIfd(interopAt);
  }
  if (ifd0.HasTag("GPSInfoIFDPointer")) {
    if (gpsAt <= 0) return kExifBadGpsIfd;
    gps.ReadIfd(gpsAt);
  }
  return kExifOk;
}

bool c_Exif::ThumbInsideSource() const {
  if (thumbPos <= 0 || thumbLength <= 0) return false;
  // An unknown source length passes here; the read in GetThumbnail then decides. The sum is 64-bit
  // so that it can't overflow.
  return m_sourceLength < 0 || static_cast<int64_t>(thumbPos) + thumbLength <= m_sourceLength;
}

int c_Exif::GetThumbnail(uint8_t* buffer, int bufferSize, int* isStrip) {
  int strip = 1;
  int result = 0;
  if (thumbPos > 0 && !thumbIsJpeg) {
    result = -1;
  } else if (ThumbInsideSource()) {
    // From here on a failure returns -1 with isStrip 0, which tells it from a strip thumbnail,
    // where isStrip stays 1.
    strip = 0;
    result = thumbLength;
    if (buffer) {
      if (bufferSize < thumbLength) {
        result = -1;
      } else {
        PlatFile file = PlatFileOpenRead(sourcePath);
        if (file == kPlatNoFile) {
          result = -1;
        } else {
          const uint32_t got = PlatFileReadAt(file, static_cast<uint64_t>(thumbPos), buffer,
                                              static_cast<uint32_t>(thumbLength));
          PlatFileClose(file);
          if (got != static_cast<uint32_t>(thumbLength)) result = -1;
        }
      }
    }
  }
  if (isStrip) *isStrip = strip;
  return result;
}

// IFD1 and the maker-note IFD are not visited, so fn sees no thumbnail tags from IFD1.
void c_Exif::EnumAll(IfdEnumFn fn, void* user) const {
  ifd0.Enum(fn, user);
  exif.Enum(fn, user);
  interop.Enum(fn, user);
  gps.Enum(fn, user);
}
