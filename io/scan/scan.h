// Scanner input through the TWAIN source manager and the camera-input
// dialog.
//
// STAND-IN until the scanner and camera input is written (scan_stand_in.cpp):
// there is no source manager, and the camera-input dialog comes back
// cancelled.
#pragma once

#include <windows.h>

#include <cstdint>

// The camera-input dialog: non-zero on OK with the choice ("TWAIN" or a card
// folder) and the source name.
int ShowCamInputDlg(HWND owner, char* choice, char* sourceName);

// The scanner transfer state of the run.
struct TwainSession {
  int32_t managerOpen;      // the source manager is open
  int32_t sourceOpen;       // a source is open: the message loop filters for it
  int32_t sourceEnabled;
  uint16_t transferArmed;   // 0: transfer-ready events are ignored
  int32_t transferActive;   // a transfer is in progress
  HWND parent;              // the main frame, parent of the manager and the source
};
extern TwainSession g_TwainSession;

void TwainInit(HWND frame);
// 1 when the source manager is open.
int TwainOpenManager();
int TwainCloseManager(int flag);
int TwainSelectSource();
// Non-zero when the acquisition started; the picture then arrives as
// WM_USER+10 at the frame.
int TwainAcquire(HWND frame, int showInterface, int transferValue, const char* sourceName);
// Non-zero when the open source took the message (it is then neither
// translated nor dispatched).
int TwainProcessEvent(MSG* message, HWND frame);

// The image hand-over to the frame: sends it WM_USER+10 with the global
// handle of a packed bitmap (0 when the transfer failed), which the frame
// then owns. The frame takes a handle only from this call (see
// frame/controls/own_send.h): the message from any other process, or
// posted, is refused.
constexpr UINT kTwainImageMsg = WM_USER + 10;
LRESULT TwainSendImage(HWND frame, HGLOBAL packedBitmap);
// 1 when wParam is the handle that TwainSendImage is handing over now.
int TwainTakeImage(WPARAM wParam);
int TwainCloseSource();
int TwainEndSession(int flag);
