// Loading the tablet driver library and opening its context on the main
// frame; the steps after the load are TabletOpenDriver's.
#include <windows.h>

#include "core/plat/modal_loop.h"
#include "frame/controls/frame_windows.h"
#include "tools/tablet/tablet.h"

namespace {

template <typename Fn>
void Resolve(HMODULE library, const char* name, Fn* entry) {
  *entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

void Unload() {
  if (g_Tablet.library) FreeLibrary(static_cast<HMODULE>(g_Tablet.library));
  g_Tablet.library = nullptr;
}

}  // namespace

void TabletInit() {
  g_Tablet.queueSize = kTabletQueueSize;
  SetErrorMode(SEM_NOOPENFILEERRORBOX);
  g_Tablet.state = kTabletClosed;
  TabletOpen();
}

int32_t TabletOpen() {
  TabletState& t = g_Tablet;
  HMODULE library = LoadLibraryA(kTabletLibrary);
  if (!library) {
    t.state = kTabletClosed;
    return 0;
  }
  t.library = library;
  TabletDriver driver = {};
  Resolve(library, "WTInfoA", &driver.WTInfoA);
  Resolve(library, "WTOpenA", &driver.WTOpenA);
  Resolve(library, "WTClose", &driver.WTClose);
  Resolve(library, "WTQueueSizeSet", &driver.WTQueueSizeSet);
  Resolve(library, "WTPacketsGet", &driver.WTPacketsGet);
  Resolve(library, "WTEnable", &driver.WTEnable);
  Resolve(library, "WTGetA", &driver.WTGetA);
  Resolve(library, "WTOverlap", &driver.WTOverlap);
  // The one entry point whose absence is told; a library without any of the
  // others called later is taken as no tablet.
  if (!driver.WTQueueSizeSet) ModalMessageBox(nullptr, "error1", "test", MB_OK);
  if (!TabletOpenDriver(driver, g_hFrameWnd, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
    Unload();
    return 0;
  }
  return 1;
}

void TabletClose() {
  if (!TabletIsOpen()) return;
  TabletCloseDriver();
  Unload();
}
