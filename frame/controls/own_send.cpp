#include "frame/controls/own_send.h"

LRESULT OwnSend(OwnSlot* slot, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LPARAM value) {
  const OwnSlot outer = *slot;  // a hand-over may hand over another
  slot->armed = 1;
  slot->value = value;
  // A send to a window of this thread calls its procedure at once: no other
  // message is served before the receiver takes the value.
  LRESULT result = SendMessageA(window, message, wParam, lParam);
  *slot = outer;
  return result;
}

int OwnTake(OwnSlot* slot, LPARAM value) {
  if (!slot->armed || slot->value != value) return 0;
  slot->armed = 0;
  return 1;
}
