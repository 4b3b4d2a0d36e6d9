// Keeps a window's child controls in place when the window is resized: a
// record of the children's positions taken once, then either every child
// scaled with the client size or every child kept at its distance from the
// lower right corner.
#pragma once

#include <windows.h>

constexpr int kLayoutMaxChildren = 100;

struct LayoutRec {
  int refWidth, refHeight;  // client size the positions belong to
  int count;
  HWND child[kLayoutMaxChildren];
  RECT rect[kLayoutMaxChildren];  // client coordinates, in z-order
};

// Records the window's client size (or refWidth by refHeight when both are
// above 0) and up to 100 of its children.
void LayoutRecord(HWND window, LayoutRec* rec, int refWidth, int refHeight);
// Moves every recorded child in proportion to the new client size.
void LayoutScale(HWND window, const LayoutRec* rec);
// Moves every recorded child by the change of the client size, keeping its
// size.
void LayoutAnchor(HWND window, const LayoutRec* rec);
