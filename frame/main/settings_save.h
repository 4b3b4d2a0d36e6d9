// The settings files read at start and written when the frame closes, each
// set in its fixed order.
#pragma once

#include <windows.h>

// Stores the placement of the colour, Exif and brush panels (open flag,
// position and size of each open one), the state of EnvStoreState, and
// writes env_.env, pal.env and fhist.dat (EnvWriteFiles). 0 when env_.env or
// pal.env could not be written.
int EnvSave(HWND frame, const char* programFolder);

// Reads every settings file of the program folder: env_.env (or env_2.env)
// with pal.env and fhist.dat, pensize.dat, canvsize.dat, initdir.dat,
// pen.dat, then the gradation mask's tone.dat.
void SettingsLoadAll();

// Writes them in the order of the exit: env_.env with pal.env and
// fhist.dat, initdir.dat, pensize.dat, canvsize.dat, pen.dat, tone.dat. A
// file that cannot be written is passed over. The frame stores its own
// placement in EnvData first.
void SettingsSaveAll(HWND frame);
