// Colour management: the settings of colmatch.ini in the program folder,
// applied by the colour-management object (icm_mgr.h), and the system's
// colour-matching set-up dialog.
#pragma once

#include <windows.h>

// Loads colmatch.ini of the program folder and applies it. Without the file
// the settings are built from the screen, the registry and the default
// printer and are not applied; settings that cannot be applied get the same
// defaults and one more try.
void IcmLoadSettings(HWND frame, const char* programFolder);
// Writes the settings as colmatch.ini of the program folder; a file that
// cannot be created is not written and nothing is reported.
void IcmSaveSettings(const char* programFolder);
// The colour-management command: the set-up dialog, then the settings
// applied and written whatever the dialog's outcome. Returns the result of
// applying them.
int IcmSetupCommand(HWND frame, const char* programFolder);
