// The splash: the 600 by 400 title picture in the middle of the screen with
// a dark shadow 4 pixels down and right, made of two modeless dialogs on the
// template zka_title. The outer dialog (the shadow) is the splash handle
// g_hSplash; destroying it closes both.
#pragma once

#include <windows.h>

constexpr int kSplashWidth = 600;
constexpr int kSplashHeight = 400;
constexpr int kSplashShadow = 4;

INT_PTR CALLBACK SplashProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SplashPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the splash owned by the frame; its handle, or 0 when the template
// is missing.
HWND SplashShow(HWND frame);
// Closes the splash when it is up.
void SplashClose();

// Paints the title picture ("title", or "title_e" when the string table is
// not the Japanese one) over the window's client area with its dark frame,
// and the text, when one is given, in white at (64, 124): the splash and the
// about box show the same picture.
void SplashPaintPicture(HWND window, const char* text);

// Top-left corner of the picture on a screen of that size (the shadow sits
// kSplashShadow further down and right).
POINT SplashPicturePos(int screenWidth, int screenHeight);
