/*
 * Pairs each tool bar command with its bitmap name and works out a button's place, availability,
 * image and tooltip label. The table's order is the order of the buttons from left to right, and
 * one index serves the table, the slots and the shown flags. The functions keep no state: results
 * depend on the arguments and the constant table.
 */
#include "frame/bars/tool_bar_table.h"

#include <cstring>

#include "core/base/dbcs.h"
#include "res/ids.h"

const ToolBarEntry kToolBarTable[kToolBarButtons + 1] = {
    {CMD_FILE_NEW, "tb_new"},     // new image
    {CMD_FILE_OPEN, "tb_open"},    // open
    {CMD_FILE_CAMERA_INPUT, "tb_twain"},   // input from a digital camera
    {CMD_FILE_SAVE, "tb_save"},    // save
    {CMD_FILE_LIST, "tb_catalog"}, // file-list companion program
    {CMD_FILE_PRINT, "tb_print"},   // print
    {-2, nullptr},
    {CMD_EDIT_UNDO, "tb_undo"},
    {CMD_EDIT_REDO, "tb_redo"},
    {CMD_EDIT_COPY, "tb_copy"},
    {CMD_EDIT_PASTE, "tb_paste"},
    {CMD_EDIT_PASTE_MATERIAL, "tb_ppaste"},  // material folder
    {-2, nullptr},
    {CMD_VIEW_ZOOM_IN, "tb_zmp"},     // zoom in
    {CMD_VIEW_ZOOM_OUT, "tb_zmm"},     // zoom out
    {-1, nullptr},
    {kToolBarEnd, nullptr},
};

namespace {
// At either limit the matching zoom button turns grey, the limit itself included.
constexpr double kZoomMin = 10, kZoomMax = 1000;
}  // namespace

int ToolBarIsSeparator(int command) { return command == -1 || command == -2; }

int ToolBarFindCommand(int command) {
  // Separator codes occur in the table and would otherwise match an entry.
  if (ToolBarIsSeparator(command)) return -1;
  for (int i = 0; kToolBarTable[i].command != kToolBarEnd; ++i)
    if (kToolBarTable[i].command == command) return i;
  return -1;
}

// With the first six buttons shown, x runs from 2 to 170, and the separator moves the undo button
// to 178.
void ToolBarLayout(const int32_t* shown, ToolBarSlot slots[kToolBarButtons]) {
  int x = 2;
  for (int i = 0; i < kToolBarButtons; ++i) {
    slots[i] = ToolBarSlot{0, 0, 0, 0};
    // Tested before shown is read, because shown has no flag for the last separator, index 15.
    if (ToolBarIsSeparator(kToolBarTable[i].command)) {
      x += kToolBarSeparatorWidth;
    } else if (shown[i] == 1) {
      slots[i] = ToolBarSlot{x, 2, kToolBarButtonSize, kToolBarButtonSize};
      x += kToolBarButtonSize;
    }
  }
}

int ToolBarGreyWithCanvas(int command, const ToolBarCanvasState& state) {
  // Paste depends on the clipboard alone, so it is decided before the canvas is considered.
  if (command == CMD_EDIT_PASTE) return !state.clipHasDib;
  if (!state.canvasUsable) return 0;
  switch (command) {
    case CMD_EDIT_UNDO: return !state.canUndo;
    case CMD_EDIT_REDO: return !state.canRedo;
    case CMD_VIEW_ZOOM_OUT: return state.zoom <= kZoomMin;
    case CMD_VIEW_ZOOM_IN: return state.zoom >= kZoomMax;
    default: return 0;
  }
}

void ToolBarBitmapName(const char* base, int grey, int pressed, int hot, char* out, size_t capacity) {
  if (!capacity) return;
  // Grey outranks pressed and pressed outranks hot: a grey "tb_undo" under the cursor gives
  // "tb_undo___".
  const char* suffix = grey ? "___" : pressed ? "__" : hot ? "_" : "";
  size_t used = DbcsCopy(out, capacity, base ? base : "");
  DbcsCopy(out + used, capacity - used, suffix);
}

namespace {
// "(&" + one character + ")" at text.
bool IsMnemonic(const char* text) {
  // The test for a zero at text[2] keeps DbcsNext from stepping past the end of the text.
  if (text[0] != '(' || text[1] != '&' || !text[2]) return false;
  return *DbcsNext(text + 2) == ')';
}
}  // namespace

// For example, "Cu&t", a tab and "Ctrl+X" give "Cut".
void ToolBarMenuLabel(const char* text, char* out, size_t capacity) {
  if (!capacity) return;
  size_t used = 0;
  for (const char* p = text ? text : ""; *p;) {
    if (std::strncmp(p, "...", 3) == 0 || *p == '\t' || IsMnemonic(p)) break;
    const char* next = DbcsNext(p);
    if (*p != '&') {
      size_t length = static_cast<size_t>(next - p);
      // Stops before a character that would not fit whole, leaving one byte for the terminating
      // zero.
      if (used + length >= capacity) break;
      std::memcpy(out + used, p, length);
      used += length;
    }
    p = next;
  }
  out[used] = 0;
}
