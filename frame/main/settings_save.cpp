/*
 * Gathers the panels' placement into the shared g_EnvData before that is written, and runs the
 * loaders and savers of the separate settings files one after another, without checking their
 * results.
 */
#include "frame/main/settings_save.h"

#include <cstdint>

#include "core/model/app_state.h"
#include "frame/controls/frame_windows.h"
#include "frame/settings/settings_env.h"
#include "frame/settings/settings_lists.h"
#include "frame/settings/settings_records.h"
#include "tools/tone/tone.h"

namespace {

// left | top << 16 and width | height << 16, 16 bits each.
int32_t Pack(LONG low, LONG high) {
  // The mask stops a negative low half from spilling into the high one: left -8 and top 100 give
  // 0x0064FFF8.
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) | (static_cast<uint32_t>(high) << 16));
}

// A missing panel only clears the open flag, so its last stored position and size survive.
void StorePanel(HWND panel, int32_t* open, int32_t* pos, int32_t* size) {
  RECT r;
  if (!panel || !GetWindowRect(panel, &r)) {
    *open = 0;
    return;
  }
  *open = 1;
  *pos = Pack(r.left, r.top);
  *size = Pack(r.right - r.left, r.bottom - r.top);
}

}  // namespace

int EnvSave(HWND frame, const char* programFolder) {
  EnvData& e = g_EnvData;
  StorePanel(g_hColorPanel, &e.colorPanelOpen, &e.colorPanelPos, &e.colorPanelSize);
  StorePanel(g_hExifPanel, &e.exifPanelOpen, &e.exifPanelPos, &e.exifPanelSize);
  StorePanel(g_hBrushPanel, &e.brushPanelOpen, &e.brushPanelPos, &e.brushPanelSize);
  // Must precede the write, so that the files get the current state.
  EnvStoreState();
  return EnvWriteFiles(programFolder);
}

void SettingsLoadAll() {
  EnvLoad(g_AppState.programFolder);
  PenSizeListLoad();
  CanvSizeListLoad();
  InitDirLoad();
  PenTableLoad();
  ToneMaskLoad();
}

void SettingsSaveAll(HWND frame) {
  EnvSave(frame, g_AppState.programFolder);
  InitDirSave();
  PenSizeListSave();
  CanvSizeListSave();
  PenTableSave();
  ToneMaskSave();
}
