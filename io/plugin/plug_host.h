// What the plug-in host shows the user and which windows it hands the
// plug-ins. The Windows build answers with the program's message box and
// its frame; the native build has no windows, and its messages reach only
// a sink that a test installs (the Windows tests install one too, so that
// no modal box waits for a click).
#pragma once

#include "core/plat/handles.h"

// Shows text under caption in the program's message box with the OK
// button, owned by the main frame; while a sink is set it goes to the sink.
void PlugHostMessage(const char* text, const char* caption);
typedef void (*PlugMessageSink)(const char* text, const char* caption);
// Returns the previous sink; null shows the box again.
PlugMessageSink PlugSetMessageSink(PlugMessageSink sink);

// The program title, the caption of the program's own messages.
const char* PlugAppTitle();
// The main frame window, 0 while there is none.
HWND PlugFrameWindow();
