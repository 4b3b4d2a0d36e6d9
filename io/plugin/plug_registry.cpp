/*
 * Scans two plug-in folders into two global tables of fixed-size path slots and answers later
 * lookups by loading the listed DLLs one after another. Loading fills the tables in turn: Examine
 * takes one listed name at a time and appends its path if the DLL has the export, then Sort orders
 * the used slots. Lookups walk the slots through SlotPath and return a slot number, which means
 * the same DLL only until the tables are loaded again or freed.
 */
#include "io/plugin/plug_registry.h"

#include <cstdio>
#include <cstring>

#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "core/port/status_msg.h"
#include "io/plugin/plug_host.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_paths.h"

PlugRegistry g_PlugRegistry = {nullptr, nullptr};

namespace {

constexpr int kTableBytes = kPlugSlots * kPlugSlotBytes;
// Rejected names count too, and the limit equals kPlugSlots, so used can never pass the end of the
// table.
constexpr int kMaxExamined = 100;

char* Slot(char* table, int slot) { return table + static_cast<size_t>(slot) * kPlugSlotBytes; }

const char* SlotPath(const char* table, int slot) {
  if (!table || slot < 0 || slot >= kPlugSlots) return nullptr;
  const char* path = table + static_cast<size_t>(slot) * kPlugSlotBytes;
  for (int i = 0; i < slot; ++i)  // the first empty slot ends the table
    if (!table[static_cast<size_t>(i) * kPlugSlotBytes]) return nullptr;
  return *path ? path : nullptr;
}

const char* InfoExport(bool writer) { return writer ? "WriteFileInfo" : "ReadFileInfo"; }

struct Scan {
  char* table;
  const char* folder;
  bool writer;
  int examined = 0;
  int used = 0;
  char previous[kPathMax] = "";
};

bool Examine(void* context, const char* name) {
  Scan& scan = *static_cast<Scan*>(context);
  if (scan.examined > 0 && CompareNoCase(name, scan.previous) == 0) return false;
  if (scan.examined >= kMaxExamined) return false;
  ++scan.examined;
  std::snprintf(scan.previous, sizeof(scan.previous), "%s", name);
  char path[kPathMax * 2];
  const int n = std::snprintf(path, sizeof(path), "%s%s", scan.folder, name);
  // n leaves out the terminating zero: 199 fits a slot of 200 bytes, 200 does not. The name has
  // already been counted.
  if (n < 0 || n >= kPlugSlotBytes) return scan.examined < kMaxExamined;  // would not fit a slot
  bool ok;
  {
    // The inner block ends the module's life before the message box below can open.
    PlugModule module(path);
    ok = module.Symbol(InfoExport(scan.writer)) != nullptr;
  }
  if (ok) {
    std::memcpy(Slot(scan.table, scan.used++), path, static_cast<size_t>(n) + 1);
  } else if (!scan.writer) {
    PlugHostMessage(path, "DLL ERROR");
  }
  return scan.examined < kMaxExamined;
}

// Exchanges whole slots until they are in order, ignoring case. The order decides which DLL wins
// when several list one extension.
void Sort(char* table, int used) {
  char swap[kPlugSlotBytes];
  for (int i = 0; i < used; ++i)
    for (int j = i + 1; j < used; ++j)
      if (CompareNoCase(Slot(table, j), Slot(table, i)) < 0) {
        std::memcpy(swap, Slot(table, i), kPlugSlotBytes);
        std::memcpy(Slot(table, i), Slot(table, j), kPlugSlotBytes);
        std::memcpy(Slot(table, j), swap, kPlugSlotBytes);
      }
}

void Fill(char* table, const char* programFolder, const char* folderName, bool writer) {
  char folder[kPathMax];
  // Without a folder path the table stays zero-filled, which reads as empty.
  if (!PlugProgramFile(folder, sizeof(folder), programFolder, folderName, "")) return;
  Scan scan;
  scan.table = table;
  scan.folder = folder;
  scan.writer = writer;
  PlugListModules(folder, Examine, &scan);
  Sort(table, scan.used);
}

int Find(const char* table, const char* path, bool writer) {
  char ext[kPathMax];
  // A path without '.' is compared as a whole; no list item holds a
  // separator, so it matches nothing.
  if (!PlugPathExt(path, ext, sizeof(ext))) return -1;
  // -1 can go straight to PlugReaderPath or PlugWriterPath, where SlotPath turns it into null.
  int found = -1;
  for (int slot = 0; const char* dll = SlotPath(table, slot); ++slot) {
    PlugFormatInfo info;
    if (!PlugAskFormat(dll, writer, g_hStatusBar, &info)) continue;
    if (!PlugExtListHas(info.extensions, ext)) continue;
    found = slot;
    // If slots 2 and 5 both list the extension, a reader lookup returns 2, while a writer lookup
    // goes on through the used slots and returns 5.
    if (!writer) break;
  }
  return found;
}

}  // namespace

void PlugRegistryLoad(const char* programFolder) {
  PlugFree();
  g_PlugRegistry.readers = static_cast<char*>(PlatGlobalAlloc(kTableBytes));
  g_PlugRegistry.writers = static_cast<char*>(PlatGlobalAlloc(kTableBytes));
  if (!g_PlugRegistry.readers || !g_PlugRegistry.writers) {
    PlugFree();
    return;
  }
  Fill(g_PlugRegistry.readers, programFolder, "file_r", false);
  Fill(g_PlugRegistry.writers, programFolder, "file_w", true);
}

void PlugFree() {
  PlatGlobalFreePtr(&g_PlugRegistry.readers);
  PlatGlobalFreePtr(&g_PlugRegistry.writers);
}

const char* PlugReaderPath(int slot) { return SlotPath(g_PlugRegistry.readers, slot); }
const char* PlugWriterPath(int slot) { return SlotPath(g_PlugRegistry.writers, slot); }

int PlugFindReader(const char* path) { return Find(g_PlugRegistry.readers, path, false); }
int PlugFindWriter(const char* path) { return Find(g_PlugRegistry.writers, path, true); }

bool PlugAskFormat(const char* dllPath, bool writer, HWND window, PlugFormatInfo* info) {
  // Cleared before the DLL is loaded, so a false return leaves zeros rather than old data.
  std::memset(info, 0, sizeof(*info));
  PlugModule module(dllPath);
  ReadFileInfoFn ask = module.Get<ReadFileInfoFn>(InfoExport(writer));  // both exports share one form
  if (!ask) return false;
  ask(reinterpret_cast<PlugWindow>(window), info);
  info->extensions[sizeof(info->extensions) - 1] = 0;
  info->description[sizeof(info->description) - 1] = 0;
  return true;
}
