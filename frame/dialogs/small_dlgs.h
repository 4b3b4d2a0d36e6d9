// The small modal dialogs of the frame and the canvas commands: rulers,
// grid, channel lock, selection amount, resized duplicate, display options,
// about box, make-blank choice and name input. Each is centred on the
// screen; OK is id 1 and Cancel id 2, and the close box ends a dialog like
// Cancel.
#pragma once

#include <windows.h>

#include <cstdint>

// The ruler mode chosen (0 none, 1 pixels, 2 millimetres, 3 inches) on OK;
// -1 on Cancel.
int ShowRulerDlg(HWND owner, int rulerMode);
// Edits the steps, snap, colour and invert option of a canvas's grid (the
// CanvGrid array); nonzero on OK with them written back, 0 on Cancel with
// the array untouched.
int ShowGridDlg(HWND owner, int32_t* grid);
// The channel lock mode and flags of the application state, changed at
// once; Cancel puts back what this opening changed. 1 on OK, 0 on Cancel.
int ShowChanLockDlg(HWND owner);
// The amount 1..50 for the selection's soften (type 0), shrink (1) or grow
// (2) on OK, 0 on Cancel; the method (0 density, 1 dither) is written
// either way. Any other type opens nothing and gives 0. Amount and method
// persist for the run.
int ShowSelAmountDlg(HWND owner, int type, int* method);
// The new size of a duplicate: width and height hold the source size on
// entry and the new one after OK (1); 0 on Cancel with both unchanged.
int ShowResizeDupDlg(HWND owner, int* width, int* height);
// The tool bar, status bar and control panel flags of the settings,
// changed at once; Cancel puts back what this opening changed. 1 on OK (the
// caller lays the frame out again), 0 on Cancel.
int ShowDispOptDlg(HWND owner);
// The about box: the title picture with the build text over a shadow. 1
// when closed by a click, 0 by the close box.
int ShowAboutDlg(HWND owner);
// How to make the current layer blank: 0 white, 1 black, 2 texture, 3
// transparent on OK; -1 on Cancel. The choice persists for the run.
int ShowClearDlg(HWND owner);
// A name typed into the buffer (at most 79 characters of it are used and
// it is always terminated): 1 on OK, 0 on Cancel. The buffer holds what
// was typed even after Cancel. A name that is not safe for a file of the
// program's folders (see name_check.h) is refused on OK with a message and
// the dialog stays open.
int ShowNameDlg(HWND owner, char* name, int capacity);

// The about box's build text for the program title and the file's
// last-write time (local): "Lumivo Rel.4 / build [yyyymmddhhmm]".
void AboutBuildText(const SYSTEMTIME& written, char* out, int capacity);
