// The colour corrections with a dialog: the tone curve with its preview
// thread, levels, brightness-contrast (crct/*_dlg.cpp), colour temperature
// and the automatic tone balance.
//
// The dialog openers return 1 when an Apply remains when the dialog ends
// (the canvas is marked modified then) and 0 otherwise, also when the
// dialog could not open.
//
// STAND-IN until its dialog is written (crct_stand_in.cpp): colour
// temperature shows nothing, changes nothing and reports that nothing was
// applied.
#pragma once

#include <windows.h>

struct CanvData;

int CurveOpen(HWND canvasWindow, CanvData* canvas);
int BrContOpen(HWND canvasWindow, CanvData* canvas);
int OndoOpen(HWND canvasWindow, CanvData* canvas);
int HistgOpen(HWND canvasWindow, CanvData* canvas);
// One-step automatic tone balance of the active canvas's current plane
// (crct/tone_bal*.cpp) with its own undo level; 1, or 0 when the plane was
// left as it was and no undo level recorded.
int ToneBalAuto(HWND canvasWindow);

// The tone curve's preview thread.
DWORD WINAPI CurvePreviewThread(LPVOID parameter);

// Window procedures of the dialogs' preview windows.
LRESULT CALLBACK CurveViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK BrContViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OndoViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HistgViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
