// What the filter plug-in DLLs share: each DLL's exports call these with
// the kernel record it was built for.
#pragma once

#include <windows.h>

#include <cstdint>

#include "effects/filter/filter_abi.h"
#include "plugins/filter/kernel/filter_plugin.h"

// FilterGetTitle: the title in the system's ANSI code page, aux 0, the kind.
int32_t FilterDllTitle(const FilterPlugin& plugin, char* title, int32_t* aux, int32_t* kind);
// FilterProc of the bitmap kinds: the parameter file is read from the
// folder the host names.
int32_t FilterDllBitmap(const FilterPlugin& plugin, uint8_t* packed, const char* folder, const void* param);
// FilterProcScript: the parameter file lies beside the DLL that holds
// address (one of its own functions).
int32_t FilterDllScript(const FilterPlugin& plugin, uint8_t* packed, const char* options, const void* address);
// FilterProc of the line kinds.
int32_t FilterDllLines(const FilterPlugin& plugin, const FilterLineInfo* info, const FilterPutTable* put,
                       const FilterGetTable* get, const char* folder);
