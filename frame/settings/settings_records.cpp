/*
 * Loads and saves two binary files that are plain images of memory: the start folder and the pen
 * presets. Since the bytes are copied unconverted, the layout of PenPreset is also the file
 * format. Loading repairs what it read, ending the folder text and limiting the preset fields,
 * while saving writes memory as it stands.
 */
#include "frame/settings/settings_records.h"

#include <cstddef>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_file.h"

PenPreset g_PenPresets[kPenPresetCount];

// The size check in PenTableLoad would not notice two fields changing places, which would misread
// existing files; these offsets do.
static_assert(offsetof(PenPreset, radiusX) == 0 && offsetof(PenPreset, radiusY) == 8, "pen.dat record layout");
static_assert(offsetof(PenPreset, shape) == 16 && offsetof(PenPreset, rimColor) == 20, "pen.dat record layout");

namespace {

const char kInitDirFile[] = "initdir.dat";
const char kPenTableFile[] = "pen.dat";

// Below 1 (and not a number) becomes 1, above 127 becomes 127.
double LimitPresetRadius(double radius) {
  // Written as a negation because a NaN fails every ordered comparison; "radius < 1.0" would let
  // it through.
  if (!(radius >= 1.0)) return 1.0;
  return radius > 127.0 ? 127.0 : radius;
}

}  // namespace

int InitDirLoad() {
  char* folder = g_AppState.startFolder;
  std::memset(folder, 0, kStartFolderBytes);
  char path[kPathMax];
  uint32_t got = 0;
  if (!SettingsPath(path, g_AppState.programFolder, kInitDirFile) ||
      !SettingsFileRead(path, folder, kStartFolderBytes, &got))
    return 0;
  // A shorter file is already ended by the zeros set above, so only a full block without a zero
  // needs cutting.
  if (!std::memchr(folder, 0, kStartFolderBytes)) {
    folder[kStartFolderBytes - 1] = 0;
    DbcsTrimDangling(folder);
  }
  return 1;
}

int InitDirSave() {
  char path[kPathMax];
  return SettingsPath(path, g_AppState.programFolder, kInitDirFile) &&
                 SettingsFileWrite(path, g_AppState.startFolder, kStartFolderBytes)
             ? 1
             : 0;
}

int PenTableLoad() {
  static_assert(sizeof(g_PenPresets) == kPenTableBytes, "the presets are the image of pen.dat");
  char path[kPathMax];
  // Read into a local array first, so that a partly read record never reaches the presets.
  PenPreset read[kPenPresetCount];
  uint32_t got = 0;
  const int opened = SettingsPath(path, g_AppState.programFolder, kPenTableFile) &&
                     SettingsFileRead(path, read, sizeof(read), &got);
  // With 64-byte records, a file of 200 bytes gives 3 whole records and its last 8 bytes are
  // ignored.
  const uint32_t whole = opened ? got / sizeof(PenPreset) : 0;
  std::memcpy(g_PenPresets, read, whole * sizeof(PenPreset));
  for (PenPreset& preset : g_PenPresets) {
    if (preset.shape > 4) preset.shape = 4;
    if (preset.shape < 0) preset.shape = 0;
    preset.radiusX = LimitPresetRadius(preset.radiusX);
    preset.radiusY = LimitPresetRadius(preset.radiusY);
  }
  return opened;
}

int PenTableSave() {
  char path[kPathMax];
  return SettingsPath(path, g_AppState.programFolder, kPenTableFile) &&
                 SettingsFileWrite(path, g_PenPresets, sizeof(g_PenPresets))
             ? 1
             : 0;
}
