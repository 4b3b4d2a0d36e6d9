// The docking table of the program's floating panels over their windows.
#include "frame/controls/pal_dock.h"

namespace {

class WindowHost : public PalDockHost {
 public:
  // On failure, for example when the window is already destroyed, the rectangle is left as the
  // caller had it.
  bool GetRect(void* panel, PalDockRect* rect) override {
    RECT r;
    if (!GetWindowRect(static_cast<HWND>(panel), &r)) return false;
    *rect = PalDockRect{r.left, r.top, r.right, r.bottom};
    return true;
  }
  void Move(void* panel, int x, int y, int width, int height) override {
    // MoveWindow sends the panel its WM_WINDOWPOSCHANGED before it returns, so the table can be
    // entered again from inside its own call to Move.
    MoveWindow(static_cast<HWND>(panel), x, y, width, height, TRUE);
  }
  // A negative result means that the key is down, as of the last message taken from the queue.
  bool ShiftHeld() override { return GetKeyState(VK_SHIFT) < 0; }
  bool CtrlHeld() override { return GetKeyState(VK_CONTROL) < 0; }
};

// Defined before the table that refers to it, and therefore destroyed after it.
WindowHost g_host;
c_PalDock g_dock(g_host);

}  // namespace

int PalDockAdd(HWND panel) { return g_dock.Add(panel); }
void PalDockRelink(HWND panel) { g_dock.Relink(panel); }
int PalDockResize(HWND panel) { return g_dock.Resize(panel); }
int PalDockRemove(HWND panel) { return g_dock.Remove(panel); }

void PalDockPosChanged(HWND panel, const WINDOWPOS* pos) {
  if (!pos) return;
  if (!(pos->flags & SWP_NOSIZE)) g_dock.Resize(panel);
  if (!(pos->flags & SWP_NOMOVE)) g_dock.Relink(panel);
}
