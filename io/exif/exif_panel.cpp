// The Exif panel: a floating panel that lists the Exif data of the active
// canvas in rows of a label and a value. Three windows: the panel dialog
// with its caption strip, the row host with 200 owner-drawn cells (cell 2r
// the label of row r, cell 2r + 1 its value) and a column splitter. The
// rows themselves come from exif_rows.cpp.
#include <windows.h>

#include <cstring>
#include <vector>

#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/pal_dock.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "io/exif/exif.h"
#include "io/exif/exif_rows.h"
#include "res/ids.h"
#include "tools/input/input.h"

namespace {
constexpr int kCellCount = 2 * kExifPanelRowMax;
constexpr int kRowHeight = 20;
constexpr int kCaptionHeight = 12;
constexpr int kSplitterWidth = 4;
constexpr int kColumnMin = 32;
// A label column narrower than this shows three letters of a label at most:
// a stored width below it (0 in fresh settings, 32 once a layout kept it
// there) is not the user's choice, and the panel opens with the column
// fitted to its longest label instead.
constexpr int kColumnUsable = 64;
// A cell's text box: inset so from the cell's left, right, top and bottom.
constexpr int kCellLeft = 12, kCellRight = 16, kCellInsetY = 4;
// The panel's top stays this far above the bottom of the screen.
constexpr int kScreenBottomKeep = 64;
constexpr int kMinTrackWidth = 128, kMinTrackHeight = 64;
constexpr int kCellTextMax = 79;

constexpr COLORREF kCaptionColour = RGB(180, 195, 210);
constexpr COLORREF kLabelColour = RGB(185, 208, 222);
constexpr COLORREF kValueColour = RGB(245, 248, 249);

struct PanelState {
  HWND host;
  HWND splitter;
  HWND cells[kCellCount];
  int rows;    // 0: nothing to show
  int scroll;  // pixels
  int total;   // kRowHeight x rows
  int page;
  bool fitLabels;  // the label column takes its longest label's width when rows come
};
PanelState g_panel;

int& LabelWidth() { return g_EnvData.exifSplit; }

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

void SizeToClient(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
}

// ---- The panel ------------------------------------------------------------

BOOL PanelInit(HWND dialog) {
  g_panel.host = CreateWindowExA(0, "ExifDlgBaseClass", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 0, 0, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_EXIF_ROWS)),
                                 GetModuleHandleA(nullptr), nullptr);
  // The saved placement, kept on the screen.
  RECT r;
  GetWindowRect(dialog, &r);
  int left = static_cast<short>(LOWORD(g_EnvData.exifPanelPos));
  int top = static_cast<short>(HIWORD(g_EnvData.exifPanelPos));
  int width = LOWORD(g_EnvData.exifPanelSize), height = HIWORD(g_EnvData.exifPanelSize);
  if (width <= 0 || height <= 0) {
    width = r.right - r.left;
    height = r.bottom - r.top;
  }
  if (left + width > ScreenWidth()) left = ScreenWidth() - width;
  if (top > ScreenHeight() - kScreenBottomKeep) top = ScreenHeight() - kScreenBottomKeep;
  // (The new size's layout keeps the stored width within the panel first.)
  const int stored = LabelWidth();
  SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(dialog, &r);
  g_panel.fitLabels = stored < kColumnUsable || stored > r.right - kColumnMin;
  PalDockAdd(dialog);
  if (CanvData* canvas = CanvGetActive())
    PostMessageA(dialog, kExifPanelNotice, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(canvas->hCanvas));
  GetClientRect(dialog, &r);
  PostMessageA(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
  return TRUE;
}

void PanelLayout(HWND dialog, int width, int height) {
  MoveWindow(GetDlgItem(dialog, IDC_EXIF_CAPTION), 0, 0, width, kCaptionHeight, TRUE);
  if (g_panel.host) MoveWindow(g_panel.host, 0, kCaptionHeight, width, height - kCaptionHeight, TRUE);
  if (LabelWidth() < kColumnMin) LabelWidth() = kColumnMin;
  if (LabelWidth() > width - kColumnMin) LabelWidth() = width - kColumnMin;
}

void PanelPaintCaption(HWND dialog) {
  PaintOverChildren(dialog);
  HWND strip = GetDlgItem(dialog, IDC_EXIF_CAPTION);
  if (!strip) return;
  RefreshWindow(strip);
  RECT r;
  GetClientRect(strip, &r);
  HDC dc = GetDC(strip);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, kCaptionColour);
  ScrRowShadeRect(dc, 0, 0, r.right - 1, r.bottom - 1, 255, 255, 255, 0);
  DrawTextFit(dc, r, LoadStr(IDS_EXIF_TITLE), RGB(0, 0, 0), nullptr, 0, 0, 0);
  ReleaseDC(strip, dc);
}

// Moves the panel by a dotted outline that follows the cursor while the
// left button is held.
void PanelDrag(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  POINT start, now;
  GetCursorPos(&start);
  HDC dc = GetDC(nullptr);
  int x = r.left, y = r.top;
  GdiXorStyleRect(dc, x, y, x + width - 1, y + height - 1, PS_DOT);
  while (g_Input.InputLButton()) {
    GetCursorPos(&now);
    const int nx = r.left + now.x - start.x, ny = r.top + now.y - start.y;
    if (nx == x && ny == y) continue;
    GdiXorStyleRect(dc, x, y, x + width - 1, y + height - 1, PS_DOT);
    x = nx;
    y = ny;
    GdiXorStyleRect(dc, x, y, x + width - 1, y + height - 1, PS_DOT);
  }
  GdiXorStyleRect(dc, x, y, x + width - 1, y + height - 1, PS_DOT);
  ReleaseDC(nullptr, dc);
  if (y > ScreenHeight() - kScreenBottomKeep) y = ScreenHeight() - kScreenBottomKeep;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PanelDestroy(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  g_EnvData.exifPanelPos = static_cast<int32_t>(MAKELONG(r.left, r.top));
  g_EnvData.exifPanelSize = static_cast<int32_t>(MAKELONG(r.right - r.left, r.bottom - r.top));
  if (g_hExifPanel == dialog) g_hExifPanel = nullptr;
  PalDockRemove(dialog);
  g_panel = PanelState{};
}

// ---- The rows -------------------------------------------------------------

LRESULT RowsCreate(HWND host) {
  g_panel.host = host;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kCellCount; ++i) {
    g_panel.cells[i] = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, 0, 0,
                                       0, 0, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), instance, nullptr);
    if (!g_panel.cells[i]) return -1;
  }
  g_panel.splitter = CreateWindowExA(0, "ExifGridClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_EXIF_SPLITTER)), instance,
                                     nullptr);
  return g_panel.splitter ? 0 : -1;
}

// The label column's width that shows the longest label whole, as a cell
// draws it, within the row host's width less a value column's least.
int FittedLabelWidth(int hostWidth) {
  HDC dc = GetDC(g_panel.host);
  int widest = 0;
  for (int r = 0; r < g_panel.rows; ++r) {
    char text[kCellTextMax + 1] = "";
    GetWindowTextA(g_panel.cells[2 * r], text, sizeof(text));
    SIZE size = {0, 0};
    if (text[0]) TextMeasure(dc, nullptr, 0, kRowHeight - 2 * kCellInsetY, text, &size, 0);
    if (size.cx > widest) widest = size.cx;
  }
  ReleaseDC(g_panel.host, dc);
  // (The text is drawn only when it is narrower than its box.)
  int w = kCellLeft + widest + 1 + kCellRight;
  if (w > hostWidth - kColumnMin) w = hostWidth - kColumnMin;
  return w < kColumnMin ? kColumnMin : w;
}

void RowsFill(const uint8_t* block, int32_t size) {
  const std::vector<ExifPanelRow> rows = ExifPanelRows(block, static_cast<size_t>(size));
  for (size_t r = 0; r < rows.size(); ++r) {
    SetWindowTextA(g_panel.cells[2 * r], rows[r].label.c_str());
    SetWindowTextA(g_panel.cells[2 * r + 1], rows[r].value.c_str());
  }
  g_panel.rows = static_cast<int>(rows.size());
}

void RowsSetDoc(HWND host, LPARAM canvasWindow) {
  // The window comes in a message that any process may send: it is read
  // only when it is one of the open canvas windows.
  CanvData* canvas = CanvOfOpenWindow(reinterpret_cast<HWND>(canvasWindow));
  for (HWND cell : g_panel.cells) MoveWindow(cell, 0, 0, 0, 0, FALSE);
  g_panel.rows = 0;
  if (canvas && !canvas->closing && canvas->exifSize >= 1 && canvas->exifBlock)
    RowsFill(canvas->exifBlock, canvas->exifSize);
  g_panel.scroll = g_panel.total = g_panel.page = 0;
  SizeToClient(host);
  InvalidateRect(host, nullptr, TRUE);
}

void RowsLayout(HWND host, int width, int height) {
  if (g_panel.rows == 0) {
    MoveWindow(g_panel.splitter, 0, 0, 0, 0, TRUE);
    MoveWindow(g_panel.cells[0], 0, 0, width, kRowHeight, TRUE);
    SetScrollBar(host, SB_VERT, 0, 0, 0, 0);
    return;
  }
  // The first layout at the host's size with rows fits the column when the
  // stored width was unusable.
  if (g_panel.fitLabels && width > 2 * kColumnMin) {
    LabelWidth() = FittedLabelWidth(width);
    g_panel.fitLabels = false;
  }
  const int w = LabelWidth();
  g_panel.page = height;
  g_panel.total = kRowHeight * g_panel.rows;
  const int last = g_panel.total > g_panel.page ? g_panel.total - g_panel.page : 0;
  if (g_panel.scroll > last) g_panel.scroll = last;
  if (g_panel.scroll < 0) g_panel.scroll = 0;
  for (int r = 0; r < g_panel.rows; ++r) {
    const int y = kRowHeight * r - g_panel.scroll;
    MoveWindow(g_panel.cells[2 * r], 0, y, w, kRowHeight, TRUE);
    MoveWindow(g_panel.cells[2 * r + 1], w + kSplitterWidth, y, width - w - kSplitterWidth, kRowHeight, TRUE);
  }
  SetScrollBar(host, SB_VERT, 0, g_panel.total, g_panel.page, g_panel.scroll);
  MoveWindow(g_panel.splitter, w, 0, kSplitterWidth, height, TRUE);
}

void RowsDrawCell(const DRAWITEMSTRUCT* item) {
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kValueColour);
  char text[kCellTextMax + 1] = "";
  if (g_panel.rows > 0) {
    const bool label = item->CtlID % 2 == 0;
    GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, label ? kLabelColour : kValueColour);
    GetWindowTextA(item->hwndItem, text, sizeof(text));
  } else {
    GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kLabelColour);
    std::strncpy(text, LoadStr(IDS_NO_EXIF), kCellTextMax);
  }
  const RECT box = {r.left + kCellLeft, r.top + kCellInsetY, r.right - kCellRight, r.bottom - kCellInsetY};
  DrawTextEllipsis(item->hDC, box, text, RGB(0, 0, 0), nullptr, 0, 0, 0);
}

void RowsScroll(HWND host, int code, int thumb) {
  int delta = 0;
  switch (code) {
    case SB_LINEUP: delta = -1; break;
    case SB_LINEDOWN: delta = 1; break;
    case SB_PAGEUP: delta = -4; break;
    case SB_PAGEDOWN: delta = 4; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: delta = thumb - g_panel.scroll; break;
    case SB_TOP: delta = -g_panel.scroll; break;
    case SB_BOTTOM: delta = g_panel.total - g_panel.page - g_panel.scroll; break;
    default: break;
  }
  const int last = g_panel.total - g_panel.page;
  if (g_panel.scroll + delta > last) delta = last - g_panel.scroll;
  if (g_panel.scroll + delta < 0) delta = -g_panel.scroll;
  if (delta == 0) return;
  ScrollWindow(host, 0, -delta, nullptr, nullptr);
  g_panel.scroll += delta;
  SetScrollBar(host, SB_VERT, 0, g_panel.total, g_panel.page, g_panel.scroll);
  MoveWindow(g_panel.splitter, LabelWidth(), 0, kSplitterWidth, g_panel.page, TRUE);
}

bool IsWheel(UINT message) {
  return message == WM_MOUSEWHEEL || (g_AppState.wheelMessage && message == static_cast<UINT>(g_AppState.wheelMessage));
}

void RowsWheel(HWND host, UINT message, WPARAM wParam) {
  const int turn = message == WM_MOUSEWHEEL ? GET_WHEEL_DELTA_WPARAM(wParam) : static_cast<int>(wParam);
  RowsScroll(host, turn > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

// ---- The splitter -----------------------------------------------------------

void GridPaint(HWND splitter) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(splitter, &ps);
  RECT r;
  GetClientRect(splitter, &r);
  GdiSunkenBox(dc, 0, 0, r.right - 1, r.bottom - 1, kLabelColour);
  EndPaint(splitter, &ps);
}

// Drags the splitter by an inverted outline that follows the cursor
// horizontally; the label column takes the new width.
void GridDrag(HWND splitter) {
  RECT r;
  GetWindowRect(splitter, &r);
  POINT start, now;
  GetCursorPos(&start);
  HDC dc = GetDC(nullptr);
  int dx = 0;
  GdiXorRect(dc, r.left, r.top, r.right - 1, r.bottom - 1);
  while (g_Input.InputLButton()) {
    GetCursorPos(&now);
    if (now.x - start.x == dx) continue;
    GdiXorRect(dc, r.left + dx, r.top, r.right - 1 + dx, r.bottom - 1);
    dx = now.x - start.x;
    GdiXorRect(dc, r.left + dx, r.top, r.right - 1 + dx, r.bottom - 1);
  }
  GdiXorRect(dc, r.left + dx, r.top, r.right - 1 + dx, r.bottom - 1);
  ReleaseDC(nullptr, dc);
  RECT cell;
  GetWindowRect(g_panel.cells[0], &cell);
  RECT host;
  GetClientRect(g_panel.host, &host);
  int w = r.left - cell.left + dx;
  // The column stays inside the row host; the panel's next layout brings it
  // back to at least kColumnMin.
  if (w > host.right - kSplitterWidth) w = host.right - kSplitterWidth;
  if (w < 0) w = 0;
  LabelWidth() = w;
  SizeToClient(g_panel.host);
}
}  // namespace

INT_PTR CALLBACK ExifPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return PanelInit(dialog);
    case WM_SIZE: PanelLayout(dialog, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: PanelPaintCaption(dialog); return TRUE;
    case WM_LBUTTONDOWN: PanelDrag(dialog); return TRUE;
    case WM_GETMINMAXINFO: {
      MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = kMinTrackWidth;
      info->ptMinTrackSize.y = kMinTrackHeight;
      return TRUE;
    }
    case WM_DESTROY: PanelDestroy(dialog); return FALSE;
    // The panel docks with the other floating panels.
    case WM_WINDOWPOSCHANGED:
      PalDockPosChanged(dialog, reinterpret_cast<const WINDOWPOS*>(lParam));
      return FALSE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      if (g_hFrameWnd) {
        SendMessageA(g_hFrameWnd, WM_COMMAND, CMD_VIEW_EXIF_PANEL, 0);
      } else {
        DestroyWindow(dialog);
      }
      return TRUE;
    default: break;
  }
  if (message == kExifPanelNotice || IsWheel(message)) {
    if (g_panel.host) SendMessageA(g_panel.host, message, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK ExifDlgBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return RowsCreate(window);
    case WM_SIZE: RowsLayout(window, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_DRAWITEM: RowsDrawCell(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_VSCROLL: RowsScroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    default: break;
  }
  if (message == kExifPanelNotice) {
    RowsSetDoc(window, lParam);
    return 0;
  }
  if (IsWheel(message)) {
    RowsWheel(window, message, wParam);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ExifGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: GridPaint(window); return 0;
    case WM_LBUTTONDOWN: GridDrag(window); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
