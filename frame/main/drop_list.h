// The drop list: one global block (moveable, zero-filled, shareable) in the
// DROPFILES layout of the Windows shell, which the frame's drop path reads
// with DragQueryFile and releases with DragFinish.
#pragma once

#include <windows.h>

// A drop list with the header (list at offset 20, the point, the non-client
// flag, ANSI names) and an empty list; null when memory is refused.
HGLOBAL DropListNew(POINT point, BOOL nonClient);
// Appends the name at the end of the list; the grown block, or null when
// the growth is refused (the old block is then freed: the caller has no
// block to send).
HGLOBAL DropListAdd(HGLOBAL block, const char* name);
// The bytes of the block: its size.
SIZE_T DropListBytes(HGLOBAL block);
