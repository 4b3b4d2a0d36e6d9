// One instance at a time. A named mutex decides which start is first, so two
// starts at the same moment cannot both miss each other; a later start hands
// its file arguments to the running frame and ends.
#pragma once

#include <windows.h>

// 1 when this is the first start (the mutex is held for the run), 0 when
// another instance holds it.
int SingleInstanceClaim();

// The running frame (class kel_), waiting up to timeoutMs for it to appear
// while that instance is still starting; null when none appears.
HWND SingleInstanceFindFrame(int timeoutMs);

// Hands the files (made full paths) to the running frame as one drop list
// inside WM_COPYDATA; the frame opens them through its drop path. 1 when
// the frame took the list.
int SingleInstanceHandOver(HWND frame, int count, char** files);
