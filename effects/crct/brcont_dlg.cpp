// The brightness-contrast dialog: six sliders whose tables the preview
// applies directly and Apply runs through the executor in three passes.
#include <windows.h>

#include <cstdio>
#include <utility>

#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/brcont_model.h"
#include "effects/crct/crct.h"
#include "effects/crct/preview_dlg.h"
#include "effects/crct/slider_row.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

namespace {

// Drives the six-slider panel and turns its state into a preview or a correction of the canvas.
// The slider values and the colour model are the input; Build derives g_tables from them, and user
// changes are reported through PreviewChanged. Timer messages hand BrContPrepare and the worker's
// entry point to PreviewTick, while the shared command handler receives BrContCorrect for the
// canvas itself. The state is global, so it serves one panel at a time, and InitPanel resets
// sliders and model when a panel is created.
PreviewDlgState g_brcont;
int32_t g_sliders[kBrContSliders];
int32_t g_model;
BrContTables g_tables;

INT_PTR CALLBACK BrContBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI BrContPreviewThread(LPVOID parameter);

const PreviewKind kBrContKind = {IDD_BRCONT, IDD_CRCT_PANEL, "BrContViewClass", 2000, BrContBaseDlgProc, &g_brcont, 1, 1};

void Build() { BrContBuildTables(g_sliders, g_model, &g_tables); }

int BrContCorrect(PreviewDlgState* s) {
  Build();
  return BrContApply(g_tables, s->canvas, &g_CrctData);
}

void BrContRender(PreviewJob* job, c_Vms* target) { BrContPreviewRender(job->tables, job->source, target); }

void BrContPrepare(PreviewJob* job) {
  Build();
  // The job gets its own copy of the tables, so a slider moved while the worker renders does not
  // alter the tables under it.
  job->tables = g_tables;
  job->render = BrContRender;
}

HWND Item(HWND panel, int id) { return GetDlgItem(panel, id); }

// Marker of slider k, drawn once to show it and once more to take it away.
void XorMarker(HWND panel, int k) { SliderXorMarker(Item(panel, IDC_BRCONT_SLIDER + k), g_sliders[k], 0); }

void PaintSlider(HWND panel, int k) {
  HWND slider = Item(panel, IDC_BRCONT_SLIDER + k);
  RECT rc;
  GetClientRect(slider, &rc);
  HDC dc = GetDC(slider);
  // The XOR marker needs a plain ground: without this fill, a second paint would erase the marker
  // already there instead of showing it.
  GdiFillRect(dc, 0, 0, rc.right, rc.bottom, RGB(0, 0, 0));
  ReleaseDC(slider, dc);
  XorMarker(panel, k);
}

void PaintBar(HWND panel, int k) {
  HWND bar = Item(panel, IDC_BRCONT_BAR + k);
  RECT rc;
  GetClientRect(bar, &rc);
  // Contrast and saturation have bars of zero width and leave here; the test also keeps the
  // division below from dividing by zero at width 1.
  if (rc.right <= 1) return;
  HDC dc = GetDC(bar);
  for (int x = 0; x < rc.right; ++x) {
    // Spreads 0..255 over the width with both ends reached: at width 101, x = 50 gives 127 and x =
    // 100 gives 255.
    const int e = x * 255 / (rc.right - 1);
    COLORREF c = RGB(e, e, e);
    // A balance bar runs from black to its primary in the RGB model and from white to its ink in
    // the CMY model. For ch = 0 and e = 255 that is (255, 0, 0) or (0, 255, 255).
    if (k >= kBrContBalance0) {
      const int ch = k - kBrContBalance0;
      if (g_model == kBrContRgb)
        c = RGB(ch == 0 ? e : 0, ch == 1 ? e : 0, ch == 2 ? e : 0);
      else
        c = RGB(ch == 0 ? 255 - e : 255, ch == 1 ? 255 - e : 255, ch == 2 ? 255 - e : 255);
    }
    GdiFillRect(dc, x, 0, x + 1, rc.bottom, c);
  }
  GdiLine(dc, (rc.right - 1) / 2, 0, (rc.right - 1) / 2, rc.bottom, RGB(224, 223, 227));
  ReleaseDC(bar, dc);
}

const char* LabelOf(int k) {
  static const char* const rgb[] = {"R", "G", "B"};
  static const char* const cmy[] = {"C", "M", "Y"};
  // The string ids must follow the slider order brightness, contrast, saturation, since k is added
  // to the first one.
  if (k < kBrContBalance0) return LoadStr(IDS_BRCONT_BRIGHTNESS + k);
  return (g_model == kBrContRgb ? rgb : cmy)[k - kBrContBalance0];
}

void DrawItem(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  if (id == IDC_BRCONT_RGB || id == IDC_BRCONT_CMY) {
    // The difference of the ids is compared with the model value, so the CMY id must be the RGB id
    // plus 1. Command relies on the same spacing.
    DrawCheckItemBmp(item, id == IDC_BRCONT_RGB ? "RGB" : "CMY", g_model == id - IDC_BRCONT_RGB);
    return;
  }
  auto in = [id](int base) { return id >= base && id < base + kBrContSliders; };
  if (in(IDC_BRCONT_LABEL)) return SliderDrawText(item, 0, LabelOf(id - IDC_BRCONT_LABEL));
  if (in(IDC_BRCONT_VALUE)) {
    char text[8];
    // The sign is shown for zero and positive values too, padded to three places: 5 becomes " +5"
    // and -20 stays "-20".
    std::snprintf(text, sizeof(text), "%+3d", g_sliders[id - IDC_BRCONT_VALUE]);
    return SliderDrawText(item, 4, text);
  }
  if (in(IDC_BRCONT_UP) || in(IDC_BRCONT_DOWN)) SliderDrawArrow(item, in(IDC_BRCONT_UP));
}

// The value of slider k drawn again at once.
void ShowValue(HWND panel, int k) {
  HWND value = Item(panel, IDC_BRCONT_VALUE + k);
  InvalidateRect(value, nullptr, FALSE);
  UpdateWindow(value);
}

// The bars and sliders are statics drawn over once they have painted
// themselves; the owner-drawn items draw themselves.
void PaintRows(HWND panel) {
  for (int k = 0; k < kBrContSliders; ++k) {
    PaintBar(panel, k);
    PaintSlider(panel, k);
    for (int base : {IDC_BRCONT_LABEL, IDC_BRCONT_VALUE, IDC_BRCONT_UP, IDC_BRCONT_DOWN})
      InvalidateRect(Item(panel, base + k), nullptr, FALSE);
  }
}

HWND MakeChild(HWND panel, const char* cls, DWORD style, int id) {
  // Children start with no size or place; Layout gives them both by id. For a child window the
  // menu argument carries that id.
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, panel,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

void InitPanel(HWND panel) {
  g_brcont.panel = panel;
  g_brcont.periodic = 1;
  for (int32_t& v : g_sliders) v = 0;
  g_model = kBrContRgb;
  Build();
  for (int k = 0; k < kBrContSliders; ++k) {
    // Bars are made for all six rows, also the two that show none, so that loops over k need no
    // exceptions.
    MakeChild(panel, "STATIC", WS_BORDER, IDC_BRCONT_BAR + k);
    MakeChild(panel, "STATIC", WS_BORDER, IDC_BRCONT_SLIDER + k);
    MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_BRCONT_LABEL + k);
    MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_BRCONT_VALUE + k);
    MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_BRCONT_UP + k);
    MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_BRCONT_DOWN + k);
  }
  MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_BRCONT_RGB);
  MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_BRCONT_CMY);
  PreviewMakeBrushButton(panel);
  EnableWindow(Item(panel, IDC_CRCT_REVERT), g_brcont.applyCount > 0);
}

void Layout(HWND panel, int w, int h) {
  const int c = w / 20;
  for (int k = 0; k < kBrContSliders; ++k) {
    // Rows lie a tenth of the height apart, with the balance group set 24 pixels lower: at h =
    // 500, row 0 starts at 25 and row 3 at 25 + 150 + 24 = 199.
    const int y = h / 20 + (h / 10) * k + (k >= kBrContBalance0 ? 24 : 0);
    const bool bar = k != kBrContContrast && k != kBrContSaturation;
    // What the label, arrows and value leave over. At w = 400, c is 20 and sw is 232, so the
    // slider spans 88..320 and the up arrow begins exactly at w - c - 60 = 320.
    const int sw = w - 2 * c - 128;
    MoveWindow(Item(panel, IDC_BRCONT_BAR + k), c + 68, y, bar ? sw : 0, bar ? 16 : 0, FALSE);
    MoveWindow(Item(panel, IDC_BRCONT_SLIDER + k), c + 68, bar ? y + 16 : y + 8, sw, 16, FALSE);
    // The contrast label gets 8 more pixels, taken from the left margin, so its right edge still
    // meets the down arrow at c + 48.
    if (k == kBrContContrast)
      MoveWindow(Item(panel, IDC_BRCONT_LABEL + k), c - 8, y, 56, 32, FALSE);
    else
      MoveWindow(Item(panel, IDC_BRCONT_LABEL + k), c, y, 48, 32, FALSE);
    MoveWindow(Item(panel, IDC_BRCONT_DOWN + k), c + 48, y, 20, 32, FALSE);
    MoveWindow(Item(panel, IDC_BRCONT_UP + k), w - c - 60, y, 20, 32, FALSE);
    MoveWindow(Item(panel, IDC_BRCONT_VALUE + k), w - c - 40, y, 32, 32, FALSE);
  }
  MoveWindow(Item(panel, IDC_BRCONT_RGB), c + 58, h - 128, 78, 24, FALSE);
  MoveWindow(Item(panel, IDC_BRCONT_CMY), c + 140, h - 128, 78, 24, FALSE);
  PreviewPlaceButtons(panel, c - 4, 1);
  // The moves above pass FALSE and repaint nothing themselves; one repaint follows when the whole
  // layout stands.
  RepaintAfterLayout(panel);
}

void Arrow(HWND panel, int k, int up) {
  // The marker must be taken away while g_sliders[k] still holds the old value. Changing the value
  // first would leave the old marker standing, because XOR erases just where it drew.
  XorMarker(panel, k);
  g_sliders[k] = PreviewArrowStep(g_sliders[k], up);
  XorMarker(panel, k);
  ShowValue(panel, k);
  PreviewChanged(&g_brcont);
}

void DragSlider(HWND panel) {
  POINT p;
  // Screen coordinates, to match the rectangles from GetWindowRect. Slider and bar of a row both
  // start a drag; an empty bar rectangle contains no point.
  GetCursorPos(&p);
  for (int k = 0; k < kBrContSliders; ++k) {
    RECT rs, rb;
    GetWindowRect(Item(panel, IDC_BRCONT_SLIDER + k), &rs);
    GetWindowRect(Item(panel, IDC_BRCONT_BAR + k), &rb);
    if (!PtInRect(&rs, p) && !PtInRect(&rb, p)) continue;
    // The callback captures nothing, so panel and row reach it through this pair's address, and
    // the value text can follow the marker during the drag.
    std::pair<HWND, int> row(panel, k);
    SliderFollow(Item(panel, IDC_BRCONT_SLIDER + k), &g_sliders[k], 0,
                 [](void* c) {
                   const auto* r = static_cast<const std::pair<HWND, int>*>(c);
                   ShowValue(r->first, r->second);
                 },
                 &row);
    PreviewChanged(&g_brcont);
    return;
  }
}

void Command(HWND panel, int id) {
  if (id >= IDC_BRCONT_UP && id < IDC_BRCONT_UP + kBrContSliders) return Arrow(panel, id - IDC_BRCONT_UP, 1);
  if (id >= IDC_BRCONT_DOWN && id < IDC_BRCONT_DOWN + kBrContSliders) return Arrow(panel, id - IDC_BRCONT_DOWN, 0);
  if (id == IDC_BRCONT_RGB || id == IDC_BRCONT_CMY) {
    g_model = id - IDC_BRCONT_RGB;
    // Bar colours, balance letters and the two model buttons depend on g_model, hence the full
    // repaint. The slider values are kept and now act on the other set of colours.
    RepaintAfterLayout(panel);
    PreviewChanged(&g_brcont);
    return;
  }
  PreviewCommonCommand(&g_brcont, id, BrContCorrect, 0, 1);
}

INT_PTR CALLBACK BrContBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(panel); return TRUE;
    case WM_SIZE: Layout(panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: {
      PreviewPaintPanel(panel);
      // Forces the statics to paint themselves now. Left pending, their own painting would come
      // after PaintRows and cover the bars and markers.
      for (int k = 0; k < kBrContSliders; ++k) {
        UpdateWindow(Item(panel, IDC_BRCONT_BAR + k));
        UpdateWindow(Item(panel, IDC_BRCONT_SLIDER + k));
      }
      PaintRows(panel);
      InvalidateRect(Item(panel, IDC_BRCONT_RGB), nullptr, FALSE);
      InvalidateRect(Item(panel, IDC_BRCONT_CMY), nullptr, FALSE);
      return TRUE;
    }
    case WM_DRAWITEM: DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: Command(panel, LOWORD(wParam)); return TRUE;
    case WM_TIMER: PreviewTick(&g_brcont, BrContPrepare, BrContPreviewThread); return TRUE;
    case kMsgPreviewDone: PreviewWaitWorker(&g_brcont); return TRUE;
    case WM_LBUTTONDOWN: DragSlider(panel); return TRUE;
    case WM_DESTROY:
      // The timer goes first, so that no further tick starts a job once the worker has been waited
      // for.
      PreviewSetTimer(&g_brcont, 0);
      PreviewWaitWorker(&g_brcont);
      return FALSE;
    default: return FALSE;
  }
}

DWORD WINAPI BrContPreviewThread(LPVOID parameter) { return PreviewWorkerRun(static_cast<PreviewJob*>(parameter)); }

}  // namespace

int BrContOpen(HWND canvasWindow, CanvData* canvas) { return PreviewOpen(canvasWindow, canvas, kBrContKind); }

LRESULT CALLBACK BrContViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PreviewViewProc(&g_brcont, window, message, wParam, lParam);
}
