// The open dialog's full-decode preview, made by a worker thread so that the
// dialog keeps answering while a large file is read (a 30,000-pixel TIFF
// takes minutes). One request is pending at a time: a newer selection
// replaces an older one, and a preview that arrives for a selection that is
// no longer current is dropped.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/dib/packed_dib.h"

// Posted to the requesting window when its preview is ready; wParam is the
// request's number, for FileDlgPreviewTake.
constexpr UINT kFileDlgPreviewReady = WM_APP + 0x130;

// The decoder the worker runs (the reader's full decode by default).
using FileDlgDecodeFn = PackedDib (*)(const char* path, uint64_t* bytes);
void FileDlgPreviewSetDecoder(FileDlgDecodeFn decode);

// Asks for the preview of path for window; the number of the request, which
// the ready message carries. Any earlier request is forgotten.
unsigned FileDlgPreviewRequest(HWND window, const char* path);
// Forgets the requests: nothing more is posted for them (a dialog closing).
void FileDlgPreviewCancel();
// The preview of request number, once its ready message arrived; the
// caller owns it. False (nothing handed out) for a forgotten request.
bool FileDlgPreviewTake(unsigned number, PackedDib* preview, uint64_t* bytes);
