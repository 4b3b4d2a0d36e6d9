// Stand-ins until the keystone, rotation, trimming and compositing dialogs
// exist: see geometry.h.
#include "effects/geometry/geometry.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int RotateKind = 0;
float RotateAngle = 0.0f;

int TrpOpen(HWND, CanvData*) { return NotYet(0); }
int MixOpen(HWND, CanvData*) { return NotYet(0); }
void MixPreviewPaint(HWND, HDC) {}
int RotateOpen(HWND, CanvData*) { return NotYet(0); }
INT_PTR CALLBACK TrimDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

LUMIVO_DEFAULT_WNDPROC(TrpViewProc)
LUMIVO_DEFAULT_WNDPROC(RotateViewProc)
LUMIVO_DEFAULT_WNDPROC(TrimViewProc)
LUMIVO_DEFAULT_WNDPROC(MixViewProc)
