// The program loads a plug-in DLL for every open, save, preview, effect run,
// decorated text, scan and tablet session and frees it afterwards. Loading
// and freeing every DLL the build places beside the program many times over
// must leave the process's thread-local slots (about 1088 of them) and its
// heap as they were, and the DLL must still load and answer afterwards.
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/filter/filter_abi.h"
#include "io/plugin/plug_abi.h"
#include "io/scan/twain_abi.h"
#include "tests/plugins/plug_harness.h"
#include "tests/rig/heap_bytes.h"
#include "tools/text/sticker_abi.h"
#include "tools/tablet/wintab_abi.h"

namespace {
// Loads of each DLL: over all the DLLs more than the process has slots, so
// that one slot lost per load also runs out the slots.
constexpr int kLoads = 40;
// Slots a DLL's loads may take for good (Wine's own libraries may take one
// when first loaded); one per load is a leak.
constexpr DWORD kSlack = 2;
// Heap bytes that all the loads of a DLL may keep (what Wine's loader or a
// first call sets up once); a DLL that keeps a block per load keeps more.
constexpr uint64_t kHeapSlack = 8 * 1024;

// The lowest free thread-local slot: one slot lost moves it up.
DWORD NextFreeSlot() {
  const DWORD slot = TlsAlloc();
  if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
  return slot;
}

// The DLLs in folder (relative to the build folder) matching pattern.
std::vector<std::string> DllsIn(const std::string& folder, const char* pattern) {
  std::vector<std::string> found;
  WIN32_FIND_DATAA data;
  const std::string base = BuildFolder() + folder;
  HANDLE find = FindFirstFileA((base + pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(base + data.cFileName);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return found;
}

template <typename Fn>
Fn Export(HMODULE dll, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

// Calls the cheapest export the DLL has and tells whether it answered as it
// should; empty when the DLL has none of the known exports.
std::string CallOneExport(HMODULE dll) {
  if (auto info = Export<ReadFileInfoFn>(dll, "ReadFileInfo")) {
    PlugFormatInfo format = {};
    return info(nullptr, &format) && format.extensions[0] ? "ok" : "ReadFileInfo failed";
  }
  if (auto info = Export<WriteFileInfoFn>(dll, "WriteFileInfo")) {
    PlugFormatInfo format = {};
    return info(nullptr, &format) && format.extensions[0] ? "ok" : "WriteFileInfo failed";
  }
  if (auto title = Export<FilterGetTitleFn>(dll, FILTER_EXPORT_GET_TITLE)) {
    char text[260] = {};
    int32_t aux = -1;
    int32_t kind = -1;
    title(nullptr, text, &aux, &kind);
    return text[0] && kind >= 0 ? "ok" : "FilterGetTitle failed";
  }
  if (auto close = Export<StickerCloseFn>(dll, STICKER_EXPORT_CLOSE))
    return close() == 1 ? "ok" : "StickerClose failed";
  if (auto info = Export<WtInfoFn>(dll, "WTInfoA"))
    return info(0, 0, nullptr) == sizeof(WtLogContext) ? "ok" : "WTInfoA failed";
  if (auto entry = Export<DSMENTRYPROC>(dll, "DSM_Entry"))
    return entry(nullptr, nullptr, DG_CONTROL, 0, 0, nullptr) == TWRC_FAILURE ? "ok" : "DSM_Entry failed";
  return "";
}

TEST(PluginUnload, EveryDllLoadsAndFreesWithoutLosingThreadSlotsOrMemory) {
  int loaded = 0;
  const struct {
    const char* folder;
    const char* pattern;
  } kFolders[] = {
      {"file_r\\", "*.dll"}, {"file_w\\", "*.dll"}, {"filter\\", "*.dll"}, {"", "exfile.dll"},
      {"", "Sticker.dll"},   {"", "twain_32.dll"},  {"wintab\\", "wintab32.dll"},
  };
  for (const auto& where : kFolders) {
    const std::vector<std::string> dlls = DllsIn(where.folder, where.pattern);
    EXPECT_FALSE(dlls.empty()) << "no " << where.pattern << " in " << BuildFolder() << where.folder;
    for (const std::string& path : dlls) {
      SCOPED_TRACE(path);
      HMODULE first = LoadLibraryA(path.c_str());
      ASSERT_NE(first, nullptr);
      FreeLibrary(first);
      const DWORD before = NextFreeSlot();
      const uint64_t heapBefore = HeapBytesInUse();
      // A leaking DLL before took the slots; the runtime aborts once none is left.
      ASSERT_LT(before, 1000u) << "the thread-local slots are nearly gone before the loads";
      for (int i = 0; i < kLoads; ++i) {
        HMODULE dll = LoadLibraryA(path.c_str());
        ASSERT_NE(dll, nullptr) << "LoadLibrary failed on load " << i;
        FreeLibrary(dll);
      }
      const uint64_t heapAfter = HeapBytesInUse();
      EXPECT_LE(heapAfter, heapBefore + kHeapSlack)
          << kLoads << " loads kept " << (heapAfter - heapBefore) / kLoads << " heap bytes each";
      const DWORD after = NextFreeSlot();
      ASSERT_NE(after, TLS_OUT_OF_INDEXES) << "no thread-local slot left after the loads";
      EXPECT_LE(after - before, kSlack) << kLoads << " loads took slots " << before << " to " << after;
      HMODULE dll = LoadLibraryA(path.c_str());
      ASSERT_NE(dll, nullptr);
      EXPECT_EQ(CallOneExport(dll), "ok");
      FreeLibrary(dll);
      loaded += kLoads + 2;
    }
  }
  // Enough loads in all that a slot lost per load would have run out.
  EXPECT_GT(loaded, 1100);
  EXPECT_NE(NextFreeSlot(), TLS_OUT_OF_INDEXES);
}
}  // namespace

#endif
