// Painting a float into the current plane: a picture blended through the
// row blender, or the ink masks of a decorated text painted with the brush
// source, or a picture written unblended.
#include <algorithm>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/layer_io.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/text_set.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "tools/paste/paste.h"
#include "tools/select/tool_frame_host.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/pen_blend.h"
#include "tools/stroke/pen_src.h"
#include "tools/tone/tone.h"

namespace {

// A picture and its alpha at the box's size: the originals when they have
// it, else resized copies freed with the object.
class Scaled {
 public:
  Scaled(c_Vms* picture, c_Vms* alpha, int width, int height) : m_picture(picture), m_alpha(alpha) {
    if (picture && (picture->width != width || picture->height != height)) {
      m_picture = m_ownPicture = g_Dib.Resize(picture, width, height, 0, 1);
      if (alpha) m_alpha = m_ownAlpha = g_Dib.Resize(alpha, width, height, 0, 1);
    }
  }
  ~Scaled() {
    g_Vms.VmsFree(&m_ownPicture);
    g_Vms.VmsFree(&m_ownAlpha);
  }
  Scaled(const Scaled&) = delete;
  Scaled& operator=(const Scaled&) = delete;
  c_Vms* Picture() const { return m_picture; }
  c_Vms* Alpha() const { return m_alpha && m_alpha->bits == 8 ? m_alpha : nullptr; }

 private:
  c_Vms* m_picture;
  c_Vms* m_alpha;
  c_Vms* m_ownPicture = nullptr;
  c_Vms* m_ownAlpha = nullptr;
};

// Row i of the picture as 4-byte pixels; an 8-bit picture as grey, its
// bytes read into the row's start and spread from the right end, so that
// each grey byte is taken before its pixel's bytes cover it.
void ColourRow(c_Vms* picture, int i, int width, uint8_t* row) {
  g_Vms.VmsReadRow(picture, i, 0, width - 1, row);
  if (picture->bits != 8) return;
  for (int x = width - 1; x >= 0; --x) std::fill_n(row + 4 * x, 4, row[x]);
}

// Paints an ink mask (0 ink) at (x, y) in the given colour, the paint
// settings kept aside meanwhile.
void InkInColour(CanvData* canvas, c_Vms* ink, int x, int y, int red, int green, int blue) {
  PaintState& paint = g_AppState.paint;
  const PaintState saved = paint;
  paint.CurColor.r = red;
  paint.CurColor.g = green;
  paint.CurColor.b = blue;
  paint.PenKind = 0;
  paint.patternMode = 0;
  paint.patternImage = paint.patternAlpha = nullptr;
  PasteDrawPlanes(canvas, ink, nullptr, x, y, ink->width, ink->height, kPasteSticker);
  paint = saved;
}

// The text settings a placed decorated text was made with, while it floats.
c_TextSet g_floatText;
bool g_floatTextKept = false;

// Renders the decorated text of the float's settings at the box's size. The
// renderer reads the program's text settings, so the float's stand in for
// them meanwhile; the box's size stays in them, as a layout of that size.
// The shadow is drawn from the text and frame masks afterwards: the
// renderer's own shadow passes would blur the letters themselves.
int RenderSticker(int width, int height, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  const c_TextSet live = g_TextSet;
  if (g_floatTextKept) g_TextSet = g_floatText;
  g_TextSet.stickerWidth = width;
  g_TextSet.stickerHeight = height;
  const int made = ToolFrameHostGet()->stickerRun(0, text, frame, backing);
  if (g_floatTextKept) {
    g_TextSet = live;
    g_TextSet.stickerWidth = width;
    g_TextSet.stickerHeight = height;
  }
  return made;
}

// A decorated text laid out ahead of its commit, at the box's size.
struct LaidOut {
  c_Vms *text, *frame, *backing;
  int width, height;
};
LaidOut g_laidOut = {nullptr, nullptr, nullptr, 0, 0};

// The text of the box's size: the one laid out ahead when it has the size,
// else laid out now; false when the text cannot be drawn.
bool TakeLaidOut(int width, int height, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  if (g_laidOut.text && g_laidOut.width == width && g_laidOut.height == height) {
    *text = g_laidOut.text;
    *frame = g_laidOut.frame;
    *backing = g_laidOut.backing;
    g_laidOut = LaidOut{nullptr, nullptr, nullptr, 0, 0};
    return true;
  }
  PasteStickerForget();
  if (RenderSticker(width, height, text, frame, backing) && *text) return true;
  for (c_Vms** image : {text, frame, backing}) g_Vms.VmsFree(image);
  return false;
}

// A decorated text laid out anew at the box's size and painted in its
// layers: backing paper, shadow, frame, then the text in the user's brush.
void PasteSticker(CanvData* canvas, int x, int y, int width, int height, int shadowX, int shadowY) {
  int textX, textY, shadeX, shadeY;
  PasteStickerPlaces(x, y, shadowX, shadowY, &textX, &textY, &shadeX, &shadeY);
  const c_TextSet t = PasteTextSettings();
  c_Vms *text = nullptr, *frame = nullptr, *backing = nullptr;
  if (!TakeLaidOut(width, height, &text, &frame, &backing)) return;
  if (backing) InkInColour(canvas, backing, textX, textY, t.backingR, t.backingG, t.backingB);
  if (t.shadowOn && frame) {
    c_Vms* shade = PasteStickerShadow(text, frame, t.shadowBlur);
    if (shade) {
      InkInColour(canvas, shade, shadeX, shadeY, t.shadowR, t.shadowG, t.shadowB);
      g_Vms.VmsFree(&shade);
    }
  }
  if (frame) InkInColour(canvas, frame, textX, textY, t.frameR, t.frameG, t.frameB);
  PasteDrawPlanes(canvas, text, nullptr, textX, textY, text->width, text->height, kPasteSticker);
  for (c_Vms** image : {&text, &frame, &backing}) g_Vms.VmsFree(image);
}

}  // namespace

void PasteKeepTextSettings() {
  g_floatText = g_TextSet;
  g_floatTextKept = true;
}

void PasteDropTextSettings() { g_floatTextKept = false; }

int PasteStickerLayOut(int width, int height) {
  PasteStickerForget();
  c_Vms *text = nullptr, *frame = nullptr, *backing = nullptr;
  if (!TakeLaidOut(width, height, &text, &frame, &backing)) return 0;
  g_laidOut = LaidOut{text, frame, backing, width, height};
  return 1;
}

void PasteStickerForget() {
  for (c_Vms** image : {&g_laidOut.text, &g_laidOut.frame, &g_laidOut.backing}) g_Vms.VmsFree(image);
  g_laidOut.width = g_laidOut.height = 0;
}

const c_TextSet& PasteTextSettings() { return g_floatTextKept ? g_floatText : g_TextSet; }

c_Vms* PasteStickerShadow(c_Vms* text, c_Vms* frame, int passes) {
  const int w = text->width, h = text->height;
  c_Vms* shadow = g_Vms.VmsCreate(w, h, 8, 255, 1);
  if (!shadow) return nullptr;
  std::vector<uint8_t> a(static_cast<size_t>(w)), b(static_cast<size_t>(w));
  for (int row = 0; row < h; ++row) {
    g_Vms.VmsReadRow(text, row, 0, w - 1, a.data());
    std::fill(b.begin(), b.end(), 255);  // no frame ink where the frame has no pixel
    g_Vms.VmsReadRow(frame, row, 0, w - 1, b.data());
    for (int k = 0; k < w; ++k) a[k] = static_cast<uint8_t>(a[k] * b[k] / 255);
    g_Vms.VmsWriteRow(shadow, row, 0, w - 1, a.data());
  }
  for (int pass = 0; pass < passes; ++pass) g_Dib.MaskBlur3x3(shadow);
  return shadow;
}

void PastePlanes(CanvData* canvas, c_Vms* picture, c_Vms* alpha, c_Vms* textMask, int x, int y, int width,
                 int height, int shadowX, int shadowY, int mode) {
  if (mode == kPasteSticker || (mode == kPastePlainText && PasteTextSettings().decoratedInUse)) {
    PasteSticker(canvas, x, y, width, height, shadowX, shadowY);
    return;
  }
  if (mode == kPastePlainText) {
    // A plain text is its ink mask painted with the brush, moved off its
    // shadow's side.
    if (textMask) PasteDrawPlanes(canvas, textMask, nullptr, x - std::min(shadowX, 0), y - std::min(shadowY, 0), width, height, mode);
    return;
  }
  PasteDrawPlanes(canvas, picture, alpha, x, y, width, height, mode);
}

void PasteDrawPlanes(CanvData* canvas, c_Vms* picture, c_Vms* alpha, int x, int y, int width, int height,
                     int mode) {
  if (!canvas || !picture || width < 1 || height < 1) return;
  PlatWaitCursor wait;
  const Scaled scaled(picture, alpha, width, height);
  c_Vms* image = scaled.Picture();
  if (!image) return;
  c_Vms* weights = scaled.Alpha();
  const int x1 = x + width - 1, y1 = y + height - 1;
  const size_t n = static_cast<size_t>(width);
  std::vector<uint8_t> colour(4 * n), weight(n), alphaRow(n), mask(n), ink(n);
  PaintState& paint = g_AppState.paint;
  if (mode != kPastePicture && mode != kPasteDirect) paint.dabCounter = 0;
  for (int i = 0; i < height; ++i) {
    const int row = y + i;
    switch (mode) {
      case kPastePicture:
        ColourRow(image, i, width, colour.data());
        if (weights) g_Vms.VmsReadRow(weights, i, 0, width - 1, weight.data());
        else std::fill(weight.begin(), weight.end(), 255);
        ToneMaskRow(row, x, x1, x, y, x1, y1, weight.data(), 0);
        std::fill(mask.begin(), mask.end(), 0);
        PenApplyRow(canvas, colour.data(), weight.data(), weight.data(), mask.data(), kSrcPaint, row, x, x1, 1);
        break;
      case kPasteDirect:
        ColourRow(image, i, width, colour.data());
        if (weights) g_Vms.VmsReadRow(weights, i, 0, width - 1, weight.data());
        else std::fill(weight.begin(), weight.end(), 255);
        g_LayerIo.PlaneWriteRow(canvas, row, x, x1, colour.data());
        g_LayerIo.LayerWritePlaneRow(canvas, row, x, x1, weight.data(), kPlaneAlpha);
        break;
      default: {
        int kind = kSrcPaint;
        std::fill(mask.begin(), mask.end(), 0);
        if (PenSrcRow(canvas, colour.data(), alphaRow.data(), mask.data(), row, x, x1, x, y, x1, y1, &kind)) {
          std::fill(ink.begin(), ink.end(), 255);
          g_Vms.VmsReadRow(image, i, 0, width - 1, ink.data());
          for (size_t k = 0; k < n; ++k) weight[k] = static_cast<uint8_t>(255 - ink[k]);
          ToneMaskRow(row, x, x1, x, y, x1, y1, weight.data(), 0);
          PenApplyRow(canvas, colour.data(), weight.data(), alphaRow.data(), mask.data(), kind, row, x, x1, 0);
        }
        ++paint.dabCounter;
        break;
      }
    }
  }
  PaintHostGet()->redraw(canvas, nullptr, x, y, x1 + 1, y1 + 1);
}
