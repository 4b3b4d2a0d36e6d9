// Stand-ins until colour management exists: nothing is read or written.
#include "io/icm/icm.h"

void IcmLoadSettings(HWND, const char*) {}
void IcmSaveSettings(const char*) {}
void IcmSetupCommand(HWND, const char*) {}
