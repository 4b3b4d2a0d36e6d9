#include "frame/settings/settings_env.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/settings_file.h"

PaletteData g_PaletteData;
int32_t g_ToolBarShown[kToolBarEntryCount + 1] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1};

namespace {

const char kEnvFile[] = "env_.env";
const char kEnvFallbackFile[] = "env_2.env";
const char kPaletteFolder[] = "palette";

constexpr int32_t kNewImageMax = 30000;

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

// The palette folder, and the palette file in it.
bool PalettePaths(char* folderOut, char* fileOut, const char* programFolder) {
  if (!SettingsPath(folderOut, programFolder, kPaletteFolder)) return false;
  const int n = std::snprintf(fileOut, kPathMax, "%s%cpal.env", folderOut, kPlatPathSeparator);
  return n > 0 && n < kPathMax;
}

// The saved colour becomes the painting colour, whose channels index the
// blending tables: each model is held to its range.
void LimitSavedColor(CurColorRec* c) {
  int32_t* channels[] = {&c->r, &c->g, &c->b, &c->hsvS, &c->hsvV, &c->c, &c->m, &c->y, &c->hlsL, &c->hlsS};
  for (int32_t* channel : channels) *channel = Clamp(*channel, 0, 255);
  c->hsvH = Clamp(c->hsvH, 0, 359);
  c->hlsH = Clamp(c->hlsH, 0, 359);
}

// A pen is at least one pixel across its radius, as the pen presets are.
double LimitRadius(double radius) {
  if (std::isnan(radius)) return 1.0;
  return radius < 1.0 ? 1.0 : radius > 127.0 ? 127.0 : radius;
}

// The swatches' colours are painting colours: each channel is held to
// 0..255, and nothing else of the block is touched.
void LimitPalette(PaletteData* palette) {
  for (int k = 0; k < kPaletteSwatches; ++k) {
    uint8_t* swatch = palette->raw + k * kPaletteSwatchBytes;
    for (int c = 0; c < 3; ++c) {
      int32_t channel;
      std::memcpy(&channel, swatch + 4 * c, 4);
      channel = Clamp(channel, 0, 255);
      std::memcpy(swatch + 4 * c, &channel, 4);
    }
  }
}

// The saved pen names a preset by its index and carries radii from which
// the tip is built.
void LimitSavedPen(PenBlock* pen) {
  if (pen->curPreset < 0 || pen->curPreset >= kPenPresetCount) pen->curPreset = 0;
  pen->radiusX = LimitRadius(pen->radiusX);
  pen->radiusY = LimitRadius(pen->radiusY);
}

}  // namespace

int EnvLoad(const char* programFolder) {
  std::memset(&g_EnvData, 0, sizeof(g_EnvData));
  char path[kPathMax];
  uint32_t got = 0;
  int opened = SettingsPath(path, programFolder, kEnvFile) &&
               SettingsFileRead(path, &g_EnvData, sizeof(g_EnvData), &got);
  if (!opened)
    opened = SettingsPath(path, programFolder, kEnvFallbackFile) &&
             SettingsFileRead(path, &g_EnvData, sizeof(g_EnvData), &got);

  std::memset(&g_PaletteData, 0, sizeof(g_PaletteData));
  char folder[kPathMax];
  if (PalettePaths(folder, path, programFolder)) {
    PlatFolderCreate(folder);
    SettingsFileRead(path, &g_PaletteData, sizeof(g_PaletteData), &got);
  }
  LimitPalette(&g_PaletteData);

  EnvData& e = g_EnvData;
  for (int i = 0; i < kToolBarEntryCount; ++i) g_ToolBarShown[i] = e.toolBarHidden[i] == 0 ? 1 : 0;
  g_ToolBarShown[kToolBarEntryCount] = -1;
  e.tabletCurve = Clamp(e.tabletCurve, 16, 200);
  e.strokeParam = 10;
  e.pressureDensity = 0;
  e.dimOutsideLayer = 0;
  if (e.newImageWidth < 10) e.newImageWidth = 640;
  if (e.newImageHeight < 10) e.newImageHeight = 480;
  if (e.newImageWidth > kNewImageMax) e.newImageWidth = kNewImageMax;
  if (e.newImageHeight > kNewImageMax) e.newImageHeight = kNewImageMax;
  // The picker knows the models 0 RGB, 1 CMY, 2 HSV and 3 HLS only.
  const int32_t model = e.colorPanelSetting;
  g_AppState.paint.colorModel = model >= 0 && model <= 3 ? model : 0;
  e.unused1363 = 0;
  e.vmsOption = 1;
  e.unused996 = 0;
  e.vmsOption2 = 1;
  e.unused1388 = 100;
  e.unused1392 = 100;
  e.zoomOption = 0;
  e.colorValueDisplay = 1;
  e.brushOutlineShown = 1;
  e.strokeWait = 1;
  e.cursorAverage = 10;
  e.selDisplayStyle = kSelShadeNone;
  e.strokeSetting = 100;
  LimitSavedColor(&e.savedColor);
  LimitSavedPen(&e.savedPen);

  FileHistLoad();
  return opened ? 1 : 0;
}

void EnvStoreState() {
  g_EnvData.savedColor = g_AppState.paint.CurColor;
  g_EnvData.savedPen = g_AppState.paint.pen;
  for (int i = 0; i < kToolBarEntryCount; ++i) g_EnvData.toolBarHidden[i] = g_ToolBarShown[i] ? 0 : 1;
  g_EnvData.colorPanelSetting = g_AppState.paint.colorModel;
}

int EnvWriteFiles(const char* programFolder) {
  char path[kPathMax], folder[kPathMax];
  if (!SettingsPath(path, programFolder, kEnvFile) || !SettingsFileWrite(path, &g_EnvData, sizeof(g_EnvData)))
    return 0;
  if (!PalettePaths(folder, path, programFolder) ||
      !SettingsFileWrite(path, &g_PaletteData, sizeof(g_PaletteData)))
    return 0;
  FileHistSave();
  return 1;
}
