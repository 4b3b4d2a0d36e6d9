// The Windows pieces of the start-up and the exit: the drop list handed to
// the frame's drop path, and the temporary files that the exit deletes.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "frame/controls/temp_files.h"
#include "frame/main/drop_list.h"
#include "tests/rig/test_folder.h"

namespace {

TEST(DropList, ReadsBackThroughTheShellInOrder) {
  HGLOBAL block = DropListNew(POINT{12, 34}, FALSE);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(DropListBytes(block), 21u);  // header and the empty list
  const char* names[] = {"C:\\one.bmp", "C:\\two words.bmp", "C:\\\x95\x5c.bmp"};
  for (const char* n : names) block = DropListAdd(block, n);
  ASSERT_NE(block, nullptr);

  const auto* header = static_cast<const DROPFILES*>(GlobalLock(block));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->pFiles, 20u);
  EXPECT_EQ(header->pt.x, 12);
  EXPECT_EQ(header->pt.y, 34);
  EXPECT_FALSE(header->fWide);
  GlobalUnlock(block);

  HDROP drop = static_cast<HDROP>(block);
  ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 3u);
  for (UINT i = 0; i < 3; ++i) {
    char name[MAX_PATH];
    DragQueryFileA(drop, i, name, sizeof(name));
    EXPECT_STREQ(name, names[i]);
  }
  DragFinish(drop);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(TempFiles, ExitDeletesOnlyTheProgramsOwn) {
  TestFolder folder;
  std::string other = folder.File("someone.tmp");
  FILE* f = std::fopen(other.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  char first[MAX_PATH], second[MAX_PATH], gone[MAX_PATH];
  ASSERT_EQ(TempFileMake(folder.Path().c_str(), "clp", first), 1);
  ASSERT_EQ(TempFileMake(folder.Path().c_str(), "txt", second), 1);
  ASSERT_EQ(TempFileMake(folder.Path().c_str(), "scn", gone), 1);
  EXPECT_TRUE(Exists(first));
  TempFileRemove(gone);
  EXPECT_FALSE(Exists(gone));

  EXPECT_EQ(TempFileDeleteAll(), 2);
  EXPECT_FALSE(Exists(first));
  EXPECT_FALSE(Exists(second));
  EXPECT_TRUE(Exists(other));
  EXPECT_EQ(TempFileDeleteAll(), 0);

  char path[MAX_PATH];
  EXPECT_EQ(TempFileMake(std::string(250, 'x').c_str(), "x", path), 0);  // no room for the name
  EXPECT_STREQ(path, "");
}

}  // namespace
