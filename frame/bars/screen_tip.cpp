#include "frame/bars/screen_tip.h"

#include <algorithm>

#include "core/base/dbcs.h"
#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/text_draw.h"

c_ScreenTip g_ScreenTip;

namespace {
constexpr int kSaveBits = 24;
constexpr int kTextHeight = 14;
constexpr int kShadowOffset = 6;
constexpr int kTimerIdLimit = 30000;
}  // namespace

int c_ScreenTip::Init() {
  if (m_save.dc) return 1;
  if (!g_Dib.CreateDibSectionDc(kScreenTipSaveWidth, kScreenTipSaveHeight, kSaveBits, nullptr, &m_save)) {
    m_save = {};
    return 0;
  }
  m_saveWidth = kScreenTipSaveWidth;
  m_saveHeight = kScreenTipSaveHeight;
  return 1;
}

void c_ScreenTip::Release() {
  if (m_save.dc) g_Dib.ReleaseDibSectionDc(&m_save);
  m_save = {};
  m_saveWidth = m_saveHeight = 0;
}

void c_ScreenTip::FitSaveArea(int width, int height) {
  int needWidth, needHeight;
  if (m_save.dc && !ScreenTipSaveNeeds(m_saveWidth, m_saveHeight, width, height, &needWidth, &needHeight)) return;
  if (!m_save.dc) ScreenTipSaveNeeds(0, 0, width, height, &needWidth, &needHeight);
  DibSectionDc larger = {};
  if (!g_Dib.CreateDibSectionDc(needWidth, needHeight, kSaveBits, nullptr, &larger)) return;
  Release();
  m_save = larger;
  m_saveWidth = needWidth;
  m_saveHeight = needHeight;
}

int c_ScreenTip::Show(HWND, POINT point, const char* text) {
  if (++m_count == 0) m_count = 1;
  DbcsCopy(m_text, sizeof(m_text), text ? text : "");

  HDC screen = GetDC(nullptr);
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(screen, m_text, lstrlenA(m_text), &extent);
  m_box = ScreenTipPlace(point.x, point.y, extent.cx, extent.cy, g_AppState.screenWidth, g_AppState.screenHeight);
  const int x = m_box.x, y = m_box.y, w = m_box.width, h = m_box.height;

  FitSaveArea(w, h);
  if (m_save.dc) BitBlt(m_save.dc, 0, 0, std::min(w, m_saveWidth), std::min(h, m_saveHeight), screen, x, y, SRCCOPY);

  GdiFillRect(screen, x + kShadowOffset, y + kShadowOffset, x + w - 1, y + h - 1, RGB(0, 0, 0));
  GdiRaisedBox(screen, x, y, x + w - kShadowOffset, y + h - kShadowOffset, RGB(255, 255, 255));
  DrawTextAt(screen, x + 2, y + 2, kTextHeight, m_text, RGB(0, 0, 0), nullptr, nullptr);
  ReleaseDC(nullptr, screen);
  return m_count;
}

void c_ScreenTip::Restore() {
  if (!m_save.dc) return;
  HDC screen = GetDC(nullptr);
  BitBlt(screen, m_box.x, m_box.y, std::min(m_box.width, m_saveWidth), std::min(m_box.height, m_saveHeight), m_save.dc,
         0, 0, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

void c_ScreenTip::BeginHover(HWND button, HWND* holder, int* timerId) {
  SetCapture(button);
  *holder = button;
  if (*timerId != -1) return;
  for (int id = 0; id < kTimerIdLimit; ++id) {
    if (SetTimer(button, static_cast<UINT_PTR>(id), kHoverMs, nullptr)) {
      *timerId = id;
      return;
    }
    // A refused id leaves nothing running that could show a tooltip later.
    KillTimer(button, static_cast<UINT_PTR>(id));
  }
}

void c_ScreenTip::EndHover(int* shown, HWND* holder, int* timerId) {
  ReleaseCapture();
  if (*timerId != -1 && *holder) KillTimer(*holder, static_cast<UINT_PTR>(*timerId));
  *timerId = -1;
  *holder = nullptr;
  if (*shown) {
    Restore();
    *shown = 0;
  }
}
