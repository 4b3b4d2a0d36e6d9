// Dialogs of the frame that no command opens: each is complete and tested,
// ready for the command that will need it. All are modal and centred; Cancel
// (id 2) and the close box end them with 0 unless said otherwise.
#pragma once

#include <windows.h>

struct CanvData;

// The notice on the hard disk used as virtual memory ("zka_memwarn"): shows
// nothing and gives 1 while the suppression flag of the settings is set
// (Shift held clears the flag first and shows it); the check box sets the
// flag. The floating panels are disabled around it. Ends with the button's
// id (1, 2, 6, 7), 2 for the close box.
int ShowMemNoticeDlg(HWND owner);
// The save warning for formats other than the program's own ("zka_save"):
// 6 Yes or 7 No; button 2 toggles the save-warning flag of the settings and
// keeps the dialog open; the close box gives 0.
int ShowSaveWarningDlg(HWND owner);

// The pen-size and canvas-size lists of the application state: entries
// added through the size input, kept sorted by width, and removed after a
// question. 1 when closed.
int ShowPenListDlg(HWND owner);
int ShowCanvListDlg(HWND owner);
// A width and height, both 1 at every opening, within 1..100 for a pen
// (canvas 0) or 1..30,000 for a canvas (canvas 1): 1 on OK with them
// written back.
int ShowAddSizeDlg(HWND owner, int canvas, int* width, int* height);
// One column (0 or 1) of the number table of the application state; its
// entries are removed after a question. 1 when closed.
int ShowNumberListDlg(HWND owner, int column);

// The mask planes 2..6 of the layer, chosen in a list; each click shows the
// plane and writes the chosen entries into the caption. 1 on OK.
int ShowFixAlphaDlg(HWND owner, CanvData* canvas, int layer);
// A size percentage 1..500 (100 by its button): 1 on OK with it written
// back.
int ShowPenScaleDlg(HWND owner, int* percent);
// Continuous lines (0) or a spline (1), kept for the run: the choice on OK,
// -1 on Cancel.
int ShowLineModeDlg(HWND owner);
// Where merged layers go (0 new window without hidden layers, 1 with them,
// 2 a new layer) on OK, -1 on Cancel; the transparency handling 0..2 goes
// to *alphaHandling in every case. Both kept for the run.
int ShowLayerMergeDlg(HWND owner, int* alphaHandling);
// A rotated copy of the active canvas (0, nothing opened, when there is
// none): the angle (90, 270, 180 or the free angle 0..359) on OK (1).
int ShowRotateDlg(HWND owner, int* angle);
// A new layer's size: the full canvas, or a free size within the canvas.
// The dialog's result; the width and height are written back in every case.
int ShowLayerAddDlg(HWND owner, CanvData* canvas, int* width, int* height);
// The selection-history count of the settings, 5..1,000, edited in place;
// Cancel puts every setting back. 1 on OK.
int ShowSelHistoryDlg(HWND owner);
// A number within min..max: 1 on OK with it written back.
int ShowNumberDlg(HWND owner, int* value, int min, int max);
// The layer and plane to work from: *layer -2 (the canvas as seen), -1 (the
// current plane) or a layer index, with *plane, in and out. With
// chosenOnly the first two choices are hidden and a layer must be chosen.
// 1 on OK.
int ShowLayerChoiceDlg(HWND owner, CanvData* canvas, int* layer, int* plane, int chosenOnly);
// One of the current layer's existing planes: its number on OK, the plane
// passed in on Cancel.
int ShowPlaneChoiceDlg(HWND owner, CanvData* canvas, int plane);
// The colour shown for transparent areas, one of eight, stored in the
// settings: 1 when one was clicked.
int ShowBgColorDlg(HWND owner);
