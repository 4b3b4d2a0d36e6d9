// The floating paste on the windows: loading its sources, its popup menu
// and its preview over the display window.
#include "tools/paste/paste.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/doc/canv_edit.h"
#include "core/doc/scr_row.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/text_set.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "core/win/view_draw.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "io/clip/clip.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tools/select/sel_manager.h"
#include "tools/select/tool_frame_host.h"
#include "tools/stroke/paint_host.h"
#include "tools/text/text.h"

namespace {

constexpr int kCornerHalf = 4;   // corner squares of 9 by 9 view pixels
// Must stay larger than kCornerHalf: the corner squares reach 4 pixels beyond the box, and a
// smaller margin would leave their edges on the screen after an erase.
constexpr int kEraseMargin = 5;  // view pixels redrawn around the box

// The last source, for a press that brings the float back.
int g_lastKind = kPasteFromClipboard;
char g_lastPath[MAX_PATH] = "";

c_SelMgr& Float() { return g_SelMgr; }

// Runs before each load and again after a failed one, so it can meet fields that are already
// empty. The kept text settings go together with the images they describe.
void FreeImages() {
  c_SelMgr& m = Float();
  for (c_Vms** image : {&m.floatImage, &m.floatAlpha, &m.floatSelMask, &m.floatTextMask}) g_Vms.VmsFree(image);
  PasteDropTextSettings();
}

void Tell(const char* text) { ShowMsgBox(g_hFrameWnd, text, kAppTitle, kMsgOk); }

// Sets the box from the clipboard's size and resolution while the picture keeps its own pixels, so
// floatWidth may differ from floatImage->width. Alpha and selection area are taken unchecked,
// because PasteAdopt drops those that do not match the picture.
int LoadClipboard(CanvData* canvas) {
  c_SelMgr& m = Float();
  m.floatImage = ClipPasteImage();
  if (!m.floatImage) {
    m.floatWidth = m.floatHeight = 1;
    Tell(LoadStr(IDS_NO_CLIPBOARD_DATA));
    return 0;
  }
  m.floatAlpha = ClipPasteTransp();
  m.floatSelMask = ClipPasteSelArea();
  int w = m.floatImage->width, h = m.floatImage->height, bits = 0;
  ClipGetDibInfo(&w, &h, &bits);
  PasteScaleByResolution(m.floatImage->resX, m.floatImage->resY, canvas->resolution, &w, &h);
  m.floatWidth = w;
  m.floatHeight = h;
  m.PasteMode = kPastePicture;
  return 1;
}

// keepPosition also means "the remembered file", so path may then be null. A new path is stored
// before the load is tried, so a later press retries even a file that failed.
int LoadFile(int keepPosition, const char* path) {
  c_SelMgr& m = Float();
  if (!keepPosition) {
    if (!path) return 0;
    std::snprintf(g_lastPath, sizeof(g_lastPath), "%s", path);
  }
  if (!PlugLoadImage(g_lastPath, &m.floatImage, &m.floatAlpha) || !m.floatImage) {
    FreeImages();
    Tell(g_lastPath);
    return 0;
  }
  // Gives a file without a usable alpha a weight all the same: PasteAdopt inverts this area into
  // floatAlpha, or multiplies it into the alpha that came with the file.
  m.floatSelMask = g_Vms.VmsCreate(m.floatImage->width, m.floatImage->height, 8, 0, 1);
  m.floatWidth = m.floatImage->width;
  m.floatHeight = m.floatImage->height;
  m.PasteMode = kPastePicture;
  return 1;
}

// Works in two steps: StickerRun's picture only supplies the box size, then StickerCompose makes
// the colour picture and mask that the float keeps.
int LoadText() {
  c_SelMgr& m = Float();
  c_Vms *frame = nullptr, *backing = nullptr;
  if (!StickerRun(g_hFrameWnd, 0, &m.floatImage, &frame, &backing) || !m.floatImage) {
    FreeImages();
    return 0;
  }
  g_Vms.VmsFree(&frame);
  g_Vms.VmsFree(&backing);
  // The box keeps the text picture's size; the preview scales the colour
  // picture, larger by the shadow, into it.
  m.floatWidth = m.floatImage->width;
  m.floatHeight = m.floatImage->height;
  // The size had to be read before this. If the composition below fails, no image is left and
  // PasteLoad sets the box back to 1 by 1.
  g_Vms.VmsFree(&m.floatImage);
  c_Vms* colour = nullptr;
  c_Vms* mask = nullptr;
  c_Vms* overWhite = StickerCompose(g_hFrameWnd, &colour, &mask);
  g_Vms.VmsFree(&overWhite);
  if (!colour) {
    g_Vms.VmsFree(&mask);
    return 0;
  }
  m.floatImage = colour;
  m.floatAlpha = mask;
  m.PasteMode = kPasteSticker;
  m.shadowX = g_TextSet.shadowX;
  m.shadowY = g_TextSet.shadowY;
  m.floatShadow = g_TextSet.shadowOn;
  // Comes after PasteLoad's FreeImages, which drops the previous float's settings. The commit
  // reads this copy, so later changes to the program's text settings do not alter a placed text.
  PasteKeepTextSettings();
  return 1;
}

// The visible part of the display window, in its client pixels.
RECT VisibleView(CanvData* canvas) {
  RECT r = {0, 0, 0, 0};
  GetClientRect(canvas->hDisplay, &r);
  if (canvas->hScroll) {
    RECT seen;
    GetClientRect(canvas->hScroll, &seen);
    // The two corners of the RECT are converted as two points, since both rectangles must be in
    // display coordinates before they are intersected.
    MapWindowPoints(canvas->hScroll, canvas->hDisplay, reinterpret_cast<POINT*>(&seen), 2);
    IntersectRect(&r, &r, &seen);
  }
  return r;
}

// Right and bottom are the last pixels inside the box, unlike a RECT, whose right and bottom lie
// one past the end.
struct ViewBox {
  int left, top, right, bottom;
};

ViewBox BoxInView(CanvData* canvas) {
  const c_SelMgr& m = Float();
  return {CanvImageToViewX(canvas, m.floatX), CanvImageToViewY(canvas, m.floatY),
          CanvImageToViewX(canvas, m.floatX + m.floatWidth - 1), CanvImageToViewY(canvas, m.floatY + m.floatHeight - 1)};
}

// The float blended over the screen, one view row at a time.
void Preview(CanvData* canvas, HDC dc, const ViewBox& box, const RECT& seen) {
  const c_SelMgr& m = Float();
  c_Vms* picture = m.floatImage;
  if (!picture) return;
  // Clips to inclusive ends: a box from 20 to 119 in a view whose seen.right is 100 gives x0 = 20,
  // x1 = 99 and a count of 80.
  const int x0 = std::max<int>(box.left, seen.left), x1 = std::min<int>(box.right, seen.right - 1);
  const int y0 = std::max<int>(box.top, seen.top), y1 = std::min<int>(box.bottom, seen.bottom - 1);
  if (x1 < x0 || y1 < y0) return;
  const int pw = picture->width, count = x1 - x0 + 1;
  std::vector<uint8_t> source(4 * static_cast<size_t>(pw)), sourceAlpha(pw), sourceSel(pw);
  std::vector<uint8_t> screen(4 * static_cast<size_t>(count)), colour(4 * static_cast<size_t>(count)), alpha(count),
      sel(count);
  std::vector<int> column(count);
  // Maps each view column back to a picture column through the box, so zoom and box scaling are
  // both covered. It is the same for every row and is worked out once.
  for (int i = 0; i < count; ++i)
    column[i] = PasteSourceIndex(CanvViewToImageX(canvas, x0 + i) - m.floatX, pw, m.floatWidth);
  c_Vms* alphaImage = m.floatAlpha && m.floatAlpha->width == pw ? m.floatAlpha : nullptr;
  c_Vms* selImage = m.floatSelMask && m.floatSelMask->width == pw ? m.floatSelMask : nullptr;
  for (int vy = y0; vy <= y1; ++vy) {
    const int row = PasteSourceIndex(CanvViewToImageY(canvas, vy) - m.floatY, picture->height, m.floatHeight);
    g_Vms.VmsReadRow(picture, row, 0, pw - 1, source.data());
    // Grey rows arrive as one byte per pixel at the front of the buffer and are spread to four
    // from the right. From the left, x = 1 would overwrite bytes 4 to 6 before pixels 4 to 6 had
    // been read.
    if (picture->bits == 8) {
      // No source gives a grey picture; it would show as opaque grey.
      for (int x = pw - 1; x >= 0; --x) source[4 * x] = source[4 * x + 1] = source[4 * x + 2] = source[x];
    }
    if (alphaImage) g_Vms.VmsReadRow(alphaImage, row, 0, pw - 1, sourceAlpha.data());
    if (selImage) g_Vms.VmsReadRow(selImage, row, 0, pw - 1, sourceSel.data());
    for (int i = 0; i < count; ++i) {
      std::copy_n(&source[4 * static_cast<size_t>(column[i])], 4, &colour[4 * static_cast<size_t>(i)]);
      alpha[i] = sourceAlpha[column[i]];
      sel[i] = sourceSel[column[i]];
    }
    // The screen is read in pieces of what one read may take.
    for (int at = 0; at < count; at += kScrRowGetMax) {
      const int n = std::min(kScrRowGetMax, count - at);
      ScrRowGet(dc, vy, x0 + at, x0 + at + n - 1, &screen[4 * static_cast<size_t>(at)]);
    }
    // Blends into the screen row just read, so a second preview without an erase would blend over
    // the first. A null alpha stands for a picture without weights.
    PastePreviewBlend(screen.data(), colour.data(), picture->bits == 8 || !alphaImage ? nullptr : alpha.data(),
                      selImage ? sel.data() : nullptr, count);
    ScrRowPut(dc, vy, x0, x1, screen.data());
  }
}

}  // namespace

// Clears floatPlaced first, so a failed load leaves no float placed; PasteAdopt sets it again on
// success. The window is refreshed in both cases, which also removes an earlier preview.
int32_t PasteStart(CanvData* canvas, int kind, const char* path) {
  if (!canvas) return 0;
  Float().floatPlaced = 0;
  const int32_t loaded = PasteLoad(canvas, kind, 0, path);
  if (canvas->hDisplay) RefreshWindow(canvas->hDisplay);
  return loaded;
}

int32_t PasteLoad(CanvData* canvas, int kind, int keepPosition, const char* path) {
  c_SelMgr& m = Float();
  FreeImages();
  m.draftCanvas = canvas;
  // A fresh float counts as uncommitted, which makes PasteFinish write it into a layer when the
  // tool or canvas changes.
  m.floatCommitted = 0;
  g_lastKind = kind;
  int loaded = 0;
  switch (kind) {
    case kPasteFromClipboard: loaded = LoadClipboard(canvas); break;
    case kPasteFromFile: loaded = LoadFile(keepPosition, path); break;
    case kPasteFromText: loaded = LoadText(); break;
    default: break;
  }
  if (!loaded) {
    FreeImages();
    m.floatWidth = m.floatHeight = 1;
    return 0;
  }
  // Needs the images and box size that the loaders set, and is the step that marks the float as
  // placed.
  PasteAdopt(canvas, keepPosition);
  return 1;
}

int32_t PasteMouseDown(CanvData* canvas) {
  if (!canvas) return 0;
  if (Float().floatPlaced <= 0) {
    PasteLoad(canvas, g_lastKind, 1, nullptr);
    PaintHostGet()->repaint(canvas);
    return 1;
  }
  if (Float().draftCanvas != canvas) return 0;
  // Corners are tried first because their reach extends into the box, where PasteMove would
  // otherwise take the press. A press that hits neither still returns 1.
  if (!PasteSize(canvas)) PasteMove(canvas);
  return 1;
}

int32_t PastePopup(CanvData* canvas) {
  c_SelMgr& m = Float();
  if (!canvas || m.floatPlaced <= 0 || m.draftCanvas != canvas) return 0;
  const int command = ToolFrameHostGet()->popup(kPopupPasteMenu, nullptr, 0);
  switch (command) {
    case CMD_PASTE_MENU_ACTUAL_SIZE:
      if (m.floatImage) {
        // Erasing uses the current box, so it must come before the size changes; afterwards the
        // old outline could no longer be located. The top-left corner stays where it is.
        PasteDraw(canvas, 0);
        m.floatWidth = m.floatImage->width;
        m.floatHeight = m.floatImage->height;
        PasteSetCorners();
        PaintHostGet()->repaint(canvas);
      }
      break;
    case CMD_PASTE_MENU_PASTE:
    case CMD_PASTE_MENU_CANCEL:
      // Erases while the float is still placed, since PasteDraw does nothing once the commit has
      // ended it.
      PasteDraw(canvas, 0);
      PasteCommit(canvas, command, 0);
      CanvSetModified(canvas);
      break;
    default: break;
  }
  return 1;
}

void PasteDraw(CanvData* canvas, int draw) {
  const c_SelMgr& m = Float();
  if (!canvas || !canvas->hDisplay || m.floatPlaced <= 0 || m.draftCanvas != canvas || CanvGetActive() != canvas)
    return;
  const ViewBox box = BoxInView(canvas);
  const RECT seen = VisibleView(canvas);
  if (!draw) {
    // Converts the inclusive box to an exclusive RECT for the intersection, and back for
    // CanvRedrawRect: a box from 20 to 119 grows to 15 and 125, and columns 15 to 124 are redrawn
    // if visible.
    RECT grown = {box.left - kEraseMargin, box.top - kEraseMargin, box.right + kEraseMargin + 1,
                  box.bottom + kEraseMargin + 1};
    if (IntersectRect(&grown, &grown, &seen)) CanvRedrawRect(canvas, nullptr, grown.left, grown.top, grown.right - 1, grown.bottom - 1);
    return;
  }
  HDC dc = GetDC(canvas->hDisplay);
  if (!dc) return;
  // The preview comes before the frame because it reads the screen back; a frame drawn earlier
  // would be blended into the picture. The other modes show only the frame and corners.
  if (m.PasteMode == kPastePicture || m.PasteMode == kPasteSticker) Preview(canvas, dc, box, seen);
  GdiXorRect(dc, box.left, box.top, box.right, box.bottom);
  const int corners[4][2] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
  for (const auto& c : corners)
    GdiXorRect(dc, c[0] - kCornerHalf, c[1] - kCornerHalf, c[0] + kCornerHalf, c[1] + kCornerHalf);
  ReleaseDC(canvas->hDisplay, dc);
}
