// File tests, file stamps and the program's folders.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "frame/controls/files.h"
#include "tests/rig/test_folder.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(Files, ExistenceReadabilityAndFolders) {
  TestFolder folder;
  std::string file = folder.File("a.txt");
  WriteFile(file, "abc");
  struct Case {
    std::string path;
    int exists, canRead, directory;
  } cases[] = {
      {file, 1, 1, 0},
      {folder.File("missing.txt"), 0, 0, -1},
      {folder.Path().substr(0, folder.Path().size() - 1), 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path.c_str()), c.exists) << c.path;
    EXPECT_EQ(FileCanRead(c.path.c_str()), c.canRead) << c.path;
    EXPECT_EQ(IsDirectory(c.path.c_str()), c.directory) << c.path;
  }
}

TEST(Files, StampOfTheLocalWriteTime) {
  TestFolder folder;
  std::string file = folder.File("stamp.jpg");
  WriteFile(file, "x");
  SYSTEMTIME local = {};
  local.wYear = 2024;
  local.wMonth = 5;
  local.wDay = 3;
  local.wHour = 10;
  local.wMinute = 20;
  local.wSecond = 30;
  FILETIME lft, ft;
  SystemTimeToFileTime(&local, &lft);
  LocalFileTimeToFileTime(&lft, &ft);
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);
  EXPECT_EQ(GetFileStamp(file.c_str()), 14122454);
  SYSTEMTIME back;
  ASSERT_EQ(GetFileLocalTime(file.c_str(), &back), 1);
  EXPECT_EQ(back.wHour, 10);
  EXPECT_EQ(GetFileStamp(folder.File("none.jpg").c_str()), 0);
  EXPECT_EQ(GetFileLocalTime(folder.File("none.jpg").c_str(), &back), 0);
}

TEST(Files, CreatesTheProgramsFolders) {
  TestFolder folder;
  std::string dir = folder.File("pattern");
  EXPECT_EQ(CreateSharedDir(dir.c_str()), 1);
  EXPECT_EQ(IsDirectory(dir.c_str()), 1);
  EXPECT_EQ(CreateSharedDir(dir.c_str()), 1);  // an existing folder is no error
}

TEST(Files, CopyAndEmptyFolder) {
  TestFolder folder;
  std::string big(70001, 'q');
  big[0] = 'a';
  big[70000] = 'z';
  WriteFile(folder.File("src.bin"), big);
  WriteFile(folder.File("dst.bin"), "old contents that are longer than nothing");
  EXPECT_EQ(CopyFileBlocks(folder.File("src.bin").c_str(), folder.File("dst.bin").c_str()), 1);
  FILE* f = std::fopen(folder.File("dst.bin").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string copy(80000, '\0');
  copy.resize(std::fread(&copy[0], 1, copy.size(), f));
  std::fclose(f);
  EXPECT_EQ(copy, big);
  EXPECT_EQ(CopyFileBlocks(folder.File("none").c_str(), folder.File("dst2.bin").c_str()), 0);
  EmptyFolder(folder.Path().c_str());
  EXPECT_EQ(FileExists(folder.File("src.bin").c_str()), 0);
  EXPECT_EQ(FileExists(folder.File("dst.bin").c_str()), 0);
}

TEST(Files, DuplicateOfAGlobalBlock) {
  uint8_t* block = static_cast<uint8_t*>(PlatGlobalAlloc(300));
  for (int i = 0; i < 300; ++i) block[i] = static_cast<uint8_t>(i);
  uint8_t* copy = static_cast<uint8_t*>(DupGlobalBlock(block));
  ASSERT_NE(copy, nullptr);
  EXPECT_GE(GlobalSize(GlobalHandle(copy)), 300u);
  EXPECT_EQ(std::memcmp(copy, block, 300), 0);
  PlatGlobalFree(copy);
  PlatGlobalFree(block);
  EXPECT_EQ(DupGlobalBlock(nullptr), nullptr);
}

TEST(Files, FullWidthFormsOfSingleByteCharacters) {
  char wide[64], back[64];
  EXPECT_EQ(ToFullWidth("A1z", wide, sizeof(wide)), 6);
  EXPECT_STREQ(wide, "\x82\x60\x82\x50\x82\x9a");  // "Ａ１ｚ"
  EXPECT_EQ(ToHalfWidth(wide, back, sizeof(back)), 3);
  EXPECT_STREQ(back, "A1z");
  // A short buffer ends on a character boundary.
  EXPECT_EQ(ToFullWidth("ABC", wide, 6), 4);
  EXPECT_EQ(std::strlen(wide), 4u);
}

TEST(Files, PlatformAndDocumentsFolder) {
  EXPECT_EQ(IsWinNT(), 1);
  EXPECT_EQ(IsWinVersionAtLeast(5, 0), 1);
  EXPECT_EQ(IsWinVersionAtLeast(99, 0), 0);
  char path[kPathMax];
  if (GetMyDocumentsPath(path)) {
    EXPECT_GT(std::string(path).size(), 2u);
  }
}

}  // namespace
