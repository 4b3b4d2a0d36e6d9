/*
 * Keeps the id that the shell's message is registered under and compares window messages with it;
 * id 0 matches nothing.
 */
#include "core/base/auto_play.h"

#include <windows.h>

namespace {
UINT g_queryCancelAutoPlay = 0;
}

void AutoPlayDisable() { g_queryCancelAutoPlay = RegisterWindowMessageA("QueryCancelAutoPlay"); }

int IsAutoPlayMessage(unsigned int message) {
  return g_queryCancelAutoPlay != 0 && message == g_queryCancelAutoPlay ? 1 : 0;
}

void AutoPlayRestore() {}
