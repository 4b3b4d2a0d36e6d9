/*
 * Tests for a dialog template by finding its resource without loading it, and shows the notice
 * when that fails.
 */
#include "frame/controls/not_yet.h"

#include "core/port/status_msg.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

void ShowNotYet() { StatusMsg(kStatusToBar, kStatusPassing, reinterpret_cast<intptr_t>(LoadStr(IDS_NOT_YET))); }

int DialogTemplateHere(HINSTANCE instance, const char* name) {
  if (FindResourceA(instance, name, MAKEINTRESOURCEA(5))) return 1;  // RT_DIALOG
  ShowNotYet();
  return 0;
}
