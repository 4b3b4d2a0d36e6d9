// Shared pieces of the Exif tests: a scratch folder with file helpers, a
// container filled from a file built by the test, and entries put into an
// IFD from little-endian bytes as a file would give them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/exif/exif_model.h"
#include "tests/io/exif_builder.h"
#include "tests/rig/test_folder.h"

class ExifTest : public ::testing::Test {
 protected:
  void SetUp() override { ExifSetLanguage(1); }
  void TearDown() override { ExifSetLanguage(-1); }

  // Writes the bytes as a file of the folder and opens it into exif.
  int OpenBytes(c_Exif* exif, const std::vector<uint8_t>& bytes, const std::string& name = "pic.jpg") {
    const std::string path = folder.File(name);
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return exif->Open(path.c_str());
  }

  TestFolder folder;
};

// Parses count values of the type from little-endian bytes and merges them
// into the IFD as an entry of the tag (named, described and given its value
// text by the IFD's dictionary). The entry, or null when the IFD drops it.
const c_IfdEntry* PutEntry(c_Ifd* ifd, uint32_t tag, uint32_t type, uint32_t count, const std::string& bytes);

// The little-endian bytes of 16- and 32-bit numbers.
std::string U16(std::initializer_list<uint32_t> values);
std::string U32(std::initializer_list<uint32_t> values);

// The block of a container (ToBlob).
std::vector<uint8_t> BlobOf(const c_Exif& exif);
