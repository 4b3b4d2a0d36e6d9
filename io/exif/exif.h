// The Exif block of a canvas, what the plug-in host calls to read, keep and
// write it, and the Exif panel.
//
// The block is one flat, self-contained run of bytes (exif_model.h gives its
// layout): made when a JPEG, TIFF or camera raw file is opened, or taken
// whole from the side file exif.buf that a reader of a layered format
// leaves; handed whole to writers of layered formats as the same side file;
// written back into a saved JPEG or TIFF file; shown by the Exif panel.
#pragma once

#include <cstdint>
#include <vector>

// The Exif block of a canvas: a global memory block (zero-filled, moveable,
// kept locked); CanvData keeps its pointer and byte size.
struct ExifBlob {
  uint8_t* data;
  int32_t size;
};
// A new zero-filled block of size bytes (at least 1), or null.
uint8_t* ExifBlobAlloc(int32_t size);
// A new block holding a copy of size bytes of block, or null when there is
// nothing to copy or no memory.
uint8_t* ExifBlobCopy(const uint8_t* block, int32_t size);
// Frees a block of ExifBlobAlloc from its pointer; null is allowed.
void ExifBlobFree(uint8_t* block);

// ---- What the plug-in host calls ------------------------------------------

// The kind of a path by its extension: which files carry Exif data that the
// program reads itself (jpg, jpeg, tif, tiff, orf, png) and which saved
// files receive the block again (jpg and jpeg: 1, tif and tiff: 2; a PNG
// file gets it as an eXIf chunk, ExifPngData).
enum ExifFileKind { kExifFileNone = 0, kExifFileJpeg = 1, kExifFileTiff = 2, kExifFileRaw = 3, kExifFilePng = 4 };
ExifFileKind ExifKindOfPath(const char* path);

// After a picture file has been loaded into a canvas (extensions jpg, jpeg,
// tif, tiff, orf, png): the file's Exif data as a new block, its size in
// *size; null and 0 when the file has none or cannot be read. The canvas
// keeps the block (exifBlock, exifSize) and frees it with ExifBlobFree.
uint8_t* ExifReadFromFile(const char* path, int32_t* size);
// The same for a PNG file whatever its extension: the structure of its eXIf
// chunk or raw profile text (photo_meta_png.h).
uint8_t* ExifReadPngFile(const char* path, int32_t* size);

// After a layered file (zka, lmv) has been loaded: the side file exif.buf
// that its reader left, as a new block (its size in *size), and the side
// file deleted. Null and 0 when there is none, it is empty or it is larger
// than any block can be.
uint8_t* ExifTakeSideFile(const char* path, int32_t* size);
// Before a layered save: writes the block as the side file exif.buf at the
// path (exactly the block's bytes). 1 on success, 0 otherwise (nothing is
// written for an empty block).
int ExifWriteSideFile(const char* path, const uint8_t* block, int32_t size);

// After a successful save of a canvas with an Exif block as JPEG (kind 1)
// or TIFF (kind 2): rewrites the saved file so that it carries the block's
// Exif data again, with the canvas's width and height (0 leaves the size
// tags alone) and, for JPEG, the thumbnail (a whole JPEG file in memory,
// 160 x 120). The rewritten file takes the saved file's place only when it
// has been written whole. 1 when the file carries the block and when there
// is no usable block; 0 when the rewrite failed, the data too large for a
// JPEG's Exif segment too (the file stays as the writer left it, and the
// save has failed).
int ExifInsertIntoFile(const char* path, const uint8_t* thumb, int32_t thumbLength, int width, int height,
                       const uint8_t* block, int32_t blockSize, int kind);

// For a PNG save of a canvas with an Exif block: the TIFF structure of the
// saved file's eXIf chunk in *out, made from the block as a JPEG file's
// Exif segment is, with the thumbnail (a JPEG file in memory, or null) and
// the canvas's width and height. 1 when made, and with *out empty when the
// block is not usable; 0 when the data cannot be made (too large for the
// one segment that a JPEG file would give them too): the save has failed.
int ExifPngData(const uint8_t* block, int32_t blockSize, const uint8_t* thumb, int32_t thumbLength, int width,
                int height, std::vector<uint8_t>* out);

// For a file preview (extensions jpg, jpeg, tif, tiff, orf): the bytes of
// the JPEG thumbnail embedded in the file's Exif data, in a new block of its
// length plus 10 zero bytes (freed with ExifBlobFree), the length in *size;
// null and 0 when there is none.
uint8_t* ExifLoadThumbnail(const char* path, int32_t* size);

// ---- The Exif panel ---------------------------------------------------------
#ifdef _WIN32
#include <windows.h>

// The notice the frame sends the Exif panel: wParam -1 and lParam a canvas
// window to show that canvas's Exif block, 0 and 0 to empty the panel.
constexpr UINT kExifPanelNotice = WM_USER + 18;

// Dialog procedure of the Exif panel "zka_exif", a modeless dialog owned by
// the frame. The panel's close box sends the frame CMD_VIEW_EXIF_PANEL; its
// destruction clears g_hExifPanel and stores its placement in EnvData.
INT_PTR CALLBACK ExifPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the panel's row host (ExifDlgBaseClass) and column
// splitter (ExifGridClass).
LRESULT CALLBACK ExifDlgBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ExifGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
#endif
