// The tool palette's table and the logic of its buttons that needs no
// window: which group shows which button and where, whether a button works
// on the current plane, and the bitmap it shows.
#pragma once

#include <cstdint>

#include "frame/bars/tool_bar_table.h"

struct PaletteEntry {
  int32_t command;     // -1 marks a separator
  const char* bitmap;  // base name of the button's bitmaps; null for a separator
  uint8_t groups;      // bit 1 << g for each palette group g that shows the button
  uint8_t onMask;      // 1 when the button works while a mask plane is current
  int32_t tip;         // string id of its tooltip; 0 for a separator
};

constexpr int kPaletteButtons = 39;
constexpr int kPaletteGroups = 4;
// Every palette bitmap is this size; the buttons stand one pixel apart and
// a run of separators between shown buttons leaves one gap.
constexpr int kPaletteButtonWidth = 26;
constexpr int kPaletteButtonHeight = 22;

extern const PaletteEntry kPaletteTable[kPaletteButtons];

// The index of a command in the table, -1 when absent (separators are never
// found).
int ToolBar2FindTool(int command);
// The command of the first entry of the group (0..3), -1 when none.
int ToolBar2FirstOfGroup(int group);
// 1 when the command's entry belongs to the group, 0 otherwise (also for a
// command without an entry or a group outside 0..3).
int ToolBar2InGroup(int command, int group);

// The places of the buttons for a group: from y = 16 at x = 6, each shown
// button 26 by 22 and 23 pixels below the last; a run of separators with no
// shown button between them adds one 12-pixel gap. Hidden buttons get no
// size.
void PaletteLayout(int group, ToolBarSlot slots[kPaletteButtons]);

// 1 when the button at index is drawn grey and ignores clicks: always
// without an active canvas, and for buttons that do not work on masks while
// the current plane (layer * 8 + plane) is not a colour plane.
int PaletteGrey(int canvasActive, int curPlane, int index);
// 1 when a click on the button is refused: a canvas is active whose current
// plane is a mask and the button does not work on masks.
int PaletteRefusesClick(int canvasActive, int curPlane, int index);

// The tool to switch to when the tab of a group is chosen: the group's first
// command when the current tool has no button in the group, else -1 (the
// tool stays).
int PaletteTabTool(int currentTool, int group);
