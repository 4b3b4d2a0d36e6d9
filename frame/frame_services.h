// Stand-ins for the application frame's status bar, used by the image core
// until the frame is built. Long operations report their progress with
// StatusMsg; while there is no main frame and no status bar the messages go
// nowhere. The frame replaces this file with its own status message protocol.
#pragma once

#include <cstdint>

// Where a status message goes: the main frame forwards every status message
// to the status bar; some operations talk to the bar directly.
enum StatusTarget { kStatusToFrame = 0, kStatusToBar = 1 };

// Codes of the status message protocol used by the image core.
enum { kStatusDone = 0, kStatusWorking = 3 };

// Sends one status message (code and value, a percentage for kStatusWorking).
void StatusMsg(StatusTarget target, int code, intptr_t value);
