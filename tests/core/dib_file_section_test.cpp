// DIB sections over a file mapping: in the paging file, in a new file, and
// the refusals of the create.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "core/dib/dib_file_section.h"
#include "tests/rig/address_hog.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/test_folder.h"

namespace {

// The section's own view of its pixels and its header as GDI reports them.
DIBSECTION Describe(const c_DibFileSection& section) {
  DIBSECTION info = {};
  GetObjectA(section.Bitmap(), sizeof(info), &info);
  return info;
}

TEST(DibFileSection, PagingFileSectionSharesItsPixels) {
  c_DibFileSection section;
  ASSERT_EQ(section.CreateSection(nullptr, 5, 3, 24, 0), c_DibFileSection::kCreated);
  ASSERT_NE(section.Bitmap(), nullptr);
  EXPECT_EQ(section.File(), INVALID_HANDLE_VALUE);
  const DIBSECTION info = Describe(section);
  EXPECT_EQ(info.dsBmih.biWidth, 5);
  EXPECT_EQ(info.dsBmih.biHeight, 3);
  EXPECT_EQ(info.dsBmih.biBitCount, 24);
  EXPECT_EQ(info.dsBm.bmWidthBytes, 16);
  int dpi = 0;
  section.GetDpi(&dpi, nullptr);
  EXPECT_EQ(dpi, 96);
  // Written through the library, seen through the section.
  section.WritePixelRaw(4, 0, 0x112233);
  ASSERT_NE(section.SectionBits(), nullptr);
  const uint8_t* top = static_cast<const uint8_t*>(section.SectionBits()) + 2 * 16;  // bottom-up rows
  EXPECT_EQ(top[12], 0x33);
  EXPECT_EQ(top[14], 0x11);
  // Drawn, the pixel shows at its place.
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, section.Bitmap());
  EXPECT_EQ(GetPixel(memory, 4, 0), RGB(0x11, 0x22, 0x33));
  SelectObject(memory, old);
  DeleteDC(memory);
  // A new section over the same mapping holds the same pixels.
  ASSERT_EQ(section.Recreate(nullptr), c_DibFileSection::kCreated);
  top = static_cast<const uint8_t*>(section.SectionBits()) + 2 * 16;
  EXPECT_EQ(top[13], 0x22);
}

TEST(DibFileSection, SectionInANewFile) {
  TestFolder folder;
  const std::string path = folder.File("section.dib");
  {
    c_DibFileSection section;
    ASSERT_EQ(section.CreateSectionFile(nullptr, 2, 2, 8, 0, path.c_str(), CREATE_NEW), c_DibFileSection::kCreated);
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(section.File(), &flags));
    EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);  // a started companion program gets no copy
    section.SetPaletteEntry(1, 0x00FF8040);
    section.RowAddress(0)[1] = 1;
    EXPECT_EQ(section.ReadPixel32(1, 0), 0x00FF8040u);
    // A second create of the same file is refused.
    c_DibFileSection again;
    EXPECT_EQ(again.CreateSectionFile(nullptr, 2, 2, 8, 0, path.c_str(), CREATE_NEW), c_DibFileSection::kFileExists);
  }
  // The file holds the block: header, palette, rows.
  const std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 40u + 1024 + 2 * 4);
  uint32_t headerSize, width;
  std::memcpy(&headerSize, bytes.data(), 4);
  std::memcpy(&width, bytes.data() + 4, 4);
  EXPECT_EQ(headerSize, 40u);
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(bytes[40 + 4], 0x40);
  EXPECT_EQ(bytes[40 + 1024 + 4 + 1], 1);  // row 0 is the second stored row
}

TEST(DibFileSection, SectionThatCannotBeMappedLeavesNoFileBehind) {
  TestFolder folder;
  const std::string fresh = folder.File("fresh.dib"), kept = folder.File("kept.dib");
  {
    HANDLE file = CreateFileA(kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "ten bytes!", 10, &written, nullptr);
    CloseHandle(file);
  }
  // 10,000 x 10,000 at 24 bits is about 300 MB, more than any free stretch
  // of the address space left.
  AddressHog hog(256u << 20);
  struct Case {
    const std::string& path;
    DWORD creation;
  } cases[] = {{fresh, CREATE_NEW}, {kept, OPEN_ALWAYS}};
  for (const Case& c : cases) {
    c_DibFileSection section;
    EXPECT_EQ(section.CreateSectionFile(nullptr, 10000, 10000, 24, 0, c.path.c_str(), c.creation),
              c_DibFileSection::kNoSection)
        << c.path;
    EXPECT_EQ(section.File(), INVALID_HANDLE_VALUE) << c.path;
  }
  EXPECT_EQ(GetFileAttributesA(fresh.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ReadBytes(kept), (std::vector<uint8_t>{'t', 'e', 'n', ' ', 'b', 'y', 't', 'e', 's', '!'}));
}

TEST(DibFileSection, RefusalsTellTheirCause) {
  TestFolder folder;
  struct Case {
    const char* what;
    int width, height, bits, plain;
    std::string path;
    int result;
  } cases[] = {
      {"a folder that does not exist", 4, 4, 24, 0, folder.File("none\\x.dib"), c_DibFileSection::kFileNotOpened},
      {"16 bits without bit fields", 4, 4, 16, 1, "", c_DibFileSection::kNoMasks16},
      {"an unknown depth", 4, 4, 7, 0, "", c_DibFileSection::kHeaderRefused},
      {"no width", 0, 4, 24, 0, "", c_DibFileSection::kHeaderRefused},
      {"16 bits with bit fields", 4, -4, 16, 0, "", c_DibFileSection::kCreated},
      {"32 bits plain", 4, 4, 32, 1, folder.File("plain.dib"), c_DibFileSection::kCreated},
  };
  for (const Case& c : cases) {
    c_DibFileSection section;
    const int result = c.path.empty() ? section.CreateSection(nullptr, c.width, c.height, c.bits, c.plain)
                                      : section.CreateSectionFile(nullptr, c.width, c.height, c.bits, c.plain,
                                                                  c.path.c_str(), CREATE_NEW);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(section.Bitmap() != nullptr, c.result == c_DibFileSection::kCreated) << c.what;
    EXPECT_EQ(section.IsEmpty(), c.result != c_DibFileSection::kCreated) << c.what;
  }
}

}  // namespace
