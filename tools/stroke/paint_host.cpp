/*
 * Holds the host that the stroke and selection code draws through, and falls back to a table of
 * empty functions when none is installed. Only the pointer is kept, so an installed host must live
 * until another replaces it.
 */
#include "tools/stroke/paint_host.h"

namespace {

void* NoDc(CanvData*) { return nullptr; }
void NoRelease(CanvData*, void*) {}
void NoRedraw(CanvData*, void*, int, int, int, int) {}
void NoRepaint(CanvData*) {}
void NoCursor(int) {}
// Leaves the point as it is, so without a window screen and client coordinates are the same.
void SameClient(CanvData*, int*, int*) {}
void NoOutlineHide(CanvData*) {}
void NoOutlineShow(CanvData*, int, int) {}
void NoFlush(CanvData*) {}
void NoBox(CanvData*, int, int, int, int, int) {}
void* NoSetCursor(const char*) { return nullptr; }
void NoRestoreCursor(void*) {}
void NoCursorPos(CanvData*, int, int) {}
void NoToolButton(int) {}
void NoScreenLine(int, int, int, int) {}

// The entries go by position and must follow the order of PaintHost's fields.
const PaintHost kHeadless = {NoDc,        NoRelease,       NoRedraw,    NoRepaint,   NoCursor,
                             SameClient,  NoOutlineHide,   NoOutlineShow, NoFlush,   NoBox,
                             NoSetCursor, NoRestoreCursor, NoCursorPos, NoToolButton, NoScreenLine};

const PaintHost* g_host = nullptr;

}  // namespace

const PaintHost* PaintHostHeadless() { return &kHeadless; }

const PaintHost* PaintHostGet() { return g_host ? g_host : &kHeadless; }

const PaintHost* PaintHostSet(const PaintHost* host) {
  const PaintHost* previous = PaintHostGet();
  g_host = host;
  return previous;
}
