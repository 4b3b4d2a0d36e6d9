/*
 * Passes values through an IFD's own ParseValues and MergeEntry, so that tests meet entries as
 * reading leaves them, and turns numbers and containers into bytes.
 */
#include "tests/io/exif_fixture.h"

const c_IfdEntry* PutEntry(c_Ifd* ifd, uint32_t tag, uint32_t type, uint32_t count, const std::string& bytes) {
  c_IfdEntry entry;
  entry.tag = tag;
  entry.type = type;
  entry.count = count;
  std::string padded = bytes;
  // Zeros supply what the count asks for beyond the given bytes, with 8 more behind them.
  padded.resize(static_cast<size_t>(IfdTypeSize(type, count)) + 8, '\0');
  ifd->ParseValues(reinterpret_cast<const uint8_t*>(padded.data()), &entry);
  ifd->MergeEntry(entry, false);
  return ifd->FindTag(tag);
}

std::string U16(std::initializer_list<uint32_t> values) {
  std::string out;
  for (uint32_t v : values) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  }
  return out;
}

std::string U32(std::initializer_list<uint32_t> values) {
  std::string out;
  for (uint32_t v : values)
    for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
  return out;
}

std::vector<uint8_t> BlobOf(const c_Exif& exif) {
  // With a null target ToBlob only reports the size.
  std::vector<uint8_t> block(static_cast<size_t>(exif.ToBlob(nullptr)), 0);
  exif.ToBlob(block.data());
  return block;
}
