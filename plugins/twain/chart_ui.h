// The chart source's window: the size in pixels, the resolution and the
// colour of the next scan, the scan button and the close button. Modeless,
// owned by the application's window; its messages arrive through the
// application's message loop and the source's event processing.
#pragma once

#include <windows.h>

#include "plugins/twain/chart_job.h"

// What the window reports to the source.
struct ChartUiEvents {
  void (*scan)(const ChartSettings& settings);  // the user asked for a scan
  void (*close)();                              // the user closed the window
};

// Creates the window with the settings shown; null when it cannot be made.
HWND ChartUiOpen(HWND owner, const ChartSettings& settings, const ChartUiEvents& events);
void ChartUiClose();
// Lets the window take a message of the loop; 1 when it did.
int ChartUiTakeMessage(MSG* message);
// The scan button is off while an image waits or moves.
void ChartUiBusy(int busy);

// The settings the user chose last (the defaults at first), kept for the
// scans without the window.
ChartSettings ChartSettingsLoad();
void ChartSettingsSave(const ChartSettings& settings);

// The source's module, for its resources.
HINSTANCE ChartModule();
