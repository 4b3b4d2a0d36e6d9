// Images handed to the pointers of a caller that may not want them all.
#pragma once

#include "core/vms/vms.h"

// *out := image, or the image freed when out is null.
inline void VmsHandOut(c_Vms* image, c_Vms** out) {
  if (out) *out = image;
  else g_Vms.VmsFree(&image);
}

// True when both images exist; else both are freed.
inline bool VmsBothOrNone(c_Vms** a, c_Vms** b) {
  if (*a && *b) return true;
  g_Vms.VmsFree(a);
  g_Vms.VmsFree(b);
  return false;
}
