// The floating paste: a picture from the clipboard (tool 14001), a picture
// file (14003, also reached from the material folder 14013) or the
// decorated text of the text dialog (20006) laid over the active canvas as
// a box that the user moves and resizes, then commits into a new layer from
// its popup menu; leaving the tool or the canvas commits it the same way. A
// float whose commit cannot be made (a decorated text too large to draw, a
// full layer stack) stays placed through all of these, and the user is told.
// Its state is the float fields of the selection manager (g_SelMgr). The
// images keep their own size; every preview and commit scales them to the
// box.
//
// The loading, the popup and the preview on the display window are Windows
// code (paste.cpp); the state, the drags, the commit and the painting into
// the planes are platform-free (paste_float.cpp, paste_planes.cpp).
#pragma once

#include <cstdint>

#include "tools/paste/paste_geom.h"

class c_TextSet;
struct CanvData;
struct c_Vms;

// Float modes.
enum PasteModeKind { kPastePicture = 0, kPastePlainText = 1, kPasteSticker = 2, kPasteDirect = 4 };
// Sources of a load.
enum PasteSource { kPasteFromClipboard = 0, kPasteFromFile = 1, kPasteFromText = 2 };

// ---- Windows side ----------------------------------------------------------

// Loads the source (a path for a file) as a new float at the top-left of
// the visible view and repaints; 1, or 0 when there is nothing to paste
// (the tool switch then gives the previous tool back).
int32_t PasteStart(CanvData* canvas, int kind, const char* path);
// Frees the float's images and loads the source again: the clipboard's
// picture with its alpha and selection area, a picture file (with
// keepPosition the last file), or the decorated text. Then the float's
// place (unless keepPosition), its fit into the canvas, the corners and its
// weight (PasteAdopt). 1, or 0 with a message when nothing could be read.
int32_t PasteLoad(CanvData* canvas, int kind, int keepPosition, const char* path);
// The display window's left button: without a float the last source comes
// back at the last place; else a corner drag or a move.
int32_t PasteMouseDown(CanvData* canvas);
// Right button or double click on a placed float: "貼り付け" commits,
// "元のサイズ" gives the box the picture's own size, "キャンセル" drops it.
// 1 when a float was placed.
int32_t PastePopup(CanvData* canvas);
// Draws the float's preview with its frame and corner squares on the
// display window (draw 1), or removes it by redrawing that part from the
// document (draw 0); only on the active canvas that holds the float.
void PasteDraw(CanvData* canvas, int draw);

// ---- Platform-free side ---------------------------------------------------

// After a load: the place (the top-left of the visible view unless
// keepPosition), the box fitted into the canvas with its aspect when it is
// larger, the corners, float placed, and the weight: the alpha cut by the
// selection area, T[alpha][255 - selection], or the inverted selection
// area alone; an alpha or area of another size than the picture is dropped.
void PasteAdopt(CanvData* canvas, int keepPosition);
// Keeps the four corners in step with the float's place and size.
void PasteSetCorners();
// "posmove" in name when the cursor is within 3 view pixels of a corner.
void PasteHover(CanvData* canvas, char* name);
// The drags: a corner follows the cursor (with Shift in the picture's
// proportions), or the whole box when the press is inside it. 1 when the
// press started the drag.
int32_t PasteSize(CanvData* canvas);
int32_t PasteMove(CanvData* canvas);
// Commits the float: id 3 into a new layer, 1 and 2 into the current plane
// (2 on a picture writes it unblended), 88 drops it. Unless forced the float
// then ends and the layer tool is selected. A decorated text whose box is
// too large to draw, or a float for which no layer can be added, is refused
// with the memory message and stays placed, forced or not. 0 for any other
// id, else 1.
int32_t PasteCommit(CanvData* canvas, int id, int forced);
// Commits an uncommitted float as a new layer on the canvas that holds it,
// then frees it and repaints: 1. 0 when the commit was refused (the user
// told): the float stays placed on its canvas, and the caller keeps the
// tool and the canvas open.
int32_t PasteFinish(CanvData* canvas);
// The same, when the tool or the active canvas changes or a canvas closes.
int32_t PasteEnd(CanvData* canvas);
// The rectangle that the float covers when committed.
PasteRect PasteFloatBounds();

// Paints a picture into the current plane: mode 0 blends it with its alpha
// through the row blender (opacity, density, channel locks, protect masks
// and the gradation mask apply), the text modes paint the brush source
// through the picture as an ink mask, mode 4 writes colours and alpha
// unblended. The decorated-text modes lay the text out anew at the box's
// size. Used by the commit and by the layer insertion of the image core.
void PastePlanes(CanvData* canvas, c_Vms* picture, c_Vms* alpha, c_Vms* textMask, int x, int y, int width,
                 int height, int shadowX, int shadowY, int mode);
// A placed decorated text keeps the text settings it was made with: Keep
// copies the program's current ones for the float, Drop forgets them when
// the float ends. PasteTextSettings gives the float's, or the program's when
// none are kept.
void PasteKeepTextSettings();
void PasteDropTextSettings();
const c_TextSet& PasteTextSettings();
// Lays the float's decorated text out at the box's size ahead of its
// commit, so that a text that cannot be drawn is refused before anything
// changes; the next decorated text painted at that size takes it. 0 when
// the text cannot be drawn. Forget frees a text laid out and not painted.
int PasteStickerLayOut(int width, int height);
void PasteStickerForget();
// The drop shadow of a decorated text: an 8-bit ink mask of the text's
// size, ink where the text or its frame has ink (0 ink, 255 none), softened
// by passes of the 3 x 3 blur. Null when it cannot be made.
c_Vms* PasteStickerShadow(c_Vms* text, c_Vms* frame, int passes);
// One picture at (x, y) scaled to width by height, by mode as above.
void PasteDrawPlanes(CanvData* canvas, c_Vms* picture, c_Vms* alpha, int x, int y, int width, int height,
                     int mode);
