// The text tools: the font tables' start-up, text rendering with a Windows
// font, decorated text through the decorated-text DLL, and the text dialog
// with its panel and preview. The text settings and their tables are
// core/model/text_set.h; the platform-free parts are sticker_block.h,
// sticker_run.h, text_filters.h, text_lines.h and text_panel_layout.h.
#pragma once

#include <windows.h>

#include <cstdint>

struct c_Vms;
struct CanvData;
struct DibRec;

// Start-up: the text settings' start values, then the two enumeration
// passes over the system's font families (TextSetFree frees the tables).
void TextSetInit();

// ---- Text rendering --------------------------------------------------------

// The extent of the text followed by one blank in the font (height pixels,
// weight 900 when bold, italic when asked, face null for the user-interface
// face), each plus 2 pixels.
void TextMeasure(HDC dc, int height, int bold, int italic, const char* text, const char* face, int* width,
                 int* textHeight);
// The text in the colour on the background, turned clockwise by angle
// degrees: a new 32-bit record of the turned text's bounding size; null
// when the drawing surface cannot be made (after a message).
DibRec* TextToDib(HWND window, int height, int bold, int italic, const char* text, COLORREF colour, const char* face,
                  int angle, COLORREF background);
// Draws the text onto the device context by inverting the pixels under its
// letters (drawing it again restores them).
void TextDrawXor(HDC dc, int x, int y, int height, const char* text, const char* face);
// Plain text of the text settings as an 8-bit density image and its 1-bit
// mask read back as an 8-bit image; shadow chooses the shadow blur passes
// over the text blur passes. 1, or 0 (nothing handed out) for an empty text
// or when an image cannot be made.
int32_t TextRenderMask(c_Vms** image, c_Vms** mask, int shadow);

// ---- Decorated text ---------------------------------------------------------

// Renders the decorated text of the text settings through Sticker.dll of
// the program folder (see sticker_run.h): 1 with the text, frame and backing
// pictures, or 0 with none when the DLL or one of its exports is missing or
// the rendering fails.
int32_t StickerRun(HWND owner, int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing);
// The decorated text composed over white with the brush of the active
// canvas, with its colour picture and coverage (StickerComposeImages); null
// and nothing handed out when it cannot be rendered.
c_Vms* StickerCompose(HWND owner, c_Vms** colour, c_Vms** mask);

// ---- The text dialog -----------------------------------------------------------

// The modal text dialog for the canvas, with the brush set to the colour:
// 0 for OK and for the close box, -1 for Cancel. Every change goes into the
// text settings at once and stays after Cancel.
int32_t TextDlg(HWND owner, CanvData* canvas);
// The dialog's panel, which holds every control.
INT_PTR CALLBACK TextPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog's preview (class "TextViewClass"): the decorated text at the
// top left on white, framed in black.
LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
