// Stand-ins for the parts of the application frame that are not written
// yet: the tool palette and the tool-options bar, the colour and brush
// panels and the frame's dialogs. Each has the name and arguments
// that its callers use and the least behaviour that keeps the program
// working: the windows take the default handling of every message and every
// dialog answers as cancelled.
// Each is replaced by the real one and removed from this file.
#pragma once

#include <cstdint>

#include "frame/handles.h"
#include "frame/status_msg.h"

struct CanvData;

// Called at the end of every layer move; the view has nothing to redo for it.
// Returns 1.
int CanvOnLayerMoved(CanvData* canvas);

#ifdef _WIN32
#include <windows.h>

// Window procedures of the frame's window classes.
LRESULT CALLBACK ToolBarProc2(HWND, UINT, WPARAM, LPARAM);          // tool palette
LRESULT CALLBACK ToolBarIconProc2(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PenIconProc(HWND, UINT, WPARAM, LPARAM);           // pen-mode button
LRESULT CALLBACK ToolBarProc3(HWND, UINT, WPARAM, LPARAM);          // tool-options bar
LRESULT CALLBACK PalPokProc(HWND, UINT, WPARAM, LPARAM);            // palette swatch
LRESULT CALLBACK TexPalPokProc(HWND, UINT, WPARAM, LPARAM);         // texture cell
LRESULT CALLBACK TexSelBaseProc(HWND, UINT, WPARAM, LPARAM);        // texture page
LRESULT CALLBACK TexResizeViewProc(HWND, UINT, WPARAM, LPARAM);     // texture resize preview

// Dialog procedures of the colour and brush panels (modeless): nothing
// of their own.
INT_PTR CALLBACK ColorPanelProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK BrushPanelProc(HWND, UINT, WPARAM, LPARAM);

// The frame's dialogs: each answers as cancelled (0, or -1 for those whose
// answer is a choice).
int ShowAboutDlg(HWND owner);
int ShowDispOptDlg(HWND owner);
int ShowChanLockDlg(HWND owner);
int ShowResizeDupDlg(HWND owner, int* width, int* height);
int ShowRulerDlg(HWND owner, int rulerMode);
int ShowGridDlg(HWND owner, int32_t* grid);
int ShowClearDlg(HWND owner);
int ShowNameDlg(HWND owner, char* name, int capacity);
int ShowLayerOptDlg(HWND owner, CanvData* canvas, int planeIndex);

#endif  // _WIN32
