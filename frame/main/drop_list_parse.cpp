/*
 * Turns the bytes of a drop list into names. DropListParse checks the header and picks the
 * character width, and ReadNames then walks the units, with each read bounded by the byte count. A
 * failure leaves the result vectors empty.
 */
#include "frame/main/drop_list_parse.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Character units of one width read from the list's bytes.
struct Units8 {
  using Text = std::string;
  static constexpr size_t kBytes = 1;
  static char At(const uint8_t* p) { return static_cast<char>(p[0]); }
};
struct Units16 {
  using Text = std::u16string;
  static constexpr size_t kBytes = 2;
  static char16_t At(const uint8_t* p) { return static_cast<char16_t>(p[0] | p[1] << 8); }
};

template <typename Units>
bool ReadNames(const uint8_t* data, size_t size, size_t at, std::vector<typename Units::Text>* names) {
  // An odd last byte of a wide list is ignored: 27 bytes with the list at 20 hold three 16-bit
  // units.
  const size_t count = (size - at) / Units::kBytes;  // whole units after the header
  const uint8_t* unit = data + at;
  size_t i = 0;
  while (i < count && Units::At(unit + i * Units::kBytes) != 0) {
    typename Units::Text name;
    while (i < count && Units::At(unit + i * Units::kBytes) != 0) name.push_back(Units::At(unit + i++ * Units::kBytes));
    // Names already collected are dropped too, so a damaged list is never half used.
    if (i == count) {  // the name runs to the end of the bytes
      names->clear();
      return false;
    }
    names->push_back(std::move(name));
    // Steps over the name's own zero; another zero right after it is the empty name that ends the
    // list.
    ++i;
  }
  return true;
}

}  // namespace

bool DropListParse(const uint8_t* data, size_t size, std::vector<std::string>* ansi,
                   std::vector<std::u16string>* wide) {
  if (ansi) ansi->clear();
  if (wide) wide->clear();
  if (!data || size < kDropListHeaderBytes) return false;
  const uint32_t offset = ReadU32(data);
  const bool isWide = ReadU32(data + 16) != 0;
  // An offset equal to the size is allowed and gives an empty list.
  if (offset < kDropListHeaderBytes || offset > size) return false;
  if (isWide) return wide && ReadNames<Units16>(data, size, offset, wide);
  return ansi && ReadNames<Units8>(data, size, offset, ansi);
}
