// The scanner input: the source manager's calls in the order the TWAIN
// state machine wants them, the event filter of the message loop and the
// buffered memory transfer that assembles each image into a packed bitmap.
#include <cstring>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "io/scan/scan.h"
#include "io/scan/scan_dib.h"
#include "res/ids.h"

TwainSession g_TwainSession = {};

namespace {

// The name a source is chosen by when Shift is not held (with its NUL).
constexpr char kPreferredSource[] = "DIGITAL CAMERA USB";
// A runaway source that keeps announcing images is stopped after this many
// in one transfer-ready event.
constexpr int kMaxImagesPerEvent = 1000;

TW_UINT16 Call(TW_IDENTITY* dest, TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  TwainSession& s = g_TwainSession;
  if (!s.entry) return TWRC_FAILURE;
  return s.entry(&s.app, dest, group, dat, msg, data);
}

TW_UINT16 ManagerCall(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  return Call(nullptr, DG_CONTROL, dat, msg, data);
}

TW_UINT16 SourceCall(TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  return Call(&g_TwainSession.source, group, dat, msg, data);
}

// Copies a text into a fixed field, cut to fit and always terminated.
void PutText(char* field, size_t size, const char* text) {
  size_t n = 0;
  while (n + 1 < size && text[n]) ++n;
  std::memcpy(field, text, n);
  std::memset(field + n, 0, size - n);
}

// The manager's names need not be terminated inside their field.
void TakeName(char* to, size_t size, const TW_STR32 name) {
  size_t n = 0;
  while (n + 1 < size && n + 1 < sizeof(TW_STR32) && name[n]) ++n;
  std::memcpy(to, name, n);
  to[n] = 0;
}

// The item of a one-value container that the source returned for a
// capability (the container is freed); false when the call failed or the
// container is not one value.
bool CapabilityValue(TW_UINT16 capability, TW_UINT32* value) {
  TW_CAPABILITY cap = {capability, TWON_DONTCARE16, nullptr};
  if (SourceCall(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &cap) != TWRC_SUCCESS || !cap.hContainer) return false;
  HGLOBAL container = static_cast<HGLOBAL>(cap.hContainer);
  bool found = false;
  if (cap.ConType == TWON_ONEVALUE && GlobalSize(container) >= sizeof(TW_ONEVALUE)) {
    if (const auto* one = static_cast<const TW_ONEVALUE*>(GlobalLock(container))) {
      *value = one->Item;
      found = true;
      GlobalUnlock(container);
    }
  }
  GlobalFree(container);
  return found;
}

// Ends the current transfer: the count of images still pending (0 when the
// call failed).
TW_UINT16 EndTransfer() {
  TW_PENDINGXFERS pending = {};
  if (SourceCall(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS) return 0;
  return pending.Count;
}

// Drops every pending image, back to the enabled source.
void ResetTransfers() {
  TW_PENDINGXFERS pending = {};
  SourceCall(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
}

void CloseAfterDisable() {
  if (TwainDisableSource() && TwainCloseSource()) TwainCloseManager(0);
}

// Fills the header's resolution and the palette of the plan's bitmap at
// base; the palette's size in bytes.
uint32_t FillHeadOf(const ScanPlan& plan, const TW_IMAGEINFO& info, uint8_t* base) {
  auto* header = reinterpret_cast<BmpInfoHeader*>(base);
  ScanFillHeader(plan, header);
  TW_UINT32 units = 0;
  if (CapabilityValue(ICAP_UNITS, &units)) {
    header->biXPelsPerMeter = ScanPelsPerMeter(static_cast<int>(units), info.XResolution);
    header->biYPelsPerMeter = ScanPelsPerMeter(static_cast<int>(units), info.YResolution);
  }
  int vanilla = 0;
  TW_PALETTE8 palette8 = {};
  const TW_PALETTE8* given = nullptr;
  if (plan.pixelType == TWPT_BW) {
    TW_UINT32 flavour = TWPF_CHOCOLATE;
    vanilla = CapabilityValue(ICAP_PIXELFLAVOR, &flavour) && flavour != TWPF_CHOCOLATE;
  } else if (plan.pixelType == TWPT_PALETTE) {
    if (SourceCall(DG_IMAGE, DAT_PALETTE8, MSG_GET, &palette8) == TWRC_SUCCESS) given = &palette8;
  }
  const int entries = ScanFillPalette(plan, vanilla, given, base + sizeof(BmpInfoHeader));
  header->biClrUsed = static_cast<uint32_t>(entries);
  header->biClrImportant = 0;
  return static_cast<uint32_t>(entries) * 4;
}

// Receives the strips of one image into the rows; 1 when every row came.
int ReceiveStrips(const ScanPlan& plan, uint8_t* rows) {
  ScanStrips strips = {};
  for (;;) {
    const uint32_t length = ScanNextLength(plan, strips);
    TW_IMAGEMEMXFER strip = {};
    strip.Compression = TWON_DONTCARE16;
    strip.BytesPerRow = strip.Columns = strip.Rows = strip.XOffset = strip.YOffset = strip.BytesWritten =
        0xffffffffu;
    strip.Memory.Flags = TWMF_APPOWNS | TWMF_POINTER;
    strip.Memory.Length = length;
    uint8_t* at = rows + strips.written;
    strip.Memory.TheMem = at;
    const TW_UINT16 rc = SourceCall(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
    if (rc == TWRC_SUCCESS && length > 0 && ScanStripTake(plan, strip, length, 0, &strips, at)) continue;
    return rc == TWRC_XFERDONE && ScanStripTake(plan, strip, length, 1, &strips, at) &&
                   ScanStripsComplete(plan, strips)
               ? 1
               : 0;
  }
}

// An image that could not be taken: ends its transfer, closes the source
// when nothing more is pending and tells the target. The count still
// pending.
TW_UINT16 DropImage(HWND target) {
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  const TW_UINT16 pending = EndTransfer();
  if (pending == 0) TwainEndSession(0);
  TwainSendImage(target, nullptr);
  return pending;
}

}  // namespace

void TwainInit(HWND frame) {
  TwainSession& s = g_TwainSession;
  std::memset(s.sourceNames, 0, sizeof(s.sourceNames));
  s.app = TW_IDENTITY{};
  s.app.Version.MajorNum = 1;
  s.app.Version.MinorNum = 5;
  s.app.Version.Language = TWLG_USA;
  s.app.Version.Country = TWCY_USA;
  PutText(s.app.Version.Info, sizeof(TW_STR32), "ver.1");
  s.app.ProtocolMajor = 1;
  s.app.ProtocolMinor = 5;
  s.app.SupportedGroups = DG_CONTROL | DG_IMAGE;
  PutText(s.app.Manufacturer, sizeof(TW_STR32), kTwainManufacturer);
  PutText(s.app.ProductFamily, sizeof(TW_STR32), "Vorne");
  PutText(s.app.ProductName, sizeof(TW_STR32), "Vorne App.");
  s.parent = frame;
  if (TwainOpenManager()) {
    TwainListSources();
    TwainCloseManager(0);
  }
}

int TwainOpenManager() {
  TwainSession& s = g_TwainSession;
  if (s.managerOpen) return 1;
  char path[MAX_PATH];
  const UINT n = GetWindowsDirectoryA(path, 161);
  if (n == 0 || n > 160) return 0;
  if (path[n - 1] != '\\') std::strcat(path, "\\");
  std::strcat(path, "twain_32.dll");
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return 0;
  // The file that was found is the one loaded: a twain_32.dll lying in the
  // program's folder or the current folder is never picked up instead.
  HMODULE library = LoadLibraryA(path);
  if (!library) return 0;
  auto entry = reinterpret_cast<DSMENTRYPROC>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(1))));
  if (!entry) {
    FreeLibrary(library);
    return 0;
  }
  s.library = library;
  s.entry = entry;
  HWND parent = s.parent;
  if (ManagerCall(DAT_PARENT, MSG_OPENDSM, &parent) == TWRC_SUCCESS) {
    s.managerOpen = 1;
    return 1;
  }
  s.entry = nullptr;
  s.library = nullptr;
  FreeLibrary(library);
  return 0;
}

int TwainCloseManager(int) {
  TwainSession& s = g_TwainSession;
  if (!s.managerOpen || s.sourceOpen) return 0;
  HWND parent = s.parent;
  if (ManagerCall(DAT_PARENT, MSG_CLOSEDSM, &parent) != TWRC_SUCCESS) return 0;
  s.managerOpen = 0;
  s.entry = nullptr;
  FreeLibrary(s.library);
  s.library = nullptr;
  s.source.Id = 0;
  return 1;
}

void TwainListSources() {
  TwainSession& s = g_TwainSession;
  TW_IDENTITY id = {};
  if (ManagerCall(DAT_IDENTITY, MSG_GETFIRST, &id) != TWRC_SUCCESS) return;
  TakeName(s.sourceNames[0], kTwainNameBytes, id.ProductName);
  for (int n = 1; n < kTwainMaxSources; ++n) {
    id = TW_IDENTITY{};
    if (ManagerCall(DAT_IDENTITY, MSG_GETNEXT, &id) != TWRC_SUCCESS) break;
    TakeName(s.sourceNames[n], kTwainNameBytes, id.ProductName);
  }
}

int TwainSelectSource() {
  TwainSession& s = g_TwainSession;
  if (s.sourceOpen) return 1;
  TW_IDENTITY chosen = {};
  if (GetKeyState(VK_SHIFT) < 0) {
    ManagerCall(DAT_IDENTITY, MSG_GETDEFAULT, &chosen);
    const TW_UINT16 rc = ManagerCall(DAT_IDENTITY, MSG_USERSELECT, &chosen);
    if (rc != TWRC_SUCCESS) return rc;
  } else {
    TW_UINT16 rc = ManagerCall(DAT_IDENTITY, MSG_GETFIRST, &chosen);
    if (rc != TWRC_SUCCESS) return rc;
    bool found = std::memcmp(chosen.ProductName, kPreferredSource, sizeof(kPreferredSource)) == 0;
    for (int n = 1; !found && n < kTwainMaxSources; ++n) {
      TW_IDENTITY next = {};
      if (ManagerCall(DAT_IDENTITY, MSG_GETNEXT, &next) != TWRC_SUCCESS) break;
      if (std::memcmp(next.ProductName, kPreferredSource, sizeof(kPreferredSource)) == 0) {
        chosen = next;
        found = true;
      }
    }
    if (!found) {
      chosen = TW_IDENTITY{};
      rc = ManagerCall(DAT_IDENTITY, MSG_GETFIRST, &chosen);
      if (rc != TWRC_SUCCESS) return rc;
    }
  }
  s.source = chosen;
  return TWRC_SUCCESS;
}

int TwainOpenSource(const char* productName) {
  TwainSession& s = g_TwainSession;
  if (!s.managerOpen || s.sourceOpen) return s.sourceOpen;
  PutText(s.source.ProductName, sizeof(TW_STR32), productName ? productName : "");
  if (ManagerCall(DAT_IDENTITY, MSG_OPENDS, &s.source) != TWRC_SUCCESS) return 0;
  s.sourceOpen = 1;
  return 1;
}

int TwainCloseSource() {
  TwainSession& s = g_TwainSession;
  if (!s.sourceOpen || s.sourceEnabled) return 0;
  if (ManagerCall(DAT_IDENTITY, MSG_CLOSEDS, &s.source) != TWRC_SUCCESS) return 0;
  s.sourceOpen = 0;
  s.source.Id = 0;
  s.source.ProductName[0] = 0;
  return 1;
}

int TwainSetMemXfer() {
  HGLOBAL container = GlobalAlloc(GHND, sizeof(TW_ONEVALUE));
  if (!container) return TWRC_FAILURE;
  auto* one = static_cast<TW_ONEVALUE*>(GlobalLock(container));
  one->ItemType = TWTY_UINT16;
  one->Item = TWSX_MEMORY;
  GlobalUnlock(container);
  TW_CAPABILITY cap = {ICAP_XFERMECH, TWON_ONEVALUE, container};
  const TW_UINT16 rc = SourceCall(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap);
  GlobalFree(container);
  return rc;
}

int TwainNegotiate() { return TWRC_SUCCESS; }

int TwainEnableSource(int showInterface) {
  TwainSession& s = g_TwainSession;
  if (!s.sourceOpen || s.sourceEnabled) return 0;
  s.ui.ShowUI = showInterface ? 1 : 0;
  s.ui.ModalUI = 0;
  s.ui.hParent = s.parent;
  if (SourceCall(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &s.ui) != TWRC_SUCCESS) return 0;
  s.sourceEnabled = 1;
  return 1;
}

int TwainDisableSource() {
  TwainSession& s = g_TwainSession;
  if (!s.sourceEnabled) return 0;
  s.ui.hParent = s.parent;
  if (SourceCall(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &s.ui) != TWRC_SUCCESS) return 0;
  s.sourceEnabled = 0;
  return 1;
}

int TwainEndSession(int) {
  const int disabled = TwainDisableSource();
  if (disabled && TwainCloseSource()) TwainCloseManager(0);
  if (disabled) g_TwainSession.transferArmed = 0;
  return disabled;
}

int TwainAcquire(HWND, int showInterface, int transferValue, const char* sourceName) {
  TwainSession& s = g_TwainSession;
  s.transferArmed = 0;
  if (!TwainOpenManager()) return 0;
  if (!TwainOpenSource(sourceName)) {
    TwainCloseManager(0);
    return 0;
  }
  // A source that refuses memory transfer or its enabling is closed at
  // once, so that the message loop does not go on filtering for it.
  if (TwainSetMemXfer() != TWRC_SUCCESS) {
    if (TwainCloseSource()) TwainCloseManager(0);
    return 0;
  }
  TwainNegotiate();
  if (s.sourceEnabled) return 1;
  const int enabled = TwainEnableSource(showInterface);
  s.transferArmed = static_cast<uint16_t>(transferValue);
  if (!enabled) {
    if (TwainCloseSource()) TwainCloseManager(0);
    s.transferArmed = 0;
  }
  return enabled;
}

int TwainProcessEvent(MSG* message, HWND target) {
  TwainSession& s = g_TwainSession;
  if (!s.managerOpen || !s.sourceOpen || s.transferActive) return 0;
  TW_EVENT event = {message, MSG_NULL};
  const TW_UINT16 rc = SourceCall(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
  if (event.TWMessage == MSG_XFERREADY) {
    if (s.transferArmed) TwainOnXferReady(target);
  } else if (event.TWMessage == MSG_CLOSEDSREQ) {
    CloseAfterDisable();
    SendMessageA(s.parent, kTwainClosedMsg, 0, 0);
  }
  return rc == TWRC_DSEVENT ? 1 : 0;
}

void TwainOnXferReady(HWND target) {
  TwainMemXfer(target);
  g_TwainSession.transferArmed = 1;
}

void TwainMemXfer(HWND target) {
  TwainSession& s = g_TwainSession;
  s.transferActive = 1;
  for (int image = 0;; ++image) {
    if (image == kMaxImagesPerEvent) {
      ResetTransfers();
      break;
    }
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    TW_IMAGEINFO info = {};
    if (SourceCall(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) {
      if (DropImage(target) == 0) break;
      continue;
    }
    if (ScanInfoColourMode(info) != kScanInfoOk) {
      // The source goes back to its enabled state before it is closed.
      ResetTransfers();
      TwainEndSession(0);
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      TwainSendImage(target, nullptr);
      ShowMsgBox(g_hFrameWnd, LoadStr(IDS_UNSUPPORTED_COLOR_MODE), kAppTitle, kMsgOk);
      SendMessageA(target, kTwainClosedMsg, 0, 0);
      break;
    }
    TW_SETUPMEMXFER setup = {};
    ScanPlan plan = {};
    HGLOBAL block = nullptr;
    if (SourceCall(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) == TWRC_SUCCESS &&
        ScanPlanMake(info, setup.Preferred, &plan) == kScanInfoOk)
      block = GlobalAlloc(GHND, static_cast<SIZE_T>(plan.dataSize + kScanHeadBytes));
    uint8_t* base = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    int received = 0;
    if (base) {
      uint8_t* rows = base + sizeof(BmpInfoHeader) + FillHeadOf(plan, info, base);
      TW_SETUPMEMXFER again = {};
      received = SourceCall(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &again) == TWRC_SUCCESS &&
                 ReceiveStrips(plan, rows);
      if (received) ScanFixRows(plan, rows);
      GlobalUnlock(block);
    }
    if (!received) {
      if (block) GlobalFree(block);
      if (DropImage(target) == 0) break;
      continue;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    const TW_UINT16 pending = EndTransfer();
    if (pending == 0) s.transferArmed = 0;
    TwainSendImage(target, block);  // the frame owns the block from here on
    if (pending == 0) break;
  }
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  s.transferActive = 0;
}
