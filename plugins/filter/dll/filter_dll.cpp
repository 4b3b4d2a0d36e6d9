/*
 * Adapts the calls a host makes on a filter DLL to the kernel's two run functions. The bitmap and
 * script calls both end in FilterRunBitmap and differ in where the parameter file's path comes
 * from and in whether a parameter block or option text goes along. The line call wraps the host's
 * row callbacks for FilterRunLines. No state is kept between calls.
 */
#include "plugins/filter/dll/filter_dll.h"

#include <cstring>

#include "plugins/filter/kernel/filter_path.h"
#include "plugins/filter/kernel/filter_run.h"

namespace {
// The parameter file in the folder, or an empty path when there is none.
void DatInFolder(const FilterPlugin& plugin, const char* folder, char* path, size_t capacity) {
  path[0] = 0;
  if (plugin.datName && folder) FilterJoinPath(path, capacity, folder, plugin.datName);
}

// The rows of a line run, through the host's callbacks, whole rows at a time.
struct HostRows {
  const FilterPutTable* put;
  const FilterGetTable* get;
  int32_t width;
};

// Columns are passed as first and last, so a row 100 pixels wide is asked for as 0 to 99.
void GetRow(void* context, int32_t y, uint8_t* row) {
  const HostRows* host = static_cast<const HostRows*>(context);
  host->get->getLine(y, 0, host->width - 1, row);
}

void PutRow(void* context, int32_t y, const uint8_t* row) {
  const HostRows* host = static_cast<const HostRows*>(context);
  host->put->putLine(y, 0, host->width - 1, row);
}
}  // namespace

int32_t FilterDllTitle(const FilterPlugin& plugin, char* title, int32_t* aux, int32_t* kind) {
  // The buffer must hold FILTER_TITLE_SIZE bytes, since its last byte is written however short the
  // text is; a failed conversion leaves an empty title.
  if (title) {
    wchar_t wide[FILTER_TITLE_SIZE];
    const int length = MultiByteToWideChar(CP_UTF8, 0, plugin.title, -1, wide, FILTER_TITLE_SIZE);
    if (length <= 0 || WideCharToMultiByte(CP_ACP, 0, wide, -1, title, FILTER_TITLE_SIZE, nullptr, nullptr) <= 0)
      title[0] = 0;
    title[FILTER_TITLE_SIZE - 1] = 0;
  }
  if (aux) *aux = 0;
  if (kind) *kind = plugin.kind;
  return 1;
}

int32_t FilterDllBitmap(const FilterPlugin& plugin, uint8_t* packed, const char* folder, const void* param) {
  char path[MAX_PATH];
  DatInFolder(plugin, folder, path, sizeof(path));
  const bool takesParam = plugin.kind >= FILTER_KIND_PARAM && plugin.kind <= FILTER_KIND_PARAM_LAST;
  return FilterRunBitmap(plugin, packed, path, nullptr, takesParam ? static_cast<const uint8_t*>(param) : nullptr);
}

int32_t FilterDllScript(const FilterPlugin& plugin, uint8_t* packed, const char* options, const void* address) {
  char path[MAX_PATH] = "";
  HMODULE module = nullptr;
  char modulePath[MAX_PATH];
  // The unchanged-refcount flag means the module handle is only borrowed, so nothing has to be
  // freed afterwards.
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(address), &module)) {
    const DWORD length = GetModuleFileNameA(module, modulePath, sizeof(modulePath));
    // A length equal to the buffer size means the name was cut, so path then stays empty.
    if (length > 0 && length < sizeof(modulePath)) FilterReplaceExtension(path, sizeof(path), modulePath, ".dat");
  }
  return FilterRunBitmap(plugin, packed, plugin.datName ? path : nullptr, options ? options : "", nullptr);
}

int32_t FilterDllLines(const FilterPlugin& plugin, const FilterLineInfo* info, const FilterPutTable* put,
                       const FilterGetTable* get, const char* folder) {
  char path[MAX_PATH];
  DatInFolder(plugin, folder, path, sizeof(path));
  HostRows host = {put, get, info ? info->width : 0};
  FilterRows rows;
  // Without info and both callbacks, rows keeps its initial values and the run is still called.
  if (info && put && get && put->putLine && get->getLine) {
    rows.width = info->width;
    rows.height = info->height;
    rows.context = &host;
    rows.get = GetRow;
    rows.put = PutRow;
  }
  return FilterRunLines(plugin, rows, info ? info->bitsPerPixel : 0, path);
}
