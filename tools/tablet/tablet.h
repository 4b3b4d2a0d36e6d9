// The pen tablet: one system-cursor context of the tablet driver library
// (wintab32.dll) on the main frame, read while a stroke polls, with the
// pen's pressure smoothed over the last readings and shaped by the
// pressure curve of the tablet settings; and the modeless tablet-settings
// window.
//
// The driver is reached through its entry points only, so the reading and
// the opening steps after the library is loaded run in the native build
// too, against a driver that a test hands in.
#pragma once

#include <cstdint>

#include "tools/tablet/wintab_abi.h"

constexpr int kTabletQueueSize = 8;
constexpr int kTabletRing = 4;
constexpr int kTabletClosed = 0, kTabletOpen = 2;
constexpr int kTabletCurveMin = 16, kTabletCurveMax = 200;
constexpr char kTabletLibrary[] = "wintab32.dll";
// The name the tablet's context carries.
constexpr char kTabletContextName[] = "Lumivo";

// The driver's entry points; WTEnable is resolved but never called.
struct TabletDriver {
  WtInfoFn WTInfoA;
  WtOpenFn WTOpenA;
  WtCloseFn WTClose;
  WtQueueSizeSetFn WTQueueSizeSet;
  WtPacketsGetFn WTPacketsGet;
  WtEnableFn WTEnable;
  WtGetFn WTGetA;
  WtOverlapFn WTOverlap;
};

struct TabletState {
  int32_t state;          // kTabletClosed or kTabletOpen
  int32_t queueSize;      // packets of one read
  void* library;          // the loaded driver library (Windows)
  TabletDriver driver;
  WtContext context;
  TabletPacket* packets;  // queueSize packets
  int32_t pressureButton;  // logical button that reports normal pressure, -1 = none
  int32_t pressureMin, pressMark, pressureRange;
  int32_t tangentMax, tangentMin;  // only the maximum is used
  int32_t azimuthMin, azimuthMax, altitudeMin, altitudeMax;
  int32_t cursor, lastCursor;      // of the latest packet, and the one the cursor data is for
  int32_t lastPressure, lastAltitude;  // repeated while no packet arrives
  int32_t ring[kTabletRing];       // the last readings, oldest first
  int32_t ringCount, ringSum;
  uint32_t ringTick;
  int32_t curve[256];              // the pressure curve, values 0..255
};

extern TabletState g_Tablet;

// 1 while a context is open.
int32_t TabletIsOpen();

// The opening steps once the library's entry points are known: the packet
// buffer, the service check, the system context (named, asking for the
// tablet's packets in absolute mode with the output mapped onto the
// screen, y upward), the queue size and the device's axes. window is the
// main frame. 1 with the tablet open; 0 with everything undone but the
// library itself, which the caller unloads.
int32_t TabletOpenDriver(const TabletDriver& driver, WtWindow window, int screenWidth, int screenHeight);
// Closes the context and frees the packet buffer; the tablet is closed.
// The library stays loaded.
void TabletCloseDriver();

// Reads the queue: 1 when packets came, with the pressure 0..255 (more when
// a driver reports beyond its range: users clamp), the altitude and the
// azimuth of the newest packet and the tangent pressure; the queue is
// emptied. Without packets (0) the last pressure and altitude are
// reported, the pressure falling by 1 a read while the left button is up.
// restart forgets the last values first. Outputs may be null.
int32_t TabletReadPacket(int* pressure, int* altitude, int* azimuth, int* tangent, int restart);
// The pressure as the mean of the last kTabletRing readings, one a
// millisecond tick at most (restart starts the mean anew); 1 when a reading
// came, else 0 with the pressure 0.
int32_t TabletPressure(int* pressure, int* altitude, int* azimuth, int* tangent, int restart);
// Reads the pressure button, the pressure axis and the press mark of the
// current cursor.
void TabletCursorInfo();

// Builds the curve from the settings' curve value v (held to 16..200):
// curve[i] = 255 (i / 255)^g with g = ln(v / 255) / ln(128 / 255), so that
// curve[128] is v (or one less) and 128 is the identity.
void TabletCurveBuild();
// The tablet panel's curve value after a step of delta, or after a drag
// that moved the cursor up by rise pixels from a press at value start
// (10 a pixel); both held to 16..200.
int TabletCurveStep(int value, int delta);
int TabletCurveDragValue(int start, int rise);
// The plot point of curve entry i in a plot of w by h pixels.
void TabletCurvePlotPoint(int i, int value, int w, int h, int* x, int* y);

#ifdef _WIN32
#include <windows.h>

// Opens the tablet at the main frame's creation, when the driver library
// is there; a missing library, service or context leaves it closed without
// a word.
void TabletInit();
int32_t TabletOpen();
// Closes the context and unloads the library (only when open).
void TabletClose();
// Dialog procedure of the tablet-settings window.
INT_PTR CALLBACK TabletDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
#endif
