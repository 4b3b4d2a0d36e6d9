/*
 * Defines the two global state blocks and manages the lock and paint images that the application
 * state holds through pointers.
 */
#include "core/model/app_state.h"

#include <initializer_list>

#include "core/plat/plat.h"
#include "core/vms/vms.h"

AppState g_AppState;
EnvData g_EnvData;

void AppHistoryLockCreate() {
  if (!g_AppState.historyLock) g_AppState.historyLock = new PlatLock();
}

void AppHistoryLockDelete() {
  delete g_AppState.historyLock;
  // Null lets a later create make a new lock and a repeated delete do nothing.
  g_AppState.historyLock = nullptr;
}

void PaintSourcesFree() {
  PaintState& paint = g_AppState.paint;
  for (c_Vms** image : {&paint.patternImage, &paint.patternAlpha, &paint.snapshotImage, &paint.snapshotAlpha})
    g_Vms.VmsFree(image);
  paint.patternMode = 0;
  g_EnvData.patternSource = 0;
}
