// File tests, file stamps and the program's folders.
#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "frame/controls/files.h"
#include "tests/rig/test_folder.h"

namespace {

// Runs the file helpers against real files and folders and checks contents, times and access
// lists. WriteFile creates the input files inside a TestFolder. OpenToEveryone inspects a folder's
// access list and OpenFolderToEveryone produces the opposite case, so the folder test can show
// that its check detects an open folder. The remaining tests cover global memory blocks,
// full-width text and system queries.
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
  // A folder counts as neither existing nor readable for the file checks. IsDirectory has three
  // answers: 1 for a folder, 0 for a file and -1 for a missing path.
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
  // SetFileTime expects UTC, so the local time is converted first. The stamp is taken from the
  // local time again, which keeps the expected number the same in every time zone.
  LocalFileTimeToFileTime(&lft, &ft);
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetFileTime(h, nullptr, nullptr, &ft);
  // The handle was opened without sharing, so it is closed before the helpers look at the file.
  CloseHandle(h);
  EXPECT_EQ(GetFileStamp(file.c_str()), 14122454);
  SYSTEMTIME back;
  ASSERT_EQ(GetFileLocalTime(file.c_str(), &back), 1);
  EXPECT_EQ(back.wHour, 10);
  EXPECT_EQ(GetFileStamp(folder.File("none.jpg").c_str()), 0);
  EXPECT_EQ(GetFileLocalTime(folder.File("none.jpg").c_str(), &back), 0);
}

// Whether the folder's access list lets everyone change it: no list at all,
// or an entry that allows the world full control or writing (Wine shows a
// world-writable folder so).
bool OpenToEveryone(const std::string& path) {
  // dacl will point into the descriptor's memory, so freeing the descriptor at the end releases
  // both, and dacl must not be used after that.
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                            nullptr, &descriptor) != ERROR_SUCCESS) {
    ADD_FAILURE() << "no access list for " << path;
    // Reporting the folder as open on failure also makes the callers' EXPECT_FALSE fail, so an
    // unreadable access list cannot pass for a closed folder.
    return true;
  }
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
  // A null list means unrestricted access in Windows. In that case the entry count stays zero and
  // the loop does not run; an existing list without entries, by contrast, grants nothing.
  bool open = dacl == nullptr;
  ACL_SIZE_INFORMATION size = {};
  if (dacl) GetAclInformation(dacl, &size, sizeof(size), AclSizeInformation);
  const ACCESS_MASK changes = GENERIC_ALL | GENERIC_WRITE | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE;
  for (DWORD i = 0; i < size.AceCount && !open; ++i) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace)) || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    // The SID is stored inside the entry, beginning at SidStart. One of the changing rights is
    // enough to count as open; entries that allow the world to read do not match.
    open = EqualSid(reinterpret_cast<PSID>(&ace->SidStart), everyone) && (ace->Mask & changes) != 0;
  }
  FreeSid(everyone);
  LocalFree(descriptor);
  return open;
}

// Gives the folder the access list of one entry: everyone, full control,
// inherited by what it holds.
void OpenFolderToEveryone(const std::string& path) {
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  // A fatal assertion in this void helper leaves the helper but not the calling test.
  ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
  EXPLICIT_ACCESSA entry = {};
  entry.grfAccessPermissions = FILE_ALL_ACCESS;
  // With no old list passed to SetEntriesInAcl, the result consists of this single entry.
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  // With TRUSTEE_IS_SID the name field carries the SID pointer instead of text, so the SID must
  // stay allocated until SetEntriesInAcl has built the list.
  entry.Trustee.ptstrName = static_cast<LPSTR>(everyone);
  PACL acl = nullptr;
  ASSERT_EQ(SetEntriesInAclA(1, &entry, nullptr, &acl), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(SetNamedSecurityInfoA(const_cast<char*>(path.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, acl, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  LocalFree(acl);
  FreeSid(everyone);
}

// The program's folders keep the access list that they inherit: no user of
// the machine gets full control over the program's files.
TEST(Files, CreatesTheProgramsFoldersWithoutOpeningThemToEveryone) {
  TestFolder folder;
  std::string dir = folder.File("pattern");
  EXPECT_EQ(CreateSharedDir(dir.c_str()), 1);
  EXPECT_EQ(IsDirectory(dir.c_str()), 1);
  EXPECT_FALSE(OpenToEveryone(dir));
  EXPECT_EQ(CreateSharedDir(dir.c_str()), 1);  // an existing folder is no error
  EXPECT_FALSE(OpenToEveryone(dir));
  // The check sees such an entry where there is one.
  std::string open = folder.File("open");
  ASSERT_TRUE(CreateDirectoryA(open.c_str(), nullptr));
  // Checked before and after the entry is set, so the later true result comes from the new access
  // list and not from how the folder was created.
  EXPECT_FALSE(OpenToEveryone(open));
  OpenFolderToEveryone(open);
  EXPECT_TRUE(OpenToEveryone(open));
}

TEST(Files, CopyAndEmptyFolder) {
  TestFolder folder;
  // The size exceeds 64 KB by a few thousand bytes and the two ends are marked, so a copy in
  // blocks that loses its last partial block would be noticed.
  std::string big(70001, 'q');
  big[0] = 'a';
  big[70000] = 'z';
  WriteFile(folder.File("src.bin"), big);
  WriteFile(folder.File("dst.bin"), "old contents that are longer than nothing");
  EXPECT_EQ(CopyFileBlocks(folder.File("src.bin").c_str(), folder.File("dst.bin").c_str()), 1);
  FILE* f = std::fopen(folder.File("dst.bin").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The buffer is larger than the source, so surplus bytes at the end of the copy would show up in
  // the comparison.
  std::string copy(80000, '\0');
  copy.resize(std::fread(&copy[0], 1, copy.size(), f));
  std::fclose(f);
  EXPECT_EQ(copy, big);
  // A missing source must give 0.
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
  // GlobalSize can report more than was asked for because the system may round blocks up, hence
  // the lower bound instead of equality.
  EXPECT_GE(GlobalSize(GlobalHandle(copy)), 300u);
  EXPECT_EQ(std::memcmp(copy, block, 300), 0);
  PlatGlobalFree(copy);
  PlatGlobalFree(block);
  EXPECT_EQ(DupGlobalBlock(nullptr), nullptr);
}

TEST(Files, FullWidthFormsOfSingleByteCharacters) {
  char wide[64], back[64];
  // The result counts bytes without the terminating zero: three characters of two bytes each make
  // 6.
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
  // The system may have no documents folder to report, so a failed call is accepted. A returned
  // path must be longer than a bare drive such as C:.
  if (GetMyDocumentsPath(path)) {
    EXPECT_GT(std::string(path).size(), 2u);
  }
}

}  // namespace
