// Decorated text through Sticker.dll, loaded from the program folder for
// each rendering and freed right after it.
#include <windows.h>

#include <cstdio>

#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "frame/controls/canv_windows.h"
#include "tools/text/sticker_run.h"
#include "tools/text/text.h"

namespace {

template <class Fn>
Fn Export(HMODULE dll, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

}  // namespace

int32_t StickerRun(HWND owner, int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  if (text) *text = nullptr;
  if (frame) *frame = nullptr;
  if (backing) *backing = nullptr;
  // By its full path: a DLL of that name in the current folder or on the
  // search path is never taken instead.
  char path[MAX_PATH];
  if (!g_AppState.programFolder[0]) return 0;
  const int n = std::snprintf(path, sizeof(path), "%s%s", g_AppState.programFolder, STICKER_DLL_NAME);
  if (n <= 0 || n >= static_cast<int>(sizeof(path))) return 0;
  HMODULE dll = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!dll) return 0;
  const StickerCalls calls = {Export<StickerOpenFn>(dll, STICKER_EXPORT_OPEN),
                              Export<StickerRenderFn>(dll, STICKER_EXPORT_RENDER),
                              Export<StickerCloseFn>(dll, STICKER_EXPORT_CLOSE)};
  int32_t result = 0;
  if (calls.open && calls.render && calls.close)
    result = StickerRunWith(calls, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner)), shadow, text, frame,
                            backing);
  FreeLibrary(dll);
  return result;
}

c_Vms* StickerCompose(HWND owner, c_Vms** colour, c_Vms** mask) {
  if (colour) *colour = nullptr;
  if (mask) *mask = nullptr;
  c_Vms *text, *frame, *backing;
  if (!StickerRun(owner, 0, &text, &frame, &backing)) return nullptr;
  return StickerComposeImages(CanvGetActive(), text, frame, backing, colour, mask);
}
