// Fuzz target of the saved settings block env_.env and the recent files
// fhist.dat: the input is written as both files of a scratch program folder
// and read by the settings reader, then taken into the paint settings as the
// start-up does (the saved colour and pen, the tip of the pen's preset). Every
// limit the reader promises must hold, the recent files must stay together and
// end inside their records, and what is stored back and written must read
// back unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/model/app_state.h"
#include "frame/dialogs/new_image_calc.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/settings_env.h"
#include "frame/settings/settings_records.h"
#include "tests/fuzz/fuzz_folder.h"
#include "tools/tip/tip.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }
bool Radius(double r) { return r >= 1.0 && r <= 127.0; }

void CheckLimits() {
  const EnvData& e = g_EnvData;
  Check(Within(e.tabletCurve, 16, 200));
  Check(Within(e.newImageWidth, 10, 30000) && Within(e.newImageHeight, 10, 30000));
  Check(Within(g_AppState.paint.colorModel, 0, 3));
  const CurColorRec& c = e.savedColor;
  for (int32_t v : {c.r, c.g, c.b, c.hsvS, c.hsvV, c.c, c.m, c.y, c.hlsL, c.hlsS}) Check(Within(v, 0, 255));
  Check(Within(c.hsvH, 0, 359) && Within(c.hlsH, 0, 359));
  Check(Within(e.savedPen.curPreset, 0, kPenPresetCount - 1));
  Check(Radius(e.savedPen.radiusX) && Radius(e.savedPen.radiusY));
  for (int i = 0; i < kToolBarEntryCount; ++i) Check(g_ToolBarShown[i] == 0 || g_ToolBarShown[i] == 1);
  Check(g_ToolBarShown[kToolBarEntryCount] == -1);
  for (int k = 0; k < kPaletteSwatches; ++k)
    for (int c3 = 0; c3 < 3; ++c3) {
      int32_t channel;
      std::memcpy(&channel, g_PaletteData.raw + k * kPaletteSwatchBytes + 4 * c3, 4);
      Check(Within(channel, 0, 255));
    }
  const int used = FileHistCount();
  for (int i = 0; i < kFileHistCount; ++i) {
    Check(std::memchr(g_FileHist.path[i], 0, kFileHistRecordBytes + 1) != nullptr);
    Check((i < used) == (g_FileHist.path[i][0] != 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder();
  if (folder.empty() || !FuzzWriteFile("env_.env", data, size) || !FuzzWriteFile("fhist.dat", data, size)) return 0;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.c_str());
  PenTableLoad();  // no pen.dat: the checked empty presets
  EnvLoad(folder.c_str());
  CheckLimits();

  // The start-up's use of the block.
  PaintState& paint = g_AppState.paint;
  paint.CurColor = g_EnvData.savedColor;
  paint.pen = g_EnvData.savedPen;
  paint.pen.TipType = 2;
  PenTipBuild(1);
  const NewImageValues opened = NewImageOpen(g_EnvData.newImageWidth, g_EnvData.newImageHeight,
                                             g_EnvData.newImageResolution);
  Check(Within(opened.resolution, 1, kNewImageResolutionMax));
  Check(Within(opened.pixelWidth, 1, kNewImagePixelMax) && Within(opened.pixelHeight, 1, kNewImagePixelMax));
  Check(std::isfinite(opened.mmWidth) && std::isfinite(opened.inchHeight));

  EnvStoreState();
  const EnvData stored = g_EnvData;
  FileHist hist = g_FileHist;
  Check(EnvWriteFiles(folder.c_str()) == 1);
  EnvLoad(folder.c_str());
  CheckLimits();
  Check(std::memcmp(&stored, &g_EnvData, sizeof(stored)) == 0);
  for (int i = 0; i < kFileHistCount; ++i) Check(std::strcmp(hist.path[i], g_FileHist.path[i]) == 0);
  return 0;
}
