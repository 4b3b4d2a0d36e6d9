// Colour management: the settings of colmatch.ini in the program folder and
// their dialog.
//
// STAND-IN until colour management is written (icm_stand_in.cpp): nothing is
// read, applied or written, and no dialog opens.
#pragma once

#include <windows.h>

// colmatch.ini of the program folder: read and apply, write, and the
// colour-management dialog.
void IcmLoadSettings(HWND frame, const char* programFolder);
void IcmSaveSettings(const char* programFolder);
void IcmSetupCommand(HWND frame, const char* programFolder);
