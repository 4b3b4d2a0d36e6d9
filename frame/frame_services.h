// Stand-ins for the parts of the application frame that are not written
// yet: the canvas's scroll container and display window, the tool
// palette and the tool-options bar, the colour and brush panels, the frame's
// dialogs and the canvas view operations. Each has the name and arguments
// that its callers use and the least behaviour that keeps the program
// working: the windows take the default handling of every message (the
// scroll container only holds the display window, which only draws the
// picture), every dialog answers as cancelled, the view keeps its zoom.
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
LRESULT CALLBACK CanvWndClassProc(HWND, UINT, WPARAM, LPARAM);      // scroll container
LRESULT CALLBACK CanvWndDispClassProc(HWND, UINT, WPARAM, LPARAM);  // display window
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

// Canvas view operations: the zoom (nothing changes) and the brush outline
// that follows the cursor (never shown; 0).
void CanvSetZoom(CanvData* canvas, double zoom, int flag);
int CanvTrackBrushOutline();

// Makes a plane current and repaints the display window.
void CanvSelectPlane(CanvData* canvas, int planeIndex);
// The brush outline of the display window: never drawn, so there is nothing
// to forget.
void CanvDrawBrushOutline(CanvData* canvas, int x, int y);
// Hand panning: nothing moves; 1.
int CanvPan(CanvData* canvas, int unused, int mode);
#endif  // _WIN32
