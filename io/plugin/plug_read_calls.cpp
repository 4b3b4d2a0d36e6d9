/*
 * Receives the rows a reader delivers and writes them into a document, an image or a preview. A
 * PlugReadScope installs a LoadState for its thread and offers the callback table for its target;
 * the callbacks find that state through Load, clip the span and then write through g_Vms or
 * PlugShrink. Indexed pixels are turned into colours as they arrive, so SetPalette must come
 * before the rows that need it. Scopes on one thread must end in the reverse order of their start,
 * because each puts back the state it found.
 */
#include "io/plugin/plug_read_calls.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "io/plugin/plug_span.h"
#include "io/plugin/plug_shrink.h"

namespace {

enum Target { kToCanvas, kToImage, kToPreview };

// Which pointers are set depends on target: canvas for a document, colour and perhaps alpha for an
// image, preview for a preview. The scope owns this state and row, but none of those targets.
struct LoadState {
  Target target;
  CanvData* canvas = nullptr;
  int entries = 0;
  int depths[kPlugDepthTableMax] = {};
  c_Vms* colour = nullptr;
  c_Vms* alpha = nullptr;
  PlugShrink* preview = nullptr;
  uint8_t palette[256][4] = {};  // what the last SetPalette gave
  int maskFlag = 0;
  uint8_t* row = nullptr;        // four bytes a pixel, a whole row
};

// Each thread has its own load, so readers running on different threads do not mix their rows.
thread_local LoadState* t_load = nullptr;

// The load of the calling thread when it goes into target; null for a call
// outside a load of that kind (a reader calling back late or from another
// thread).
LoadState* Load(Target target) { return t_load && t_load->row && t_load->target == target ? t_load : nullptr; }

bool KnownDepth(int depth) { return depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32; }


// Pixels first .. first + count - 1 of span data at the depth, as four-byte
// pixels into out; indexed depths through the palette.
void Expand(const uint8_t* data, int depth, int first, int count, const uint8_t (*palette)[4], uint8_t* out) {
  // Bit order runs from the high end: at depth 1 pixel 10 is bit 5 of byte 1, and at depth 4 pixel
  // 3 is the low half of byte 1. Output starts at out whatever first is.
  for (int i = first; i < first + count; ++i, out += 4) {
    int index;
    switch (depth) {
      case 1: index = (data[i >> 3] >> (7 - (i & 7))) & 1; break;
      case 4: index = (i & 1) ? data[i >> 1] & 0x0F : data[i >> 1] >> 4; break;
      case 8: index = data[i]; break;
      default:  // 24 and 32: blue, green, red
        // Depth 32 also arrives as three bytes a pixel. The fourth output byte is zeroed, so alpha
        // has to come through a mask or channel call.
        std::memcpy(out, data + static_cast<size_t>(i) * 3, 3);
        out[3] = 0;
        // Continues the pixel loop, not the switch, and so skips the palette lookup, for which
        // index has no value here.
        continue;
    }
    std::memcpy(out, palette[index], 3);
    out[3] = 0;
  }
}

// True-colour depths have no palette; the 0 makes the SetPalette callbacks copy nothing.
int PaletteEntries(int depth) { return depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0; }


// Writes one expanded span into a 24/32-bit image.
int PutExpanded(c_Vms* image, int y, int x0, int x1, const uint8_t* data, int depth, const uint8_t (*palette)[4]) {
  // Uses the row buffer of t_load, so callers must have passed Load first.
  if (!data || y < 0 || y >= image->height) return -1;
  int a, b;
  const int clip = PlugClipSpan(x0, x1, image->width, &a, &b);
  if (clip <= 0) return clip;
  if (!KnownDepth(depth)) return 0;
  // The data begins at column x0, not at the clipped start: for x0 = -3 and x1 = 5 the clip gives
  // a = 0 and b = 5, so expansion skips 3 pixels and makes 6.
  Expand(data, depth, a - x0, b - a + 1, palette, t_load->row);
  g_Vms.VmsWriteRow(image, y, a, b, t_load->row);
  return 0;
}

// Replaces byte channel of a span of a 24/32-bit image.
int PutChannelInto(c_Vms* image, int y, int channel, int x0, int x1, const uint8_t* data, int depth) {
  if (!data || channel < 0 || channel > 3 || y < 0 || y >= image->height) return -1;
  int a, b;
  const int clip = PlugClipSpan(x0, x1, image->width, &a, &b);
  if (clip <= 0) return clip;
  if (depth != 24 && depth != 32) return 0;
  uint8_t* row = t_load->row;
  // The row is read first because writing it back replaces whole pixels; the other three bytes
  // must survive. The data holds one byte a pixel.
  g_Vms.VmsReadRow(image, y, a, b, row);
  for (int x = a; x <= b; ++x) row[(x - a) * 4 + channel] = data[x - x0];
  g_Vms.VmsWriteRow(image, y, a, b, row);
  return 0;
}

// ---- the document ----------------------------------------------------------

c_Vms* CanvColour(int layer) {
  // Besides choosing the image, this is the document callbacks' check that a load is running, so
  // t_load may be used freely once it returns non-null.
  const LoadState* s = Load(kToCanvas);
  if (!s || layer < 0 || layer >= s->entries) return nullptr;
  c_Vms* image = s->canvas->planes[layer][kPlaneColor].image;
  return image && image->bits == 32 ? image : nullptr;
}

int PLUG_CALL PutLineToCanv(int y, int x0, int x1, const uint8_t* data, int layer) {
  c_Vms* image = CanvColour(layer);
  if (!image) return -1;
  // Uses the layer's own colour table rather than the shared palette, so layers with different
  // palettes can be delivered in any order.
  return PutExpanded(image, y, x0, x1, data, t_load->depths[layer], t_load->canvas->planes[layer][0].colorTable);
}

int PLUG_CALL PutMaskToCanv(int y, int x0, int x1, const uint8_t* data, int layer, int plane) {
  if (!CanvColour(layer) || plane < 0 || plane > PLUG_PLANE_LAST) return -1;
  c_Vms* image = t_load->canvas->planes[layer][PlugDocPlaneOf(plane)].image;
  if (!image || image->bits != 8 || !data || y < 0 || y >= image->height) return -1;
  // Set before clipping, so a mask row lying outside the image still counts as delivered.
  t_load->maskFlag = 1;
  int a, b;
  const int clip = PlugClipSpan(x0, x1, image->width, &a, &b);
  if (clip <= 0) return clip;
  // Mask bytes need no conversion, so they go straight from the reader's data, moved on by the
  // columns cut at the left.
  g_Vms.VmsWriteRow(image, y, a, b, data + (a - x0));
  return 0;
}

int PLUG_CALL SetPaletteToCanv(const PlugRgbQuad* palette, int layer) {
  if (!CanvColour(layer) || !palette) return -1;
  const int depth = t_load->depths[layer];
  // Depth 4 copies 16 entries, 64 bytes; the size follows the depth the scope was given, so the
  // reader must supply that many entries.
  const size_t bytes = static_cast<size_t>(PaletteEntries(depth)) * 4;
  std::memcpy(t_load->palette, palette, bytes);
  std::memcpy(t_load->canvas->planes[layer][kPlaneColor].colorTable, palette, bytes);
  return depth;
}

int PLUG_CALL PutChannelToCanv(int y, int channel, int x0, int x1, const uint8_t* data, int layer) {
  c_Vms* image = CanvColour(layer);
  if (!image) return -1;
  return PutChannelInto(image, y, channel, x0, x1, data, t_load->depths[layer]);
}

// ---- one image -------------------------------------------------------------

int PLUG_CALL PutLineToVms(int y, int x0, int x1, const uint8_t* data, int layer) {
  const LoadState* s = Load(kToImage);
  if (!s || layer != 0 || !s->colour) return -1;
  return PutExpanded(s->colour, y, x0, x1, data, s->depths[0], s->palette);
}

int PLUG_CALL PutMaskToVms(int y, int x0, int x1, const uint8_t* data, int layer, int plane) {
  if (!Load(kToImage) || layer != 0 || (plane != 1 && plane != 2)) return -1;
  LoadState& s = *t_load;
  s.maskFlag = 1;
  // The flag is already set, so a caller that passed no alpha image can still learn from MaskFlag
  // that the picture has a mask.
  if (!s.alpha) return 0;
  if (!data || y < 0 || y >= s.alpha->height) return -1;
  int a, b;
  const int clip = PlugClipSpan(x0, x1, s.alpha->width, &a, &b);
  if (clip <= 0) return clip;
  uint8_t* row = s.row;
  g_Vms.VmsReadRow(s.alpha, y, a, b, row);
  // Both mask planes are multiplied into one alpha: 128 from each over a start of 255 gives 128,
  // then 128 * 128 / 255 = 64. The image must therefore start at 255, and a row delivered twice is
  // applied twice.
  for (int x = a; x <= b; ++x) row[x - a] = static_cast<uint8_t>(row[x - a] * data[x - x0] / 255);
  g_Vms.VmsWriteRow(s.alpha, y, a, b, row);
  return 0;
}

int PLUG_CALL SetPaletteToVms(const PlugRgbQuad* palette, int layer) {
  if (!Load(kToImage) || layer != 0 || !palette) return -1;
  LoadState& s = *t_load;
  const size_t bytes = static_cast<size_t>(PaletteEntries(s.depths[0])) * 4;
  std::memcpy(s.palette, palette, bytes);
  // The image's pixels are stored as colours, but it also gets the palette itself.
  if (s.colour) std::memcpy(s.colour->palette, palette, bytes);
  return s.depths[0];
}

int PLUG_CALL PutChannelToVms(int y, int channel, int x0, int x1, const uint8_t* data, int layer) {
  const LoadState* s = Load(kToImage);
  if (!s || layer != 0 || !s->colour) return -1;
  return PutChannelInto(s->colour, y, channel, x0, x1, data, s->depths[0]);
}

// ---- a preview -------------------------------------------------------------

int PLUG_CALL PutLineToDib(int y, int x0, int x1, const uint8_t* data, int layer) {
  if (!Load(kToPreview)) return -1;
  const LoadState& s = *t_load;
  if (layer != 0 || !data || y < 0 || y >= s.preview->SourceHeight()) return -1;
  int a, b;
  const int clip = PlugClipSpan(x0, x1, s.preview->SourceWidth(), &a, &b);
  if (clip <= 0) return clip;
  if (!KnownDepth(s.depths[0])) return 0;
  Expand(data, s.depths[0], a - x0, b - a + 1, s.palette, s.row);
  // Rows are given in the source picture's coordinates; the scaling down is left to PlugShrink.
  s.preview->PutColour(y, a, b, s.row);
  return 0;
}

int PLUG_CALL PutMaskToDib(int y, int x0, int x1, const uint8_t* data, int layer, int plane) {
  if (!Load(kToPreview)) return -1;
  LoadState& s = *t_load;
  if (layer != 0 || (plane != 1 && plane != 2) || !data || y < 0 || y >= s.preview->SourceHeight()) return -1;
  s.maskFlag = 1;
  int a, b;
  const int clip = PlugClipSpan(x0, x1, s.preview->SourceWidth(), &a, &b);
  if (clip <= 0) return clip;
  // Planes 1 and 2 become alpha indexes 0 and 1, so the preview gets them separately instead of
  // already multiplied.
  s.preview->PutAlpha(y, plane - 1, a, b, data + (a - x0));
  return 0;
}

int PLUG_CALL SetPaletteToDib(const PlugRgbQuad* palette, int layer) {
  if (!Load(kToPreview) || layer != 0 || !palette) return -1;
  LoadState& s = *t_load;
  std::memcpy(s.palette, palette, static_cast<size_t>(PaletteEntries(s.depths[0])) * 4);
  return 0;
}

int PLUG_CALL PutChannelToDib(int y, int channel, int x0, int x1, const uint8_t* data, int layer) {
  if (!Load(kToPreview)) return -1;
  const LoadState& s = *t_load;
  if (layer != 0 || !data || channel < 0 || channel > 3 || y < 0 || y >= s.preview->SourceHeight()) return -1;
  int a, b;
  const int clip = PlugClipSpan(x0, x1, s.preview->SourceWidth(), &a, &b);
  if (clip <= 0) return clip;
  if (s.depths[0] != 24 && s.depths[0] != 32) return 0;
  s.preview->PutChannel(y, channel, a, b, data + (a - x0));
  return 0;
}

// The initialisers are positional, so line, mask, palette and channel must keep the order of the
// PlugReadCallbacks fields.
const PlugReadCallbacks kCanvCalls = {PutLineToCanv, PutMaskToCanv, SetPaletteToCanv, PutChannelToCanv};
const PlugReadCallbacks kVmsCalls = {PutLineToVms, PutMaskToVms, SetPaletteToVms, PutChannelToVms};
const PlugReadCallbacks kDibCalls = {PutLineToDib, PutMaskToDib, SetPaletteToDib, PutChannelToDib};

LoadState* Begin(Target target) {
  LoadState* state = new (std::nothrow) LoadState;
  if (state) {
    state->target = target;
    // Sized once for the widest row allowed, four bytes for each of PLUG_MAX_SIDE pixels. If it
    // fails, the state is still returned; Ready is then false and Load refuses every callback.
    state->row = new (std::nothrow) uint8_t[static_cast<size_t>(PLUG_MAX_SIDE) * 4];
  }
  return state;
}

}  // namespace

// m_saved takes the outer load before the body replaces t_load. This holds for all three
// constructors.
PlugReadScope::PlugReadScope(CanvData* canvas, int entries, const int* depths) : m_saved(t_load) {
  t_load = Begin(kToCanvas);
  if (!t_load) return;
  t_load->canvas = canvas;
  // A negative count becomes 0, which makes CanvColour refuse every layer. The depths are copied,
  // so the caller's array need not outlive this call.
  t_load->entries = std::max(0, std::min(entries, kLayerMax));
  for (int i = 0; i < t_load->entries; ++i) t_load->depths[i] = depths[i];
}

PlugReadScope::PlugReadScope(c_Vms* colour, c_Vms* alpha, int depth) : m_saved(t_load) {
  t_load = Begin(kToImage);
  if (!t_load) return;
  // An image that is not 32 bits deep is dropped, and line and channel calls then return -1. Alpha
  // is kept only beside an accepted colour image of the same size.
  t_load->colour = colour && colour->bits == 32 ? colour : nullptr;
  t_load->alpha = t_load->colour && alpha && alpha->bits == 8 && alpha->width == colour->width && alpha->height == colour->height
                      ? alpha
                      : nullptr;
  t_load->entries = 1;
  t_load->depths[0] = depth;
}

PlugReadScope::PlugReadScope(PlugShrink* preview, int depth) : m_saved(t_load) {
  t_load = Begin(kToPreview);
  if (!t_load) return;
  t_load->preview = preview;
  t_load->entries = 1;
  t_load->depths[0] = depth;
}

PlugReadScope::~PlugReadScope() {
  // Also right after a failed allocation: t_load is null then, and the outer load is still put
  // back.
  if (t_load) delete[] t_load->row;
  delete t_load;
  t_load = static_cast<LoadState*>(m_saved);
}

bool PlugReadScope::Ready() const { return t_load && t_load->row; }

const PlugReadCallbacks* PlugReadScope::Callbacks() const {
  if (!Ready()) return nullptr;
  switch (t_load->target) {
    case kToCanvas: return &kCanvCalls;
    case kToImage: return &kVmsCalls;
    default: return &kDibCalls;
  }
}

// Must be asked before the scope ends, since the flag goes with the state.
int PlugReadScope::MaskFlag() const { return t_load ? t_load->maskFlag : 0; }
