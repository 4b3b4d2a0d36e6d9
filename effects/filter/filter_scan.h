// The filter host's scan of plug-in folders, the call of a plug-in's own
// settings entry and its help-file test. Nothing in the program calls them:
// the effect dialogs name their DLLs themselves.
#pragma once

#include <windows.h>

struct CanvData;

// Lists the plug-ins of every sub-folder of "<program folder>filter\" (at
// most 30 folders whose names do not begin with ".", at most 300 DLLs that
// export FilterGetTitle), ordered by their titles, into the host's name
// table; once a run. The number of plug-ins.
int FilterScanAll();
int FilterScanFolders();
int FilterScanDlls(int folder);
void FilterSortByTitle();
// 1 when the DLL loads and exports FilterGetTitle.
int FilterIsPlugin(const char* path);
// Calls the plug-in's FilterOption(main frame, plug-in folder, param) with
// the box and param of its kind, a bitmap plug-in's working bitmap cut
// before and freed after. 0 when the plug-in has no such entry or its box
// is empty.
int FilterCallOption(CanvData* canvas, HMODULE module);
// 1 when a file of the plug-in's path with the extension ".hlp" exists.
int FilterHasHelp(const char* path);
