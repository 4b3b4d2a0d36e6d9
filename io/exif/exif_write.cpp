// Writing IFDs into files, and the two rewrites that give a saved JPEG or
// TIFF file the Exif data of a block again. Each rewrite builds the new
// file's head in memory, writes the new file beside the saved file and puts
// it in the saved file's place only when everything has been written.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/exif/exif_model.h"
#include "io/exif/exif_note.h"

namespace {
// The largest declared length of a JPEG segment.
constexpr int64_t kSegmentMax = 65535;
constexpr uint32_t kCopyChunk = 1 << 20;

bool CopyRange(PlatFile from, uint64_t at, uint64_t bytes, PlatFile to, uint64_t dest) {
  std::vector<uint8_t> buffer(static_cast<size_t>(bytes < kCopyChunk ? bytes : kCopyChunk));
  while (bytes > 0) {
    const uint32_t n = static_cast<uint32_t>(bytes < kCopyChunk ? bytes : kCopyChunk);
    if (PlatFileReadAt(from, at, buffer.data(), n) != n) return false;
    if (PlatFileWriteAt(to, dest, buffer.data(), n) != n) return false;
    at += n;
    dest += n;
    bytes -= n;
  }
  return true;
}

// A name beside path for the rewritten file ("<path>.exf" and a number)
// that no file has yet; false when none is free or the path is too long.
bool FreeSiblingName(const char* path, char* out) {
  for (int n = 0; n < 100; ++n) {
    const int written = std::snprintf(out, kPlatMaxPath, "%s.exf%d", path, n);
    if (written < 0 || written >= static_cast<int>(kPlatMaxPath)) return false;
    PlatFile existing = PlatFileOpenRead(out);
    if (existing == kPlatNoFile) return true;
    PlatFileClose(existing);
  }
  return false;
}

// The new file is the head followed by bytes of the saved file from an
// offset to its end. It is written beside the saved file under a free name
// and put in its place in one step only when every byte has been written,
// so a failure at any point leaves the saved file as it was. Takes the
// saved file's handle and closes it.
bool RewriteFile(const char* path, PlatFile saved, const std::vector<uint8_t>& head, uint64_t from) {
  const uint64_t length = PlatFileGetLength(saved);
  char newPath[kPlatMaxPath];
  if (from > length || !FreeSiblingName(path, newPath)) {
    PlatFileClose(saved);
    return false;
  }
  PlatFile target = PlatFileCreate(newPath);
  if (target == kPlatNoFile) {
    PlatFileClose(saved);
    return false;
  }
  const uint64_t total = head.size() + (length - from);
  bool ok = PlatFileWriteAt(target, 0, head.data(), static_cast<uint32_t>(head.size())) == head.size() &&
            CopyRange(saved, from, length - from, target, head.size()) && PlatFileGetLength(target) == total;
  PlatFileClose(target);
  PlatFileClose(saved);
  ok = ok && PlatFileReplace(newPath, path);
  if (!ok) PlatFileDelete(newPath);
  return ok;
}

void WriteLocalEntry(c_Ifd& ifd, int64_t position, uint32_t tag, uint32_t type, int32_t valueOffset,
                     std::vector<int32_t> values) {
  c_IfdEntry entry;
  entry.position = static_cast<int32_t>(position);
  entry.tag = tag;
  entry.type = type;
  entry.count = 1;
  entry.valueOffset = valueOffset;
  entry.values = std::move(values);
  ifd.WriteEntry(entry);
}

// A resolution of IFD0 for the thumbnail's IFD: its numerator, 96 when
// absent or 0.
int32_t ResolutionOr96(const c_Ifd& ifd, const char* name) {
  const int32_t value = ifd.FirstValue(name);
  return value ? value : 96;
}

// The pixels of a saved file are upright as they are: the orientation
// that the block recorded for the file it came from was applied when that
// file was read, and applying it again would turn the picture twice.
void MarkUpright(c_Ifd& ifd) {
  if (ifd.Find("Orientation")) ifd.SetNumber("Orientation", 1);
}

// The bytes that travel as a maker note: its own, then its tail. Empty for
// a note whose values are not one byte each.
std::vector<uint8_t> NoteSpan(const c_IfdEntry& note, const std::vector<uint8_t>& tail) {
  std::vector<uint8_t> span;
  if (IfdTypeSize(note.type, note.count) != static_cast<int64_t>(note.count)) return span;
  span.resize(note.count);
  for (size_t i = 0; i < span.size() && i < note.values.size(); ++i) span[i] = static_cast<uint8_t>(note.values[i]);
  span.insert(span.end(), tail.begin(), tail.end());
  return span;
}

// Makes the offsets of a note that lay at `from` from the TIFF header of
// its file (its tail with it) hold at `at`: for a note of offsets from the
// TIFF header every value offset, sub-IFD and next-IFD pointer moves with
// it, and the start of the data of an offset and length pair too when the
// data travel with the note. Data apart from it go where placeApart puts
// them (it gives their new start, or -1 when it does not carry them); a
// pair whose data stay behind in the other file loses its start and length
// (0 both), since they would name bytes of this file that are something
// else.
template <typename PlaceApart>
void FitNoteOffsets(std::vector<uint8_t>* span, size_t noteLength, int64_t from, int64_t at, bool canon,
                    PlaceApart placeApart) {
  const NoteScan scan = NoteScanOf(span->data(), noteLength, span->size(), from, canon);
  if (scan.offsets != NoteOffsets::kFromHeader) return;
  const int64_t delta = at - from;
  uint8_t* bytes = span->data();
  for (size_t field : scan.offsetFields)
    NotePut(bytes, field, 4, scan.little, static_cast<uint32_t>(NoteGet(bytes, field, 4, scan.little) + delta));
  for (const NotePair& pair : scan.pairs) {
    const int64_t start = static_cast<int64_t>(pair.start);
    int64_t moved = start + delta;
    const bool travels = start >= from && start + pair.length <= from + static_cast<int64_t>(span->size());
    if (!travels) moved = placeApart(pair.start, pair.length);
    const bool fits = moved >= 0 && moved <= (pair.startBytes == 2 ? 0xFFFF : 0xFFFFFFFFLL);
    if (fits) {
      NotePut(bytes, pair.startAt, pair.startBytes, scan.little, static_cast<uint32_t>(moved));
    } else {
      NotePut(bytes, pair.startAt, pair.startBytes, scan.little, 0);
      NotePut(bytes, pair.lengthAt, pair.lengthBytes, scan.little, 0);
    }
  }
}

// Sets a size entry where it exists; 0 leaves it alone.
void SetSize(c_Ifd& ifd, const char* name, int value) {
  if (value != 0) ifd.SetNumber(name, static_cast<uint32_t>(value));
}
// The same as a LONG, whatever type the block gave it.
void SetLongSize(c_Ifd& ifd, const char* name, int value) {
  if (value != 0) ifd.SetLong(name, static_cast<uint32_t>(value));
}

// The tags of a TIFF file's IFD0 that describe the layout of its pixel data
// and never belong in a JPEG's IFD0 (ImageWidth and ImageLength stay, with
// the saved size; YCbCrPositioning stays too), and the XMP packet and the
// colour profile, which a JPEG holds in segments of their own (written with
// the canvas's profile and packet after this rewrite).
const uint32_t kJpegDropTags[] = {0x00FE, 0x00FF, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A,
                                  0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011C, 0x0122, 0x0123,
                                  0x0124, 0x0125, 0x013D, 0x0140, 0x0142, 0x0143, 0x0144, 0x0145, 0x014A,
                                  0x014C, 0x0152, 0x0153, 0x0154, 0x0155, 0x015B, 0x0200, 0x0201, 0x0202,
                                  0x0203, 0x0205, 0x0206, 0x0207, 0x0208, 0x0209, 0x0212, 0x02BC, 0x8773};

// The tags of a TIFF file's IFD0 that a JPEG never holds in its Exif
// segment: the IPTC record and the image resources, which it holds in APP13
// segments of their own (written with the canvas's resources after this
// rewrite), and Photoshop's layer data, which only a TIFF file holds.
const uint32_t kJpegOutsideExifTags[] = {0x83BB, 0x8649, 0x935C};

void DropTags(c_Ifd& ifd, const uint32_t* tags, size_t count) {
  for (size_t i = 0; i < count; ++i)
    while (const c_IfdEntry* entry = ifd.FindTag(tags[i])) ifd.Remove(std::string(entry->name));
}

// The tags of IFD0 that describe the pixel data of a TIFF file: a rewrite
// takes them from the saved file only, never from the block.
const uint32_t kTiffDataTags[] = {0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x010A, 0x0111,
                                  0x0115, 0x0116, 0x0117, 0x011C, 0x0201, 0x0202, 0x0212, 0x0213};
}  // namespace

int c_Ifd::WritableCount() const {
  int n = 0;
  for (const auto& item : m_entries) n += IfdTypeHasValues(item.second->type) ? 1 : 0;
  return n;
}

int c_Ifd::SetLong(const std::string& name, uint32_t value) {
  c_IfdEntry* entry = Find(name);
  if (!entry) return -1;
  entry->type = kIfdLong;
  return SetNumber(name, value);
}

uint32_t c_Ifd::WriteValues(const c_IfdEntry& entry) {
  const int64_t size = IfdTypeSize(entry.type, entry.count);
  if (size <= 0) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  IfdEncodeValues(entry, bytes.data(), ByteOrder() != 0);
  WriteBytes(bytes.data(), static_cast<uint32_t>(size));
  return static_cast<uint32_t>(size);
}

std::vector<c_IfdEntry*> c_Ifd::WriteList() {
  std::vector<c_IfdEntry*> list;
  for (c_IfdEntry* entry : ByTag()) {
    if (!IfdTypeHasValues(entry->type)) continue;
    // An ASCII value ends with its NUL (the values hold one more 0).
    if (entry->type == kIfdAscii && (entry->count == 0 || entry->values.size() < entry->count ||
                                     entry->values[entry->count - 1] != 0))
      ++entry->count;
    list.push_back(entry);
  }
  return list;
}

int64_t c_Ifd::WriteSize(uint32_t deferredTag) {
  const std::vector<c_IfdEntry*> list = WriteList();
  if (list.empty()) return 0;
  int64_t size = 2 + 12 * static_cast<int64_t>(list.size()) + 4;
  for (const c_IfdEntry* entry : list) {
    const int64_t bytes = IfdTypeSize(entry->type, entry->count);
    if (bytes > 4 && entry->tag != deferredTag) size += bytes + (bytes & 1);
  }
  return size;
}

int64_t c_Ifd::WriteIfd(int64_t valuePos, uint32_t deferredTag) {
  const std::vector<c_IfdEntry*> list = WriteList();
  const int64_t n = static_cast<int64_t>(list.size());
  if (n == 0) return 0;
  WriteU16(static_cast<uint32_t>(n));
  const int64_t start = TellRel();
  const int64_t next = start + 12 * n;
  int64_t v = valuePos > 0 ? valuePos : next + 4;
  int64_t d = start;
  for (c_IfdEntry* entry : list) {
    Seek(d);
    entry->position = static_cast<int32_t>(d);
    WriteU16(entry->tag);
    WriteU16(entry->type);
    WriteU32(entry->count);
    if (entry->tag == deferredTag && IfdTypeSize(entry->type, entry->count) > 4) {
      entry->valueOffset = 0;  // placed by the caller
      WriteU32(0);
    } else if (IfdTypeSize(entry->type, entry->count) > 4) {
      entry->valueOffset = static_cast<int32_t>(v);
      WriteU32(static_cast<uint32_t>(v));
      Seek(v);
      v += WriteValues(*entry);
      if (v & 1) {  // every value starts at an even offset
        WriteU8(0);
        ++v;
      }
    } else {
      WriteValues(*entry);
    }
    d += 12;
  }
  Seek(next);
  WriteU32(0);
  Seek(v);
  return next;
}

int c_Ifd::WriteEntry(const c_IfdEntry& entry) {
  Seek(entry.position);
  WriteU16(entry.tag);
  WriteU16(entry.type);
  WriteU32(entry.count);
  if (IfdTypeSize(entry.type, entry.count) > 4) {
    WriteU32(static_cast<uint32_t>(entry.valueOffset));
    Seek(static_cast<uint32_t>(entry.valueOffset));
  }
  WriteValues(entry);
  return 0;
}

int c_Ifd::RewriteEntry(const std::string& name) {
  const c_IfdEntry* entry = Find(name);
  if (!entry) return -1;
  return WriteEntry(*entry);
}

void c_Exif::StartTiff() {
  ifd0.WriteBytes("II", 2);
  ifd0.WriteU16(42);
  ifd0.WriteU32(8);
  ifd0.Seek(8);
}

void c_Exif::PointAtIfd0(int64_t at) {
  const int64_t here = ifd0.TellRel();
  ifd0.Seek(4);
  ifd0.WriteU32(static_cast<uint32_t>(at));
  ifd0.Seek(here);
}

c_Exif::SubIfds c_Exif::PlanSubIfds(bool withInterop) {
  // A pointer is written only with the IFD it points to: a pointer of 0
  // would make the file unreadable.
  if (!withInterop || interop.WritableCount() == 0) exif.Remove("InteroperabilityIFDPointer");
  SubIfds plan = {};
  plan.exif = exif.WritableCount() > 0;
  plan.interop = withInterop && plan.exif && interop.WritableCount() > 0;
  plan.gps = gps.WritableCount() > 0;
  if (!plan.exif) ifd0.Remove("ExifIFDPointer");
  if (!plan.gps) ifd0.Remove("GPSInfoIFDPointer");
  ifd0.SetLong("ExifIFDPointer", 0);
  ifd0.SetLong("GPSInfoIFDPointer", 0);
  exif.SetLong("InteroperabilityIFDPointer", 0);
  return plan;
}

void c_Exif::PlanNote(bool mayKeep, int64_t limit) {
  m_keepFrom = m_keepTo = 0;
  const c_IfdEntry* note = exif.FindTag(kMakerNoteTag);
  const int64_t from = static_cast<uint32_t>(makerNoteOrigin);
  // An odd place is not kept: every value starts at an even offset.
  if (!mayKeep || !note || IfdTypeSize(note->type, note->count) <= 4 || from < 8 || (from & 1)) return;
  const int64_t to = from + IfdTypeSize(note->type, note->count) + static_cast<int64_t>(makerNoteTail.size());
  if (to > limit) return;
  m_keepFrom = from;
  m_keepTo = to;
}

int64_t c_Exif::AroundNote(int64_t at, int64_t bytes) const {
  if (m_keepTo > m_keepFrom && bytes > 0 && at < m_keepTo && at + bytes > m_keepFrom) return m_keepTo + (m_keepTo & 1);
  return at;
}

int64_t c_Exif::WriteAround(c_Ifd* ifd, int64_t* at, uint32_t deferredTag) {
  *at = AroundNote(ifd->TellRel(), ifd->WriteSize(deferredTag));
  ifd->Seek(*at);
  return ifd->WriteIfd(0, deferredTag);
}

void c_Exif::WriteSubIfds(SubIfds* plan, int width, int height) {
  if (plan->exif) {
    SetLongSize(exif, "PixelXDimension", width);
    SetLongSize(exif, "PixelYDimension", height);
    WriteAround(&exif, &plan->exifAt, kMakerNoteTag);
    PlaceMakerNote();
    if (plan->interop) {
      SetSize(interop, "RelatedImageWidth", width);
      SetSize(interop, "RelatedImageLength", height);
      WriteAround(&interop, &plan->interopAt);
    }
  }
  if (plan->gps) WriteAround(&gps, &plan->gpsAt);
}

void c_Exif::PlaceMakerNote() {
  c_IfdEntry* note = exif.FindTag(kMakerNoteTag);
  if (!note || note->valueOffset != 0) return;
  // Where the note lay from the TIFF header of the file it came from. It
  // goes back there when PlanNote kept that place, so every offset it
  // holds, whatever its kind, holds as it did; else it follows the new
  // data, its offsets moved where its kind tells how (a note of another
  // kind keeps its bytes as they are).
  const int64_t here = exif.TellRel();
  const int64_t from = static_cast<uint32_t>(makerNoteOrigin);
  const bool kept = m_keepTo > m_keepFrom;
  const int64_t at = kept ? m_keepFrom : here + (here & 1);
  c_IfdEntry placed = *note;
  std::vector<uint8_t> span = NoteSpan(*note, from > 0 ? makerNoteTail : std::vector<uint8_t>());
  // The data the note's pairs name apart from it follow the note, or the
  // other data when it keeps its place.
  int64_t next = kept ? here : at + std::max(static_cast<int64_t>(span.size()), IfdTypeSize(note->type, note->count));
  next += next & 1;
  std::vector<std::pair<int64_t, const NoteData*>> apart;
  auto placeApart = [&](uint32_t start, uint32_t length) -> int64_t {
    for (const NoteData& data : makerNoteData) {
      if (data.start != start || data.bytes.size() < length || !m_noteDataToo) continue;
      for (const auto& placedData : apart)
        if (placedData.second == &data) return placedData.first;
      const int64_t where = AroundNote(next, static_cast<int64_t>(data.bytes.size()));
      apart.emplace_back(where, &data);
      next = where + static_cast<int64_t>(data.bytes.size());
      next += next & 1;
      return where;
    }
    return -1;
  };
  if (!span.empty()) {
    if (from > 0) FitNoteOffsets(&span, note->count, from, at, NoteMadeByCanon(ifd0), placeApart);
    for (size_t i = 0; i < note->count && i < placed.values.size(); ++i) placed.values[i] = span[i];
  }
  placed.valueOffset = note->valueOffset = static_cast<int32_t>(at);
  exif.WriteEntry(placed);
  if (span.size() > note->count)
    exif.WriteBytes(span.data() + note->count, static_cast<uint32_t>(span.size() - note->count));
  if (exif.TellRel() & 1) exif.WriteU8(0);
  for (const auto& placedData : apart) {
    exif.Seek(placedData.first);
    exif.WriteBytes(placedData.second->bytes.data(), static_cast<uint32_t>(placedData.second->bytes.size()));
  }
  exif.Seek(next);
}

void c_Exif::PatchPointers(const SubIfds& plan) {
  if (ifd0.SetLong("ExifIFDPointer", static_cast<uint32_t>(plan.exifAt)) == 0) {
    ifd0.RewriteEntry("ExifIFDPointer");
    if (exif.SetLong("InteroperabilityIFDPointer", static_cast<uint32_t>(plan.interopAt)) == 0)
      exif.RewriteEntry("InteroperabilityIFDPointer");
  }
  if (ifd0.SetLong("GPSInfoIFDPointer", static_cast<uint32_t>(plan.gpsAt)) == 0) ifd0.RewriteEntry("GPSInfoIFDPointer");
}

bool c_Exif::BuildSegment(c_IfdFile* out, int width, int height, const uint8_t* thumb, int32_t thumbLen) {
  // Too large for one segment with the maker note at its old place: with
  // the note right after the other data; still too large: without the
  // thumbnail, then without the data the note's pairs name apart from it
  // (the pairs then name nothing).
  m_noteMayKeepPlace = true;
  bool built = BuildApp1(out, width, height, thumb, thumbLen);
  m_noteMayKeepPlace = false;
  if (!built) built = BuildApp1(out, width, height, thumb, thumbLen);
  if (!built && thumb && thumbLen > 0) built = BuildApp1(out, width, height, nullptr, 0);
  m_noteDataToo = false;
  if (!built && !makerNoteData.empty()) built = BuildApp1(out, width, height, nullptr, 0);
  m_noteMayKeepPlace = m_noteDataToo = true;
  return built;
}

bool c_Exif::BuildApp1(c_IfdFile* out, int width, int height, const uint8_t* thumb, int32_t thumbLen) {
  out->StartMemory();
  ShareFile(out, 0, 1);
  static const uint8_t kStart[12] = {0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  ifd0.WriteBytes(kStart, sizeof(kStart));
  ShareFile(out, 12, 1);
  StartTiff();
  if (ifd0.Count()) {
    DropTags(ifd0, kJpegDropTags, sizeof(kJpegDropTags) / sizeof(kJpegDropTags[0]));
    DropTags(ifd0, kJpegOutsideExifTags, sizeof(kJpegOutsideExifTags) / sizeof(kJpegOutsideExifTags[0]));
    SetSize(ifd0, "ImageWidth", width);
    SetSize(ifd0, "ImageLength", height);
    MarkUpright(ifd0);
  }
  SubIfds plan = PlanSubIfds(true);
  // The note's place in its source, kept when it lies inside the segment.
  PlanNote(m_noteMayKeepPlace, kSegmentMax - 10);
  int64_t at0 = 0;
  int64_t p0 = WriteAround(&ifd0, &at0);
  if (p0 == 0) {
    // No entries: an empty IFD0 keeps the file valid.
    at0 = AroundNote(ifd0.TellRel(), 6);
    ifd0.Seek(at0);
    ifd0.WriteU16(0);
    p0 = ifd0.TellRel();
    ifd0.WriteU32(0);
  }
  PointAtIfd0(at0);
  WriteSubIfds(&plan, width, height);
  const bool withThumb = thumb && thumbLen > 0;
  const int64_t e = AroundNote(ifd0.TellRel(), 94 + thumbLen + (4 - thumbLen % 4) % 4);
  if (withThumb) {
    ifd0.Seek(p0);
    ifd0.WriteU32(static_cast<uint32_t>(e));
  }
  PatchPointers(plan);

  if (withThumb) {
    // The thumbnail's IFD, made anew: a JPEG thumbnail at e + 94.
    ifd1.Seek(e);
    ifd1.WriteU16(6);
    WriteLocalEntry(ifd1, e + 2, 0x0103, kIfdShort, 0, {6});
    WriteLocalEntry(ifd1, e + 14, 0x011A, kIfdRational, static_cast<int32_t>(e + 78),
                    {ResolutionOr96(ifd0, "XResolution"), 1});
    WriteLocalEntry(ifd1, e + 26, 0x011B, kIfdRational, static_cast<int32_t>(e + 86),
                    {ResolutionOr96(ifd0, "YResolution"), 1});
    WriteLocalEntry(ifd1, e + 38, 0x0128, kIfdShort, 0, {2});
    WriteLocalEntry(ifd1, e + 50, 0x0201, kIfdLong, 0, {static_cast<int32_t>(e + 94)});
    WriteLocalEntry(ifd1, e + 62, 0x0202, kIfdLong, 0, {thumbLen});
    ifd1.Seek(e + 74);
    ifd1.WriteU32(0);
    ifd1.Seek(e + 94);
    ifd1.WriteBytes(thumb, static_cast<uint32_t>(thumbLen));
    static const uint8_t kZeros[4] = {0, 0, 0, 0};
    if (thumbLen % 4) ifd1.WriteBytes(kZeros, static_cast<uint32_t>(4 - thumbLen % 4));
  }
  // The segment's declared length also covers the SOI of the saved file
  // that follows, so a reader that skips the segment lands on its second
  // marker.
  const int64_t q = out->Length();  // the end of everything written
  const int64_t declared = q - 2;
  if (declared > kSegmentMax) return false;
  ifd0.SeekAbs(4);
  ifd0.WriteU8(static_cast<uint32_t>(declared >> 8));
  ifd0.WriteU8(static_cast<uint32_t>(declared));
  ifd0.SeekAbs(q);
  return out->WritesOk();
}

int c_Exif::WriteJpeg(const char* path, int width, int height, const uint8_t* thumb, int32_t thumbLen) {
  PlatFile saved = PlatFileOpenRead(path);
  if (saved == kPlatNoFile) return kExifCannotOpen;
  uint8_t soi[2] = {0, 0};
  if (PlatFileReadAt(saved, 0, soi, 2) != 2 || soi[0] != 0xFF || soi[1] != 0xD8) {
    PlatFileClose(saved);
    return kExifBadNextIfd;
  }
  c_IfdFile out;
  // Still too large: the file stays as it was and the rewrite fails, since
  // every entry is the user's.
  const bool built = BuildSegment(&out, width, height, thumb, thumbLen);
  ShareFile(nullptr, 0, 1);
  if (!built) {
    PlatFileClose(saved);
    return kExifTooLarge;
  }
  return RewriteFile(path, saved, out.Memory(), 0) ? kExifOk : kExifCannotOpen;
}

int c_Exif::WriteTiff(const char* path, int width, int height) {
  c_IfdFile savedFile;
  if (!savedFile.OpenRead(path)) return kExifCannotOpen;
  const int64_t length = savedFile.Length();
  // The saved file's IFD0, every tag kept (under its number), since the
  // writer's tags describe its pixels.
  c_MakerNoteIfd scratch;
  scratch.SetFile(&savedFile);
  scratch.SeekAbs(0);
  const uint32_t b0 = scratch.ReadU8(), b1 = scratch.ReadU8();
  if ((b0 != 'I' && b0 != 'M') || b1 != b0) return kExifBadNextIfd;
  scratch.SetByteOrder(b0 == 'I');
  scratch.ReadU16();
  scratch.ReadIfd(scratch.ReadU32());
  const c_IfdEntry* strips = scratch.FindTag(0x0111);
  if (!strips || strips->values.empty()) return kExifBadGpsIfd;
  const int64_t s0 = static_cast<uint32_t>(strips->values[0]);
  // The strips must be one run from the first strip to the end of the file.
  const c_IfdEntry* counts = scratch.FindTag(0x0117);
  for (size_t i = 0; i < strips->values.size() && i < strips->count; ++i) {
    const int64_t at = static_cast<uint32_t>(strips->values[i]);
    const int64_t bytes = counts && i < counts->values.size() ? static_cast<uint32_t>(counts->values[i]) : 0;
    if (at < s0 || at + bytes > length) return kExifBadGpsIfd;
  }
  if (s0 < 8 || s0 > length) return kExifBadGpsIfd;

  // The block's layout tags describe another file's pixels: the saved
  // file's own take their place.
  DropTags(ifd0, kTiffDataTags, sizeof(kTiffDataTags) / sizeof(kTiffDataTags[0]));
  DropTags(ifd0, kJpegDropTags, sizeof(kJpegDropTags) / sizeof(kJpegDropTags[0]));
  for (const c_IfdEntry* entry : scratch.ByTag()) ifd0.MergeEntry(*entry, true);
  MarkUpright(ifd0);
  // The offsets move; a LONG holds them wherever they go.
  ifd0.Find("StripOffsets")->type = kIfdLong;

  c_IfdFile out;
  out.StartMemory();
  ShareFile(&out, 0, 1);
  StartTiff();
  SubIfds plan = PlanSubIfds(false);
  // The note's place in its source, kept when it lies in the first 64 KB
  // (farther, the gap before it would cost more than the place is worth).
  PlanNote(true, kSegmentMax);
  int64_t at0 = 0;
  WriteAround(&ifd0, &at0);
  PointAtIfd0(at0);
  WriteSubIfds(&plan, width, height);
  // The pixels follow everything written, at an even offset.
  int64_t f = out.Length();
  if (f & 1) {
    ifd0.Seek(f);
    ifd0.WriteU8(0);
    ++f;
  }
  PatchPointers(plan);
  c_IfdEntry* offsets = ifd0.Find("StripOffsets");
  for (size_t i = 0; i < offsets->values.size(); ++i)
    offsets->values[i] = static_cast<int32_t>(static_cast<uint32_t>(offsets->values[i]) + static_cast<uint32_t>(f - s0));
  ifd0.RewriteEntry("StripOffsets");
  const bool ok = out.WritesOk() && static_cast<int64_t>(out.Memory().size()) == f;
  ShareFile(nullptr, 0, 1);
  savedFile.Close();
  if (!ok) return kExifTooLarge;
  PlatFile saved = PlatFileOpenRead(path);
  if (saved == kPlatNoFile) return kExifCannotOpen;
  return RewriteFile(path, saved, out.Memory(), static_cast<uint64_t>(s0)) ? kExifOk : kExifCannotOpen;
}
