// Stand-ins until the correction dialogs exist: nothing is shown, nothing is
// changed, and every caller is told that nothing was applied.
#include "effects/effect_services.h"

#include "frame/stand_in_proc.h"

int RotateKind = 0;
float RotateAngle = 0.0f;

int CurveOpen(HWND, CanvData*) { return 0; }
int BrContOpen(HWND, CanvData*) { return 0; }
int SharpOpen(HWND, CanvData*) { return 0; }
int OndoOpen(HWND, CanvData*) { return 0; }
int OoiOpen(HWND, CanvData*) { return 0; }
int YakiOpen(HWND, CanvData*) { return 0; }
int HistgOpen(HWND, CanvData*) { return 0; }
int EffectOpen(HWND, CanvData*) { return 0; }
int CameraOpen(HWND, CanvData*) { return 0; }
int MixOpen(HWND, CanvData*) { return 0; }
int TrpOpen(HWND, CanvData*) { return 0; }
void MixPreviewPaint(HWND, HDC) {}
int LensOpen(c_Lens*, HWND, CanvData*, LensParams*) { return 0; }
int RotateOpen(HWND, CanvData*) { return 0; }
int CanvResizeOpen(CanvData*) { return 0; }
int ChCopyRun(HWND) { return 0; }
int ToneBalAuto(HWND) { return 0; }
int SelClearAlpha(CanvData*) { return 0; }
int CanvFlipH(CanvData*) { return 0; }
int CanvFlipV(CanvData*) { return 0; }
DWORD WINAPI CurvePreviewThread(LPVOID) { return 0; }
INT_PTR CALLBACK TrimDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

LUMIVO_DEFAULT_WNDPROC(EffectViewProc)
LUMIVO_DEFAULT_WNDPROC(MixViewProc)
LUMIVO_DEFAULT_WNDPROC(TrimViewProc)
LUMIVO_DEFAULT_WNDPROC(BrContViewProc)
LUMIVO_DEFAULT_WNDPROC(OndoViewProc)
LUMIVO_DEFAULT_WNDPROC(RotateViewProc)
LUMIVO_DEFAULT_WNDPROC(CurveViewProc)
LUMIVO_DEFAULT_WNDPROC(OoiViewProc)
LUMIVO_DEFAULT_WNDPROC(YakiViewProc)
LUMIVO_DEFAULT_WNDPROC(CameraViewProc)
LUMIVO_DEFAULT_WNDPROC(HistgViewProc)
LUMIVO_DEFAULT_WNDPROC(SharpViewProc)
LUMIVO_DEFAULT_WNDPROC(LensViewProc)
LUMIVO_DEFAULT_WNDPROC(TrpViewProc)
