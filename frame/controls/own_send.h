// Values that only the program itself may hand to its windows. Any process
// can send or post a window message, so a message whose wParam or lParam is
// a pointer or a handle of this process (a path, a text, a memory block) is
// taken only while the program's own code is sending it: the sender arms
// its slot with the value for the one synchronous send to a window of its
// own thread, and the receiving window takes the value out of the slot
// before it uses it. The same message from another process or thread, a
// posted copy or a second delivery (a modal loop that dispatches it again)
// finds the slot empty.
#pragma once

#include <windows.h>

// One kind of hand-over. Each kind has its slot, defined thread_local by
// the receiver's module, so that a thread only ever sees its own sends.
struct OwnSlot {
  int armed;
  LPARAM value;
};

// Sends the message to the window (a window of the calling thread) with the
// value armed in the slot; the slot is as before once the send returns.
LRESULT OwnSend(OwnSlot* slot, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LPARAM value);
// 1 when the value is the one that OwnSend is handing over through the slot
// now, which empties the slot; 0 for any other message.
int OwnTake(OwnSlot* slot, LPARAM value);
