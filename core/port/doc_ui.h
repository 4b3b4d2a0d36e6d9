// What the document operations show the user and repaint. On Windows the
// texts come from the string table and the messages appear in the program's
// message box; the native build has neither, so its texts are "id<number>"
// and its messages go only to a sink that a test installs.
#pragma once

struct CanvData;

// The string-table text of an id, in a buffer that the next call overwrites.
const char* DocText(int id);

// Shows text in the program's message box with the OK button, owned by the
// main frame.
void DocMessage(const char* text);
// Tests see the messages instead of a box: while a sink is set every message
// goes to it. Returns the previous sink.
typedef void (*DocMessageSink)(const char* text);
DocMessageSink DocSetMessageSink(DocMessageSink sink);

// Repaints the Undo and Redo buttons of the main tool bar.
void DocRefreshUndoButtons();
// Repaints the canvas window and its display window at once.
void DocRefreshCanvas(CanvData* canvas);
// Asks the canvas window to close once the messages before it are served
// (posted, so a canvas still being created is closed only after its
// creation has ended).
void DocCloseCanvas(CanvData* canvas);
