// IFD objects: one IFD of a picture's Exif data as a set of entries keyed by
// the tag's name in the IFD's dictionary. The five classes differ only in
// their dictionary: which tags they know, the names and descriptions, and
// the display texts of enumerated values. An entry whose tag the dictionary
// does not know is kept under the tag's number as four hexadecimal digits,
// without a description (the Exif panel shows only described entries); the
// maker-note IFD names every tag so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/exif/ifd_stream.h"

// TIFF field types.
enum IfdType : uint32_t {
  kIfdByte = 1,
  kIfdAscii = 2,
  kIfdShort = 3,
  kIfdLong = 4,
  kIfdRational = 5,
  kIfdSByte = 6,
  kIfdUndefined = 7,
  kIfdSShort = 8,
  kIfdSLong = 9,
  kIfdSRational = 10,
  kIfdFloat = 11,
  kIfdDouble = 12,
};

// Bytes of count values of the type: count for 1, 2, 6, 7; 2 x for 3 and 8;
// 4 x for 4, 9 and 11; 8 x for 5, 10 and 12; 0 for every other type (whose
// values are not kept). Values of at most 4 bytes lie in the entry itself.
int64_t IfdTypeSize(uint32_t type, uint32_t count);
// True for the types whose values are kept.
bool IfdTypeHasValues(uint32_t type);

class c_IfdEntry;
// The entry's values as IfdTypeSize(type, count) bytes in the byte order
// (values the list lacks are 0).
void IfdEncodeValues(const c_IfdEntry& entry, uint8_t* out, bool littleEndian);

// One entry of an IFD.
class c_IfdEntry {
 public:
  virtual ~c_IfdEntry() = default;

  // Where the 12-byte entry lies from the TIFF header (after reading or
  // writing a file), or index x 12 + 10 for an entry of a block.
  int32_t position = 0;
  uint32_t tag = 0;
  uint32_t type = 0;
  uint32_t count = 0;
  // Offset of the values from the TIFF header when they do not fit in the
  // entry, else 0.
  int32_t valueOffset = 0;
  std::string description;
  std::string name;
  std::string valueText;
  // One value per byte for BYTE, SBYTE, ASCII and UNDEFINED, per SHORT,
  // SSHORT, LONG, SLONG or FLOAT (its bits), two per rational (numerator,
  // denominator) and per DOUBLE (the low and high 32 bits of its bits). An ASCII list ends with
  // one extra 0 when its last byte is 0, two otherwise; an UNDEFINED list
  // with one extra 0.
  std::vector<int32_t> values;

  // The first value, 0 when there is none.
  int32_t First() const { return values.empty() ? 0 : values[0]; }
};

// Called for each entry of an enumeration; 0 ends it.
typedef int (*IfdEnumFn)(c_IfdEntry* entry, void* user);

class c_Ifd : public c_IfdStream {
 public:
  c_Ifd() = default;
  ~c_Ifd() override = default;
  c_Ifd(const c_Ifd&) = delete;
  c_Ifd& operator=(const c_Ifd&) = delete;

  // The dictionary. ValueText replaces the entry's raw value text by a
  // dictionary text where the class knows one; TagName gives the name of a
  // tag number and Description the text shown beside the value, both empty
  // when unknown.
  virtual void ValueText(c_IfdEntry* entry);
  virtual void TagName(uint32_t tag, std::string* name) const;
  virtual void Description(const std::string& name, std::string* text) const;

  // Reads the entry at a position from the TIFF header. A second entry of a
  // tag, and an entry whose values lie outside the file or exceed the IFD's
  // budget are dropped. Always 0.
  int ReadEntry(int64_t position);
  // Reads a whole IFD at an offset from the TIFF header: its 16-bit count
  // and the entries. Returns the count.
  uint32_t ReadIfd(int64_t offset);
  // Reads the entry's values at the stream's position and builds the raw
  // value text; false when they do not lie inside the file.
  bool ReadValues(c_IfdEntry* entry);
  // The same from little-endian bytes in memory (IfdTypeSize bytes),
  // clearing the values and the value text first.
  void ParseValues(const uint8_t* bytes, c_IfdEntry* entry);

  c_IfdEntry* Find(const std::string& name) const;
  c_IfdEntry* FindTag(uint32_t tag) const;
  bool HasTag(const std::string& name) const { return Find(name) != nullptr; }
  // The entry's first value, 0 when it is absent or has no values.
  int32_t FirstValue(const std::string& name) const;
  int Count() const { return static_cast<int>(m_entries.size()); }
  // Entries whose types carry values: those that a file receives.
  int WritableCount() const;

  // Sets an existing entry's count and parses its values from the
  // little-endian bytes with the entry's own type (missing bytes are 0).
  // 0, or -1 when no entry has the name.
  int SetValues(const std::string& name, uint32_t count, const uint8_t* bytes, size_t byteCount);
  // The same for one unsigned number (count 1), written as the entry's type.
  int SetNumber(const std::string& name, uint32_t value);
  // Makes an existing entry a LONG holding one number (the pointers to the
  // sub-IFDs, whatever type the block gave them). -1 when absent.
  int SetLong(const std::string& name, uint32_t value);
  // Takes an entry of another IFD: the entry of the same tag gets its type,
  // count, value offset and values; without one a new entry is added under
  // the name this IFD's dictionary gives (an unknown tag: under its number
  // as four hexadecimal digits when keepUnknown is set, else not at all).
  // Always 0.
  int MergeEntry(const c_IfdEntry& other, bool keepUnknown);
  int Remove(const std::string& name);
  void Clear() { m_entries.clear(); }
  // Calls fn for every entry in ascending tag order until it returns 0.
  // Returns 1.
  int Enum(IfdEnumFn fn, void* user) const;
  // The entries in ascending tag order (equal tags keep their name order).
  std::vector<c_IfdEntry*> ByTag() const;
  // The entries in name order.
  const std::map<std::string, std::unique_ptr<c_IfdEntry>>& Entries() const { return m_entries; }

  // The block form (exif_blob.cpp): 12 bytes an entry and the out-of-line
  // value bytes; the entry count.
  int BlobSizes(int64_t* entryBytes, int64_t* valueBytes) const;
  // Writes the entries in name order into the entry array and their
  // out-of-line values into the value area; the entry count.
  int ToBlobArea(uint8_t* entries, uint8_t* values) const;
  // Clears the IFD and rebuilds one entry per 12-byte record of the entry
  // array at entryOffset of the block; records whose values lie outside the
  // block are dropped.
  void FromBlobArea(const uint8_t* block, size_t blockSize, size_t entryOffset, uint32_t count);

  // Writing (exif_write.cpp), at the stream's position, in ascending tag
  // order with the values from valuePos on (0: right behind the IFD), each
  // at an even offset; an ASCII value that lacks its closing NUL gets it.
  // The values of deferredTag (when larger than 4 bytes) are left for the
  // caller, who places them and writes the entry again. Returns the
  // position of the next-IFD pointer from the TIFF header, 0 for an empty
  // IFD. Entries of types whose values are not kept are left out.
  int64_t WriteIfd(int64_t valuePos, uint32_t deferredTag = 0);
  // The bytes WriteIfd(0, deferredTag) writes (0 for an empty IFD).
  int64_t WriteSize(uint32_t deferredTag = 0);
  // Writes the entry's values at the stream's position; the bytes written.
  uint32_t WriteValues(const c_IfdEntry& entry);
  // Writes the entry again at its recorded position (pointers patched once
  // the IFDs they point to are placed). RewriteEntry: -1 when absent.
  int WriteEntry(const c_IfdEntry& entry);
  int RewriteEntry(const std::string& name);

 protected:
  // Stores an entry under its name: false, and the entry gone, when it has
  // none or the name is taken.
  bool Store(std::unique_ptr<c_IfdEntry> entry);
  // Name and description of a tag of this dictionary.
  void NameEntry(c_IfdEntry* entry) const;
  // The dictionary's name of a tag, or for a tag it does not know the tag's
  // number as four hexadecimal digits.
  void NameOrNumber(uint32_t tag, std::string* name) const;

 private:
  // The entries a file receives, in ascending tag order, each ASCII value
  // given its closing NUL.
  std::vector<c_IfdEntry*> WriteList();

  std::map<std::string, std::unique_ptr<c_IfdEntry>> m_entries;
};

// The Exif IFD; it keeps the raw bytes of the maker note.
class c_ExifIfd : public c_Ifd {
 public:
  void ValueText(c_IfdEntry* entry) override;
  void TagName(uint32_t tag, std::string* name) const override;
  void Description(const std::string& name, std::string* text) const override;
  // The kept maker-note bytes; false (null and 0) when there are none.
  bool GetMakerNote(const uint8_t** bytes, size_t* length) const;

 private:
  std::vector<uint8_t> m_makerNote;
  bool m_hasMakerNote = false;
};

class c_GpsIfd : public c_Ifd {
 public:
  void ValueText(c_IfdEntry* entry) override;
  void TagName(uint32_t tag, std::string* name) const override;
  void Description(const std::string& name, std::string* text) const override;
};

class c_InteropIfd : public c_Ifd {
 public:
  void ValueText(c_IfdEntry* entry) override;
  void TagName(uint32_t tag, std::string* name) const override;
  void Description(const std::string& name, std::string* text) const override;
};

// Names every tag "%04x" and describes it by that name.
class c_MakerNoteIfd : public c_Ifd {
 public:
  void ValueText(c_IfdEntry*) override {}
  void TagName(uint32_t tag, std::string* name) const override;
  void Description(const std::string& name, std::string* text) const override { *text = name; }
};

// The descriptions' language: Japanese when the string table's locale entry
// says "Japanese", English otherwise. Tests may force it (1 Japanese, 0
// English, -1 ask the string table again).
bool ExifJapanese();
void ExifSetLanguage(int japanese);
