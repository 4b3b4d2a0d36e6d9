// The print dialog's state and parts: the page preview with its drag, the
// mode buttons and the two panels (normal print and sticker print). The
// entry point and the preview's window procedure are in print.h.
#pragma once

#include <windows.h>

#include "io/print/prt_page.h"

struct CanvData;
struct c_Vms;
class c_Input;

// What lasts for the run: the mode (0 normal print, 1 sticker print), the
// normal print's rectangle, its copies (1..100, kept but printed once) and
// whether the normal panel has not opened yet.
enum PrtMode { kPrtModeNormal = 0, kPrtModeSticker = 1 };
extern int g_PrtMode;
extern PrtRect g_PrtRect;
extern int g_PrtCopies;
extern int g_PrtFirstOpening;

// The dialog while it is open (every window 0 otherwise).
struct PrtDlgState {
  CanvData* doc;           // the canvas being printed
  c_Vms* preview;          // the picture fitted into the preview, made at its first paint
  HWND dialog, view, normalPanel, stickerPanel;
  int updating;            // 1 while the normal panel writes its own fields
  int normalTimer, stickerTimer;  // -1 when none
  int keptUnit;            // the normal print's unit while the sticker print is chosen
};
extern PrtDlgState g_PrtDlg;

// The print rectangle of the picture's defaults (PrtDefaultRect), copies 1,
// shown in the normal panel when it is open.
void PrtDefaults();
// Shows the rectangle in the normal panel's fields and arms its timer.
void PrtBaseSync();
// Switches the rectangle to the unit, with the panel's labels and fields.
void PrtUnitConvert(int32_t unit);

// The dialog and its panels.
INT_PTR CALLBACK PrtDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PrtBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PrtBase2DlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
// Chooses the mode (the id of its button less 2000): the panel shown, the
// printer's device context made again for the mode's paper, the rectangle
// reset and the preview repainted.
void PrtSetMode(HWND dialog, int mode);
// The panel of the current mode at (328, 32) of 304 by 440, the other one
// given no size.
void PrtShowPanel();
// Repaints the page preview at once.
void PrtRepaintPreview();

// Paints the page preview: the cached picture (made on the first paint) in
// the layout of the current mode.
void PrtViewPaint(HWND view);
// A box dragged from (x, y) in the preview while the left button is down
// becomes the normal print's rectangle.
void PrtViewDrag(HWND view, int x, int y, c_Input& input);
