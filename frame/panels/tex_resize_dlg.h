// The texture size, spacing and rotation dialog "テクスチャ" (IDD_TEX_RESIZE):
// a preview of the texture over white on the left, transformed as chosen,
// and on the right the size slider, for transparent textures the spacing
// slider and the free angle, the rotation choices, reset, OK and Cancel.
// Its values live in g_TexResizeState; the spacing stays there for the
// stroke loop.
#pragma once

#include <windows.h>

struct c_Vms;

// Runs the dialog over the caller's 24-bit preview. 1 for OK, 0 for Cancel
// or closing; either way the size per cent, the angle (with its fraction, as
// the preview showed it) and the rotation kind are given back.
int TexResizeDlg(HWND owner, c_Vms* preview, int* size, float* angle, int* rotation, int transparent);

INT_PTR CALLBACK TexResizeDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK TexResizeBaseProc(HWND, UINT, WPARAM, LPARAM);
// The preview window (class TexResizeViewClass).
LRESULT CALLBACK TexResizeViewProc(HWND, UINT, WPARAM, LPARAM);
