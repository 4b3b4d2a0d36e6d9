// What the layer tool and the floating paste ask of the frame beyond the
// paint host: their popup menus, the yes-or-no question before a layer is
// deleted, the layer options dialog, the floating panels around a dialog,
// a press on a tool's palette button, making a plane current, the canvas's
// layer drag, the decorated-text rendering and the inverting outlines of
// display-window rectangles. The program's frame installs
// its answers at start-up; without them (the native build, tests that do
// not install their own) no menu or dialog opens, every question is
// answered No, and nothing is rendered.
#pragma once

struct CanvData;
struct c_Vms;

struct ToolFrameHost {
  // Opens the first submenu of the popup menu at that place among those the
  // start-up loads (kPopupPasteMenu and the others) at the cursor, owned by
  // the main frame, with the items of the greyed commands greyed; the chosen
  // command, or 0 when none was chosen.
  int (*popup)(int menu, const int* greyed, int greyedCount);
  // The program's message box with Yes and No; 1 for Yes.
  int (*askYesNo)(const char* text);
  // The modal layer options dialog for a plane.
  void (*layerOptions)(CanvData* canvas, int planeIndex);
  // Disables (0) or enables (1) the floating panels around a modal box.
  void (*enablePanels)(int enable);
  // Presses the tool palette's button of a tool, which switches to it.
  void (*pressTool)(int tool);
  // Makes a plane of the canvas current, with the colour panel, the title
  // and the picture refreshed.
  void (*selectPlane)(CanvData* canvas, int planeIndex);
  // The canvas's layer pick and drag with the left button at the cursor.
  void (*dragLayer)(CanvData* canvas);
  // Renders the decorated text of the text settings in its three pictures
  // (text, frame, backing paper; 0 for ink, 255 for none); 1, or 0 with
  // nothing handed out.
  int (*stickerRun)(int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing);
  // Draws the outline of the inclusive rectangle of display-window pixels
  // in the inverting raster mode; drawing it again restores the screen.
  void (*xorViewRect)(CanvData* canvas, int left, int top, int right, int bottom);
};

// The host in use, never null.
const ToolFrameHost* ToolFrameHostGet();
// Installs a host (null: the one that does nothing); returns the previous.
const ToolFrameHost* ToolFrameHostSet(const ToolFrameHost* host);
