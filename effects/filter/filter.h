// The filter plug-in host and the dialogs that run filters: effect, camera
// effect, focus (sharp_dlg.cpp), dodge and burn (ooi_dlg.cpp).
//
// STAND-IN until they are written (filter_stand_in.cpp): the effect and
// camera-effect dialogs show nothing, change nothing, and every caller is
// told that nothing was applied.
#pragma once

#include <windows.h>

struct CanvData;

// Focus, dodge, burn: non-zero when something was applied.
int SharpOpen(HWND canvasWindow, CanvData* canvas);
int OoiOpen(HWND canvasWindow, CanvData* canvas);
int YakiOpen(HWND canvasWindow, CanvData* canvas);
// Effect and camera-effect dialogs.
int EffectOpen(HWND canvasWindow, CanvData* canvas);
int CameraOpen(HWND canvasWindow, CanvData* canvas);

// Window procedures of the dialogs' preview windows.
LRESULT CALLBACK EffectViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CameraViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SharpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OoiViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK YakiViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
