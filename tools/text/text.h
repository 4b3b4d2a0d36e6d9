// The text tools: the font tables' start-up, the text dialog and panel, text
// rendering and decorated text.
//
// The font enumeration is written (text_set_enum.cpp; the text settings and
// their tables are core/model/text_set.h). The rest is a STAND-IN until the
// text tools are written (text_stand_in.cpp): the dialog comes back
// cancelled, nothing is rendered, and the windows handle nothing of their
// own.
#pragma once

#include <windows.h>

#include <cstdint>

class c_Vms;
struct CanvData;

// Start-up: the text settings' start values, then the two enumeration
// passes over the system's font families (TextSetFree frees the tables).
void TextSetInit();

int32_t TextDlg(HWND owner, CanvData* canvas);
INT_PTR CALLBACK TextPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int32_t TextRenderMask(c_Vms** image, c_Vms** mask, int shadow);
int32_t StickerRenderImage(HWND frame, int pass, c_Vms** image, c_Vms** companion1, c_Vms** companion2);
// The decorated text of the text settings at their sticker size in its
// three pictures (text, frame, backing paper): 1, or 0 with nothing handed
// out.
int32_t StickerRun(HWND owner, int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing);
// The decorated text composed over white with its colour picture and
// coverage; null and nothing handed out when it cannot be rendered.
c_Vms* StickerCompose(HWND owner, c_Vms** colour, c_Vms** mask);
// Window procedure of the text dialog's preview.
LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
