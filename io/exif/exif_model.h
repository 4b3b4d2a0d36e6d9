// The Exif container: the six IFDs of one picture file (IFD0, IFD1 with the
// thumbnail, the Exif, GPS and Interoperability IFDs and a maker-note IFD),
// where the embedded thumbnail lies in the file and the file's path. Made
// for one operation: reading a file into a block, writing a block into a
// saved file, filling the Exif panel, taking out a preview thumbnail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/exif/ifd.h"

// The Exif IFD's maker note, and the record that a block's maker-note IFD
// area ends with to keep the note's offset from the TIFF header of the file
// it was read from (the maker-note IFD is never written into a file). The
// record is a LONG of count 1 and is there too, holding 0, when the note has
// an entry of this tag of its own.
constexpr uint32_t kMakerNoteTag = 0x927C;
constexpr uint32_t kMakerNoteOriginTag = 0xFFFF;

// Bytes of the fixed head of a block: five IFD triples, the thumbnail's
// position and length, the source path.
constexpr int kExifBlobHead = 328;
constexpr int kExifPathMax = 260;

// Results of Parse and the rewrites.
enum ExifResult {
  kExifOk = 0,
  kExifCannotOpen = -1,   // also: a bad Exif IFD pointer
  kExifBadNextIfd = -2,   // also: a saved TIFF file without "II" or "MM"
  kExifBadGpsIfd = -3,    // also: a saved TIFF file without usable strips
  kExifTooLarge = -4,     // the Exif data do not fit a JPEG segment or a rewrite's memory image
  kExifNoApp1 = -11,
  kExifBadHeader = -12,
  kExifBadMagic = -13,
};

class c_ExifBase {
 public:
  virtual ~c_ExifBase() = default;
};

class c_Exif : public c_ExifBase {
 public:
  c_Exif();
  ~c_Exif() override = default;
  c_Exif(const c_Exif&) = delete;
  c_Exif& operator=(const c_Exif&) = delete;

  // Opens the file, parses it, reads the maker note's thumbnail and closes
  // it: 0, -1 when it cannot be opened, else the result of Parse. On failure
  // the IFDs keep what was read up to it.
  int Open(const char* path);
  // Parses a TIFF structure held in memory, as Open parses a file
  // (exif_png.cpp): a PNG file's Exif data. Its thumbnail, which lies in no
  // file, is not kept.
  int OpenBytes(const uint8_t* data, size_t size);
  // Parses the open file: 0, or -11, -12, -13, -1, -2, -3.
  int Parse();
  // The embedded JPEG thumbnail. With a null buffer: its length (0 and
  // is-strip 1 without one, -1 and is-strip 1 for strips). With a buffer of
  // at least that many bytes: reads them from the source file and returns
  // the length, or -1. A thumbnail that does not lie inside the source file
  // counts as none. isStrip may be null.
  int GetThumbnail(uint8_t* buffer, int bufferSize, int* isStrip);
  // Calls fn for every entry of IFD0, the Exif, Interoperability and GPS
  // IFDs, each in ascending tag order; a 0 ends only the current IFD.
  void EnumAll(IfdEnumFn fn, void* user) const;

  // The block form (exif_blob.cpp). ToBlob with a null block gives the
  // size the block needs (0 when it would not fit 2 GB); with a zero-filled
  // block of that size it fills it and returns the size. FromBlob rebuilds
  // a fresh container from a block of size bytes; 0, or -1 for a null or
  // short block. Areas and values outside the block are left out.
  int ToBlob(uint8_t* block) const;
  int FromBlob(const uint8_t* block, size_t size);

  // Rewrites a saved file with the container's Exif data (exif_write.cpp):
  // a JPEG gets an APP1 segment with a new thumbnail, a TIFF file its IFD0
  // joined with the Exif and GPS IFDs. 0 on success, else a negative
  // ExifResult with the file left as it was.
  int WriteJpeg(const char* path, int width, int height, const uint8_t* thumb, int32_t thumbLength);
  int WriteTiff(const char* path, int width, int height);
  // The container's Exif data as the TIFF structure of a PNG file's eXIf
  // chunk (exif_png.cpp), made as for a JPEG file's segment; false when it
  // cannot be made.
  bool PngExifData(int width, int height, const uint8_t* thumb, int32_t thumbLength, std::vector<uint8_t>* out);

  c_MakerNoteIfd makerNote;
  c_InteropIfd interop;
  c_GpsIfd gps;
  c_ExifIfd exif;
  c_Ifd ifd0;
  c_Ifd ifd1;
  char sourcePath[kExifPathMax];
  int thumbIsJpeg = 1;
  int32_t thumbPos = 0;     // absolute in the source file; 0 or less: none
  int32_t thumbLength = 0;
  int32_t stripTail = 0;
  // Where the maker note's bytes lay from the TIFF header of the file they
  // were read from; 0 unknown.
  int32_t makerNoteOrigin = 0;
  // The bytes that followed the note in that file and travel with it: its
  // values that end past its stated length, the data its offset and length
  // pairs name (a preview). Empty without them.
  std::vector<uint8_t> makerNoteTail;
  // The data that the note's offset and length pairs name apart from it
  // (a preview behind the thumbnail): where each lay from the TIFF header
  // of that file, and its bytes. A rewrite places them anew.
  struct NoteData {
    uint32_t start;
    std::vector<uint8_t> bytes;
  };
  std::vector<NoteData> makerNoteData;

 private:
  // The six IFDs, in the order of the fields.
  c_Ifd* Ifds(int index);
  void ShareFile(c_IfdFile* file, int32_t base, int littleEndian);
  // FromBlob's reading of makerNoteData from the origin record's LONGs at
  // `at` of the block, up to limit.
  void ReadNoteData(const uint8_t* block, uint64_t at, uint64_t limit);
  // Reads makerNoteTail and makerNoteData from the open file.
  void ReadNoteTail(const c_IfdEntry& note);
  // A thumbnail of the source file: where it lies and whether it is whole.
  bool ThumbInsideSource() const;
  // The JPEG rewrite's memory image up to the end of the APP1 segment.
  bool BuildApp1(c_IfdFile* out, int width, int height, const uint8_t* thumb, int32_t thumbLength);
  // BuildApp1 tried in the order that keeps the most: the note at its old
  // place, then moved, then without the thumbnail, then without the data
  // the note's pairs name apart from it. False when none fits one segment.
  bool BuildSegment(c_IfdFile* out, int width, int height, const uint8_t* thumb, int32_t thumbLength);
  // The sub-IFDs of a rewrite: which ones are written (with or without the
  // Interoperability IFD) and where they went.
  struct SubIfds {
    bool exif, interop, gps;
    int64_t exifAt, interopAt, gpsAt;
  };
  // Writes "II", 42 and IFD0's offset 8 at the streams' base and moves to 8.
  void StartTiff();
  // Decides which sub-IFDs a rewrite writes and leaves in IFD0 and the Exif
  // IFD only the pointers to those, as LONGs.
  SubIfds PlanSubIfds(bool withInterop);
  // Points the TIFF header at IFD0.
  void PointAtIfd0(int64_t at);
  // Decides whether the maker note goes back to the place it had in its
  // source file (mayKeep, and that place with its tail ends by limit):
  // that place is then kept free of every other IFD and value.
  void PlanNote(bool mayKeep, int64_t limit);
  // Where a block of bytes that would start at `at` goes: there, or right
  // behind the note's kept place when it would overlap it.
  int64_t AroundNote(int64_t at, int64_t bytes) const;
  // Writes the IFD at the stream's position or behind the note's kept
  // place; *at gets where it went. WriteIfd's result.
  int64_t WriteAround(c_Ifd* ifd, int64_t* at, uint32_t deferredTag = 0);
  // Writes the planned sub-IFDs at the stream's position with the picture
  // size, then points the pointers at them.
  void WriteSubIfds(SubIfds* plan, int width, int height);
  // Writes the maker note's bytes and its tail, which the Exif IFD's
  // writing left out: at its kept place, or right after the new data with
  // its offsets moved where its kind tells how. Then writes its entry
  // again.
  void PlaceMakerNote();
  void PatchPointers(const SubIfds& plan);

  // Whether a JPEG rewrite tries the note's old place first, and that
  // place (from, to) when PlanNote kept it (both 0 otherwise).
  bool m_noteMayKeepPlace = true;
  // Whether a rewrite writes makerNoteData (a JPEG rewrite whose data do
  // not fit the segment tries without).
  bool m_noteDataToo = true;
  int64_t m_keepFrom = 0, m_keepTo = 0;
  c_IfdFile m_file;
  int64_t m_sourceLength = -1;  // bytes of the source file, -1 unknown
};
