// The colour panel's texture page: the 64 brush texture slots of the
// program folder's pattern folder as a scrolling grid of cached cells
// (frame/panels/tex_slot.h). A left press on a cell makes its slot the
// brush's pattern after the texture dialog and selects the brush; a right
// press imports a picture into the slot.
#pragma once

#include <windows.h>

struct c_Vms;

// Empties the grid's state: scrolled to the top, 64 cells (at every
// creation of the colour panel).
void TexGridReset();

// Dialog procedure of the texture page (IDD_PALETTE_PAGE).
INT_PTR CALLBACK TexturePageProc(HWND, UINT, WPARAM, LPARAM);
// The scrolling base of the grid (TexSelBaseClass) and one cell
// (TexPalPokClass, id = cell number 0..63).
LRESULT CALLBACK TexSelBaseProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TexPalPokProc(HWND, UINT, WPARAM, LPARAM);

// The left press on a cell: slot cell + 1 becomes the pattern.
void TexCellSelect(HWND cell);
// The right press on a cell: a picture chosen in the open dialog replaces
// the slot's texture and mask.
void TexCellImport(HWND cell);
// The import of the picture at the path into the cell's slot, through the
// picture loader; "ファイルの読み込みに失敗しました" when nothing could be read,
// "ファイルの書き込みに失敗しました" when the picture was read but the slot's
// files could not be written, and the slot is then left as it was. 1 when
// the slot was replaced.
int TexImportPath(HWND cell, const char* path);

// How an import reads a picture: a 32-bit colour image on white and an
// 8-bit alpha (255 where the file has none; null accepted too). The reader
// plug-ins' PlugLoadImage unless a test puts its own.
typedef int (*TexPictureLoader)(const char* path, c_Vms** colour, c_Vms** alpha);
extern TexPictureLoader g_TexPictureLoader;
