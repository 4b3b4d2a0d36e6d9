// What the correction dialogs' screen cases share: the base plane's pixels,
// a centred preview read back from the screen, real mouse drags and the
// panel's buttons pressed as a click would.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "tests/core/doc_fixture.h"

// The base layer's colour plane, row by row.
std::vector<Bgr> BasePixels(DocCanvas& canvas);
// Every step-th pixel of a side by side image centred in the window, as
// the screen shows it.
std::vector<COLORREF> CentredPixels(HWND view, int side, int step);
// A real press or release (MOUSEEVENTF_ flags).
void MouseButton(DWORD flags);
// A drag with the left button between two client points of the control.
// The press waits until the control (or receiver, for a control that lets
// clicks through to its parent) is under the cursor, not a window of a case
// before that the display has not taken away yet.
void DragLeft(HWND control, POINT from, POINT to, HWND receiver = nullptr);
// A button of the panel pressed as a click would, served before it returns.
void PanelCommand(HWND panel, int id);
// Closes the dialog by its Close button for odd i, by the close box for
// even i.
void CloseByButtonOrBox(HWND outer, HWND panel, int i);
// Runs the cases and checks that they leave no paged image and no more than
// a few handles behind (a worker's thread handle is closed).
void ExpectNothingLeaks(const std::function<void()>& cases);
