#include "io/clip/clip.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "frame/controls/files.h"
#include "frame/controls/frame_windows.h"
#include "io/clip/clip_dib.h"
#include "res/ids.h"

namespace {

// Outside NT a colour copy larger than this is refused before memory is
// taken.
constexpr uint64_t kMaxImageBlockBytes = 16384000;
// Any copy larger than this.
uint64_t g_blockLimit = 512ull << 20;

enum PrivateFormat { kTransp = 0, kSelArea = 1, kMask = 2 };

// The numbers of the program's formats; registering a name again gives
// the number that the start-up got.
UINT Format(PrivateFormat which) {
  static const char* const kNames[] = {"Zelko_Transp", "Zelko_SelArea", "Zelko_Mask"};
  return RegisterClipboardFormatA(kNames[which]);
}

void NoMemory() { DocMessage(DocText(IDS_NO_MEMORY)); }

// Hands a block to the open clipboard, which owns it from then on; a block
// it refuses is freed.
void Hand(UINT format, PackedDib* dib) {
  if (!*dib) return;
  HGLOBAL handle = GlobalHandle(*dib);
  *dib = nullptr;
  GlobalUnlock(handle);
  if (!SetClipboardData(format, handle)) GlobalFree(handle);
}

// The clipboard for the length of one call.
class OpenClipboardScope {
 public:
  OpenClipboardScope() : m_open(OpenClipboard(g_hFrameWnd) != 0) {}
  ~OpenClipboardScope() {
    if (m_open) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool Open() const { return m_open; }

 private:
  bool m_open;
};

// The locked bitmap of a format of the open clipboard, with its size.
class ClipBlock {
 public:
  explicit ClipBlock(UINT format) : m_handle(GetClipboardData(format)) {
    if (!m_handle) return;
    m_bytes = GlobalSize(m_handle);
    m_data = static_cast<const uint8_t*>(GlobalLock(m_handle));
  }
  ~ClipBlock() {
    if (m_data) GlobalUnlock(m_handle);
  }
  ClipBlock(const ClipBlock&) = delete;
  ClipBlock& operator=(const ClipBlock&) = delete;
  const uint8_t* Data() const { return m_data; }
  uint64_t Bytes() const { return m_data ? m_bytes : 0; }

 private:
  HANDLE m_handle;
  const uint8_t* m_data = nullptr;
  uint64_t m_bytes = 0;
};

bool TempPath(char* path, size_t capacity) {
  const int n = std::snprintf(path, capacity, "%sclip.tmp", g_AppState.workFolder);
  return n > 0 && static_cast<size_t>(n) < capacity;
}

// One 8-bit format through the temporary file.
c_Vms* PastePrivate(PrivateFormat which) {
  OpenClipboardScope clipboard;
  if (!clipboard.Open() || !IsClipboardFormatAvailable(Format(which))) return nullptr;
  ClipBlock block(Format(which));
  char path[MAX_PATH];
  if (!ClipDibIsGrey8(block.Data(), block.Bytes()) || !TempPath(path, sizeof(path))) return nullptr;
  c_Vms* image = PackedDibSaveBmp(path, block.Data(), block.Bytes()) ? g_Dib.LoadBmp(path) : nullptr;
  DeleteFileA(path);
  if (image && image->bits != 8) g_Vms.VmsFree(&image);
  return image;
}

// An 8-bit copy of plane P with the selection area.
int CopyPlane8(CanvData* canvas, int x0, int y0, int x1, int y1, int plane) {
  if (x1 < x0 || y1 < y0) return 0;
  if (ClipPlaneBlockBytes(x1 - x0 + 1, y1 - y0 + 1) > g_blockLimit) {
    NoMemory();
    return 0;
  }
  PackedDib values = ClipBuildPlane(canvas, x0, y0, x1, y1, plane);
  if (!values) {
    NoMemory();
    return 0;
  }
  PackedDib area = ClipBuildSelArea(canvas, x0, y0, x1, y1);
  OpenClipboardScope clipboard;
  if (!clipboard.Open()) {
    PackedDibFree(&values);
    PackedDibFree(&area);
    return 0;
  }
  EmptyClipboard();
  Hand(CF_DIB, &values);
  Hand(Format(kSelArea), &area);
  return 1;
}

}  // namespace

uint64_t ClipSetBlockLimit(uint64_t bytes) {
  const uint64_t previous = g_blockLimit;
  g_blockLimit = bytes;
  return previous;
}

int ClipCopy(CanvData* canvas) {
  if (!canvas) return 0;
  int x0, y0, x1, y1;
  ClipCopyRect(canvas, &x0, &y0, &x1, &y1);
  const int plane = PlaneNumberOf(canvas->curPlane);
  if (plane == kPlaneColor) return ClipCopyImage(canvas, x0, y0, x1, y1);
  if (plane == kPlaneAlpha) return ClipCopyAlpha(canvas, x0, y0, x1, y1);
  return ClipCopyPlane(canvas, x0, y0, x1, y1, plane);
}

int ClipCopyImage(CanvData* canvas, int x0, int y0, int x1, int y1) {
  const int64_t width = static_cast<int64_t>(x1) - x0 + 1, height = static_cast<int64_t>(y1) - y0 + 1;
  if (width < 1 || height < 1) return 0;
  const uint64_t limit = IsWinNT() ? g_blockLimit : std::min(g_blockLimit, kMaxImageBlockBytes);
  if (ClipImageBlockBytes(static_cast<int>(width), static_cast<int>(height)) > limit) {
    NoMemory();
    return 0;
  }
  PackedDib image = ClipBuildImage(canvas, x0, y0, x1, y1);
  if (!image) {
    NoMemory();
    return 0;
  }
  // The other two are left out when they cannot be made.
  PackedDib transp = ClipBuildTransp(canvas, x0, y0, x1, y1);
  PackedDib area = ClipBuildSelArea(canvas, x0, y0, x1, y1);
  OpenClipboardScope clipboard;
  if (!clipboard.Open()) {
    PackedDibFree(&image);
    PackedDibFree(&transp);
    PackedDibFree(&area);
    return 0;
  }
  EmptyClipboard();
  Hand(CF_DIB, &image);
  Hand(Format(kTransp), &transp);
  Hand(Format(kSelArea), &area);
  return 1;
}

int ClipCopyAlpha(CanvData* canvas, int x0, int y0, int x1, int y1) {
  return CopyPlane8(canvas, x0, y0, x1, y1, kPlaneAlpha);
}

int ClipCopyPlane(CanvData* canvas, int x0, int y0, int x1, int y1, int plane) {
  if (plane < kPlaneFirstMask || plane >= kPlanesPerLayer) return 0;
  return CopyPlane8(canvas, x0, y0, x1, y1, plane);
}

int ClipGetDibInfo(int* width, int* height, int* bits) {
  // Asked at every paint of the toolbar and menu: the clipboard's bitmap is
  // read once for each change of the clipboard (its sequence number), for
  // getting it copies the whole block (and, under Wine, keeps a kilobyte
  // each time).
  struct Known {
    DWORD sequence = 0;
    int held = 0;
    ClipDibLayout layout = {};
  };
  static Known known;
  const DWORD sequence = GetClipboardSequenceNumber();
  if (sequence == 0 || sequence != known.sequence) {
    OpenClipboardScope clipboard;
    if (!clipboard.Open()) return 0;
    Known now;
    now.sequence = sequence;
    if (IsClipboardFormatAvailable(CF_DIB)) {
      ClipBlock block(CF_DIB);
      now.held = ClipDibParse(block.Data(), block.Bytes(), &now.layout) ? 1 : 0;
    }
    known = now;
  }
  if (!known.held) return 0;
  if (width) *width = known.layout.width;
  if (height) *height = known.layout.height;
  if (bits) *bits = known.layout.bits;
  return 1;
}

c_Vms* ClipPasteImage() {
  OpenClipboardScope clipboard;
  if (!clipboard.Open() || !IsClipboardFormatAvailable(CF_DIB)) return nullptr;
  ClipBlock block(CF_DIB);
  ClipDibLayout layout;
  char path[MAX_PATH];
  if (!ClipDibParse(block.Data(), block.Bytes(), &layout) || !TempPath(path, sizeof(path))) return nullptr;
  const int dpi = PpmToDpi(layout.ppmX);
  c_Vms* image = nullptr;
  if (ClipDibToBmpFile(block.Data(), block.Bytes(), path)) {
    image = g_Dib.LoadBmp(path);
    if (image && image->bits != 32 && !g_Dib.ConvertTo32(&image)) g_Vms.VmsFree(&image);
  }
  DeleteFileA(path);
  if (image) image->resX = image->resY = dpi;
  return image;
}

c_Vms* ClipPasteSelArea() { return PastePrivate(kSelArea); }
c_Vms* ClipPasteTransp() { return PastePrivate(kTransp); }
c_Vms* ClipPasteMask() { return PastePrivate(kMask); }
