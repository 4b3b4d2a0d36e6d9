// Stand-ins for the parts of the application frame that the image core calls,
// used until the frame is built: the status bar, the main tool bar and the
// canvas view's hook after a layer move. Long operations report their
// progress with StatusMsg; while there is no main frame and no status bar the
// messages go nowhere. The frame replaces this file with its own status
// message protocol, tool bar and view operations.
#pragma once

#include <cstdint>

#include "frame/handles.h"

struct CanvData;

// Where a status message goes: the main frame forwards every status message
// to the status bar; some operations talk to the bar directly.
enum StatusTarget { kStatusToFrame = 0, kStatusToBar = 1 };

// Codes of the status message protocol used by the image core.
enum { kStatusDone = 0, kStatusWorking = 3, kStatusLastingText = 15 };

// Sends one status message (code and value: a percentage for kStatusWorking,
// a pointer to a zero-terminated text for kStatusLastingText).
void StatusMsg(StatusTarget target, int code, intptr_t value);

// The button of the main tool bar that issues the command; null while there
// is no tool bar.
HWND ToolBarFindCommand(int command);

// Called at the end of every layer move; the view has nothing to redo for it.
// Returns 1.
int CanvOnLayerMoved(CanvData* canvas);
