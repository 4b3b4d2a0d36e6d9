#include "frame/bars/tool_bar_table.h"

#include <cstring>

#include "core/base/dbcs.h"

const ToolBarEntry kToolBarTable[kToolBarButtons + 1] = {
    {10002, "tb_new"},     // new image
    {10003, "tb_open"},    // open
    {10019, "tb_twain"},   // input from a digital camera
    {10004, "tb_save"},    // save
    {10016, "tb_catalog"}, // file-list companion program
    {10005, "tb_print"},   // print
    {-2, nullptr},
    {14010, "tb_undo"},
    {14012, "tb_redo"},
    {14000, "tb_copy"},
    {14001, "tb_paste"},
    {14013, "tb_ppaste"},  // material folder
    {-2, nullptr},
    {11014, "tb_zmp"},     // zoom in
    {11015, "tb_zmm"},     // zoom out
    {-1, nullptr},
    {kToolBarEnd, nullptr},
};

namespace {
constexpr int kUndo = 14010, kRedo = 14012, kPaste = 14001, kZoomIn = 11014, kZoomOut = 11015;
constexpr double kZoomMin = 10, kZoomMax = 1000;
}  // namespace

int ToolBarIsSeparator(int command) { return command == -1 || command == -2; }

int ToolBarFindCommand(int command) {
  if (ToolBarIsSeparator(command)) return -1;
  for (int i = 0; kToolBarTable[i].command != kToolBarEnd; ++i)
    if (kToolBarTable[i].command == command) return i;
  return -1;
}

void ToolBarLayout(const int32_t* shown, ToolBarSlot slots[kToolBarButtons]) {
  int x = 2;
  for (int i = 0; i < kToolBarButtons; ++i) {
    slots[i] = ToolBarSlot{0, 0, 0, 0};
    if (ToolBarIsSeparator(kToolBarTable[i].command)) {
      x += kToolBarSeparatorWidth;
    } else if (shown[i] == 1) {
      slots[i] = ToolBarSlot{x, 2, kToolBarButtonSize, kToolBarButtonSize};
      x += kToolBarButtonSize;
    }
  }
}

int ToolBarGreyWithCanvas(int command, const ToolBarCanvasState& state) {
  if (command == kPaste) return !state.clipHasDib;
  if (!state.canvasUsable) return 0;
  switch (command) {
    case kUndo: return !state.canUndo;
    case kRedo: return !state.canRedo;
    case kZoomOut: return state.zoom <= kZoomMin;
    case kZoomIn: return state.zoom >= kZoomMax;
    default: return 0;
  }
}

void ToolBarBitmapName(const char* base, int grey, int pressed, int hot, char* out, size_t capacity) {
  if (!capacity) return;
  const char* suffix = grey ? "___" : pressed ? "__" : hot ? "_" : "";
  size_t used = DbcsCopy(out, capacity, base ? base : "");
  DbcsCopy(out + used, capacity - used, suffix);
}

namespace {
// "(&" + one character + ")" at text.
bool IsMnemonic(const char* text) {
  if (text[0] != '(' || text[1] != '&' || !text[2]) return false;
  return *DbcsNext(text + 2) == ')';
}
}  // namespace

void ToolBarMenuLabel(const char* text, char* out, size_t capacity) {
  if (!capacity) return;
  size_t used = 0;
  for (const char* p = text ? text : ""; *p;) {
    if (std::strncmp(p, "...", 3) == 0 || *p == '\t' || IsMnemonic(p)) break;
    const char* next = DbcsNext(p);
    if (*p != '&') {
      size_t length = static_cast<size_t>(next - p);
      if (used + length >= capacity) break;
      std::memcpy(out + used, p, length);
      used += length;
    }
    p = next;
  }
  out[used] = 0;
}
