// Fuzz target of tone.dat: the input is the file in a program folder of its
// own; loading it must end every texture path inside its slot, and what is
// saved from it must load back to the same paths.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/model/app_state.h"
#include "tools/tone/tone.h"

namespace {

char g_folder[64];  // with its trailing separator; empty when none could be made

void RemoveFolder() {
  char path[96];
  std::snprintf(path, sizeof(path), "%s%s", g_folder, kToneFileName);
  std::remove(path);
  std::snprintf(path, sizeof(path), "%s%s.tmp", g_folder, kToneFileName);
  std::remove(path);
  rmdir(g_folder);
}

// A folder of its own for the run, removed at its end.
const char* Folder() {
  static bool made = [] {
    char pattern[] = "/tmp/tonefuzzXXXXXX";
    if (!mkdtemp(pattern)) return false;
    std::snprintf(g_folder, sizeof(g_folder), "%s/", pattern);
    std::atexit(RemoveFolder);
    return true;
  }();
  return made ? g_folder : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!*Folder()) return 0;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", Folder());
  const std::string path = std::string(Folder()) + kToneFileName;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::memset(g_ToneMask.texturePaths, 0, sizeof(g_ToneMask.texturePaths));
  ToneMaskLoad();
  char loaded[kToneTextureCount][kTonePathBytes];
  for (int i = 0; i < kToneTextureCount; ++i) {
    if (!std::memchr(g_ToneMask.texturePaths[i], 0, kTonePathBytes)) std::abort();
    std::memcpy(loaded[i], g_ToneMask.texturePaths[i], kTonePathBytes);
  }
  if (!ToneMaskSave()) return 0;
  std::memset(g_ToneMask.texturePaths, 0x55, sizeof(g_ToneMask.texturePaths));
  ToneMaskLoad();
  for (int i = 0; i < kToneTextureCount; ++i)
    if (std::strcmp(loaded[i], g_ToneMask.texturePaths[i]) != 0) std::abort();
  return 0;
}
