#include "core/model/app_state.h"

#include "core/plat/plat.h"

AppState g_AppState;
EnvData g_EnvData;

void AppHistoryLockCreate() {
  if (!g_AppState.historyLock) g_AppState.historyLock = new PlatLock();
}

void AppHistoryLockDelete() {
  delete g_AppState.historyLock;
  g_AppState.historyLock = nullptr;
}
