// Docking of the floating panels: a panel dropped with its top edge on
// another panel's bottom edge, left edges aligned, hangs under it; a column
// of docked panels moves with its top panel, closes up when a member leaves
// it and shares one width. The table keeps at most 9 panels; each panel
// reports its creation, moves, resizes and destruction.
//
// c_PalDock holds the rules over a host that knows the windows, so that
// they run without any; the Windows functions at the end serve the
// program's panels.
#pragma once

#include <cstdint>

struct PalDockRect {
  int left, top, right, bottom;  // screen coordinates of the window rectangle
};

// What the docking asks of the windows: their rectangles, moves, and the
// state of Shift and Ctrl.
class PalDockHost {
 public:
  virtual ~PalDockHost() = default;
  virtual bool GetRect(void* panel, PalDockRect* rect) = 0;
  // Moves and sizes a panel; the panel reports the move back (Relink).
  virtual void Move(void* panel, int x, int y, int width, int height) = 0;
  virtual bool ShiftHeld() = 0;
  virtual bool CtrlHeld() = 0;
};

class c_PalDock {
 public:
  static constexpr int kSlots = 9;
  // Edges touch when they are less than this many pixels apart.
  static constexpr int kTouch = 8;

  explicit c_PalDock(PalDockHost& host) : m_host(host) {}

  // Registers a created and placed panel; 0 when it already is or all slots
  // are taken.
  int Add(void* panel);
  // After a move: links the panel under the panel whose bottom its top
  // touches and the panels whose tops touch its bottom under the bottom of
  // its chain, then lays out the chains that changed. A panel dropped
  // between two docked panels is inserted between them; one dropped under a
  // panel of its own chain leaves that part of the chain above it. Every
  // panel has at most one panel under it and no chain closes on itself.
  void Relink(void* panel);
  // After a resize: the panel's chain takes its new width. 0 for a panel not
  // in the table.
  int Resize(void* panel);
  // At destruction: 1 when a panel was docked under it, which becomes the
  // top of a chain of its own.
  int Remove(void* panel);
  // Swaps one panel's handle for another's in the table and the links; 0
  // when the old one is not registered.
  int Replace(void* oldPanel, void* newPanel);

  int Index(void* panel) const;       // slot, or -1
  int IndexBelow(void* panel) const;  // slot of the first panel docked under it, or -1
  void* UpperOf(void* panel) const;   // the panel it hangs under, or null
  // Lays out the panel's chain: each member under its upper neighbour at
  // the chain's common width; nothing while Shift is held.
  void Restack(void* panel);

 private:
  struct Slot {
    void* panel;
    void* upper;
    int width;
    int busy;
  };
  bool Touch(const PalDockRect& upper, const PalDockRect& lower) const;
  void MoveBusy(int slot, int x, int y, int width, int height);
  // The last panel of the chain that starts at the panel.
  void* BottomOf(void* panel) const;
  // True when the panel is the top or hangs, at any depth, under it.
  bool Hangs(void* panel, void* top) const;

  PalDockHost& m_host;
  Slot m_slots[kSlots] = {};
  void* m_resizing = nullptr;
};

#ifdef _WIN32
#include <windows.h>

// The program's docking table over its windows.
int PalDockAdd(HWND panel);
void PalDockRelink(HWND panel);
int PalDockResize(HWND panel);
int PalDockRemove(HWND panel);
// A panel's report of its new place and size (WM_WINDOWPOSCHANGED): a new
// size is taken first, so that a move and a resize in one step keep the new
// width; then a move relinks.
void PalDockPosChanged(HWND panel, const WINDOWPOS* pos);
#endif
