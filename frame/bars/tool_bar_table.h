// The main tool bar's command table and the logic of its buttons that needs
// no window: where each button sits, which bitmap it shows, whether a
// command is available while a canvas is active, and the short label of a
// menu text that its tooltip shows.
#pragma once

#include <cstddef>
#include <cstdint>

struct ToolBarEntry {
  int32_t command;     // -1 and -2 are separators, -10 ends the table
  const char* bitmap;  // base name of the button's bitmaps; null for a separator
};

constexpr int kToolBarEnd = -10;
// Entries before the end mark: one window each, separators included.
constexpr int kToolBarButtons = 16;
// Every button bitmap is this size, and the bar lays out in these steps.
constexpr int kToolBarButtonSize = 28;
constexpr int kToolBarSeparatorWidth = 8;

extern const ToolBarEntry kToolBarTable[kToolBarButtons + 1];

// The index of a command in the table, -1 when absent. Separators and the
// end mark are never found.
int ToolBarFindCommand(int command);
int ToolBarIsSeparator(int command);

// Place of a button in the bar; a width of 0 means the button has no size.
struct ToolBarSlot {
  int x, y, width, height;
};
// Lays the buttons out from x = 2: a separator takes no size and moves on 8
// pixels, a shown button takes 28 by 28 at (x, 2), a hidden one takes no
// size and no room. shown holds one flag per entry before the last
// separator (1 = shown).
void ToolBarLayout(const int32_t* shown, ToolBarSlot slots[kToolBarButtons]);

// What decides the availability of a button while a canvas is active.
struct ToolBarCanvasState {
  int clipHasDib;    // the clipboard holds a device-independent bitmap
  int canvasUsable;  // the active canvas exists and is not closing
  int canUndo, canRedo;
  double zoom;       // per cent
};
// 1 when the command's button is grey while a canvas is active.
int ToolBarGreyWithCanvas(int command, const ToolBarCanvasState& state);

// The bitmap of a button: the base name followed by "___" when grey, else
// "__" when pressed, else "_" when hot, else nothing. Cut to the capacity.
void ToolBarBitmapName(const char* base, int grey, int pressed, int hot, char* out, size_t capacity);

// The label of a menu text: the text up to "...", a tab or a mnemonic "(&x)",
// with every "&" left out; a double-byte character is copied whole. At most
// capacity - 1 bytes with the terminating zero; a null text gives "".
void ToolBarMenuLabel(const char* text, char* out, size_t capacity);

#ifdef _WIN32
#include <windows.h>

#include "frame/controls/frame_windows.h"

// The button window of a command, null while there is no tool bar or the
// command has no button.
inline HWND ToolBarButtonOf(int command) {
  int index = ToolBarFindCommand(command);
  return g_hToolBar && index >= 0 ? GetDlgItem(g_hToolBar, index) : nullptr;
}
#endif
