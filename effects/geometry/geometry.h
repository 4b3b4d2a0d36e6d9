// The geometry and compositing dialogs: keystone and lens correction,
// rotation, the trimming panel and the compositing of two pictures.
//
// STAND-IN until they are written (geometry_stand_in.cpp): the keystone,
// lens and compositing dialogs show nothing, change nothing and tell every
// caller that nothing was applied.
#pragma once

#include <windows.h>

#include "effects/geometry/rotate_model.h"

struct CanvData;
class c_Lens;
struct LensParams;

// Keystone and compositing dialogs.
int TrpOpen(HWND canvasWindow, CanvData* canvas);
int MixOpen(HWND canvasWindow, CanvData* canvas);
// The compositing dialog's preview painter.
void MixPreviewPaint(HWND view, HDC dc);

// Lens correction with a model and settings of the caller's; its result.
int LensOpen(c_Lens* model, HWND owner, CanvData* canvas, LensParams* settings);

// The rotation dialog (geometry/rotate_dlg.cpp): 1 on OK with the choice
// left in RotateKind (0 right 90, 1 180, 2 left 90, 3 free angle) and
// RotateAngle (degrees); 0 otherwise. It changes nothing itself.
int RotateOpen(HWND owner, CanvData* canvas);

// The trimming dialog's procedure (geometry/trim_dlg.cpp), made modeless by
// the trimming tool.
INT_PTR CALLBACK TrimDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the dialogs' preview windows.
LRESULT CALLBACK TrpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LensViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RotateViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrimViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MixViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
