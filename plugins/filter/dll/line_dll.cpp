// The exports of a filter plug-in that reads and writes the rows through
// the host's callbacks. LUMIVO_FILTER_RECORD names the kernel record the
// DLL is built for.
#include "plugins/filter/dll/filter_dll.h"
#include "plugins/filter/kernel/filter_catalog.h"

extern "C" {
int32_t __cdecl FilterGetTitle(HWND, char* title, int32_t* aux, int32_t* kind) {
  return FilterDllTitle(LUMIVO_FILTER_RECORD, title, aux, kind);
}

int32_t __cdecl FilterProc(HWND, FilterLineInfo* info, FilterPutTable* put, FilterGetTable* get,
                           const char* filterFolder, void*) {
  return FilterDllLines(LUMIVO_FILTER_RECORD, info, put, get, filterFolder);
}
}
