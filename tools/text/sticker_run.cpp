/*
 * Drives the DLL's exports over one shared 8-bit target, once per pass, and carries each result
 * through a bitmap file into a paged image. The images handed out are inverted, so 0 is full ink,
 * and the composition turns them back into coverage with 255 - v. StickerComposeImages takes over
 * three such images and layers them row by row into a picture over white, its separate colours and
 * its coverage. Sizes, colours and folders come from the globals g_TextSet and g_AppState, not
 * from parameters.
 */
#include "tools/text/sticker_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/color_models.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/packed_dib.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/vms/vms.h"
#include "tools/paste/paste.h"
#include "tools/stroke/pen_src.h"
#include "tools/text/sticker_block.h"
#include "tools/text/text_filters.h"
#include "tools/text/text_images.h"

namespace {

constexpr int kPassCount = 3;
constexpr int kPathBytes = 512;

// 255 - v for every pixel of an 8-bit image.
void InvertRows(c_Vms* image) {
  std::vector<uint8_t> row(static_cast<size_t>(image->width));
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, image->width - 1, row.data());
    for (uint8_t& v : row) v = static_cast<uint8_t>(255 - v);
    g_Vms.VmsWriteRow(image, y, 0, image->width - 1, row.data());
  }
}

// One pass picture through its file: written from the target, read back as
// a paged image of the target's size; null when either fails.
c_Vms* ThroughFile(int pass, const DibRec* target) {
  char path[kPathBytes];
  StickerPassPath(pass, path, sizeof(path));
  if (!PackedDibSaveBmp(path, target->block, DibRecBlockBytes(target))) return nullptr;
  c_Vms* image = g_Dib.LoadBmp(path);
  if (image && (image->bits != 8 || image->width != target->width || image->height != target->height))
    g_Vms.VmsFree(&image);
  // After a mismatch this relies on VmsFree having set image to null; otherwise a freed image
  // would be returned.
  return image;
}

uint8_t Channel(int value) { return static_cast<uint8_t>(color_detail::Clamp255(value)); }

struct Rgb {
  uint8_t b, g, r;
};

void Put(uint8_t* pixel, const Rgb& c) {
  pixel[0] = c.b;
  pixel[1] = c.g;
  pixel[2] = c.r;
}

// The layers of a composed picture, one canvas-independent row at a time.
struct Composer {
  const c_TextSet& set = g_TextSet;
  int w = 0, h = 0, W = 0, H = 0;
  int textX = 0, textY = 0, shadeX = 0, shadeY = 0;
  bool shadow = false;
  Rgb paper{}, edge{}, shade{}, colour{};
  c_Vms* shadowMask = nullptr;
  // Frees the shadow mask on every way out of Compose, the early return included. The three output
  // images have no such owner and are freed by hand there.
  ~Composer() { g_Vms.VmsFree(&shadowMask); }

  // c and m: the row's colours (4 bytes a pixel) and coverage.
  static void Cover(uint8_t* c, uint8_t* m, int i, int v, const Rgb& in) {
    // Coverage takes the larger value instead of adding up, while the colour is replaced wherever
    // the layer has any ink. With m at 200, a layer of v = 50 leaves 200 but puts in its own
    // colour.
    m[i] = static_cast<uint8_t>(std::max<int>(m[i], v));
    if (v > 0) Put(&c[i * 4], in);
  }
};

c_Vms* Compose(CanvData* canvas, c_Vms* text, c_Vms* frame, c_Vms* backing, c_Vms** colourOut, c_Vms** maskOut) {
  Composer k;
  const c_TextSet& set = k.set;
  k.w = text->width;
  k.h = text->height;
  // The size grows by the offsets even with the shadow off; only the positions below depend on
  // shadowOn.
  k.W = k.w + std::abs(set.shadowX);
  k.H = k.h + std::abs(set.shadowY);
  // With the shadow on, the text sits right of (below) a shadow thrown left
  // (up), the shadow right of (below) the text otherwise.
  k.shadow = set.shadowOn != 0;
  // For a width of 100 and shadowX -5, W is 105, the text starts at 5 and the shadow at 0. With
  // shadowX 5 the two starts swap. Either way both end within W.
  k.textX = k.shadow && set.shadowX < 0 ? -set.shadowX : 0;
  k.textY = k.shadow && set.shadowY < 0 ? -set.shadowY : 0;
  k.shadeX = k.shadow ? std::max(0, set.shadowX) : 0;
  k.shadeY = k.shadow ? std::max(0, set.shadowY) : 0;
  k.paper = {Channel(set.backingB), Channel(set.backingG), Channel(set.backingR)};
  k.edge = {Channel(set.frameB), Channel(set.frameG), Channel(set.frameR)};
  k.shade = {Channel(set.shadowB), Channel(set.shadowG), Channel(set.shadowR)};
  const CurColorRec& cur = g_AppState.paint.CurColor;
  k.colour = {Channel(cur.b), Channel(cur.g), Channel(cur.r)};

  c_Vms* result = g_Vms.VmsCreate(k.W, k.H, 24, 255, 1);
  c_Vms* picture = g_Vms.VmsCreate(k.W, k.H, 24, 255, 1);
  c_Vms* cover = g_Vms.VmsCreate(k.W, k.H, 8, 0, 1);
  // The shadow falls from the text and its frame together.
  if (k.shadow) k.shadowMask = PasteStickerShadow(text, frame, set.shadowBlur);
  if (!result || !picture || !cover || (k.shadow && !k.shadowMask)) {
    g_Vms.VmsFree(&result);
    g_Vms.VmsFree(&picture);
    g_Vms.VmsFree(&cover);
    return nullptr;
  }
  const int w = k.w, W = k.W;
  std::vector<uint8_t> x(w), f(w), p(w), s(w), brush(static_cast<size_t>(w) * 4), alpha(w), protect(w);
  std::vector<uint8_t> c(static_cast<size_t>(W) * 4), m(W), r(static_cast<size_t>(W) * 4);
  for (int y = 0; y < k.H; ++y) {
    // Pixels that no layer touches stay white with coverage 0.
    std::memset(c.data(), 255, c.size());
    std::memset(m.data(), 0, m.size());
    const int ty = y - k.textY, sy = y - k.shadeY;
    const bool textRow = ty >= 0 && ty < k.h, shadeRow = k.shadow && sy >= 0 && sy < k.h;
    // ct and mt see the row from the text's left edge. As textX + w is at most W, indexes 0 to w -
    // 1 stay inside c and m.
    uint8_t* ct = &c[k.textX * 4];
    uint8_t* mt = &m[k.textX];
    if (textRow) {
      g_Vms.VmsReadRow(backing, ty, 0, w - 1, p.data());
      for (int i = 0; i < w; ++i) Composer::Cover(ct, mt, i, 255 - p[i], k.paper);
    }
    // The shadow comes after the paper and before the frame and text, so it falls on the paper and
    // lies under the other two. Unlike Cover, it mixes its tone with the colour already in the
    // row, so a soft edge fades into the paper.
    if (shadeRow) {
      g_Vms.VmsReadRow(k.shadowMask, sy, 0, w - 1, s.data());
      const uint8_t tone[3] = {k.shade.b, k.shade.g, k.shade.r};
      for (int i = 0; i < w; ++i) {
        const int v = 255 - s[i];
        uint8_t& mv = m[k.shadeX + i];
        mv = static_cast<uint8_t>(std::max<int>(mv, v));
        if (v <= 0) continue;
        uint8_t* px = &c[(k.shadeX + i) * 4];
        for (int n = 0; n < 3; ++n) px[n] = static_cast<uint8_t>(std::min(255, MulT(px[n], 255 - v) + MulT(tone[n], v)));
      }
    }
    if (textRow) {
      g_Vms.VmsReadRow(frame, ty, 0, w - 1, f.data());
      for (int i = 0; i < w; ++i) Composer::Cover(ct, mt, i, 255 - f[i], k.edge);
      // The brush's source for the canvas row; where the canvas has no such
      // row (a text taller than the canvas), the current colour, unprotected.
      int kind = 0;
      if (!PenSrcRow(canvas, brush.data(), alpha.data(), protect.data(), ty, 0, w - 1, 0, 0, w - 1, k.h - 1, &kind)) {
        for (int i = 0; i < w; ++i) Put(&brush[i * 4], k.colour);
        std::fill(protect.begin(), protect.end(), 0);
      }
      g_Vms.VmsReadRow(text, ty, 0, w - 1, x.data());
      for (int i = 0; i < w; ++i) {
        // Protection thins only the text: at protect 255 v is 0, and the pixel keeps the colour
        // and coverage of the layers below.
        const int v = MulT(255 - protect[i], 255 - x[i]);
        mt[i] = static_cast<uint8_t>(std::max<int>(mt[i], v));
        if (v > 0) std::memcpy(&ct[i * 4], &brush[i * 4], 3);
      }
    }
    // The picture over white by its coverage.
    for (int i = 0; i < W; ++i)
      for (int n = 0; n < 3; ++n)
        r[i * 4 + n] = static_cast<uint8_t>(std::min(255, MulT(255, 255 - m[i]) + MulT(c[i * 4 + n], m[i])));
    // picture keeps the colours as layered, before the mix with white that goes into result, so it
    // has to be used together with cover.
    g_Vms.VmsWriteRow(picture, y, 0, W - 1, c.data());
    g_Vms.VmsWriteRow(cover, y, 0, W - 1, m.data());
    g_Vms.VmsWriteRow(result, y, 0, W - 1, r.data());
  }
  VmsHandOut(picture, colourOut);
  VmsHandOut(cover, maskOut);
  return result;
}

}  // namespace

// The file name is joined to workFolder without a separator, so the folder has to end in one.
void StickerPassPath(int pass, char* path, int capacity) {
  if (pass == kStickerPassText)
    std::snprintf(path, static_cast<size_t>(capacity), "%stemp.tmp", g_AppState.workFolder);
  else
    std::snprintf(path, static_cast<size_t>(capacity), "%stemp%d.tmp", g_AppState.workFolder, pass);
}

int StickerRunWith(const StickerCalls& calls, uint32_t owner, int shadow, c_Vms** text, c_Vms** frame,
                   c_Vms** backing) {
  c_Vms** out[kPassCount] = {text, frame, backing};
  for (c_Vms** o : out)
    if (o) *o = nullptr;
  const c_TextSet& set = g_TextSet;
  // Sizes below 1 are raised to 1, which StickerBlockFill needs for its clip rectangle.
  const int w = std::max(1, set.stickerWidth), h = std::max(1, set.stickerHeight);
  // The DLL draws nothing into a larger target (its results say nothing):
  // no pictures rather than empty ones.
  if (!StickerSizeRenders(w, h)) return 0;
  DibRec* target = g_DibRec.Create(w, h, 8);
  if (!target) return 0;
  StickerParam* block = static_cast<StickerParam*>(std::calloc(1, sizeof(StickerParam)));
  if (!block) {
    g_DibRec.Free(&target);
    return 0;
  }
  // The DLL draws straight into the target through this address, so the target has to stay
  // allocated until the last pass is closed.
  StickerBlockFill(block, set, owner, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target->block)), w, h);
  c_Vms* pictures[kPassCount] = {nullptr, nullptr, nullptr};
  bool ok = true;
  // The target is not cleared between the passes: each rendering covers it.
  for (int pass = kStickerPassText; ok && pass <= kStickerPassBacking; ++pass) {
    // The pass fields have to be set before open, the only export that is given the block.
    StickerBlockPass(block, pass, set.backingOn);
    calls.open(block);
    calls.render();
    // The softening works on the target itself and so has to come before the picture is saved. A
    // count of 0 or less leaves the text as drawn.
    if (pass == kStickerPassText)
      for (int i = 0, n = shadow ? set.shadowBlur : set.textBlur; i < n; ++i) TextMean3x3(target);
    pictures[pass - 1] = ThroughFile(pass, target);
    // The DLL is closed before ok is set, so a pass whose file failed still pairs its open with a
    // close.
    calls.close();
    ok = pictures[pass - 1] != nullptr;
  }
  std::free(block);
  g_DibRec.Free(&target);
  // Nothing is handed out until all three passes have succeeded. If the frame pass fails, the text
  // picture already made is freed here and the caller's pointers stay null.
  for (int i = 0; i < kPassCount; ++i) {
    if (!ok) {
      g_Vms.VmsFree(&pictures[i]);
      continue;
    }
    // The DLL writes 255 for full coverage; from here on 0 means full ink.
    InvertRows(pictures[i]);
    VmsHandOut(pictures[i], out[i]);
  }
  return ok ? 1 : 0;
}

c_Vms* StickerComposeImages(CanvData* canvas, c_Vms* text, c_Vms* frame, c_Vms* backing, c_Vms** colour,
                            c_Vms** mask) {
  if (colour) *colour = nullptr;
  if (mask) *mask = nullptr;
  // Compose reads all three images with the width and height of the text picture, so a missing or
  // differently sized one gives null.
  const bool same = text && frame && backing && frame->width == text->width && backing->width == text->width &&
                    frame->height == text->height && backing->height == text->height;
  c_Vms* result = same ? Compose(canvas, text, frame, backing, colour, mask) : nullptr;
  // The inputs are freed whether or not a picture was made, so the caller must not use them again
  // even after a null result.
  g_Vms.VmsFree(&text);
  g_Vms.VmsFree(&frame);
  g_Vms.VmsFree(&backing);
  return result;
}
