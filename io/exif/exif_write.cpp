// Writing IFDs into files, and the two rewrites that give a saved JPEG or
// TIFF file the Exif data of a block again. Each rewrite builds the new
// file's head in memory, writes the new file beside the saved file and puts
// it in the saved file's place only when everything has been written.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/exif/exif_model.h"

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

// The most bytes of zeros that a rewrite leaves before a maker note to put
// it back at the offset it had in its source file.
constexpr int64_t kNoteGapMax = 4096;

// Maker notes that begin with these bytes hold offsets that count from the
// note itself (or from a TIFF header inside it): they hold wherever the
// note goes.
struct NoteSign {
  const char* bytes;
  size_t length;
};
const NoteSign kSelfRelativeNotes[] = {{"FUJIFILM", 8}, {"Nikon\0\x02", 7},  {"OLYMPUS\0", 8},
                                       {"OM SYSTEM", 9}, {"PENTAX \0", 8},    {"Apple iOS", 9}};

// The maker note's bytes, in the values of its entry.
uint32_t NoteByte(const c_IfdEntry& note, size_t at) { return static_cast<uint32_t>(note.values[at] & 0xFF); }

uint32_t NoteGet(const c_IfdEntry& note, size_t at, int bytes, bool little) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) {
    const uint32_t b = NoteByte(note, at + static_cast<size_t>(k));
    v |= little ? b << (8 * k) : b << (8 * (bytes - 1 - k));
  }
  return v;
}

// An IFD of n entries at `ifd` of the note whose values larger than 4
// bytes all lie inside the note when their offsets count from the TIFF
// header of the file the note came from (where the note began at origin),
// after the IFD's entries. At least one entry must have such values.
bool HeaderRelativeIfd(const c_IfdEntry& note, size_t length, size_t ifd, bool little, int64_t origin) {
  if (ifd + 2 > length) return false;
  const uint32_t n = NoteGet(note, ifd, 2, little);
  if (n == 0 || n > 512 || ifd + 2 + 12 * static_cast<size_t>(n) > length) return false;
  const int64_t valuesFrom = origin + static_cast<int64_t>(ifd + 2 + 12 * static_cast<size_t>(n));
  int outside = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = ifd + 2 + 12 * static_cast<size_t>(i);
    const uint32_t type = NoteGet(note, e + 2, 2, little);
    if (type < 1 || type > 13) return false;
    const int64_t size = IfdTypeSize(type == 13 ? kIfdLong : type, NoteGet(note, e + 4, 4, little));
    if (size <= 4) continue;
    const int64_t at = NoteGet(note, e + 8, 4, little);
    if (at < valuesFrom || at + size > origin + static_cast<int64_t>(length)) return false;
    ++outside;
  }
  return outside > 0;
}

// How a maker note finds its values: by offsets from the TIFF header of
// its file, from an IFD at ifdAt of the note in the byte order (Canon's at
// its start, Panasonic's, Sony's and the older Olympus-like ones behind a
// head of their own); by offsets from the note itself (or from a TIFF
// header inside it), which hold wherever it goes; or in a way the rewrite
// does not know.
enum class NoteOffsets { kFromHeader, kFromNote, kUnknown };
struct NoteLayout {
  NoteOffsets offsets = NoteOffsets::kUnknown;
  size_t ifdAt = 0;
  bool little = true;
};

// The layout of a note that lay at `from` from the TIFF header of its
// source file (0: not known).
NoteLayout NoteLayoutOf(const c_IfdEntry& note, int64_t from) {
  NoteLayout layout;
  const size_t length = std::min<size_t>(note.count, note.values.size());
  for (const NoteSign& sign : kSelfRelativeNotes) {
    bool same = length >= sign.length;
    for (size_t k = 0; same && k < sign.length; ++k) same = NoteByte(note, k) == static_cast<uint8_t>(sign.bytes[k]);
    if (same) {
      layout.offsets = NoteOffsets::kFromNote;
      return layout;
    }
  }
  if (from <= 0) return layout;
  for (size_t ifd = 0; ifd <= 20 && ifd + 2 <= length; ifd += 2)
    for (bool little : {true, false})
      if (HeaderRelativeIfd(note, length, ifd, little, from)) {
        layout.offsets = NoteOffsets::kFromHeader;
        layout.ifdAt = ifd;
        layout.little = little;
        return layout;
      }
  return layout;
}

// Moves the value offsets of a note of header-relative offsets by delta.
void MoveNoteOffsets(c_IfdEntry* note, const NoteLayout& layout, int64_t delta) {
  const uint32_t n = NoteGet(*note, layout.ifdAt, 2, layout.little);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = layout.ifdAt + 2 + 12 * static_cast<size_t>(i);
    const uint32_t type = NoteGet(*note, e + 2, 2, layout.little);
    if (IfdTypeSize(type == 13 ? kIfdLong : type, NoteGet(*note, e + 4, 4, layout.little)) <= 4) continue;
    const uint32_t offset = static_cast<uint32_t>(NoteGet(*note, e + 8, 4, layout.little) + delta);
    for (int k = 0; k < 4; ++k)
      note->values[e + 8 + static_cast<size_t>(k)] =
          static_cast<int32_t>((offset >> (8 * (layout.little ? k : 3 - k))) & 0xFF);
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

int64_t c_Ifd::WriteIfd(int64_t valuePos, uint32_t deferredTag) {
  std::vector<c_IfdEntry*> list;
  for (c_IfdEntry* entry : ByTag()) {
    if (!IfdTypeHasValues(entry->type)) continue;
    // An ASCII value ends with its NUL (the values hold one more 0).
    if (entry->type == kIfdAscii && (entry->count == 0 || entry->values.size() < entry->count ||
                                     entry->values[entry->count - 1] != 0))
      ++entry->count;
    list.push_back(entry);
  }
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

void c_Exif::WriteSubIfds(SubIfds* plan, int width, int height) {
  if (plan->exif) {
    plan->exifAt = exif.TellRel();
    SetLongSize(exif, "PixelXDimension", width);
    SetLongSize(exif, "PixelYDimension", height);
    exif.WriteIfd(0, kMakerNoteTag);
    PlaceMakerNote();
    if (plan->interop) {
      plan->interopAt = interop.TellRel();
      SetSize(interop, "RelatedImageWidth", width);
      SetSize(interop, "RelatedImageLength", height);
      interop.WriteIfd(0);
    }
  }
  if (plan->gps) {
    plan->gpsAt = gps.TellRel();
    gps.WriteIfd(0);
  }
}

void c_Exif::PlaceMakerNote() {
  c_IfdEntry* note = exif.FindTag(kMakerNoteTag);
  if (!note || note->valueOffset != 0) return;
  // Where the note lay from the TIFF header of the file it came from. A
  // note whose offsets the rewrite knows how to keep follows the new data,
  // its offsets from the TIFF header moved with it. The offsets of any
  // other hold only where it lay: it goes back there when that place lies
  // right after the new data (and the caller allows it), else it follows
  // them with its bytes as they are.
  const int64_t here = exif.TellRel();
  const int64_t from = static_cast<uint32_t>(makerNoteOrigin);
  const NoteLayout layout = NoteLayoutOf(*note, from);
  const bool back = layout.offsets == NoteOffsets::kUnknown && m_noteMayGoBack && from >= here &&
                    from - here <= kNoteGapMax && (from & 1) == 0;
  const int64_t at = back ? from : here + (here & 1);
  c_IfdEntry placed = *note;
  if (layout.offsets == NoteOffsets::kFromHeader) MoveNoteOffsets(&placed, layout, at - from);
  placed.valueOffset = note->valueOffset = static_cast<int32_t>(at);
  exif.WriteEntry(placed);
  if (exif.TellRel() & 1) exif.WriteU8(0);
}

void c_Exif::PatchPointers(const SubIfds& plan) {
  if (ifd0.SetLong("ExifIFDPointer", static_cast<uint32_t>(plan.exifAt)) == 0) {
    ifd0.RewriteEntry("ExifIFDPointer");
    if (exif.SetLong("InteroperabilityIFDPointer", static_cast<uint32_t>(plan.interopAt)) == 0)
      exif.RewriteEntry("InteroperabilityIFDPointer");
  }
  if (ifd0.SetLong("GPSInfoIFDPointer", static_cast<uint32_t>(plan.gpsAt)) == 0) ifd0.RewriteEntry("GPSInfoIFDPointer");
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
  int64_t p0 = ifd0.WriteIfd(0);
  if (p0 == 0) {
    // No entries: an empty IFD0 keeps the file valid.
    ifd0.WriteU16(0);
    p0 = ifd0.TellRel();
    ifd0.WriteU32(0);
  }
  WriteSubIfds(&plan, width, height);
  const int64_t e = ifd0.TellRel();
  const bool withThumb = thumb && thumbLen > 0;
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
  // Too large for one segment with the maker note at its old place: with
  // the note right after the other data; still too large: without the
  // thumbnail; still too large: the file stays as it was and the rewrite
  // fails, since every entry is the user's.
  m_noteMayGoBack = true;
  bool built = BuildApp1(&out, width, height, thumb, thumbLen);
  m_noteMayGoBack = false;
  if (!built) built = BuildApp1(&out, width, height, thumb, thumbLen);
  if (!built && thumb && thumbLen > 0) built = BuildApp1(&out, width, height, nullptr, 0);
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
  m_noteMayGoBack = true;
  SubIfds plan = PlanSubIfds(false);
  ifd0.WriteIfd(0);
  WriteSubIfds(&plan, width, height);
  const int64_t f = ifd0.TellRel();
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
