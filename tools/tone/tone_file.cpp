// tone.dat and the texture folder of the gradation mask.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/plat/plat.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_file.h"
#include "tools/tone/tone.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace {

constexpr char kTextureFolder[] = "ttexture";
constexpr int kFolderMax = 512;

bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // The loop stops at the end of the shorter name, so the names match only if both end there:
  // "a.bmp" and "a.bmpx" differ.
  return *a == *b;
}

// The names of the "*.bmp" files of the folder (which ends with its
// separator), in the order the file system gives them.
std::vector<std::string> ListBitmaps(const char* folder) {
  std::vector<std::string> names;
#ifdef _WIN32
  char pattern[kFolderMax];
  // A pattern that was cut short would search for something else, so an overlong folder gives an
  // empty list.
  if (std::snprintf(pattern, sizeof(pattern), "%s*.bmp", folder) >= static_cast<int>(sizeof(pattern))) return names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // A folder may also be called "x.bmp"; only files are taken.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
#else
  DIR* dir = opendir(folder);
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const size_t n = std::strlen(entry->d_name);
    // At least one character must stand before the extension, so a file named just ".bmp" is
    // passed over.
    if (n > 4 && SameNoCase(entry->d_name + n - 4, ".bmp")) names.push_back(entry->d_name);
  }
  closedir(dir);
#endif
  return names;
}

}  // namespace

// Fills the slots from the first one on, without gaps for skipped names. Slots after the last
// stored path keep what they held.
int ToneMaskStoreTextures(const char* folder, const char* const* names, int count) {
  int stored = 0;
  for (int i = 0; i < count && stored < kToneTextureCount; ++i) {
    // Only neighbours in the list are compared, ignoring case: A, a, B stores A alone, while A, B,
    // A stores all three.
    if (i > 0 && SameNoCase(names[i], names[i - 1])) break;
    char path[kTonePathBytes];
    const int n = std::snprintf(path, sizeof(path), "%s%s", folder, names[i]);
    if (n < 0 || n >= static_cast<int>(sizeof(path))) continue;  // a cut path would name another file
    char* slot = g_ToneMask.texturePaths[stored++];
    // The copy below leaves out the terminator. As n is at most 255, at least one of these zeros
    // remains to end the path.
    std::memset(slot, 0, kTonePathBytes);
    std::memcpy(slot, path, static_cast<size_t>(n));
  }
  // The result tells whether names were given, not whether one was stored: a list of overlong
  // names still gives 1.
  return count > 0 ? 1 : 0;
}

int ToneMaskFindTextures() {
  char folder[kFolderMax];
  const int n = std::snprintf(folder, sizeof(folder), "%s%s%c", g_AppState.programFolder, kTextureFolder,
                              kPlatPathSeparator);
  if (n < 0 || n >= static_cast<int>(sizeof(folder))) return 0;
  const std::vector<std::string> names = ListBitmaps(folder);
  std::vector<const char*> list;
  for (const std::string& name : names) list.push_back(name.c_str());
  return ToneMaskStoreTextures(folder, list.data(), static_cast<int>(list.size()));
}

int ToneMaskLoad() {
  char path[kPlatMaxPath];
  if (!SettingsPath(path, g_AppState.programFolder, kToneFileName)) return 0;
  uint32_t got = 0;
  if (!SettingsFileRead(path, g_ToneMask.texturePaths, kToneFileBytes, &got)) return ToneMaskFindTextures();
  for (auto& slot : g_ToneMask.texturePaths) slot[kTonePathBytes - 1] = 0;
  return 1;
}

int ToneMaskSave() {
  char path[kPlatMaxPath];
  if (!SettingsPath(path, g_AppState.programFolder, kToneFileName)) return 0;
  // Writing from a zeroed copy keeps bytes left behind a terminator by an earlier load out of the
  // file. At most 255 bytes are copied per path, so the last byte stays 0.
  char image[kToneTextureCount][kTonePathBytes] = {};
  for (int i = 0; i < kToneTextureCount; ++i) {
    const char* slot = g_ToneMask.texturePaths[i];
    std::memcpy(image[i], slot, strnlen(slot, kTonePathBytes - 1));
  }
  return SettingsFileWrite(path, image, sizeof(image));
}
