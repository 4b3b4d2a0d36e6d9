// Stand-ins for the correction and effect dialogs, the tone balance and the
// canvas flips, which the canvas commands and the frame call. They stand in
// until the correction dialogs exist: each does nothing and reports that
// nothing was applied (a dialog that was cancelled). Replace this file with
// the dialogs themselves.
#pragma once

#include <windows.h>

struct CanvData;
class c_Lens;
struct LensParams;

// Tone curve, brightness-contrast, focus, colour temperature, dodge, burn:
// non-zero when something was applied.
int CurveOpen(HWND canvasWindow, CanvData* canvas);
int BrContOpen(HWND canvasWindow, CanvData* canvas);
int SharpOpen(HWND canvasWindow, CanvData* canvas);
int OndoOpen(HWND canvasWindow, CanvData* canvas);
int OoiOpen(HWND canvasWindow, CanvData* canvas);
int YakiOpen(HWND canvasWindow, CanvData* canvas);

// Levels, effect, camera effect, compositing and keystone dialogs.
int HistgOpen(HWND canvasWindow, CanvData* canvas);
int EffectOpen(HWND canvasWindow, CanvData* canvas);
int CameraOpen(HWND canvasWindow, CanvData* canvas);
int MixOpen(HWND canvasWindow, CanvData* canvas);
int TrpOpen(HWND canvasWindow, CanvData* canvas);
// The compositing dialog's preview painter.
void MixPreviewPaint(HWND view, HDC dc);

// Lens correction with a model and settings of the caller's; its result.
int LensOpen(c_Lens* model, HWND owner, CanvData* canvas, LensParams* settings);

// The rotation dialog: 1 on OK with the choice left in RotateKind (0 right 90,
// 1 180, 2 left 90, 3 free angle) and RotateAngle (degrees); 0 otherwise.
extern int RotateKind;
extern float RotateAngle;
int RotateOpen(HWND owner, CanvData* canvas);

// The canvas-size dialog: non-zero on OK after writing the new geometry.
int CanvResizeOpen(CanvData* canvas);
// Channel copy: non-zero when something changed.
int ChCopyRun(HWND canvasWindow);
// One-step automatic tone balance of the current plane.
int ToneBalAuto(HWND canvasWindow);
// Clears the selected part of the current plane after a cut.
int SelClearAlpha(CanvData* canvas);
// Mirror every plane of the canvas left to right, or top to bottom.
int CanvFlipH(CanvData* canvas);
int CanvFlipV(CanvData* canvas);

// The tone curve's preview thread and the trimming panel's dialog procedure.
DWORD WINAPI CurvePreviewThread(LPVOID parameter);
INT_PTR CALLBACK TrimDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the preview windows of the correction and effect
// dialogs: the default handling of every message, nothing of their own.
LRESULT CALLBACK EffectViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MixViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrimViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK BrContViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OndoViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RotateViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CurveViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OoiViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK YakiViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CameraViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HistgViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SharpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LensViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
