// What every IFD class does alike: reading entries and values from a file or
// from bytes, the raw value texts, finding, changing, merging, removing and
// enumerating entries.
#include "io/exif/ifd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/str_util.h"
#include "core/port/doc_ui.h"
#include "res/ids.h"

// Moves IFD entries between their stored bytes and a table, m_entries, that owns them under their
// names. Reading runs from ReadIfd through ReadEntry and ReadValues to DecodeValues, which fills
// both the numbers and the raw text; changes made in memory reach the same decoder through
// SetValues and ParseValues. IfdEncodeValues is the way back to bytes and relies on the layout of
// values that the decoder leaves. Sizes are 64-bit, so the largest count times 8 does not wrap,
// and an unknown type has size 0.
int64_t IfdTypeSize(uint32_t type, uint32_t count) {
  const int64_t n = count;
  switch (type) {
    case kIfdByte:
    case kIfdAscii:
    case kIfdSByte:
    case kIfdUndefined: return n;
    case kIfdShort:
    case kIfdSShort: return 2 * n;
    case kIfdLong:
    case kIfdSLong:
    case kIfdFloat: return 4 * n;
    case kIfdRational:
    case kIfdSRational:
    case kIfdDouble: return 8 * n;
    default: return 0;
  }
}

// Relies on the type codes from kIfdByte to kIfdDouble being consecutive.
bool IfdTypeHasValues(uint32_t type) { return type >= kIfdByte && type <= kIfdDouble; }

// The caller provides IfdTypeSize(type, count) bytes at out; nothing here checks it. Values
// missing from the entry are written as 0, so a count larger than the list does not read past its
// end.
void IfdEncodeValues(const c_IfdEntry& entry, uint8_t* out, bool littleEndian) {
  const std::vector<int32_t>& v = entry.values;
  auto value = [&v](size_t i) { return i < v.size() ? static_cast<uint32_t>(v[i]) : 0u; };
  auto put = [out, littleEndian](size_t at, uint32_t x, int bytes) {
    // Byte k of x, counted from the lowest, goes to place k or to its mirror. For 0x1234 in two
    // bytes, 0x34 lands first in little-endian and second in big-endian order.
    for (int k = 0; k < bytes; ++k) out[at + (littleEndian ? k : bytes - 1 - k)] = static_cast<uint8_t>(x >> (8 * k));
  };
  const uint32_t count = entry.count;
  switch (entry.type) {
    case kIfdByte:
    case kIfdAscii:
    case kIfdSByte:
    case kIfdUndefined:
      for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(value(i));
      break;
    case kIfdShort:
    case kIfdSShort:
      for (uint32_t i = 0; i < count; ++i) put(2 * static_cast<size_t>(i), value(i), 2);
      break;
    case kIfdLong:
    case kIfdSLong:
    case kIfdFloat:
      for (uint32_t i = 0; i < count; ++i) put(4 * static_cast<size_t>(i), value(i), 4);
      break;
    case kIfdDouble:
      // Low and high 32 bits of each value, in the byte order's places.
      for (uint32_t i = 0; i < count; ++i) {
        put(8 * static_cast<size_t>(i) + (littleEndian ? 0 : 4), value(2 * i), 4);
        put(8 * static_cast<size_t>(i) + (littleEndian ? 4 : 0), value(2 * i + 1), 4);
      }
      break;
    case kIfdRational:
    case kIfdSRational:
      // A rational takes two list items, numerator then denominator, hence twice the count.
      for (uint32_t i = 0; i < 2 * count; ++i) put(4 * static_cast<size_t>(i), value(i), 4);
      break;
    default: break;
  }
}

namespace {
// -1 means not yet determined, 0 another language, 1 Japanese.
int g_language = -1;

uint32_t Get16(const uint8_t* b, bool little) { return little ? (b[0] | b[1] << 8) : (b[1] | b[0] << 8); }

uint32_t Get32(const uint8_t* b, bool little) {
  // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
  // not fit a signed int.
  if (little) return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return b[3] | b[2] << 8 | b[1] << 16 | static_cast<uint32_t>(b[0]) << 24;
}

void AppendFormat(std::string* text, const char* format, uint32_t a, uint32_t b = 0) {
  // The longest use is a signed pair: a space, 11 characters, a slash and 11 more make 24, plus
  // the terminator.
  char part[32];
  std::snprintf(part, sizeof(part), format, a, b);
  *text += part;
}

void AppendSigned(std::string* text, const char* format, int32_t a, int32_t b = 0) {
  char part[32];
  std::snprintf(part, sizeof(part), format, a, b);
  *text += part;
}

void AppendReal(std::string* text, double value) {
  char part[40];
  std::snprintf(part, sizeof(part), " %g", value);
  *text += part;
}

// The values and raw value text of an entry from IfdTypeSize bytes in the
// given byte order.
void DecodeValues(const uint8_t* bytes, bool little, c_IfdEntry* entry) {
  // Cleared before the type is tested, so an entry of an unknown type ends up with no values or
  // text rather than with old ones.
  entry->values.clear();
  entry->valueText.clear();
  if (!IfdTypeHasValues(entry->type)) return;
  const uint32_t count = entry->count;
  std::vector<int32_t>& v = entry->values;
  std::string& text = entry->valueText;
  switch (entry->type) {
    case kIfdAscii: {
      v.reserve(count + 2);
      for (uint32_t i = 0; i < count; ++i) v.push_back(bytes[i]);
      v.push_back(0);
      // The list ends in at least two zeros when the text lacks its NUL: "ab" with count 2 becomes
      // a, b, 0, 0. WriteList can then raise the count to 3 and find the terminator already there.
      if (count == 0 || bytes[count - 1] != 0) v.push_back(0);
      // The text stops at the first NUL, while the values keep every byte after it.
      for (uint32_t i = 0; i < count && bytes[i]; ++i) text += static_cast<char>(bytes[i]);
      break;
    }
    case kIfdUndefined: {
      v.reserve(count + 1);
      for (uint32_t i = 0; i < count; ++i) v.push_back(bytes[i]);
      v.push_back(0);
      text.reserve(4 + 3 * v.size());
      text = "0x: ";
      static const char kHex[] = "0123456789abcdef";
      // The loop also covers the 0 appended above, so the bytes 01 ff give "0x: 01 ff 00 ".
      for (int32_t b : v) {
        text += kHex[(b >> 4) & 15];
        text += kHex[b & 15];
        text += ' ';
      }
      break;
    }
    case kIfdByte:
      for (uint32_t i = 0; i < count; ++i) {
        v.push_back(bytes[i]);
        AppendFormat(&text, " %u", bytes[i]);
      }
      break;
    case kIfdSByte:
      for (uint32_t i = 0; i < count; ++i) {
        // The list holds the byte unsigned and only the text shows the sign: 0xFF is stored as 255
        // and printed as -1. Encoding keeps the low bits, so the byte comes back unchanged. Signed
        // shorts work the same way.
        v.push_back(bytes[i]);
        AppendSigned(&text, " %d", static_cast<int8_t>(bytes[i]));
      }
      break;
    case kIfdSShort:
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t value = Get16(bytes + 2 * i, little);
        v.push_back(static_cast<int32_t>(value));
        AppendSigned(&text, " %d", static_cast<int16_t>(value));
      }
      break;
    case kIfdFloat:
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t bits = Get32(bytes + 4 * i, little);
        // The list keeps the bit pattern, not a rounded number, so the value is written back
        // exactly; only the text goes through a float.
        v.push_back(static_cast<int32_t>(bits));
        float value;
        std::memcpy(&value, &bits, 4);
        AppendReal(&text, value);
      }
      break;
    case kIfdDouble:
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t first = Get32(bytes + 8 * i, little), second = Get32(bytes + 8 * i + 4, little);
        // The low half goes first in the list whatever the file's byte order, as IfdEncodeValues
        // expects.
        const uint32_t low = little ? first : second, high = little ? second : first;
        v.push_back(static_cast<int32_t>(low));
        v.push_back(static_cast<int32_t>(high));
        const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
        double value;
        std::memcpy(&value, &bits, 8);
        AppendReal(&text, value);
      }
      break;
    case kIfdShort:
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t value = Get16(bytes + 2 * i, little);
        v.push_back(static_cast<int32_t>(value));
        AppendFormat(&text, " %u", value);
      }
      break;
    case kIfdLong:
    case kIfdSLong:
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t value = Get32(bytes + 4 * i, little);
        v.push_back(static_cast<int32_t>(value));
        if (entry->type == kIfdLong) {
          AppendFormat(&text, " %u", value);
        } else {
          AppendSigned(&text, " %d", static_cast<int32_t>(value));
        }
      }
      break;
    case kIfdRational:
    case kIfdSRational:
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t num = Get32(bytes + 8 * i, little), den = Get32(bytes + 8 * i + 4, little);
        v.push_back(static_cast<int32_t>(num));
        v.push_back(static_cast<int32_t>(den));
        if (entry->type == kIfdRational) {
          AppendFormat(&text, " %u/%u", num, den);
        } else {
          AppendSigned(&text, " %d/%d", static_cast<int32_t>(num), static_cast<int32_t>(den));
        }
      }
      break;
    default: break;
  }
}
}  // namespace

bool ExifJapanese() {
  // The locale text is compared only while the answer is unknown; after that the stored one is
  // used.
  if (g_language < 0) g_language = CompareNoCase(DocText(IDS_LOCALE), "Japanese") == 0 ? 1 : 0;
  return g_language == 1;
}

// A negative value forgets the answer, so the next ExifJapanese looks at the locale again.
void ExifSetLanguage(int japanese) { g_language = japanese < 0 ? -1 : (japanese ? 1 : 0); }

// Gives a tag without a name its four hex digits, such as "935c" for 0x935C, so that it still has
// a key in m_entries. The mask keeps the result within the buffer.
void c_Ifd::NameOrNumber(uint32_t tag, std::string* name) const {
  TagName(tag, name);
  if (!name->empty()) return;
  char hex[8];
  std::snprintf(hex, sizeof(hex), "%04x", tag & 0xFFFF);
  *name = hex;
}

// Has no hex fallback: the name may stay empty, and Store refuses such an entry.
void c_Ifd::NameEntry(c_IfdEntry* entry) const {
  TagName(entry->tag, &entry->name);
  Description(entry->name, &entry->description);
}

bool c_Ifd::Store(std::unique_ptr<c_IfdEntry> entry) {
  if (entry->name.empty()) return false;
  // The first entry of a name wins. When the name is taken, the table stays unchanged, the new
  // entry is destroyed and the result is false.
  return m_entries.emplace(entry->name, std::move(entry)).second;
}

// Reads one 12-byte entry: tag, type, count, then four bytes that hold either the values or their
// offset. The result is 0 even when the entry is dropped, so a caller can't tell from it whether
// anything was stored.
int c_Ifd::ReadEntry(int64_t position) {
  Seek(position);
  const uint32_t tag = ReadU16();
  std::string name;
  NameOrNumber(tag, &name);
  // A second entry of a tag is dropped; its values are not worth reading.
  if (HasTag(name)) return 0;
  auto entry = std::make_unique<c_IfdEntry>();
  entry->position = static_cast<int32_t>(position);
  entry->tag = tag;
  entry->name = std::move(name);
  Description(entry->name, &entry->description);
  entry->type = ReadU16();
  entry->count = ReadU32();
  // Two SHORTs fill the four bytes and are read in place; three need 6 bytes, so the field is an
  // offset to follow.
  if (IfdTypeSize(entry->type, entry->count) > 4) {
    entry->valueOffset = static_cast<int32_t>(ReadU32());
    // The offset is stored signed; the cast keeps one of 2 GB or more from turning negative when
    // widened.
    Seek(static_cast<uint32_t>(entry->valueOffset));
  }
  if (!ReadValues(entry.get())) return 0;
  ValueText(entry.get());
  Store(std::move(entry));
  return 0;
}

// Returns the count the IFD declares, not the number of entries kept. The next-IFD pointer after
// the entries is not read.
uint32_t c_Ifd::ReadIfd(int64_t offset) {
  Seek(offset);
  const uint32_t n = ReadU16();
  // Each position is worked out from the start, because ReadEntry may leave the file at distant
  // values. An IFD at 8 has its entries at 10, 22, 34 and so on.
  for (uint32_t i = 0; i < n; ++i) ReadEntry(offset + 2 + 12 * static_cast<int64_t>(i));
  return n;
}

// Expects the file to stand at the values already. An entry of size 0 succeeds with no bytes read.
bool c_Ifd::ReadValues(c_IfdEntry* entry) {
  const int64_t size = IfdTypeSize(entry->type, entry->count);
  if (size > 4) {
    // Out-of-line values must lie inside the file and within the budget.
    const int64_t at = Tell();
    // Tested before the buffer is allocated, so a false count can't ask for more memory than the
    // file has bytes. The budget comes last and is not asked for values outside the file.
    if (at < 0 || !File() || at + size > File()->Length() || !TakeBudget(size)) return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size) ReadBytes(bytes.data(), static_cast<uint32_t>(size));
  // IPTC data (0x83BB) are a byte string, though their writers give them
  // the LONG type: their LONGs are taken little-endian in either byte order
  // of the file, so that the bytes come back as they were wherever they go.
  const bool bytesAsLongs = entry->tag == 0x83BB && (entry->type == kIfdLong || entry->type == kIfdSLong);
  DecodeValues(bytes.data(), bytesAsLongs || ByteOrder() != 0, entry);
  return true;
}

// The bytes are little-endian here whatever the file's byte order, and must number IfdTypeSize of
// the entry.
void c_Ifd::ParseValues(const uint8_t* bytes, c_IfdEntry* entry) { DecodeValues(bytes, true, entry); }

c_IfdEntry* c_Ifd::Find(const std::string& name) const {
  auto it = m_entries.find(name);
  return it == m_entries.end() ? nullptr : it->second.get();
}

// Searches by number through the whole table, since its keys are names. The pointer is borrowed
// and ends with the entry's removal.
c_IfdEntry* c_Ifd::FindTag(uint32_t tag) const {
  for (const auto& item : m_entries)
    if (item.second->tag == tag) return item.second.get();
  return nullptr;
}

// An absent entry and a stored 0 look the same to the caller.
int32_t c_Ifd::FirstValue(const std::string& name) const {
  const c_IfdEntry* entry = Find(name);
  return entry ? entry->First() : 0;
}

// Replaces the count and values but keeps the entry's type. Input that is too short is filled up
// with zeros, and input that is too long is cut. It never creates an entry: an absent name gives
// -1.
int c_Ifd::SetValues(const std::string& name, uint32_t count, const uint8_t* bytes, size_t byteCount) {
  c_IfdEntry* entry = Find(name);
  if (!entry) return -1;
  const int64_t size = IfdTypeSize(entry->type, count);
  // Checked before the allocation, since the count comes from the caller.
  if (size > kIfdValueBudget) return -1;
  std::vector<uint8_t> padded(static_cast<size_t>(size), 0);
  std::copy(bytes, bytes + std::min<size_t>(byteCount, padded.size()), padded.begin());
  entry->count = count;
  ParseValues(padded.data(), entry);
  return 0;
}

// The type decides how much of the value survives: a SHORT takes only the first two bytes, so
// 70000 would become 4464. SetLong changes the type first for that reason.
int c_Ifd::SetNumber(const std::string& name, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return SetValues(name, 1, bytes, sizeof(bytes));
}

// Overwrites the entry of the same tag or adds a new one. Without keepUnknown, a new tag that has
// no name is dropped at Store, and the result is still 0.
int c_Ifd::MergeEntry(const c_IfdEntry& other, bool keepUnknown) {
  c_IfdEntry* mine = FindTag(other.tag);
  std::unique_ptr<c_IfdEntry> added;
  if (!mine) {
    added = std::make_unique<c_IfdEntry>();
    mine = added.get();
    mine->position = other.position;
    mine->tag = other.tag;
    NameEntry(mine);
    if (mine->name.empty() && keepUnknown) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "%04x", other.tag & 0xFFFF);
      mine->name = hex;
    }
  }
  // The other entry's type goes with its values: values copied under the
  // old type could be cut to 16 bits when written.
  mine->type = other.type;
  mine->count = other.count;
  mine->valueOffset = other.valueOffset;
  mine->values = other.values;
  mine->valueText = other.valueText;
  ValueText(mine);
  // Until this point the local pointer owns a new entry, so it is stored only when complete.
  if (added) Store(std::move(added));
  return 0;
}

// Destroys the entry, so pointers from Find, FindTag or ByTag to it are dead afterwards. DropTags
// passes a copy of the name because the original lies inside the entry being erased.
int c_Ifd::Remove(const std::string& name) { return m_entries.erase(name) ? 0 : -1; }

// TIFF wants the entries of an IFD in ascending tag order, while the table goes by name; WriteList
// takes its order from here. The pointers stay owned by the table.
std::vector<c_IfdEntry*> c_Ifd::ByTag() const {
  std::vector<c_IfdEntry*> list;
  list.reserve(m_entries.size());
  for (const auto& item : m_entries) list.push_back(item.second.get());
  std::stable_sort(list.begin(), list.end(), [](const c_IfdEntry* a, const c_IfdEntry* b) { return a->tag < b->tag; });
  return list;
}

// Stops early when fn returns false, and returns 1 either way. It walks a list made beforehand, so
// fn must not remove an entry that is still to come.
int c_Ifd::Enum(IfdEnumFn fn, void* user) const {
  for (c_IfdEntry* entry : ByTag())
    if (!fn(entry, user)) break;
  return 1;
}
