/*
 * Keeps the palette's buttons in display order in one constant table and answers questions about
 * them by command, group or index. A group number becomes a single bit that is tested against each
 * row's groups byte, so a number outside the valid range matches no row. The layout walks the
 * whole table, while the grey and click tests need just an index and the canvas's current plane.
 * Nothing here holds state, so the functions can be called in any order.
 */
#include "frame/bars/tool_palette_table.h"

#include "res/ids.h"

namespace {
constexpr uint8_t kG0 = 1, kG1 = 2, kG2 = 4, kG3 = 8, kAll = 15;
constexpr int kTop = 16, kLeft = 6, kStep = 23, kGap = 12;
}  // namespace

// The row order is the order on screen and the index is also the button's child id, so a row
// inserted in the middle renumbers all that follow. Keep kPaletteButtons equal to the number of
// rows: missing rows would be zero-filled and would not count as separators.
const PaletteEntry kPaletteTable[kPaletteButtons] = {
    {CMD_TOOL_LAYER, "tb2_select", kAll, 1, IDS_TIP_LAYER_SELECT},
    {CMD_TOOL_HAND, "tb2_hand", kAll, 1, IDS_TIP_HAND},
    {-1, nullptr, 0, 0, 0},
    {CMD_TOOL_CLONE, "tb2_cl", kG1, 0, IDS_TIP_CLONE},
    {-1, nullptr, 0, 0, 0},
    {CMD_CRCT_EFFECT, "tb2_effect", kG2, 0, IDS_TIP_EFFECT},
    {CMD_CRCT_COMPOSITE, "tb2_mix", kG2, 0, IDS_TIP_COMPOSITE},
    {-1, nullptr, 0, 0, 0},
    {CMD_CRCT_DODGE, "tb2_ooi", kG0, 0, IDS_TIP_DODGE},
    {CMD_CRCT_BURN, "tb2_yaki", kG0, 0, IDS_TIP_BURN},
    {CMD_CRCT_TEMPERATURE, "tb2_ondo", kG0, 0, IDS_TIP_TEMPERATURE},
    {CMD_CRCT_CAMERA, "tb2_camera", kG0, 0, IDS_TIP_CAMERA},
    {-1, nullptr, 0, 0, 0},
    {CMD_TOOL_TRIM, "tb2_trim", kG0, 0, IDS_TIP_TRIM},
    {-1, nullptr, 0, 0, 0},
    {CMD_IMAGE_ROTATED_COPY, "tb2_rtt", kG1, 0, IDS_TIP_ROTATE},
    {CMD_CRCT_LENS, "tb2_lens", kG1, 0, IDS_TIP_LENS},
    {CMD_CRCT_KEYSTONE, "tb2_trans", kG1, 0, IDS_TIP_KEYSTONE},
    {-1, nullptr, 0, 0, 0},
    {CMD_CRCT_AUTO, "tb2_auto", kG1, 0, IDS_TIP_AUTO},
    {CMD_CRCT_BRIGHTNESS, "tb2_brc", kG1, 0, IDS_TIP_BRIGHTNESS},
    {CMD_CRCT_FOCUS, "tb2_sharp", kG1, 0, IDS_TIP_FOCUS},
    {CMD_CRCT_CURVE, "tb2_crct", kG1, 0, IDS_TIP_CURVE},
    {-1, nullptr, 0, 0, 0},
    {CMD_TOOL_BRUSH, "tb2_pen", kG3, 1, IDS_TIP_BRUSH},
    {CMD_TOOL_RAINBOW, "tb2_rbw", kG3, 1, IDS_TIP_RAINBOW},
    {CMD_TOOL_BLUR, "tb2_low", kG3, 1, IDS_TIP_BLUR},
    {CMD_TOOL_SMUDGE, "tb2_drag", kG3, 1, IDS_TIP_SMUDGE},
    {CMD_TOOL_ERASER, "tb2_eraser", kG3, 1, IDS_TIP_ERASER},
    {-1, nullptr, 0, 0, 0},
    {CMD_TOOL_EYEDROPPER, "tb2_spoit", kG3, 1, IDS_TIP_EYEDROPPER},
    {-1, nullptr, 0, 0, 0},
    {CMD_IMAGE_TEXT, "tb2_text", kG3, 1, IDS_TIP_TEXT},
    {-1, nullptr, 0, 0, 0},
    {CMD_TOOL_RECT, "tb2_box", kG0 | kG1 | kG2, 1, IDS_TIP_RECT},
    {CMD_TOOL_ELLIPSE, "tb2_circle", kG0 | kG1 | kG2, 1, IDS_TIP_ELLIPSE},
    {CMD_TOOL_GRAD_ELLIPSE, "tb2_cgr", kG0 | kG1 | kG2, 1, IDS_TIP_GRAD_ELLIPSE},
    {CMD_TOOL_WIRE, "tb2_wire", kG0 | kG1 | kG2, 1, IDS_TIP_WIRE},
    {CMD_TOOL_BEZIER, "tb2_bezie", kG0 | kG1 | kG2, 1, IDS_TIP_BEZIER},
};

namespace {
// The range check also keeps the shift valid. Group 2 gives 4; group -1 or 4 gives 0.
uint8_t GroupBit(int group) { return group >= 0 && group < kPaletteGroups ? static_cast<uint8_t>(1u << group) : 0; }
bool IsSeparator(const PaletteEntry& e) { return e.command == -1; }
// Plane 16 is the colour plane of layer 2, since 16 % 8 is 0; plane 17 is a mask plane of the same
// layer.
bool OnMaskPlane(int canvasActive, int curPlane) { return canvasActive && curPlane % 8 != 0; }
}  // namespace

int ToolBar2FindTool(int command) {
  // Separators carry -1 as their command, so without this test a search for -1 would return the
  // first separator, index 2.
  if (command == -1) return -1;
  for (int i = 0; i < kPaletteButtons; ++i)
    if (kPaletteTable[i].command == command) return i;
  return -1;
}

// The first row belongs to all four groups, so with this table each valid group yields
// CMD_TOOL_LAYER.
int ToolBar2FirstOfGroup(int group) {
  const uint8_t bit = GroupBit(group);
  for (const PaletteEntry& e : kPaletteTable)
    if (e.groups & bit) return e.command;
  return -1;
}

int ToolBar2InGroup(int command, int group) {
  const int index = ToolBar2FindTool(command);
  return index >= 0 && (kPaletteTable[index].groups & GroupBit(group)) ? 1 : 0;
}

// For group 1 the first two buttons stand at 16 and 39, the separator moves y from 62 to 74 for
// the clone button, and the next one moves it from 97 to 109. The separators between the hidden
// rows after that add nothing, so the rotate button stands at 109.
void PaletteLayout(int group, ToolBarSlot slots[kPaletteButtons]) {
  const uint8_t bit = GroupBit(group);
  int y = kTop;
  bool gapPlaced = false;
  for (int i = 0; i < kPaletteButtons; ++i) {
    const PaletteEntry& e = kPaletteTable[i];
    slots[i] = ToolBarSlot{0, 0, 0, 0};
    if (e.groups & bit) {
      slots[i] = ToolBarSlot{kLeft, y, kPaletteButtonWidth, kPaletteButtonHeight};
      y += kStep;
      gapPlaced = false;
    }
    if (IsSeparator(e) && !gapPlaced) {
      y += kGap;
      gapPlaced = true;
    }
  }
}

int PaletteGrey(int canvasActive, int curPlane, int index) {
  // Without a canvas a valid button is grey, yet PaletteRefusesClick returns 0 for it; the two
  // answers differ in this case.
  if (!canvasActive) return 1;
  return PaletteRefusesClick(canvasActive, curPlane, index);
}

int PaletteRefusesClick(int canvasActive, int curPlane, int index) {
  if (index < 0 || index >= kPaletteButtons) return 1;
  return OnMaskPlane(canvasActive, curPlane) && !kPaletteTable[index].onMask ? 1 : 0;
}

int PaletteTabTool(int currentTool, int group) {
  // The result is also -1 when the group itself is out of range, so the tool stays then too.
  return ToolBar2InGroup(currentTool, group) ? -1 : ToolBar2FirstOfGroup(group);
}
