// The exports of a filter plug-in that works on the host's packed bitmap.
// LUMIVO_FILTER_RECORD names the kernel record the DLL is built for; the
// .def file says whether FilterProcScript is exported.
#include "plugins/filter/dll/filter_dll.h"
#include "plugins/filter/kernel/filter_catalog.h"

extern "C" {
int32_t __cdecl FilterGetTitle(HWND, char* title, int32_t* aux, int32_t* kind) {
  return FilterDllTitle(LUMIVO_FILTER_RECORD, title, aux, kind);
}

int32_t __cdecl FilterProc(HWND, uint8_t* packedBitmap, int32_t, const char* filterFolder, void* param) {
  return FilterDllBitmap(LUMIVO_FILTER_RECORD, packedBitmap, filterFolder, param);
}

int32_t __cdecl FilterProcScript(HWND, uint8_t* packedBitmap, const char* options, int32_t*) {
  return FilterDllScript(LUMIVO_FILTER_RECORD, packedBitmap, options, reinterpret_cast<const void*>(&FilterProcScript));
}
}
