// Fuzz target of the pen presets pen.dat and the dialogs' start folder
// initdir.dat: the input is written as both files of a scratch program
// folder and read, then the tips of the first presets the file holds are
// built as choosing them does. Every preset must be within its ranges, the
// start folder must end inside its bytes, and the presets written back must
// read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/model/app_state.h"
#include "frame/settings/settings_records.h"
#include "tests/fuzz/fuzz_folder.h"
#include "tools/tip/tip.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Tips built for one input: a preset's tip is up to 255 pixels square.
constexpr int kTipsBuilt = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder();
  if (folder.empty() || !FuzzWriteFile("pen.dat", data, size) || !FuzzWriteFile("initdir.dat", data, size)) return 0;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.c_str());

  std::memset(g_AppState.startFolder, 0x55, kStartFolderBytes);
  Check(InitDirLoad() == 1);
  Check(std::memchr(g_AppState.startFolder, 0, kStartFolderBytes) != nullptr);

  std::memset(g_PenPresets, 0, sizeof(g_PenPresets));
  Check(PenTableLoad() == 1);
  for (const PenPreset& preset : g_PenPresets) {
    Check(preset.shape >= 0 && preset.shape <= 4);
    Check(preset.radiusX >= 1.0 && preset.radiusX <= 127.0 && preset.radiusY >= 1.0 && preset.radiusY <= 127.0);
  }
  PenBlock& pen = g_AppState.paint.pen;
  for (int k = 0; k < kTipsBuilt && k < kPenPresetCount; ++k) {
    pen.curPreset = k;
    pen.tipAngle = 0;  // the saved pen's angle is the settings block's (env)
    PenTipBuild(1);
  }

  PenPreset read[kPenPresetCount];
  std::memcpy(read, g_PenPresets, sizeof(read));
  Check(PenTableSave() == 1);
  std::memset(g_PenPresets, 0, sizeof(g_PenPresets));
  Check(PenTableLoad() == 1);
  Check(std::memcmp(read, g_PenPresets, sizeof(read)) == 0);
  return 0;
}
