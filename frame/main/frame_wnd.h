// The main frame window (class kel_): an MDI frame that owns the MDI client
// with the canvas windows, the status bar, the tool bars and the tool
// palette, and that is the owner of the floating panels.
#pragma once

#include <windows.h>

// Layout of the bars, pixels.
constexpr int kToolBarHeight = 32;
constexpr int kOptionsBarHeight = 28;
constexpr int kPaletteWidth = 36;
constexpr int kStatusBarHeight = 20;

// Child ids.
enum { kMdiClientId = 1, kStatusBarId = 2, kToolBarId = 3, kPaletteId = 10, kOptionsBarId = 11 };

// Private messages of the frame: the files of the command line, opened once
// the loop runs; and the hand-over block of a second start (WM_COPYDATA
// with this tag).
constexpr UINT kFrameOpenArgsMsg = WM_APP + 1;
// The check that the frame's shown owned windows lie above it
// (frame/main/owned_above.h), posted when the frame was activated or moved
// in the order of the windows.
constexpr UINT kFrameOwnedAboveMsg = WM_APP + 2;
constexpr ULONG_PTR kDropCopyDataTag = 0x4C4D5644;  // "DVML"

// With the test log on (frame/controls/test_hook.h) this message makes a new white
// canvas (wParam: width in the low word, height in the high word; 0 = 64 by
// 48), so that a test can watch commands reach the active canvas; otherwise
// it is ignored.
constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;
// Also with the test log on: the active canvas's current layer written as a
// BMP file "testhook<wParam>.bmp" in the program folder (wParam: 0 its colour
// plane, 1 its alpha plane, 2 the selection mask), logged as "dump <n>
// written", "dump <n> none" (no such image) or "dump <n> failed"; wParam 3
// logs "layer <current> of <count> at <x>,<y> size <width>,<height>", wParam
// 4 the heaps' blocks in use (frame/controls/heap_census.h), wParam 5 the
// canvases' entries of the menu bar's window list, each as "window list
// <text>", then "window list end"; and the
// paint tools' random sequence started again from the seed in wParam.
constexpr UINT kTestHookDumpMsg = WM_APP + 0x101;
constexpr UINT kTestHookSeedMsg = WM_APP + 0x102;
// Also with the test log on: the next display changes count as a change of
// the screen (wParam 1) or as they are (0), and the next timer tick finds
// the swap drive short of space, so that a test can open the dialog and
// the message box that these show.
constexpr UINT kTestHookDisplayMsg = WM_APP + 0x103;
constexpr UINT kTestHookLowDiskMsg = WM_APP + 0x104;
// Also with the test log on: "settled <wParam>" logged once the frame's
// queue has handed out everything that came before the request, the input
// among it (a timer's message comes only when nothing else waits), so that
// a test knows its clicks and keys were taken before it opens a dialog.
constexpr UINT kTestHookSettleMsg = WM_APP + 0x105;

// The tablet driver's information-change message.
constexpr UINT kTabletInfoChangeMsg = 0x7FF6;

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int FrameOnCreate(HWND window, const CREATESTRUCTA* create);
void FrameSetTimer(HWND window, int on);
void FrameLayout(HWND window, int sizeType, int width, int height);
void FrameRelayout();
// WM_DROPFILES: takes only a drop list that the frame queued itself
// (frame/main/frame_drop.h); 1 when the list was its own.
int FrameOnDropFiles(HDROP drop, LPARAM lParam);
void FrameOnActivateApp(HWND window, int active, DWORD thread);
void FrameOnWheel(HWND window, WPARAM wParam, LPARAM lParam);
void FrameOnInitMenu(HWND window, HMENU menu);
void FrameSaveSettings(HWND window);

// Takes a hand-over block of a second start (untrusted bytes): 1 when it was
// a valid list, which is then queued for the drop path.
int FrameOnCopyData(HWND window, const COPYDATASTRUCT* data);
