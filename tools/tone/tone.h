// The gradation mask and its dialog.
//
// STAND-IN until the gradation mask is written (tone_stand_in.cpp): no dialog
// opens, tone.dat is neither read nor written, and the shape choices are
// only cleared.
#pragma once

#include <windows.h>

#include <cstdint>

// Gradation-mask shape choices (0..14 cleared by every canvas command).
constexpr int kToneChoiceCount = 20;
constexpr int kToneEllipseIn = 4;
extern int32_t ToneChoice[kToneChoiceCount];

int32_t ToneDlg(HWND owner);
int32_t ToneMaskLoad();
int32_t ToneMaskSave();
void ToneMaskReset();

// Window procedures of the gradation dialog's shape list and buttons.
LRESULT CALLBACK ToneSelBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToneSelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
