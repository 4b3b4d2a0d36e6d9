// The Windows pieces of the start-up and the exit: the drop list handed to
// the frame's drop path, and the temporary files that the exit deletes.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/model/app_state.h"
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

// The temporaries the program gives fixed names in its folder go at start
// (left by a crash or an earlier run) and at exit; names that only look
// alike, and a picture handed to this start with its side file, stay.
TEST(TempFiles, StartAndExitRemoveTheProgramsOwnFixedNamesOnly) {
  TestFolder folder;
  const char* own[] = {"temp.tmp", "temp2.tmp", "TEMP3.TMP", "twain.tmp", "~~initcanv00003.tmp", "~~InitCanv00003.fn"};
  const char* others[] = {"temp1.tmp", "temp4.tmp", "temp.bmp", "~~initcanv1.tmp", "~~initcanvABCDE.tmp",
                          "~~initcanv000031.tmp", "~~initcanv00009.bmp", "someone.tmp"};
  const char* handed[] = {"~~initcanv00007.tmp", "~~initcanv00007.fn"};
  auto make = [&](const char* name) {
    FILE* f = std::fopen(folder.File(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  };
  for (const char* name : own) make(name);
  for (const char* name : others) make(name);
  for (const char* name : handed) make(name);
  const std::string picture = folder.File(handed[0]);
  const char* keep[] = {picture.c_str()};
  EXPECT_EQ(TempFileDeleteStale(folder.Path().c_str(), keep, 1), 6);
  for (const char* name : own) EXPECT_FALSE(Exists(folder.File(name))) << name;
  for (const char* name : others) EXPECT_TRUE(Exists(folder.File(name))) << name;
  for (const char* name : handed) EXPECT_TRUE(Exists(folder.File(name))) << name;

  // At exit the text passes' and the scanner's files of the work folder go.
  char saved[sizeof(g_AppState.workFolder)];
  std::memcpy(saved, g_AppState.workFolder, sizeof(saved));
  std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", folder.Path().c_str());
  for (const char* name : {"temp.tmp", "temp2.tmp", "twain.tmp"}) make(name);
  EXPECT_EQ(TempFileDeleteAll(), 3);
  std::memcpy(g_AppState.workFolder, saved, sizeof(saved));
  for (const char* name : {"temp.tmp", "temp2.tmp", "twain.tmp"}) EXPECT_FALSE(Exists(folder.File(name))) << name;
  for (const char* name : others) EXPECT_TRUE(Exists(folder.File(name))) << name;
}

}  // namespace
