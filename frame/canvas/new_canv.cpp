/*
 * Prepares the one shared request, g_NewCanvReq, from the source a command names, then makes the
 * canvas window that is built from it. The builders fill the same request, so CanvCreateWindow has
 * to follow a successful one before another runs. Creating the window leads to CanvBuildLayers,
 * which hands the request to the document code together with a table of loaders, clipboard readers
 * and flips. Clipboard and scanner builders record only size, format and kind, and the pixels are
 * fetched when the planes are built.
 */
#include "frame/canvas/new_canv.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/dib/packed_dib.h"
#include "core/doc/canv_build.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "effects/canvas/canvas.h"
#include "effects/geometry/geometry.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/small_dlgs.h"
#include "frame/dialogs/splash.h"
#include "frame/settings/file_hist_menu.h"
#include "io/clip/clip.h"
#include "io/exif/exif.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"

int32_t g_CanvCascadeX = 0, g_CanvCascadeY = 0;
int32_t g_CanvPlaceMarginX = 0, g_CanvPlaceMarginY = 0;

namespace {

constexpr int kReaderEntries = 1024;
constexpr int kCascadeStep = 12;
constexpr char kCanvClass[] = "CanvClass";

void CannotOpen(HWND owner) { ShowMsgBox(owner, LoadStr(IDS_CANNOT_OPEN), kAppTitle, kMsgOk); }

}  // namespace

int NewCanvFromFile(HWND owner, const char* path) {
  // This test comes before the request is touched, so asking for an open file leaves a prepared
  // request as it was.
  if (CanvIsPathOpen(path)) return 0;
  // The reader writes its plane attributes straight into the request, so it
  // is cleared first.
  NewCanvReqClear(&g_NewCanvReq);
  // A path that the request cannot hold whole would name another file.
  if (std::strlen(path) >= sizeof(g_NewCanvReq.path)) {
    CannotOpen(owner);
    return 0;
  }
  // The arrays lie back to back in one zeroed block: heights starts at entry 1024, depths at 2048
  // and planes at 3072. The vector must outlive both calls below, which work through these
  // pointers.
  std::vector<int32_t> work(5 * kReaderEntries, 0);
  int32_t* widths = work.data();
  int32_t* heights = widths + kReaderEntries;
  int32_t* depths = heights + kReaderEntries;
  int32_t* planes = depths + kReaderEntries;
  int width = 0, height = 0, count = 0;
  // The layout is taken over only after the reader has succeeded. Either failure clears the
  // request again, because the reader may already have written attributes into it.
  if (!PlugGetImageInfo(path, &width, &height, widths, heights, depths, planes, &count, 1) ||
      !NewCanvReqTakeImageInfo(&g_NewCanvReq, path, width, height, widths, heights, planes, count)) {
    NewCanvReqClear(&g_NewCanvReq);
    CannotOpen(owner);
    return 0;
  }
  // The program's own scratch copies stay out of the recent files.
  if (!CanvIsInitCanvPath(path)) FileHistAdd(path);
  return 1;
}

int NewCanvFromMerge(HWND) {
  CanvData* canvas = CanvGetActive();
  return canvas ? NewCanvReqMerge(&g_NewCanvReq, canvas) : 0;
}

int NewCanvFromCrop(HWND) {
  CanvData* canvas = CanvGetActive();
  return canvas ? NewCanvReqCrop(&g_NewCanvReq, canvas) : 0;
}

int NewCanvFromDuplicate() {
  CanvData* canvas = CanvGetActive();
  return canvas ? NewCanvReqDuplicate(&g_NewCanvReq, canvas) : 0;
}

int NewCanvFromClipboard(HWND) {
  // The clipboard picture is pasted here only to learn its size and is freed again below. The kind
  // tells the later build where the pixels come from.
  c_Vms* image = ClipPasteImage();
  if (!image) return 0;
  NewCanvReqClear(&g_NewCanvReq);
  g_NewCanvReq.layerCount = 1;
  g_NewCanvReq.width[0] = image->width;
  g_NewCanvReq.height[0] = image->height;
  g_NewCanvReq.bits[0] = 24;
  g_NewCanvReq.planes[0] = 1;
  g_NewCanvReq.kind = kNewCanvClipboard;
  g_Vms.VmsFree(&image);
  return 1;
}

// The handle belongs to this function from the call on, so a failed lock, check or save still
// falls through to GlobalFree. The unlock stands inside the lock's branch because only a
// successful lock may be undone.
int NewCanvFromScanner(HWND, HGLOBAL packedBitmap) {
  if (!packedBitmap) return 0;
  int result = 0;
  const SIZE_T size = GlobalSize(packedBitmap);
  if (const uint8_t* dib = static_cast<const uint8_t*>(GlobalLock(packedBitmap))) {
    // The header must be there and the rows it announces inside the block.
    PackedDibLayout layout;
    if (PackedDibCheck(dib, size, &layout)) {
      // The 16 extra bytes take "twain.tmp" with its terminator, 10 bytes in all.
      char path[kAppFolderMax + 16];
      wsprintfA(path, "%stwain.tmp", g_AppState.workFolder);
      if (PackedDibSaveBmp(path, dib, size)) {
        // The request is replaced only once the file is written, so a failed scan leaves the
        // earlier request intact.
        NewCanvReqClear(&g_NewCanvReq);
        g_NewCanvReq.layerCount = 1;
        g_NewCanvReq.width[0] = layout.width;
        g_NewCanvReq.height[0] = layout.height;
        g_NewCanvReq.bits[0] = 24;
        g_NewCanvReq.planes[0] = 1;
        g_NewCanvReq.kind = kNewCanvScanner;
        result = 1;
      }
    }
    GlobalUnlock(packedBitmap);
  }
  GlobalFree(packedBitmap);
  return result;
}

int NewCanvFromResize(HWND) {
  CanvData* canvas = CanvGetActive();
  if (!canvas) return 0;
  NewCanvReqClear(&g_NewCanvReq);
  // The request is cleared before the dialog, so whatever the dialog puts there survives, and
  // source, kind and resolution are added only after it is accepted.
  if (!CanvResizeOpen(canvas)) {
    NewCanvReqClear(&g_NewCanvReq);
    return 0;
  }
  g_NewCanvReq.source = canvas;
  g_NewCanvReq.kind = kNewCanvResize;
  g_NewCanvReq.resolution = canvas->resolution;
  return 1;
}

int NewCanvFromResizedDup(HWND owner) {
  CanvData* canvas = CanvGetActive();
  if (!canvas) return 0;
  // The canvas's own size goes in as the starting value, and the dialog gets both variables by
  // address to change them.
  int width = canvas->width, height = canvas->height;
  if (!ShowResizeDupDlg(owner, &width, &height)) return 0;
  return NewCanvReqResizedDup(&g_NewCanvReq, canvas, width, height);
}

int NewCanvFromRotation(HWND) {
  CanvData* canvas = CanvGetActive();
  if (!canvas || !RotateOpen(g_hFrameWnd, canvas)) return 0;
  static const float kQuarterTurns[] = {90.0f, 180.0f, 270.0f};
  // Kinds 0, 1 and 2 give 90, 180 and 270 degrees; any other kind uses the free angle. Kind 1 with
  // RotateAngle at 30 therefore still turns by 180.
  const float angle = RotateKind >= 0 && RotateKind <= 2 ? kQuarterTurns[RotateKind] : RotateAngle;
  if (NewCanvReqRotation(&g_NewCanvReq, canvas, angle)) return 1;
  // The turned picture's box is larger than a canvas can be: the copy is
  // refused with the memory message, as every copy too large to make is,
  // rather than the dialog's OK doing nothing.
  if (angle != 0.0f) ShowMsgBox(g_hFrameWnd, LoadStr(IDS_NO_MEMORY), kAppTitle, kMsgOk);
  // A refusal at an angle of exactly 0 arrives here without a message.
  return 0;
}

HWND CanvCreateWindow() {
  if (!g_hMdiClient) return nullptr;
  // A fitted window keeps clear of the open panels while they all stand in
  // the left third of the client area.
  RECT client;
  GetWindowRect(g_hMdiClient, &client);
  // All these rectangles are in screen coordinates. With a client area from 0 to 1200 the third
  // ends at 400: panels ending at 180 and 210 give a margin of 210, but one ending at 500 makes it
  // 0.
  const LONG third = client.left + (client.right - client.left) / 3;
  LONG margin = 0;
  bool beyond = false;
  for (HWND panel : {g_hColorPanel, g_hBrushPanel}) {
    RECT r;
    if (!panel || !GetWindowRect(panel, &r)) continue;
    if (r.right > third) beyond = true;
    margin = std::max(margin, r.right);
  }
  g_CanvPlaceMarginX = beyond ? 0 : margin;
  g_CanvPlaceMarginY = 0;

  MDICREATESTRUCTA create = {};
  create.szClass = kCanvClass;
  create.szTitle = "test";
  create.hOwner = GetModuleHandleA(nullptr);
  create.x = g_CanvCascadeX;
  create.y = g_CanvCascadeY;
  create.cx = 640;
  create.cy = 400;
  // SendMessageA returns only after the window's creation has run, so the margins must be set
  // before this call and the request's path may be reset only after it.
  HWND window = reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  // The cascade moves on even when the window was refused.
  g_CanvCascadeX += kCascadeStep;
  g_CanvCascadeY += kCascadeStep;
  DbcsCopy(g_NewCanvReq.path, sizeof(g_NewCanvReq.path), LoadStr(IDS_UNTITLED));
  SplashClose();
  return window;
}

int CanvBuildLayers(CanvData* canvas) {
  CanvBuildEnv env = {};
  // Without an MDI client the sizes in env stay 0. A client rectangle starts at 0,0, so right and
  // bottom are its width and height.
  RECT client = {};
  if (g_hMdiClient && GetClientRect(g_hMdiClient, &client)) {
    env.clientWidth = client.right;
    env.clientHeight = client.bottom;
  }
  env.loadFile = PlugLoadFile;
  env.clipImage = ClipPasteImage;
  env.clipSelArea = ClipPasteSelArea;
  env.clipTransp = ClipPasteTransp;
  env.copyExif = ExifBlobCopy;
  env.flipV = CanvFlipV;
  env.flipH = CanvFlipH;
  return CanvBuildLayersFrom(canvas, g_NewCanvReq, env);
}
