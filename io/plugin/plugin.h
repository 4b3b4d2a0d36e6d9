// The reader and writer plug-in host and the open and save dialogs.
//
// STAND-IN until image input and output is written (plugin_stand_in.cpp): no
// plug-in is registered, so no file can be read and a save fails and says
// so, and the file dialogs come back cancelled.
#pragma once

#include <windows.h>

struct CanvData;
class c_Vms;

// Loads the plug-in registry at start-up; frees it at exit.
void PlugInit(HWND frame);
void PlugFree();

// The picture's size and, per layer, widths, heights, depths and plane
// counts, with the layer count. Non-zero on success, 0 when no reader
// accepts the file.
int PlugGetImageInfo(const char* path, int* width, int* height, int* layerWidths, int* layerHeights,
                     int* layerDepths, int* planeCounts, int* layerCount, int flag);
// Reads the file into the planes that already exist in the canvas (mode 1).
// The reader's result: non-zero on success.
int PlugLoadFile(CanvData* canvas, const char* path, int mode, int reserved1, int reserved2);
// Reads the file into a new 32-bit colour image and an 8-bit alpha image
// that the caller frees. 1 when the colour image was made, else 0 with both
// outputs null.
int PlugLoadImage(const char* path, c_Vms** colour, c_Vms** alpha, int mode);
// Saves the box (-1 for all four: the whole picture) to the path, mode 0 all
// layers, mode 1 one flattened image. Non-zero on success, and *saved = 1;
// on failure it shows "保存に失敗しました。" and returns 0.
int PlugSaveFile(CanvData* canvas, int left, int top, int right, int bottom, const char* path, int mode,
                 int* saved);

// The open dialog: non-zero with the chosen full path in path, 0 when
// cancelled. startFolder is read and updated.
int FileDlgOpen(HWND owner, char* path, char* name, char* startFolder, int mode);
// The save dialog: non-zero with the chosen full path in path, 0 when
// cancelled or refused.
int FileDlgSave(HWND owner, char* path, char* folder, int bits);
