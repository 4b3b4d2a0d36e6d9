/*
 * Saves the global paint state when constructed and puts it back when destroyed; the image and tip
 * pointers are nulled in between, so a test never works on those of the run.
 */
#include "tests/tools/paint_guard.h"

#include "core/vms/vms.h"
#include "tools/stroke/pen_src.h"
#include "tools/tip/tip.h"

PaintGuard::PaintGuard() {
  // The lock lives for the run; copies of the state keep pointing at it.
  AppHistoryLockCreate();
  m_app = g_AppState;
  m_env = g_EnvData;
  m_cloneX = PenCloneSrcX;
  m_cloneY = PenCloneSrcY;
  PaintState& p = g_AppState.paint;
  p.patternImage = p.patternAlpha = p.snapshotImage = p.snapshotAlpha = nullptr;
  p.tipHigh = p.tipLow = nullptr;
}

PaintGuard::~PaintGuard() {
  // Freeing comes first, because restoring the state overwrites the pointers to the test's own
  // images.
  PenTipFree();
  PaintState& p = g_AppState.paint;
  for (c_Vms** image : {&p.patternImage, &p.patternAlpha, &p.snapshotImage, &p.snapshotAlpha}) g_Vms.VmsFree(image);
  g_AppState = m_app;
  g_EnvData = m_env;
  PenCloneSrcX = m_cloneX;
  PenCloneSrcY = m_cloneY;
}
