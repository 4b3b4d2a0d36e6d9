// Scanner input through the TWAIN source manager (twain_32.dll in the
// Windows folder) with buffered memory transfer, and the camera-input
// dialog that chooses between TWAIN and the card drives (a card's folder
// then opens in the parts box, io/partsbox).
#pragma once

#include <windows.h>

#include <cstdint>

#include "io/scan/twain_abi.h"

// The camera-input dialog: non-zero on OK with the choice ("TWAIN" or a card
// folder, MAX_PATH bytes) and the source name (256 bytes).
int ShowCamInputDlg(HWND owner, char* choice, char* sourceName);

constexpr int kTwainMaxSources = 100;
constexpr int kTwainNameBytes = 256;

// The scanner transfer state of the run.
struct TwainSession {
  TW_IDENTITY app;     // the program's identity, filled at start-up
  TW_IDENTITY source;  // the chosen or open source
  DSMENTRYPROC entry;  // the manager's DSM_Entry
  HMODULE library;     // twain_32.dll while the manager is open
  int32_t managerOpen;
  int32_t sourceOpen;  // a source is open: the message loop filters for it
  int32_t sourceEnabled;
  uint16_t transferArmed;  // 0: transfer-ready events are ignored
  int32_t transferActive;  // a transfer is in progress
  HWND parent;             // the main frame, parent of the manager and the source
  char sourceNames[kTwainMaxSources][kTwainNameBytes];  // listed at start-up
  TW_USERINTERFACE ui;
};
extern TwainSession g_TwainSession;

// The manufacturer of the program's identity.
constexpr const char* kTwainManufacturer = "Lumivo";

// Fills the identity, keeps the frame and lists the sources once.
void TwainInit(HWND frame);
// 1 when the source manager is open.
int TwainOpenManager();
// 1 when the manager was closed (never while a source is open).
int TwainCloseManager(int flag = 0);
// Fills the source-name list.
void TwainListSources();
// The manager's answer to the choice (TWRC_SUCCESS when chosen), or 1 when a
// source is open. With Shift held the manager's own dialog lets the user
// choose; otherwise a source named "DIGITAL CAMERA USB", else the first.
int TwainSelectSource();
int TwainOpenSource(const char* productName);
int TwainCloseSource();
// Asks the open source for memory transfer: the manager's return code.
int TwainSetMemXfer();
int TwainNegotiate();
int TwainEnableSource(int showInterface);
int TwainDisableSource();
// Disables, closes the source, closes the manager and disarms, each step
// only after the one before it succeeded.
int TwainEndSession(int flag = 0);
// Non-zero when the acquisition started; the picture then arrives as
// WM_USER+10 at the frame.
int TwainAcquire(HWND frame, int showInterface, int transferValue, const char* sourceName);
// Non-zero when the open source took the message (it is then neither
// translated nor dispatched).
int TwainProcessEvent(MSG* message, HWND frame);
// Transfers every pending image to the target.
void TwainOnXferReady(HWND target);
void TwainMemXfer(HWND target);

// The image hand-over to the frame: sends it WM_USER+10 with the global
// handle of a packed bitmap (0 when the transfer failed), which the frame
// then owns. The frame takes a handle only from this call (see
// frame/controls/own_send.h): the message from any other process, or
// posted, is refused.
constexpr UINT kTwainImageMsg = WM_USER + 10;
// The source was closed (its own request or an unsupported image).
constexpr UINT kTwainClosedMsg = WM_USER + 11;
LRESULT TwainSendImage(HWND frame, HGLOBAL packedBitmap);
// 1 when wParam is the handle that TwainSendImage is handing over now.
int TwainTakeImage(WPARAM wParam);
