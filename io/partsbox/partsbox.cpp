/*
 * Runs a modal dialog whose child grid window holds one cell window per listed file, all working
 * on the single g_PartsBox. Creating the grid builds the list and the cells and starts a timer. A
 * tick starts at most one loader thread, which writes a thumbnail into the cache, and a later tick
 * repaints that cell from the cache. A click records the path and enables OK. The list and the
 * cell table must stay unchanged while a loader runs, so destroying the grid stops the timer and
 * waits for the thread before freeing them.
 */
#include "io/partsbox/partsbox.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/dib/dib.h"
#include "core/dib/packed_dib.h"
#include "core/model/app_state.h"
#include "core/plat/modal_loop.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/files.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "io/partsbox/parts_grid.h"
#include "io/partsbox/parts_list.h"
#include "io/partsbox/thumb_cache.h"
#include "io/partsbox/thumb_names.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"

namespace {

constexpr int kButtonBar = 28;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kMinTrackWidth = 256;
constexpr int kMinTrackHeight = 128;
constexpr UINT kTimerPeriod = 50;
constexpr UINT kTimerIdLimit = 30000;
constexpr int kNameStrip = 14;
constexpr COLORREF kCellFace = RGB(245, 248, 249);
constexpr COLORREF kNameFace = RGB(185, 208, 222);
constexpr COLORREF kSelected = RGB(255, 0, 0);

// PartsBoxScroll hands the code of WM_VSCROLL to the grid arithmetic untranslated, so the two sets
// of numbers have to agree.
static_assert(kPartsLineUp == SB_LINEUP && kPartsLineDown == SB_LINEDOWN && kPartsPageUp == SB_PAGEUP &&
                  kPartsPageDown == SB_PAGEDOWN && kPartsThumbPosition == SB_THUMBPOSITION &&
                  kPartsThumbTrack == SB_THUMBTRACK && kPartsTop == SB_TOP && kPartsBottom == SB_BOTTOM,
              "the grid's scroll codes are the platform's");

struct PartsCell {
  HWND window;
  // Nonzero means the timer need not start a loader for this cell; it does not promise that a
  // thumbnail could be stored.
  volatile LONG loaded;  // written by the loader thread, read by the interface
};

// What one opening of the box works on, and the window's place kept for
// the run.
struct PartsBoxState {
  RECT place = {48, 48, 48 + 512, 48 + 400};
  char folder[kPartsSlotBytes + 2];
  char filter[kPartsSlotBytes];
  char caption[kPartsSlotBytes];
  char chosen[kPartsSlotBytes];
  HWND dialog;
  HWND grid;
  PartsList list;
  // Entry i belongs to path i of list, and the cell window's child id is the same i.
  std::vector<PartsCell> cells;
  PartsGrid layout;
  int selected = -1;
  UINT timer = 0;  // 0: none (ids start at 1)
  HANDLE loader;
  int loaderCell = -1;
};
// Static storage zeroes the members without an initialiser, so list.block is null when the first
// PartsListBuild frees the old list.
PartsBoxState g_PartsBox;

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// ---- The folder search ----------------------------------------------------

class Win32Search : public PartsSearch {
 public:
  // Overwrites m_find without closing it, so a search must be closed before the next one starts;
  // CollectExt does this on each path after First.
  bool First(const char* pattern, char* name, size_t capacity) override {
    m_find = FindFirstFileA(pattern, &m_data);
    return m_find != INVALID_HANDLE_VALUE && Take(name, capacity);
  }
  bool Next(char* name, size_t capacity) override {
    return m_find != INVALID_HANDLE_VALUE && FindNextFileA(m_find, &m_data) && Take(name, capacity);
  }
  void Close() override {
    if (m_find != INVALID_HANDLE_VALUE) FindClose(m_find);
    // Resetting the handle makes a second Close harmless and lets Next answer false after it.
    m_find = INVALID_HANDLE_VALUE;
  }

 private:
  bool Take(char* name, size_t capacity) {
    std::snprintf(name, capacity, "%s", m_data.cFileName);
    return true;
  }
  HANDLE m_find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA m_data;
};

// ---- The loader thread ----------------------------------------------------

DWORD WINAPI PartsBoxLoaderThread(void* parameter) {
  // The cell index travels in the pointer-sized parameter itself, so there is no memory to hand
  // over or free.
  const int index = static_cast<int>(reinterpret_cast<INT_PTR>(parameter));
  const char* path = PartsListPath(g_PartsBox.list, index);
  uint64_t previewSize = 0;
  PackedDib preview = PlugLoadPreview(g_hFrameWnd, path, &previewSize);
  if (!preview) preview = PlugDecodePreview(path, g_hFrameWnd, &previewSize);
  PackedDib thumbnail = nullptr;
  uint64_t thumbnailSize = 0;
  if (preview) {
    int width = 0, height = 0, bits = 0;
    PackedDibGetDims(preview, previewSize, &width, &height, &bits);
    if (width > 0 && height != 0) {
      // A negative height marks a bitmap stored top-down; the fit needs the plain size, so -600
      // counts as 600.
      int fitWidth = width, fitHeight = height < 0 ? -height : height;
      g_Dib.FitSize(width, fitHeight, kThumbWidth, kThumbHeight, &fitWidth, &fitHeight, 0);
      thumbnail = PackedDibResize(preview, previewSize, fitWidth, fitHeight, &thumbnailSize);
    }
    PackedDibFree(&preview);
  }
  // No preview (or no memory to shrink it): a black cell picture, so the
  // file can still be chosen.
  if (!thumbnail) thumbnail = PackedDibCreate(kThumbWidth, kThumbHeight, 32, &thumbnailSize);
  ThumbCacheStore(path, thumbnail, thumbnailSize, kPartsCacheNumber);
  PackedDibFree(&thumbnail);
  // Set last, after the store, and also when the store failed: otherwise the timer would start the
  // same file again and never reach the cells behind it. Repainting is left to PartsBoxOnTimer on
  // the interface thread.
  InterlockedExchange(&g_PartsBox.cells[static_cast<size_t>(index)].loaded, 1);
  return 0;
}

// Blocks until the loader has ended, then closes its handle. When the thread is already done, as
// when PartsBoxOnTimer calls, the loop is not entered and only the closing remains.
void PartsBoxWaitLoader() {
  PartsBoxState& box = g_PartsBox;
  if (!box.loader) return;
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  SetThreadPriority(box.loader, THREAD_PRIORITY_HIGHEST);
  DWORD code = STILL_ACTIVE;
  MSG message;
  // The loader returns 0, so its exit code cannot be mistaken for STILL_ACTIVE.
  while (GetExitCodeThread(box.loader, &code) && code == STILL_ACTIVE) {
    WaitForSingleObject(box.loader, 10);
    // Peeking delivers messages sent from other threads. Without it, a loader whose plug-in sends
    // a message to a window of this thread would wait for this thread while this thread waits for
    // it. PM_NOREMOVE leaves posted messages queued.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  CloseHandle(box.loader);
  box.loader = nullptr;
  SetCursor(old);
}

// Any running timer is killed first, so a call with stop 0 restarts it and the grid never has two.
void PartsBoxSetTimer(int stop) {
  PartsBoxState& box = g_PartsBox;
  if (box.timer) KillTimer(box.grid, box.timer);
  box.timer = 0;
  if (stop) return;
  // Id 0 is not tried: SetTimer answers a granted id, so 0 would read as a
  // refusal and leave a timer running that nothing kills.
  for (UINT id = 1; id < kTimerIdLimit; ++id) {
    if (SetTimer(box.grid, id, kTimerPeriod, nullptr)) {
      box.timer = id;
      return;
    }
  }
}

// One step of the loading: while a loader runs nothing happens; once it has ended, its cell is
// repainted and the next cell without a thumbnail gets a thread. Only one loader exists at a time,
// which is why a single handle and a single index are enough.
void PartsBoxOnTimer() {
  PartsBoxState& box = g_PartsBox;
  if (box.loader) {
    DWORD code = 0;
    if (GetExitCodeThread(box.loader, &code) && code == STILL_ACTIVE) return;
    PartsBoxWaitLoader();
    const int done = box.loaderCell;
    box.loaderCell = -1;
    if (done >= 0 && done < static_cast<int>(box.cells.size())) RefreshWindow(box.cells[static_cast<size_t>(done)].window);
  }
  const int count = static_cast<int>(box.cells.size());
  // Starts at the first visible cell so that what the user looks at comes first. With 100 cells
  // scrolled to cell 40, cells 40 to 99 are loaded in turn; 0 to 39 wait until the user scrolls
  // back.
  for (int i = PartsGridFirstVisibleCell(box.layout); i < count; ++i) {
    if (box.cells[static_cast<size_t>(i)].loaded) continue;
    box.loaderCell = i;
    box.loader = CreateThread(nullptr, 0, PartsBoxLoaderThread, reinterpret_cast<void*>(static_cast<INT_PTR>(i)),
                              0, nullptr);
    // Without a thread the cell's loaded flag stays 0, so a later tick tries again.
    if (!box.loader) box.loaderCell = -1;
    return;
  }
}

// ---- The grid -------------------------------------------------------------

void PartsBoxLayout(HWND grid) {
  PartsBoxState& box = g_PartsBox;
  RECT client;
  GetClientRect(grid, &client);
  // Recomputes rows and the first row for the new client size before any cell is placed, because
  // PartsGridCellPos and the scroll bar both read the result.
  PartsGridLayout(&box.layout, static_cast<int>(box.cells.size()), client.right, client.bottom);
  for (size_t i = 0; i < box.cells.size(); ++i) {
    int x = 0, y = 0;
    PartsGridCellPos(box.layout, static_cast<int>(i), &x, &y);
    MoveWindow(box.cells[i].window, x, y, kPartsCellSide, kPartsCellSide, TRUE);
  }
  SetScrollBar(grid, SB_VERT, 0, box.layout.rows, box.layout.visibleRows, box.layout.firstRow);
}

void PartsBoxScroll(HWND grid, int code, int position) {
  PartsBoxState& box = g_PartsBox;
  const int step = PartsGridScrollStep(box.layout, code, position);
  if (!step) return;
  // firstRow has to change together with the pixels: a step of 2 adds two rows and moves the
  // contents up by two cell sides. SW_SCROLLCHILDREN carries the cell windows along, so no new
  // layout is needed.
  box.layout.firstRow += step;
  ScrollWindowEx(grid, 0, -kPartsCellSide * step, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollBar(grid, SB_VERT, 0, box.layout.rows, box.layout.visibleRows, box.layout.firstRow);
}

void PartsBoxDestroyCells() {
  for (PartsCell& cell : g_PartsBox.cells)
    if (cell.window) DestroyWindow(cell.window);
  g_PartsBox.cells.clear();
}

void PartsBoxCreateCells(HWND grid) {
  PartsBoxState& box = g_PartsBox;
  // The table is filled before the first window is created, because a cell's WM_CREATE already
  // looks up its own entry. It also keeps its size from here on, so entries do not move under the
  // loader.
  box.cells.assign(static_cast<size_t>(box.list.count), PartsCell{nullptr, 0});
  for (int i = 0; i < box.list.count; ++i) {
    box.cells[static_cast<size_t>(i)].window =
        CreateWindowA("PartsBoxThmlClass", "", WS_CHILD | WS_VISIBLE, 0, 0, kPartsCellSide, kPartsCellSide, grid,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), Instance(), nullptr);
  }
}

void PartsBoxBuildList(HWND grid) {
  PartsBoxState& box = g_PartsBox;
  PartsBoxDestroyCells();
  std::vector<PlugFormatInfo> infos;
  std::vector<const char*> lists;
  if (std::strcmp(box.filter, "*") == 0) {
    for (int slot = 0; const char* dll = PlugReaderPath(slot); ++slot) {
      PlugFormatInfo info;
      if (PlugAskFormat(dll, false, g_hFrameWnd, &info)) infos.push_back(info);
    }
    // The pointers are collected only after infos has stopped growing, since a later push_back
    // could move its elements. Both vectors must outlive the PartsListBuild call, which reads the
    // lists through these pointers.
    for (const PlugFormatInfo& info : infos) lists.push_back(info.extensions);
  }
  Win32Search search;
  int badExtension = 0;
  PartsListBuild(&box.list, box.folder, box.filter, lists.data(), static_cast<int>(lists.size()), search,
                 &badExtension);
  if (badExtension) ShowMsgBox(g_hFrameWnd, LoadStr(IDS_PARTS_CRITICAL), kAppTitle, kMsgOk);
  PartsBoxCreateCells(grid);
  RECT client;
  GetClientRect(grid, &client);
  // The cells were all created at 0,0; this runs PartsBoxLayout at once to spread them out and set
  // the scroll bar.
  SendMessageA(grid, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void PartsBoxOnCreate(HWND grid) {
  PartsBoxState& box = g_PartsBox;
  box.grid = grid;
  box.layout = PartsGrid{};
  box.cells.clear();
  ThumbCacheOpen(kPartsCacheNumber);
  PartsBoxBuildList(grid);
  // Started last, so no tick can meet a half-built list or table.
  PartsBoxSetTimer(0);
}

void PartsBoxOnDestroy() {
  PartsBoxState& box = g_PartsBox;
  PartsBoxSetTimer(1);
  // The loader reads its path from list and writes its flag into cells, so both must survive until
  // it ends. Clearing the cache also has to follow, or the thread could add an entry afterwards.
  PartsBoxWaitLoader();
  box.loaderCell = -1;
  // The cells go with the grid; the table no longer names them.
  box.cells.clear();
  ThumbCacheClear(kPartsCacheNumber);
  PartsListFree(&box.list);
  box.grid = nullptr;
}

// ---- The cells ------------------------------------------------------------

int CellIndex(HWND cell) { return static_cast<int>(GetWindowLongPtrA(cell, GWLP_ID)); }

bool CellInTable(int index) { return index >= 0 && index < static_cast<int>(g_PartsBox.cells.size()); }

// Draws a cell from the cache each time, keeping no bitmap in memory. Without a cache entry the
// picture area stays plain until PartsBoxOnTimer refreshes the cell.
void PartsCellPaint(HWND cell) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(cell, &paint);
  RECT client;
  GetClientRect(cell, &client);
  const int width = client.right, height = client.bottom;
  const int index = CellIndex(cell);
  GdiRaisedBox(dc, 0, 0, width - 1, height - 1, kCellFace);
  GdiRaisedBox(dc, 0, height - kNameStrip, width - 1, height - 1, kNameFace);
  if (CellInTable(index)) {
    const char* path = PartsListPath(g_PartsBox.list, index);
    const char* name = path;
    // DbcsNext steps over whole characters, so a trail byte equal to the backslash code does not
    // cut the name in the middle.
    for (const char* p = path; *p; p = DbcsNext(p))
      if (*p == '\\') name = p + 1;
    const int saved = SaveDC(dc);
    // Keeps a long file name inside the name strip and off the one-pixel border.
    IntersectClipRect(dc, 1, height - kNameStrip, width - 1, height - 1);
    DrawTextAt(dc, 2, height - 13, 12, name, RGB(0, 0, 0), nullptr, nullptr);
    RestoreDC(dc, saved);
    uint64_t size = 0;
    PackedDib thumbnail = ThumbCacheLoad(path, kPartsCacheNumber, &size);
    if (thumbnail) {
      PackedDibDrawFit(dc, thumbnail, size, 8, 8, 8 + kThumbWidth, 8 + kThumbHeight);
      PackedDibFree(&thumbnail);
      // A picture already in the cache needs no loader, so the timer will pass over this cell.
      InterlockedExchange(&g_PartsBox.cells[static_cast<size_t>(index)].loaded, 1);
    }
    if (index == g_PartsBox.selected) {
      HPEN pen = CreatePen(PS_SOLID, 1, kSelected);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      // The hollow brush keeps Rectangle from filling over the thumbnail; the second, one pixel
      // further in, makes the frame two pixels thick.
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, 0, 0, width, height);
      Rectangle(dc, 1, 1, width - 1, height - 1);
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      // A pen must not be deleted while selected, hence the old one goes back first.
      DeleteObject(pen);
    }
  }
  EndPaint(cell, &paint);
}

void PartsCellOnClick(HWND cell) {
  PartsBoxState& box = g_PartsBox;
  const int index = CellIndex(cell);
  if (!CellInTable(index)) return;
  const int previous = box.selected;
  // Changed before the refreshes, because PartsCellPaint compares against it to draw or drop the
  // red frame.
  box.selected = index;
  RefreshWindow(cell);
  if (CellInTable(previous) && previous != index) RefreshWindow(box.cells[static_cast<size_t>(previous)].window);
  // Copied rather than pointed to: the list is freed with the grid, before PartsBoxShow reads the
  // choice.
  DbcsCopy(box.chosen, sizeof(box.chosen), PartsListPath(box.list, index));
  if (box.dialog) EnableWindow(GetDlgItem(box.dialog, IDOK), TRUE);
}

void PartsCellOnDblClk(HWND cell) {
  RefreshWindow(cell);
  // The first press of a double click arrives as WM_LBUTTONDOWN and has already selected the cell,
  // so this only has to act as the OK button.
  if (CellIndex(cell) == g_PartsBox.selected && g_PartsBox.dialog)
    SendMessageA(g_PartsBox.dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// ---- The dialog -----------------------------------------------------------

void PartsBoxOnSize(HWND dialog, int width, int height) {
  if (HWND grid = GetDlgItem(dialog, kPartsBoxGridId)) MoveWindow(grid, 0, 0, width, height - kButtonBar, TRUE);
  // At a client width of 512, OK spans 344 to 424 and Cancel 428 to 508, leaving four pixels
  // between them and at the right edge.
  MoveWindow(GetDlgItem(dialog, IDOK), width - 168, height - kButtonBar, kButtonWidth, kButtonHeight, TRUE);
  MoveWindow(GetDlgItem(dialog, IDCANCEL), width - 84, height - kButtonBar, kButtonWidth, kButtonHeight, TRUE);
}

void PartsBoxOnInit(HWND dialog) {
  PartsBoxState& box = g_PartsBox;
  box.dialog = dialog;
  SetWindowTextA(dialog, box.caption);
  CreateWindowA("PartsBoxBaseClass", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN, 0, 0, 10, 10, dialog,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPartsBoxGridId)), Instance(), nullptr);
  const RECT& place = box.place;
  MoveWindow(dialog, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  // OK stays disabled until PartsCellOnClick has stored a path.
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  RECT client;
  GetClientRect(dialog, &client);
  PostMessageA(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

INT_PTR CALLBACK PartsBoxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      PartsBoxOnInit(dialog);
      return TRUE;
    case WM_SIZE:
      PartsBoxOnSize(dialog, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_GETMINMAXINFO: {
      MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = kMinTrackWidth;
      info->ptMinTrackSize.y = kMinTrackHeight;
      return TRUE;
    }
    case WM_PAINT:
      PaintOverChildren(dialog);
      RefreshWindow(GetDlgItem(dialog, kPartsBoxGridId));
      RefreshWindow(GetDlgItem(dialog, IDOK));
      RefreshWindow(GetDlgItem(dialog, IDCANCEL));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    // The wheel message goes to the window with the focus, usually a button, so it is passed on to
    // the grid, which consumes it.
    case WM_MOUSEWHEEL:
      SendMessageA(GetDlgItem(dialog, kPartsBoxGridId), message, wParam, lParam);
      return TRUE;
    case WM_DESTROY:
      // The window still has its rectangle here; the next opening starts from it.
      GetWindowRect(dialog, &g_PartsBox.place);
      g_PartsBox.dialog = nullptr;
      return FALSE;
    default:
      if (g_AppState.wheelMessage && message == static_cast<UINT>(g_AppState.wheelMessage)) {
        SendMessageA(GetDlgItem(dialog, kPartsBoxGridId), message, wParam, lParam);
        return TRUE;
      }
      return FALSE;
  }
}

}  // namespace

LRESULT CALLBACK PartsBoxBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      PartsBoxOnCreate(window);
      return 0;
    case WM_SIZE:
      PartsBoxLayout(window);
      return 0;
    case WM_VSCROLL:
      PartsBoxScroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = static_cast<short>(HIWORD(wParam));
      // Each message scrolls by one line whatever the size of its delta: 120 goes up, -120 down.
      PartsBoxScroll(window, delta <= 0 ? kPartsLineDown : kPartsLineUp, 0);
      return 0;
    }
    case WM_TIMER:
      PartsBoxOnTimer();
      return 0;
    case WM_DESTROY:
      PartsBoxOnDestroy();
      return 0;
    default:
      // The registered wheel message of older mouse drivers carries the
      // delta in wParam.
      if (g_AppState.wheelMessage && message == static_cast<UINT>(g_AppState.wheelMessage)) {
        PartsBoxScroll(window, static_cast<int>(wParam) <= 0 ? kPartsLineDown : kPartsLineUp, 0);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK PartsCellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const int index = CellIndex(window);
      if (CellInTable(index)) InterlockedExchange(&g_PartsBox.cells[static_cast<size_t>(index)].loaded, 0);
      return 0;
    }
    case WM_PAINT:
      PartsCellPaint(window);
      return 0;
    case WM_LBUTTONDOWN:
      PartsCellOnClick(window);
      return 0;
    case WM_LBUTTONDBLCLK:
      PartsCellOnDblClk(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int PartsBoxShow(HWND owner, const char* folder, char* chosen, const char* pattern, const char* caption) {
  PartsBoxState& box = g_PartsBox;
  // Both checks come before the panels are disabled, so these early returns have nothing to undo.
  // For "C:\pics\a.jpg" the shortened "C:\pics\a.jp" is normally no folder, and the result is
  // "C:\pics\".
  if (!PartsBoxFolderOf(folder, IsDirectory, box.folder, sizeof(box.folder))) return 0;
  if (!PartsBoxFilterOf(pattern, box.filter, sizeof(box.filter))) return 0;
  DbcsCopy(box.caption, sizeof(box.caption), caption ? caption : "");
  // The state outlives each opening, so the last choice is wiped; otherwise a stale index would
  // frame a cell in the new list.
  box.chosen[0] = 0;
  box.selected = -1;
  EnablePanels(0);
  const INT_PTR result = ModalDialogBox(Instance(), IDD_PARTS_BOX, owner, PartsBoxDlgProc, 0);
  EnablePanels(1);
  if (result != 1 || !box.chosen[0]) return 0;
  // The caller's buffer must hold kPartsSlotBytes bytes; it is written only on success.
  DbcsCopy(chosen, kPartsSlotBytes, box.chosen);
  return 1;
}
