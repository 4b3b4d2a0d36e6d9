// The plug-in registry: the reader DLLs of the program folder's file_r and
// the writer DLLs of its file_w, found once at start-up. A slot holds the
// full path of one DLL; the slot number is the reader or writer number used
// everywhere else. Format information is asked of the DLLs anew for every
// lookup: each one is loaded, asked and freed again.
#pragma once

#include "core/plat/handles.h"
#include "io/plugin/plug_abi.h"

constexpr int kPlugSlots = 100;
constexpr int kPlugSlotBytes = 200;  // a path of at most 199 bytes and its zero

// Two zero-filled tables of kPlugSlots slots, null until loaded. The used
// slots are the first ones, sorted; the first empty slot ends a table.
struct PlugRegistry {
  char* readers;
  char* writers;
};
extern PlugRegistry g_PlugRegistry;

// Allocates both tables and fills them from the plug-in folders of the
// program folder (which ends with a separator). A reader DLL without
// ReadFileInfo is reported in a "DLL ERROR" box naming it; a writer without
// WriteFileInfo is left out silently. A DLL whose path does not fit a slot
// is left out, never cut. When a table cannot be allocated the registry
// stays empty. Loading again first frees the old tables.
void PlugRegistryLoad(const char* programFolder);
// Frees both tables; a second call does nothing.
void PlugFree();

// The DLL path of a slot, null for an empty slot or one outside the table.
const char* PlugReaderPath(int slot);
const char* PlugWriterPath(int slot);

// The slot of the reader or writer for a path by its extension (the text
// after the last '.' of the file name, ignoring case), -1 when none lists
// it. Readers: the first in slot order answers; writers: the last.
int PlugFindReader(const char* path);
int PlugFindWriter(const char* path);

// The format information of one DLL: loads it, calls ReadFileInfo (writer:
// WriteFileInfo) with window and a zero-filled record, frees it. False when
// the DLL does not load or lacks the export. Both texts come back
// terminated within their fields.
bool PlugAskFormat(const char* dllPath, bool writer, HWND window, PlugFormatInfo* info);
