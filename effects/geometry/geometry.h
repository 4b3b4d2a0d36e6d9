// The geometry and compositing dialogs: keystone and lens correction,
// rotation, the trimming panel and the compositing of two pictures.
//
// The compositing dialog is mix_dlg.cpp. The others are STAND-INS until
// they are written (geometry_stand_in.cpp): nothing is shown, nothing is
// changed, and every caller is told that nothing was applied.
#pragma once

#include <windows.h>

struct CanvData;
class c_Lens;
struct LensParams;

// The keystone dialog.
int TrpOpen(HWND canvasWindow, CanvData* canvas);
// The compositing dialog on the canvas: the other open canvases are listed
// (none: the user is told, 0); Cancel gives 0; OK adds the chosen source as
// a new layer and gives 1, or 0 when the source could not be taken.
int MixOpen(HWND canvasWindow, CanvData* canvas);
// The compositing dialog's preview painter: the canvas with the source
// blended in, fitted into the view.
void MixPreviewPaint(HWND view, HDC dc);

// Lens correction with a model and settings of the caller's; its result.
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
