// The colour corrections: the tone curve with its preview thread, levels,
// brightness-contrast, colour temperature and the automatic tone balance.
//
// STAND-IN until the correction dialogs are written (crct_stand_in.cpp):
// nothing is shown, nothing is changed, and every caller is told that
// nothing was applied (a dialog that was cancelled).
#pragma once

#include <windows.h>

struct CanvData;

// Tone curve, brightness-contrast, colour temperature: non-zero when
// something was applied.
int CurveOpen(HWND canvasWindow, CanvData* canvas);
int BrContOpen(HWND canvasWindow, CanvData* canvas);
int OndoOpen(HWND canvasWindow, CanvData* canvas);
// Levels.
int HistgOpen(HWND canvasWindow, CanvData* canvas);
// One-step automatic tone balance of the current plane.
int ToneBalAuto(HWND canvasWindow);

// The tone curve's preview thread.
DWORD WINAPI CurvePreviewThread(LPVOID parameter);

// Window procedures of the dialogs' preview windows.
LRESULT CALLBACK CurveViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK BrContViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OndoViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HistgViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
