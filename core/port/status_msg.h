// The status message protocol: WM_USER with a code in the low word of
// wParam, sent either to the status bar or to the main frame, which passes
// every WM_USER on to the bar. The call is synchronous and its result carries
// no meaning. Without a window (before the frame exists, or in the native
// build) a message goes nowhere.
#pragma once

#include <cstdint>

#include "core/plat/handles.h"

// Where a status message goes.
enum StatusTarget { kStatusToFrame = 0, kStatusToBar = 1 };

// Codes of the protocol.
enum StatusCode {
  kStatusDone = 0,        // the lasting text comes back
  kStatusWorking = 3,     // percentage in lParam
  kStatusReading = 4,     // reader plug-ins
  kStatusWriting = 5,     // writer plug-ins
  kStatusRectStart = 6,   // x | y << 16, signed 16-bit each
  kStatusRectEnd = 7,
  kStatusWorking2 = 8,    // taken like 3
  kStatusPassing = 14,    // pointer to a text shown until the next message
  kStatusLasting = 15,    // pointer to a text that code 0 brings back
};

// The status bar window, 0 while it does not exist.
extern HWND g_hStatusBar;

// Sends one status message (code and value).
void StatusMsg(StatusTarget target, int code, intptr_t value);

// The same message posted to the main frame instead of sent: what a worker
// thread uses, since it never sends into a window. Codes that carry a text
// pointer are not posted (the text may be gone before the frame serves it).
void StatusPostToFrame(int code, intptr_t value);
