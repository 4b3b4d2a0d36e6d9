// The geometry and compositing dialogs: keystone and lens correction,
// rotation, the trimming panel and the compositing of two pictures.
//
// The keystone (trp_dlg.cpp, on the quad warp of quad_warp.h), lens
// correction (lens_dlg.cpp, its arithmetic in lens_model.h), rotation,
// trimming and compositing (mix_dlg.cpp) dialogs.
#pragma once

#include <windows.h>

#include "effects/geometry/rotate_model.h"

struct CanvData;
class c_Lens;
struct LensParams;

// The keystone dialog on the canvas's current plane (and its layer alpha):
// 1 when an Apply remains at the end, 0 otherwise, also when the copies it
// needs could not be made and nothing was shown. The undo level is recorded
// and the canvas marked modified at the first Apply.
int TrpOpen(HWND canvasWindow, CanvData* canvas);
// The compositing dialog on the canvas: the other open canvases are listed
// (none: the user is told, 0); Cancel gives 0; OK adds the chosen source as
// a new layer and gives 1, or 0 when the source could not be taken.
int MixOpen(HWND canvasWindow, CanvData* canvas);
// The compositing dialog's preview painter: the canvas with the source
// blended in, fitted into the view.
void MixPreviewPaint(HWND view, HDC dc);

// The lens correction on the canvas's current plane. The dialog edits a copy
// of the settings (every opening starts at the defaults), copied back when
// it ends with a non-zero result; a null model or null settings are the
// dialog's own. 0 when there is no plane to correct; Close gives 0.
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
