// The floating paste's state: its place and weight after a load, the
// corner and move drags, and the commit into the document.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "core/model/text_set.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/paste/paste.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/select/tool_frame_host.h"
#include "tools/stroke/paint_host.h"
#include "tools/text/sticker_run.h"

namespace {

constexpr int kCornerReach = 4;  // a corner is hit within 3 view pixels
constexpr char kCornerCursor[] = "posmove";
constexpr int kKeyShift = 0x10;

c_SelMgr& Float() { return g_SelMgr; }

PasteRect Box() {
  const c_SelMgr& m = Float();
  return {m.floatX, m.floatY, m.floatX + m.floatWidth - 1, m.floatY + m.floatHeight - 1};
}

void SetBox(const PasteRect& r) {
  c_SelMgr& m = Float();
  m.floatX = r.left;
  m.floatY = r.top;
  m.floatWidth = r.right - r.left + 1;
  m.floatHeight = r.bottom - r.top + 1;
  PasteSetCorners();
}

// A point as the status messages carry it: y in the high 16 bits.
intptr_t Packed(int x, int y) {
  return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF)));
}

void ReportCorners(const PasteRect& r) {
  StatusMsg(kStatusToBar, kStatusRectStart, Packed(r.left, r.top));
  StatusMsg(kStatusToBar, kStatusRectEnd, Packed(r.right, r.bottom));
}

void Rubber(CanvData* canvas, const PasteRect& r) { PaintHostGet()->xorBox(canvas, r.left, r.top, r.right, r.bottom, 0); }

// The corner of the box under the cursor, in the order top-left, top-right,
// bottom-right, bottom-left, a later hit winning; -1 when none.
int CornerAt(CanvData* canvas, const SelPoint& v) {
  const int order[4] = {0, 3, 2, 1};  // corners are kept as top-left, bottom-left, bottom-right, top-right
  int hit = -1;
  for (int k : order) {
    const int cx = CanvImageToViewX(canvas, Float().corners[k][0]);
    const int cy = CanvImageToViewY(canvas, Float().corners[k][1]);
    if (std::abs(v.x - cx) < kCornerReach && std::abs(v.y - cy) < kCornerReach) hit = k;
  }
  return hit;
}

// Every value of an 8-bit image through f(value, other image's value).
template <typename F>
void EachValue(c_Vms* image, c_Vms* other, F f) {
  std::vector<uint8_t> a(image->width), b(image->width);
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, image->width - 1, a.data());
    if (other) g_Vms.VmsReadRow(other, y, 0, image->width - 1, b.data());
    for (int x = 0; x < image->width; ++x) a[x] = f(a[x], b[x]);
    g_Vms.VmsWriteRow(image, y, 0, image->width - 1, a.data());
  }
}

bool Matches(const c_Vms* weight, const c_Vms* picture) {
  return weight && weight->bits == 8 && weight->width == picture->width && weight->height == picture->height;
}

void FreeImages() {
  c_SelMgr& m = Float();
  for (c_Vms** image : {&m.floatImage, &m.floatAlpha, &m.floatSelMask, &m.floatTextMask}) g_Vms.VmsFree(image);
  PasteDropTextSettings();
}

// The shadow offset and blur the float is committed with: a decorated text
// with its shadow off has neither, as its preview shows it.
struct CommitShadow {
  int x, y, blur;
};
CommitShadow ShadowOfFloat() {
  const c_SelMgr& m = Float();
  const c_TextSet& t = PasteTextSettings();
  if (m.PasteMode == kPasteSticker && !t.shadowOn) return {0, 0, 0};
  return {m.shadowX, m.shadowY, t.shadowBlur};
}

// Paints the float into the current plane at its box.
void PaintFloat(CanvData* canvas) {
  c_SelMgr& m = Float();
  const CommitShadow shadow = ShadowOfFloat();
  PastePlanes(canvas, m.floatImage, m.floatAlpha, m.floatTextMask, m.floatX, m.floatY, m.floatWidth, m.floatHeight,
              shadow.x, shadow.y, m.PasteMode);
}

void SelectLayerTool() { ToolFrameHostGet()->pressTool(CMD_TOOL_LAYER); }

// A decorated text is laid out anew at the box's size when it is written;
// a box larger than the decorated-text DLL draws, or a text the DLL cannot
// draw at the box's size, is refused before anything changes, with the
// memory message. The float stays placed, also when the commit comes from
// a change of tool or canvas, so that the user can make the box smaller
// and commit again: the text is not the document's yet, and nothing else
// holds it.
bool StickerBoxRefused() {
  c_SelMgr& m = Float();
  const bool sticker = m.PasteMode == kPasteSticker || (m.PasteMode == kPastePlainText && g_TextSet.decoratedInUse);
  if (!sticker) return false;
  if (StickerSizeRenders(m.floatWidth, m.floatHeight) && PasteStickerLayOut(m.floatWidth, m.floatHeight)) return false;
  DocMessage(DocText(IDS_NO_MEMORY));
  return true;
}

// Writes the float into a new layer of its rectangle. False when the text
// cannot be laid out at the box's size or no layer can be added (128 exist,
// or no memory): the user is told and the float stays placed, to be
// committed once a layer is free or cancelled.
bool CommitAsLayer(CanvData* canvas) {
  c_SelMgr& m = Float();
  if (StickerBoxRefused()) return false;
  const PasteRect r = PasteFloatBounds();
  const int index = LayerAdd(canvas, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
  if (index < 0) {
    DocMessage(DocText(IDS_NO_MEMORY));
    return false;
  }
  m.floatCommitted = 1;
  const int saved = canvas->curPlane;
  canvas->curPlane = index;
  // A new layer records no levels until its recording is switched on, so
  // that comes before the level that lets Undo take the paste away.
  LayerEnableUndo(canvas, 1, PlaneLayerOf(index));
  LayerSetUndoDepth(canvas, kLayerUndoDepth, PlaneLayerOf(index));
  g_CanvUndo.CanvUndoSave(canvas, index, 1);
  PaintFloat(canvas);
  canvas->curPlane = saved;
  return true;
}

}  // namespace

void PasteSetCorners() {
  c_SelMgr& m = Float();
  const PasteRect r = Box();
  const int corners[4][2] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}};
  std::memcpy(m.corners, corners, sizeof(corners));
}

void PasteAdopt(CanvData* canvas, int keepPosition) {
  c_SelMgr& m = Float();
  if (!keepPosition) {
    m.floatX = CanvViewToImageX(canvas, canvas->hScrollPos);
    m.floatY = CanvViewToImageY(canvas, canvas->vScrollPos);
  }
  if (m.floatWidth > canvas->width || m.floatHeight > canvas->height) {
    int w = m.floatWidth, h = m.floatHeight;
    g_Dib.FitSize(m.floatWidth, m.floatHeight, canvas->width, canvas->height, &w, &h, 0);
    m.floatWidth = std::max(w, 1);
    m.floatHeight = std::max(h, 1);
  }
  PasteSetCorners();
  m.floatPlaced = 1;
  if (m.PasteMode == kPastePlainText || !m.floatImage) return;
  // An alpha or a selection area that does not fit the picture (the
  // clipboard may hold formats of different copies) is not used.
  if (m.floatAlpha && !Matches(m.floatAlpha, m.floatImage)) g_Vms.VmsFree(&m.floatAlpha);
  if (m.floatSelMask && !Matches(m.floatSelMask, m.floatImage)) g_Vms.VmsFree(&m.floatSelMask);
  if (m.floatAlpha && m.floatSelMask) {
    EachValue(m.floatAlpha, m.floatSelMask, [](uint8_t a, uint8_t s) { return MulTable[a][255 - s]; });
    g_Vms.VmsFree(&m.floatSelMask);
  } else if (m.floatSelMask) {
    EachValue(m.floatSelMask, nullptr, [](uint8_t s, uint8_t) { return static_cast<uint8_t>(255 - s); });
    m.floatAlpha = m.floatSelMask;
    m.floatSelMask = nullptr;
  }
}

void PasteHover(CanvData* canvas, char* name) {
  if (Float().floatPlaced <= 0 || Float().draftCanvas != canvas) return;
  if (CornerAt(canvas, SelCursorView(canvas)) >= 0) std::strcpy(name, kCornerCursor);
}

int32_t PasteSize(CanvData* canvas) {
  const int corner = CornerAt(canvas, SelCursorView(canvas));
  if (corner < 0) return 0;
  const PaintHost* host = PaintHostGet();
  void* previous = host->setCursor(kCornerCursor);
  PasteRect r = Box();
  // The dragged corner: left or right, top or bottom.
  const bool movesLeft = corner == 0 || corner == 1, movesTop = corner == 0 || corner == 3;
  const int pw = Float().floatImage ? Float().floatImage->width : 1;
  const int ph = Float().floatImage ? Float().floatImage->height : 1;
  Rubber(canvas, r);
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    PasteRect next = r;
    (movesLeft ? next.left : next.right) = p.x;
    (movesTop ? next.top : next.bottom) = p.y;
    if (g_Input.InputKey(kKeyShift)) PasteKeepAspect(&next, pw, ph, movesTop);
    if (std::memcmp(&next, &r, sizeof(r)) != 0) {
      Rubber(canvas, r);
      r = next;
      Rubber(canvas, r);
    }
    ReportCorners(r);
    SelShowCursorPos(canvas, p.x, p.y);
    SelAutoScroll(canvas);
  }
  Rubber(canvas, r);
  host->restoreCursor(previous);
  PasteNormalise(&r);
  SetBox(r);
  host->repaint(canvas);
  return 1;
}

int32_t PasteMove(CanvData* canvas) {
  const SelPoint v = SelCursorView(canvas);
  const PasteRect start = Box();
  const int l = CanvImageToViewX(canvas, start.left), t = CanvImageToViewY(canvas, start.top);
  const int r = CanvImageToViewX(canvas, start.right), b = CanvImageToViewY(canvas, start.bottom);
  if (!(l < v.x && v.x < r && t < v.y && v.y < b)) return 0;
  const SelPoint grab = SelCursorImage(canvas, 0, 0);
  const int dx = grab.x - start.left, dy = grab.y - start.top;
  PasteRect box = start;
  Rubber(canvas, box);
  while (g_Input.InputLButton()) {
    // The grab offset goes with the grid, so that the box's corner lands on it.
    const SelPoint p = SelCursorImage(canvas, dx, dy);
    PasteRect next = {p.x - dx, p.y - dy, p.x - dx + (start.right - start.left), p.y - dy + (start.bottom - start.top)};
    if (std::memcmp(&next, &box, sizeof(box)) != 0) {
      Rubber(canvas, box);
      box = next;
      Rubber(canvas, box);
    }
    ReportCorners(box);
    SelAutoScroll(canvas);
  }
  Rubber(canvas, box);
  SetBox(box);
  PaintHostGet()->repaint(canvas);
  return 1;
}

PasteRect PasteFloatBounds() {
  const c_SelMgr& m = Float();
  const CommitShadow shadow = ShadowOfFloat();
  return PasteBounds(m.PasteMode, m.floatX, m.floatY, m.floatWidth, m.floatHeight, shadow.x, shadow.y, shadow.blur);
}

int32_t PasteCommit(CanvData* canvas, int id, int forced) {
  c_SelMgr& m = Float();
  if (!m.floatImage) return 1;
  switch (id) {
    case CMD_PASTE_MENU_CANCEL:
      if (forced) return 1;
      m.floatCommitted = 1;
      PasteFinish(canvas);
      SelectLayerTool();
      return 1;
    case CMD_PASTE_MENU_PASTE:
      if (!CommitAsLayer(canvas)) return 1;
      break;
    case 1:
    case 2:
      if (id == 2 && m.PasteMode == kPastePicture) m.PasteMode = kPasteDirect;
      if (StickerBoxRefused()) return 1;
      m.floatCommitted = 1;
      // Undo takes the paste out of the current plane again.
      g_CanvUndo.CanvUndoSave(canvas, -1, 1);
      PaintFloat(canvas);
      CanvSetModified(canvas);
      break;
    default:
      return 0;
  }
  if (!forced) {
    PasteFinish(canvas);
    SelectLayerTool();
  }
  CanvSetModified(canvas);
  return 1;
}

int32_t PasteFinish(CanvData*) {
  c_SelMgr& m = Float();
  // Without a float the manager's draft canvas may belong to a polygon or
  // wire on its way.
  if (m.floatPlaced <= 0 && !m.floatImage && !m.floatAlpha && !m.floatSelMask && !m.floatTextMask) return 1;
  CanvData* owner = m.draftCanvas;
  if (owner && m.floatPlaced > 0 && !m.floatCommitted && m.floatImage) {
    // A float whose commit is refused stays placed on its canvas, as after
    // the Paste command.
    if (!CommitAsLayer(owner)) return 0;
    CanvSetModified(owner);
  }
  m.floatWidth = m.floatHeight = 1;
  m.floatPlaced = 0;
  m.floatCommitted = 0;
  FreeImages();
  PasteStickerForget();
  m.draftCanvas = nullptr;
  if (owner) PaintHostGet()->repaint(owner);
  return 1;
}

int32_t PasteEnd(CanvData* canvas) { return PasteFinish(canvas); }
