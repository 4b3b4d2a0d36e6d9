#include "frame/main/owned_above.h"

#include <vector>

#include "frame/controls/command_gate.h"
#include "frame/controls/test_hook.h"
#include "frame/main/frame_wnd.h"

namespace {

bool g_asked = false;  // a check is posted or waits for the gate

}  // namespace

void FrameOwnedAboveSoon(HWND frame) {
  if (g_asked) return;
  g_asked = PostMessageA(frame, kFrameOwnedAboveMsg, 0, 0) != FALSE;
}

int FrameOwnedAbove(HWND frame) {
  // The frame comes above its panels when the dialog is destroyed, after
  // the dialog's loop has served the activation that asked for the check:
  // inside a loop or a running command the check waits until both have
  // ended.
  if (CommandGateBusy()) {
    CommandGateHold(frame, kFrameOwnedAboveMsg, 0, 0, kGateKeepOnce);
    g_asked = true;
    return 0;
  }
  g_asked = false;
  // The shown owned windows below the frame, from the highest down.
  std::vector<HWND> below;
  for (HWND w = GetWindow(frame, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetWindow(w, GW_OWNER) == frame && IsWindowVisible(w)) below.push_back(w);
  // Each goes to the top from the lowest up, so the highest ends highest.
  for (auto it = below.rbegin(); it != below.rend(); ++it)
    SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!below.empty()) TestHookLog("owned windows raised %d", static_cast<int>(below.size()));
  return static_cast<int>(below.size());
}
