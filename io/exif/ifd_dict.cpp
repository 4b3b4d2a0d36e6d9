// The dictionaries of the IFD classes: tag names, descriptions and the
// display texts of enumerated values, maker notes and user comments.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "io/exif/exif_text.h"
#include "io/exif/ifd.h"
#include "io/exif/ifd_tables.h"

namespace {
void NameFrom(const ExifDictionary& dict, uint32_t tag, std::string* name) {
  const char* found = ExifDictName(dict, tag);
  *name = found ? found : "";
}

// The description of a name: the Japanese column, or the English one when
// the class follows the language and the language is not Japanese.
void DescribeFrom(const ExifDictionary& dict, const std::string& name, bool byLanguage, std::string* text) {
  text->clear();
  const ExifTagDesc* desc = ExifDictFind(dict, name.c_str());
  if (desc) *text = (byLanguage && !ExifJapanese()) ? desc->english : desc->japanese;
}

// The key of an entry's first value, "Name_value"; false without values.
bool ValueKey(const c_IfdEntry& entry, char* key, size_t size) {
  if (entry.values.empty()) return false;
  std::snprintf(key, size, "%s_%u", entry.name.c_str(), static_cast<uint32_t>(entry.values[0]));
  return true;
}

// Replaces the value text by the key's text when the table holds the key.
void TextOfKey(const ExifDictionary& dict, const char* key, bool byLanguage, c_IfdEntry* entry) {
  const ExifTagDesc* desc = ExifDictFind(dict, key);
  if (desc) entry->valueText = (byLanguage && !ExifJapanese()) ? desc->english : desc->japanese;
}

// The value bytes as characters, up to the first NUL and at most max.
std::string BytesAsText(const c_IfdEntry& entry, size_t max) {
  std::string text;
  for (size_t i = 0; i < entry.values.size() && i < entry.count && i < max && entry.values[i]; ++i)
    text += static_cast<char>(entry.values[i]);
  return text;
}

bool ByteCodeIs(const std::vector<int32_t>& values, const char* code) {
  for (size_t i = 0; code[i]; ++i)
    if (i >= values.size() || values[i] != static_cast<uint8_t>(code[i])) return false;
  return true;
}

// A user comment: an 8-byte character code, then the comment.
void UserCommentText(c_IfdEntry* entry) {
  const std::vector<int32_t>& v = entry->values;
  if (v.size() <= 8 || entry->count < 8 || v.size() < entry->count) return;
  const size_t length = entry->count - 8;  // the comment's bytes
  std::vector<uint8_t> comment(length + 1, 0);
  for (size_t i = 0; i < length; ++i) comment[i] = static_cast<uint8_t>(v[8 + i]);
  bool zeros = true;
  for (int i = 0; i < 8; ++i) zeros = zeros && v[i] == 0;
  if (zeros || ByteCodeIs(v, "ASCII")) {
    entry->valueText = reinterpret_cast<const char*>(comment.data());
  } else if (ByteCodeIs(v, "JIS")) {
    const size_t size = JisToSjis(nullptr, 0, comment.data(), length) + 1;
    std::vector<char> out(size);
    JisToSjis(out.data(), size, comment.data(), length);
    entry->valueText = out.data();
  } else if (ByteCodeIs(v, "UNICODE")) {
    std::vector<uint16_t> units(length / 2);
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<uint16_t>(comment[2 * i] | comment[2 * i + 1] << 8);
    const std::string text = WideToAnsi(units.data(), units.size());
    entry->valueText = text.c_str();  // up to the first NUL
  }
}

bool NameIn(const std::string& name, const char* const* names) {
  for (; *names; ++names)
    if (name == *names) return true;
  return false;
}
}  // namespace

// IFD0 and IFD1.
void c_Ifd::TagName(uint32_t tag, std::string* name) const { NameFrom(kIfd0Dictionary, tag, name); }

void c_Ifd::Description(const std::string& name, std::string* text) const {
  DescribeFrom(kIfd0Dictionary, name, true, text);
}

void c_Ifd::ValueText(c_IfdEntry* entry) {
  char key[80];
  switch (entry->tag) {
    case 0x0103:  // Compression
    case 0x0106:  // PhotometricInterpretation
    case 0x0112:  // Orientation
    case 0x011C:  // PlanarConfiguration
    case 0x0128:  // ResolutionUnit
    case 0x0213:  // YCbCrPositioning
      if (ValueKey(*entry, key, sizeof(key))) TextOfKey(kIfd0Dictionary, key, false, entry);
      break;
    case 0x0212:  // YCbCrSubSampling: both factors
      if (entry->values.size() >= 2) {
        std::snprintf(key, sizeof(key), "%s_%u, %u", entry->name.c_str(), static_cast<uint32_t>(entry->values[0]),
                      static_cast<uint32_t>(entry->values[1]));
        TextOfKey(kIfd0Dictionary, key, false, entry);
      }
      break;
    default: break;
  }
}

// The Exif IFD.
void c_ExifIfd::TagName(uint32_t tag, std::string* name) const { NameFrom(kExifDictionary, tag, name); }

void c_ExifIfd::Description(const std::string& name, std::string* text) const {
  DescribeFrom(kExifDictionary, name, true, text);
}

void c_ExifIfd::ValueText(c_IfdEntry* entry) {
  static const char* const kEnumerated[] = {
      "ColorSpace",     "ExposureProgram", "MeteringMode",     "LightSource",   "Flash",
      "FocalPlaneResolutionUnit", "SensingMethod", "FileSource", "SceneType", "CustomRendered",
      "ExposureMode",   "WhiteBalance",    "SceneCaptureType", "GainControl",   "Contrast",
      "Saturation",     "Sharpness",       "SubjectDistanceRange", nullptr};
  char key[80];
  switch (entry->tag) {
    case 0x9000:  // ExifVersion
    case 0xA000:  // FlashPixVersion
      entry->valueText = BytesAsText(*entry, entry->count);
      return;
    case 0x9101:  // ComponentsConfiguration: one text per component
      if (!entry->values.empty()) {
        std::string text;
        for (int32_t value : entry->values) {
          std::snprintf(key, sizeof(key), "%s_%u", entry->name.c_str(), static_cast<uint32_t>(value));
          const ExifTagDesc* desc = ExifDictFind(kExifDictionary, key);
          if (desc) text += ExifJapanese() ? desc->japanese : desc->english;
        }
        entry->valueText = text;
      }
      return;
    case 0x8828:  // OECF
    case 0xA20C:  // SpatialFrequencyResponse
    case 0xA302:  // CFAPattern
      entry->valueText = "unsupported by this reader";
      return;
    case 0x927C:  // MakerNote: its bytes are kept for the maker's own IFD
      if (!entry->values.empty()) {
        m_makerNote.resize(std::min<size_t>(entry->count, entry->values.size()));
        for (size_t i = 0; i < m_makerNote.size(); ++i) m_makerNote[i] = static_cast<uint8_t>(entry->values[i]);
        m_hasMakerNote = true;
      }
      return;
    case 0x9286:  // UserComment
      UserCommentText(entry);
      return;
    default: break;
  }
  if (NameIn(entry->name, kEnumerated) && ValueKey(*entry, key, sizeof(key)))
    TextOfKey(kExifDictionary, key, true, entry);
}

bool c_ExifIfd::GetMakerNote(const uint8_t** bytes, size_t* length) const {
  *bytes = m_hasMakerNote ? m_makerNote.data() : nullptr;
  *length = m_hasMakerNote ? m_makerNote.size() : 0;
  return m_hasMakerNote;
}

// The GPS IFD.
void c_GpsIfd::TagName(uint32_t tag, std::string* name) const { NameFrom(kGpsDictionary, tag, name); }

void c_GpsIfd::Description(const std::string& name, std::string* text) const {
  DescribeFrom(kGpsDictionary, name, false, text);
}

void c_GpsIfd::ValueText(c_IfdEntry* entry) {
  switch (entry->tag) {
    case 1: case 3: case 5: case 9: case 10: case 12: case 14: case 16: case 19: case 21: case 23: case 25: break;
    default: return;
  }
  if (entry->values.empty()) return;
  char key[80];
  if (entry->type == kIfdAscii) {
    // A letter: the key ends in the first character.
    std::snprintf(key, sizeof(key), "%s_%c", entry->name.c_str(), static_cast<char>(entry->values[0]));
  } else {
    std::snprintf(key, sizeof(key), "%s_%u", entry->name.c_str(), static_cast<uint32_t>(entry->values[0]));
  }
  TextOfKey(kGpsDictionary, key, false, entry);
}

// The Interoperability IFD.
void c_InteropIfd::TagName(uint32_t tag, std::string* name) const { NameFrom(kInteropDictionary, tag, name); }

void c_InteropIfd::Description(const std::string& name, std::string* text) const {
  DescribeFrom(kInteropDictionary, name, false, text);
}

void c_InteropIfd::ValueText(c_IfdEntry* entry) {
  if (entry->tag == 2) entry->valueText = BytesAsText(*entry, 127);  // InteroperabilityVersion
}

// The maker note.
void c_MakerNoteIfd::TagName(uint32_t tag, std::string* name) const {
  char hex[8];
  std::snprintf(hex, sizeof(hex), "%04x", tag & 0xFFFF);
  *name = hex;
}
