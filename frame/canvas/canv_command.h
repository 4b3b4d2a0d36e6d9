// The commands that reach a canvas window: view, edit, selection, layer and
// image commands, save and print, and the correction dialogs.
#pragma once

#include <windows.h>

struct CanvData;

// Runs the command on the canvas window after the common prologue (brush
// outline forgotten, stale selection mask rebuilt, gradation-mask choices
// reset); nothing happens for a window without a record.
void CanvOnCommand(HWND window, int id, LPARAM lParam, int code);

// Turns the dark parts of the current layer into a new black layer whose
// alpha is 255 minus the grey level (after asking).
void CanvBlackToLayer(CanvData* canvas);
