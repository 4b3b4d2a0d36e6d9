// Stand-ins until the scanner and camera input exists: no source manager.
#include "io/scan/scan.h"

#include "frame/controls/not_yet.h"

TwainSession g_TwainSession = {};

int ShowCamInputDlg(HWND, char*, char*) { return NotYet(0); }

void TwainInit(HWND frame) { g_TwainSession.parent = frame; }
int TwainOpenManager() { return 0; }
int TwainCloseManager(int) {
  g_TwainSession.managerOpen = 0;
  return 1;
}
int TwainSelectSource() { return 0; }  // there is no source to choose
int TwainAcquire(HWND, int, int, const char*) { return 0; }
int TwainProcessEvent(MSG*, HWND) { return 0; }
int TwainCloseSource() {
  g_TwainSession.sourceOpen = 0;
  g_TwainSession.sourceEnabled = 0;
  return 1;
}
int TwainEndSession(int) {
  TwainCloseSource();
  TwainCloseManager(0);
  g_TwainSession.transferArmed = 0;
  g_TwainSession.transferActive = 0;
  return 1;
}
