// The new-image dialog (IDD_NEW_IMAGE): the size and resolution of a new blank
// picture, typed or stepped in pixels, millimetres or inches, taken from the
// paper list and turned landscape or portrait.
#pragma once

#include <windows.h>

#include "res/ids.h"

// Runs the dialog modally on the owner. 0 when the user cancels, and then
// nothing changes. On OK nonzero: layer 0 of the new-canvas request gets the
// pixel size at 24 bits, the request the resolution, and the settings
// remember the three for the next opening and the next run.
int ShowNewImageDlg(HWND owner);
