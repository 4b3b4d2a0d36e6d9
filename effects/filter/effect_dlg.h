// The effect and camera-effect dialogs: one design over two tables. The user
// picks an effect and a level 1..5, looks at a 1:1 preview of a region of the
// plane and applies; each Apply runs the effect's plug-in on the current
// contents of the plane inside the selection, so Applies accumulate. There
// is no source copy, no timer and no worker: every preview runs at once on
// the user-interface thread, through the filter host.
//
// The openers and the overview windows' procedures are declared in
// filter.h, where the canvas commands and the window classes find them.
#pragma once

#include <windows.h>

// The outer dialogs and their panels.
INT_PTR CALLBACK EffectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CameraDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EffectBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CameraBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

// One preview run of the open dialog's effect on its region, shown in the
// panel's preview control.
void EffectPreview(HWND panel);
void CameraPreview(HWND panel);
// One run on the plane, written back through the masks.
void EffectApply();
void CameraApply();
// The chosen effect's parameter file: 1 when one was written, 0 for a blend
// row, a missing template or a file that cannot be created.
int EffectWriteDat(int previewRun);
int CameraWriteDat();
// The file deleted again ("Soft.dat" stays).
void EffectDeleteDat();
void CameraDeleteDat();
// The preview control: the processed region while the preview is on, the
// plane's region over white otherwise.
void EffectDrawRegion(HWND panel);
void CameraDrawRegion(HWND panel);
