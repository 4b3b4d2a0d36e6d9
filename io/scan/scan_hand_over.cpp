// The scanner's image hand-over to the frame: see scan.h.
#include "io/scan/scan.h"

#include "frame/controls/own_send.h"

namespace {
thread_local OwnSlot g_imageSlot;
}  // namespace

LRESULT TwainSendImage(HWND frame, HGLOBAL packedBitmap) {
  const LPARAM value = reinterpret_cast<LPARAM>(packedBitmap);
  return OwnSend(&g_imageSlot, frame, kTwainImageMsg, static_cast<WPARAM>(value), 0, value);
}

int TwainTakeImage(WPARAM wParam) { return OwnTake(&g_imageSlot, static_cast<LPARAM>(wParam)); }
