// Command routing of the main frame: every menu item, accelerator and button
// sends WM_COMMAND to the frame; FrameOnCommand serves the frame's own
// commands and says whether the command goes on to the active canvas.
#pragma once

#include <windows.h>

#include "res/ids.h"

// 0 when the command is finished, 1 when it goes on to the active canvas
// and the default frame procedure.
int FrameOnCommand(HWND frame, WPARAM wParam, LPARAM lParam);
// Opens a path through CMD_FILE_OPEN_PATH, as the program's own code does.
// The frame serves that command only for the path that this call hands
// over, so one posted or sent by anybody else (with any pointer) is refused,
// also inside a modal loop that dispatches posted messages.
LRESULT FrameSendOpenPath(HWND frame, const char* path);
// 1 when lParam is the path that FrameSendOpenPath is handing over now; the
// frame takes it once (frame/controls/own_send.h).
int FrameTakeOpenPath(LPARAM lParam);
// Switches the current tool; source 0 from menus and buttons, 1 keeps the
// layer snapshot, 10 hands a colour dialog's pattern to the brush.
void SetTool(int tool, int source);
// Enumeration over the MDI client's children: asks each canvas to close;
// 0 stops at the first refusal.
BOOL CALLBACK CloseAllProc(HWND window, LPARAM lParam);

// The dialog shown when the screen's size or depth changed during the run.
INT_PTR CALLBACK ScreenChangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The path of a companion program of the program folder, quoted for its
// command line: 0 when it does not fit (nothing is started then).
int CompanionCommandLine(const char* path, char* commandLine, size_t capacity);
