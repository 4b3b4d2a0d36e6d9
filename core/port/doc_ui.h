// What the document operations show the user and repaint, and what they
// tell the canvas view. The frame answers them (frame/port) in the program
// and in its Windows tests; the native build has no frame and answers them
// itself (headless.cpp): its texts are "id<number>" and its messages go
// only to a sink that a test installs.
#pragma once

struct CanvData;

// The string-table text of an id, in a buffer that the next call overwrites.
const char* DocText(int id);

// Shows text in the program's message box with the OK button, owned by the
// main frame; while a sink is set the text goes to the sink instead.
void DocMessage(const char* text);
// Tests see the messages instead of a box: while a sink is set every message
// goes to it. Returns the previous sink.
typedef void (*DocMessageSink)(const char* text);
DocMessageSink DocSetMessageSink(DocMessageSink sink);
// The box itself, which DocMessage shows when no sink is set.
void DocShowMessage(const char* text);

// Repaints the Undo and Redo buttons of the main tool bar.
void DocRefreshUndoButtons();
// Repaints the canvas window and its display window at once.
void DocRefreshCanvas(CanvData* canvas);
// Asks the canvas window to close once the messages before it are served
// (posted, so a canvas still being created is closed only after its
// creation has ended).
void DocCloseCanvas(CanvData* canvas);

// Called at the end of every layer move; the view has nothing to redo for it.
// Returns 1.
int CanvOnLayerMoved(CanvData* canvas);
