// The reader and writer plug-in host and the open and save dialogs.
//
// Every picture file is read by a reader DLL of the program folder's file_r
// and written by a writer DLL of its file_w, chosen by the file name's
// extension (plug_registry.h); the records and callbacks that cross the DLL
// boundary are in plug_abi.h. The DLLs are loaded for one operation and
// freed right after it. Reading and writing run on the user-interface
// thread, one at a time; previews also on the parts box's loader thread.
#pragma once

#include <cstdint>

#include "core/dib/packed_dib.h"
#include "core/plat/handles.h"
#include "io/plugin/plug_registry.h"

struct CanvData;
struct c_Vms;

// Start-up: the registry of both plug-in folders, the file-dialog filter
// texts and the shared open-file record; frame is the owner of the file
// dialogs. PlugFree (plug_registry.h) releases the registry at exit.
void PlugInit(HWND frame);

// ---- Reading --------------------------------------------------------------

// The layers and sizes of a file as its reader reports them: the picture's
// width and height (entry 0's), per entry width, height, bits per pixel and
// number of extra planes, and the entry count. The four arrays hold at
// least kPlugInfoArrayEntries (1,024) entries each. Mode 1 (opening a
// document) also writes each entry's plane names and flags into the
// new-canvas request. 1 on success; 0 when no reader serves the extension,
// the reader refuses the file, or its report is out of range (no entries,
// more than the arrays hold, a side outside 1..30,000, an unknown depth).
int PlugGetImageInfo(const char* path, int* width, int* height, int* widths, int* heights, int* depths,
                     int* planeCounts, int* count, int mode);
// The same through a named reader DLL, with the given window for its
// progress, and without touching the new-canvas request.
int PlugGetImageInfoWith(HWND window, const char* path, const char* dllPath, int* width, int* height,
                         int* widths, int* heights, int* depths, int* planeCounts, int* count, int mode);

// Lets the reader fill a target. Mode 1: target is the document (CanvData)
// whose layers and planes exist already; afterwards the document holds the
// layer positions and attributes, the resolution, the remembered plane
// index and the Exif block. Mode 0: target is a 24-bit colour image (c_Vms)
// of the file's first entry, alpha an 8-bit image of its size (or null).
// The reader's result: nonzero when the whole file was read, else 0; the
// mask flag (1 when alpha or mask rows arrived) goes to *maskFlag when
// maskFlag is not null.
int PlugLoadFile(void* target, const char* path, int mode, c_Vms* alpha, int* maskFlag);

// The file's first image as a new 24-bit colour image and an 8-bit alpha
// image (opaque where the file has no alpha) that the caller frees. 1, or 0
// with both outputs null when the file cannot be read whole.
int PlugLoadImage(const char* path, c_Vms** colour, c_Vms** alpha);

// ---- Writing --------------------------------------------------------------

// Saves the document through the writer of the path's extension: mode 0
// every layer, mode 1 one image; x0 < 0 the whole picture, otherwise only
// the inclusive rectangle x0, y0, x1, y1 of canvas coordinates. The writer
// writes a new file beside the target, which takes the target's place only
// when the writer succeeded; an existing file stays as it was on any
// failure. The writer's result (nonzero = saved) or 0; *saved = 1 when the
// file was saved. Every failure but a writer declining in WriteFileInit
// shows "保存に失敗しました。".
int PlugSaveFile(CanvData* canvas, int x0, int y0, int x1, int y1, const char* path, int mode, int* saved);

// Writes one 24-bit image through the writer DLL at dllPath (at its own
// depth when it is 8-bit); nonzero when saved.
int PlugWriteVms(c_Vms* image, const char* path, const char* dllPath);

// The rectangle (the whole picture when x0 < 0) as the canvas shows it,
// reduced to 256 colours: a new 8-bit packed bitmap with its palette, or
// null. The block's length goes to `size` when it is given.
PackedDib PlugReduceTo8(CanvData* canvas, int x0, int y0, int x1, int y1, uint64_t* size = nullptr);

// ---- Previews -------------------------------------------------------------
// Each returns a new 32-bit packed bitmap that the caller frees, or null.
// None is larger than PlugShrink::kMaxSide (1,024) on either side except a
// reader's own quick preview. They touch no window state, so the parts
// box's loader thread uses them too. Each gives the length of the block it
// returns through `size` when that is given.

// The cheapest preview: the file's embedded Exif thumbnail, else the
// reader's quick preview (ReadFileFastImage).
PackedDib PlugLoadPreview(HWND window, const char* path, uint64_t* size = nullptr);
// The whole file decoded by the reader of its extension, shrunk as its rows
// arrive and composited over white.
PackedDib PlugDecodePreview(const char* path, HWND window, uint64_t* size = nullptr);
// The same through a named reader DLL.
PackedDib PlugDecodeWith(const char* path, HWND window, const char* dllPath, uint64_t* size = nullptr);
// The JPEG thumbnail embedded in a JPEG, TIFF or camera raw file's Exif
// data, decoded by the program's JPEG reader.
PackedDib PlugLoadEmbeddedThumb(HWND window, const char* path, const char* programFolder,
                                 uint64_t* size = nullptr);

// ---- File dialogs ---------------------------------------------------------

// The open dialog with the plug-ins' file types, the information lines and
// the preview. 1 with the chosen full path in path (260 bytes) and its file
// name in fileTitle, 0 when cancelled. startFolder (265 bytes) is the
// folder the dialog starts in; on success it becomes the chosen file's.
int FileDlgOpen(HWND owner, char* path, char* fileTitle, char* startFolder);
// The Save As dialog with the writers' file types. path (260 bytes) holds
// the document's path or the untitled name on entry and the chosen path,
// with the chosen file type's extension, on success. 1 when the user chose
// a name that may be written (an existing file only after Yes to the
// overwrite question), else 0.
int FileDlgSave(HWND owner, char* path, char* fileTitle);
// The open and save dialogs of tone-correction files (.CRC); path (260
// bytes) in and out. 1 when chosen.
int FileDlgOpenCrc(HWND owner, char* path);
int FileDlgSaveCrc(HWND owner, char* path);
