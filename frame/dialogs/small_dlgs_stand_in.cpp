// Stand-ins until the small frame dialogs are written: see small_dlgs.h.
#include "frame/dialogs/small_dlgs.h"

#include "frame/controls/not_yet.h"

int ShowAboutDlg(HWND) {
  ShowNotYet();
  return 0;
}
int ShowDispOptDlg(HWND) {
  ShowNotYet();
  return 0;
}
int ShowChanLockDlg(HWND) {
  ShowNotYet();
  return 0;
}
int ShowResizeDupDlg(HWND, int*, int*) {
  ShowNotYet();
  return 0;
}
int ShowRulerDlg(HWND, int) {
  ShowNotYet();
  return -1;
}
int ShowGridDlg(HWND, int32_t*) {
  ShowNotYet();
  return 0;
}
int ShowClearDlg(HWND) {
  ShowNotYet();
  return -1;
}
int ShowNameDlg(HWND, char*, int) {
  ShowNotYet();
  return 0;
}
