// The application-wide state of a run and the saved settings beside it. Both
// are zeroed at start and live for the whole run; the settings are the block
// of env_.env.
#pragma once

#include <cstdint>

#include "core/model/env_data.h"
#include "core/model/paint_records.h"
#include "core/plat/handles.h"

class PlatLock;

constexpr int kAppFolderMax = 256;
constexpr int kPopupMenuCount = 23;
// Places of popup menus among those the start-up loads: zkDraftPoly,
// zkBeziePegSub, zkBezieLineSub and zkAreaMenu.
constexpr int kPopupDraftPoly = 5;
constexpr int kPopupBeziePeg = 19;
constexpr int kPopupBezieLine = 20;
constexpr int kPopupAreaMenu = 22;
// The places of zkPasteMenu (the floating paste) and zkObjectSubMenu (the
// layer tool).
constexpr int kPopupPasteMenu = 8;
constexpr int kPopupObjectMenu = 21;
constexpr int kSizeListRoom = 55;  // 50 entries used, -1 = empty
constexpr int kStartFolderBytes = 265;

struct AppState {
  char programFolder[kAppFolderMax];  // with a trailing backslash
  char workFolder[kAppFolderMax];     // the program's own temporary files; a copy of the program folder
  int32_t popupMenusLoaded;
  HMENU menuInit, menuChild;          // the two main menus
  HMENU menuInitFile;                 // File submenu of menuInit
  HMENU menuChildWindow;              // Window submenu of menuChild
  HMENU popupMenus[kPopupMenuCount][2];  // each popup menu and its first submenu
  int32_t screenWidth, screenHeight;
  int32_t screenBits;                 // colour planes times bits per pixel
  int32_t screenResX, screenResY;     // dots per inch
  DibRec* customBrush;                // brush bitmap of the brush tools
  int32_t customBrushSettings[4];
  PaintState paint;
  int32_t toolState;
  int32_t prevTool;                   // the tool before the last tool switch
  int32_t pasteStateFlag;
  int32_t wheelMessage;               // id of the registered wheel message
  int32_t canvasMenuShown;            // 1 while a canvas is active
  HCURSOR savedCursor;                // the cursor before a tool cursor was set
  char toolCursorName[256];
  int32_t channelLockMode;            // 0 RGB, 1 HSV
  int32_t channelMayChange[3];        // red or hue, green or saturation, blue or value; 1 = may change
  HWND layerResizeWindow;
  int32_t penSizeWidths[kSizeListRoom], penSizeHeights[kSizeListRoom];
  int32_t canvSizeWidths[kSizeListRoom], canvSizeHeights[kSizeListRoom];
  int32_t statusBarFlag;
  int32_t paletteGroup;               // the tool palette's group 0..3, chosen on the options bar
  int32_t featherAmount;              // of the tool-options bar
  int32_t brushPanelValue;
  int32_t appActive;                  // 1 while the application is the active one
  int32_t splashStart;                // tick count when the splash was shown
  PlatLock* historyLock;              // serialises every undo and redo step
  int32_t lowDiskWarned;
  char startFolder[kStartFolderBytes];  // of the file dialogs
  int32_t strokeFlag;
  int32_t shapeSize;                  // 1..100, set by the pen-size page
  int32_t shapeTip;                   // 0 round, 1 square
  int32_t fillMode;                   // 1 while a selection is filled: the brush sources honour the mask
  int32_t noAlphaUpdate;              // 1 = the row blend leaves the layer alpha as it is
  int32_t numberTable[kSizeListRoom - 5][2];  // pairs of the number-list dialog; -1 ends a column
};

extern AppState g_AppState;
extern EnvData g_EnvData;

// Creates the history lock when it does not exist yet, and deletes it.
void AppHistoryLockCreate();
void AppHistoryLockDelete();

// Frees the paint-source images of the paint settings (the pattern image
// and its alpha, the layer snapshot pair); pattern mode 0, and no restore
// source any more.
void PaintSourcesFree();
