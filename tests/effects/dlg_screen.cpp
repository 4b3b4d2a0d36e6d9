/*
 * Gives the dialog cases their pixels, from the document or from the screen, and their input, as
 * injected mouse events or as messages. Mouse input reaches whatever window lies under the cursor,
 * so a drag first waits for the right one. A leak check wraps a whole group of cases and compares
 * process-wide counts before and after.
 */
#include "tests/effects/dlg_screen.h"

#include <gtest/gtest.h>

#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

std::vector<Bgr> BasePixels(DocCanvas& canvas) {
  std::vector<Bgr> out;
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) out.push_back(canvas.GetColor(0, x, y));
  return out;
}

std::vector<COLORREF> CentredPixels(HWND view, int side, int step) {
  RECT rc;
  GetClientRect(view, &rc);
  // A 100-pixel image in a 200-pixel client area starts at 50; an odd remainder is rounded down.
  const int x0 = (rc.right - side) / 2, y0 = (rc.bottom - side) / 2;
  HDC dc = GetDC(view);
  std::vector<COLORREF> out;
  for (int y = 0; y < side; y += step)
    for (int x = 0; x < side; x += step) out.push_back(GetPixel(dc, x0 + x, y0 + y));
  ReleaseDC(view, dc);
  return out;
}

void MouseButton(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

void DragLeft(HWND control, POINT from, POINT to, HWND receiver) {
  ClientToScreen(control, &from);
  ClientToScreen(control, &to);
  // Gives up after about 3 s and drags anyway.
  for (int i = 0; i < 60; ++i) {
    HWND under = WindowFromPoint(from);
    if (under == control || (receiver && under == receiver)) break;
    Sleep(50);
  }
  SetCursorPos(from.x, from.y);
  Sleep(50);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  Sleep(300);
  SetCursorPos((from.x + to.x) / 2, (from.y + to.y) / 2);
  Sleep(100);
  SetCursorPos(to.x, to.y);
  Sleep(150);
  MouseButton(MOUSEEVENTF_LEFTUP);
  Sleep(100);
}

void PanelCommand(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void CloseByButtonOrBox(HWND outer, HWND panel, int i) {
  if (i % 2)
    dlgdrv::PressButton(panel, IDC_CRCT_CLOSE);
  else
    dlgdrv::PressClose(outer);
}

void ExpectNothingLeaks(const std::function<void()>& cases) {
  const int images = g_Vms.LiveImages();
  DWORD handles = 0, handlesAfter = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  cases();
  // Images must match exactly, while the handle count covers the whole process and may grow by up
  // to 8.
  EXPECT_EQ(g_Vms.LiveImages(), images);
  GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
  EXPECT_LE(handlesAfter, handles + 8) << "thread handles are closed";
}
