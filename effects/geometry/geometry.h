// The geometry and compositing dialogs: keystone and lens correction,
// rotation, the trimming panel and the compositing of two pictures.
//
// The lens correction is built (lens_dlg.cpp, its arithmetic in
// lens_model.h). STAND-IN until they are written (geometry_stand_in.cpp):
// keystone, rotation, trimming and compositing show nothing, change nothing
// and tell every caller that nothing was applied.
#pragma once

#include <windows.h>

struct CanvData;
class c_Lens;
struct LensParams;

// Keystone and compositing dialogs.
int TrpOpen(HWND canvasWindow, CanvData* canvas);
int MixOpen(HWND canvasWindow, CanvData* canvas);
// The compositing dialog's preview painter.
void MixPreviewPaint(HWND view, HDC dc);

// The lens correction on the canvas's current plane. The dialog edits a copy
// of the settings (every opening starts at the defaults), copied back when
// it ends with a non-zero result; a null model or null settings are the
// dialog's own. 0 when there is no plane to correct; Close gives 0.
int LensOpen(c_Lens* model, HWND owner, CanvData* canvas, LensParams* settings);

// The rotation dialog: 1 on OK with the choice left in RotateKind (0 right 90,
// 1 180, 2 left 90, 3 free angle) and RotateAngle (degrees); 0 otherwise.
extern int RotateKind;
extern float RotateAngle;
int RotateOpen(HWND owner, CanvData* canvas);

// The trimming panel's dialog procedure.
INT_PTR CALLBACK TrimDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the dialogs' preview windows.
LRESULT CALLBACK TrpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LensViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RotateViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrimViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MixViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
