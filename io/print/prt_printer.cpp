/*
 * Keeps the current printer as four things that belong together: its name, its open handle, its
 * DEVMODE and a device context with the capabilities read from it. They start from the Windows
 * default printer and are replaced by the set-up dialog or by RecreateDc; the print calls then
 * send one page through the context. System calls go through the table g_PrtSystem, so they can be
 * exchanged in one place. A null device context means that nothing can be printed.
 */
#include "io/print/prt_printer.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "io/print/prt_dlg.h"
#include "res/ids.h"

// Both sizes are those of the 32-bit Windows structures, so a build with other packing or pointer
// size stops here.
static_assert(sizeof(PRINTDLGA) == 66, "the set-up record is 66 bytes");
static_assert(sizeof(DOCINFOA) == 20, "the document record is 20 bytes");

namespace {

HDC SysCreateDc(const char* device, const DEVMODEA* mode) { return CreateDCA("WINSPOOL", device, nullptr, mode); }
int SysDeviceCaps(HDC dc, int index) { return GetDeviceCaps(dc, index); }
BOOL SysOpenPrinter(const char* name, HANDLE* printer) {
  return OpenPrinterA(const_cast<char*>(name), printer, nullptr);
}
BOOL SysClosePrinter(HANDLE printer) { return ClosePrinter(printer); }
LONG SysDocumentProperties(HWND window, HANDLE printer, const char* name, DEVMODEA* out, DEVMODEA* in, DWORD mode) {
  return DocumentPropertiesA(window, printer, const_cast<char*>(name), out, in, mode);
}
BOOL SysPrintDlg(PRINTDLGA* record) { return ModalPrintDlg(record); }
int SysStartDoc(HDC dc, const DOCINFOA* info) { return StartDocA(dc, info); }
int SysStartPage(HDC dc) { return StartPage(dc); }
int SysEndPage(HDC dc) { return EndPage(dc); }
int SysEndDoc(HDC dc) { return EndDoc(dc); }
int SysAbortDoc(HDC dc) { return AbortDoc(dc); }
DWORD SysProfileString(const char* section, const char* key, const char* fallback, char* out, DWORD size) {
  return GetProfileStringA(section, key, fallback, out, size);
}

// The text of a profile entry up to its first comma.
void UpToComma(char* text) {
  // Steps by whole characters, so the second byte of a double-byte character is not tested on its
  // own.
  for (char* p = text; *p; p = const_cast<char*>(DbcsNext(p))) {
    if (*p == ',') {
      *p = '\0';
      return;
    }
  }
}

// A user paper of width x length tenths of a millimetre.
void SetUserPaper(DEVMODEA* mode, int paperWidth, int paperLength) {
  // A negative width means that the paper is left as it is.
  if (!mode || paperWidth < 0) return;
  mode->dmPaperSize = DMPAPER_USER;
  mode->dmPaperWidth = static_cast<short>(paperWidth);
  mode->dmPaperLength = static_cast<short>(paperLength);
  // A driver heeds only the members whose bits are set in dmFields.
  mode->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
}

}  // namespace

PrtSystem PrtSystemOfWindows() {
  // The entries are matched by position, so their order must be that of PrtSystem's members.
  return {SysCreateDc, SysDeviceCaps, SysOpenPrinter, SysClosePrinter, SysDocumentProperties, SysPrintDlg,
          SysStartDoc, SysStartPage,  SysEndPage,     SysEndDoc,       SysAbortDoc,           SysProfileString};
}
// Must stay above g_Printer: objects in one source file are constructed in order, and the
// printer's constructor already calls through this table.
PrtSystem g_PrtSystem = PrtSystemOfWindows();

c_Printer g_Printer;

HDC PrtDefaultDC() {
  char entry[3 * kPrtNameMax] = "";
  // The fallback splits into empty parts, so a missing entry ends in null like an incomplete one.
  g_PrtSystem.profileString("windows", "device", ",,,", entry, sizeof entry);
  // device, driver, port
  char* parts[3] = {entry, nullptr, nullptr};
  int found = 1;
  for (char* p = entry; *p && found < 3;) {
    if (*p == ',') {
      *p = '\0';
      // "Laser,winspool,Ne00:" becomes three strings inside the same buffer. The comma is now a
      // terminator, and p moves on to the next part.
      parts[found++] = ++p;
    } else {
      p = const_cast<char*>(DbcsNext(p));
    }
  }
  if (found < 3) return nullptr;
  for (char* part : parts)
    if (!part[0]) return nullptr;
  UpToComma(parts[2]);
  return g_PrtSystem.createDc(parts[0], nullptr);
}

// Needs room for kPrtNameMax bytes. Gives 0 and an empty name when there is no default printer.
int PrtDefaultName(char* name) {
  char entry[3 * kPrtNameMax] = "";
  g_PrtSystem.profileString("Windows", "Device", "", entry, sizeof entry);
  UpToComma(entry);
  DbcsCopy(name, kPrtNameMax, entry);
  return name[0] ? 1 : 0;
}

DEVMODEA* PrtDevModeNew(const char* name, HANDLE printer) {
  if (!name || !name[0] || !printer) return nullptr;
  // Mode 0 only asks for the size, which includes the driver's private data and so differs between
  // printers.
  const LONG size = g_PrtSystem.documentProperties(nullptr, printer, name, nullptr, nullptr, 0);
  // The cast keeps the comparison signed, so a negative error result is caught too.
  if (size < static_cast<LONG>(sizeof(DEVMODEA))) return nullptr;
  // GPTR gives zeroed, fixed memory whose pointer is also its handle, which is why GlobalFree
  // takes it directly. The caller frees the result with PrtDevModeFree.
  auto* mode = static_cast<DEVMODEA*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(size)));
  if (!mode) return nullptr;
  if (g_PrtSystem.documentProperties(nullptr, printer, name, mode, nullptr, DM_OUT_BUFFER) < 0) {
    GlobalFree(mode);
    return nullptr;
  }
  return mode;
}

DEVMODEA* PrtDevModeCopy(const DEVMODEA* mode) {
  if (!mode) return nullptr;
  // The driver's private data follows the public part: 156 and 1000 bytes make a copy of 1156.
  // Copying sizeof(DEVMODEA) alone would lose it.
  const SIZE_T size = static_cast<SIZE_T>(mode->dmSize) + mode->dmDriverExtra;
  auto* copy = static_cast<DEVMODEA*>(GlobalAlloc(GPTR, size < sizeof(DEVMODEA) ? sizeof(DEVMODEA) : size));
  if (copy) std::memcpy(copy, mode, size);
  return copy;
}

// Clears the caller's pointer as well, so a second call does nothing.
void PrtDevModeFree(DEVMODEA** mode) {
  if (*mode) GlobalFree(*mode);
  *mode = nullptr;
}

// --- The object ----------------------------------------------------------------

c_Printer::c_Printer() { Init(); }

c_Printer::~c_Printer() { Close(); }

void c_Printer::Init() {
  m_dc = PrtDefaultDC();
  // Without a default printer the rest stays unset, and RunJob shows its error until a context is
  // made.
  if (!m_dc) return;
  m_havePrinter = 1;
  ReadCaps();
  std::memset(&m_setup, 0, sizeof m_setup);
  m_setup.lStructSize = sizeof m_setup;
  m_setup.nCopies = 1;
  m_setup.Flags = PD_PRINTSETUP | PD_RETURNDC;
  PrtDefaultName(m_name);
  // The order matters: opening needs the name, and the settings need both name and handle.
  OpenCurrent();
  m_devMode = PrtDevModeNew(m_name, m_printer);
}

void c_Printer::Close() {
  if (m_dc) DeleteDC(m_dc);
  m_dc = nullptr;
  m_havePrinter = 0;
  PrtDevModeFree(&m_devMode);
  if (m_printer) g_PrtSystem.closePrinter(m_printer);
  m_printer = nullptr;
  m_name[0] = '\0';
  // The set-up dialog leaves these two memory blocks to its caller, so they are released here.
  if (m_setup.hDevMode) GlobalFree(m_setup.hDevMode);
  if (m_setup.hDevNames) GlobalFree(m_setup.hDevNames);
  std::memset(&m_setup, 0, sizeof m_setup);
  m_caps = {};
}

// Needs a valid m_dc and has to follow each replacement of it, or the layout would use the old
// page's measures.
void c_Printer::ReadCaps() {
  auto cap = [this](int index) { return static_cast<int32_t>(g_PrtSystem.deviceCaps(m_dc, index)); };
  m_caps.horzRes = cap(HORZRES);
  m_caps.vertRes = cap(VERTRES);
  m_caps.logPixelsX = cap(LOGPIXELSX);
  m_caps.logPixelsY = cap(LOGPIXELSY);
  m_caps.physicalWidth = cap(PHYSICALWIDTH);
  m_caps.physicalHeight = cap(PHYSICALHEIGHT);
  m_caps.physicalOffsetX = cap(PHYSICALOFFSETX);
  m_caps.physicalOffsetY = cap(PHYSICALOFFSETY);
}

void c_Printer::OpenCurrent() {
  if (m_printer) g_PrtSystem.closePrinter(m_printer);
  m_printer = nullptr;
  // A failed open shows only as a null m_printer.
  if (m_name[0] && !g_PrtSystem.openPrinter(m_name, &m_printer)) m_printer = nullptr;
}

int c_Printer::Setup() {
  m_setup.lStructSize = sizeof m_setup;
  m_setup.hwndOwner = g_hFrameWnd;
  m_setup.hDC = nullptr;
  m_setup.Flags = PD_PRINTSETUP | PD_RETURNDC;
  // Cancelling returns here with the old context still in use.
  if (!g_PrtSystem.printDlg(&m_setup) || !m_setup.hDC) return 0;
  if (m_dc) DeleteDC(m_dc);
  m_dc = m_setup.hDC;
  // The context now belongs to m_dc; clearing the record leaves it a single owner. The record's
  // hDevMode and hDevNames stay, so the next set-up opens with the last choice.
  m_setup.hDC = nullptr;
  m_havePrinter = 1;
  ReadCaps();
  TakeSetupChoice();
  return 1;
}

// The printer and driver settings chosen in the set-up dialog become the
// current ones, so that a device context made again later is made for them.
void c_Printer::TakeSetupChoice() {
  if (m_setup.hDevNames) {
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_setup.hDevNames))) {
      const SIZE_T size = GlobalSize(m_setup.hDevNames);
      if (names->wDeviceOffset < size) {
        char name[kPrtNameMax];
        const char* text = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
        size_t n = 0;
        // Stops at the buffer's end, the block's end or the terminator, whichever comes first.
        while (n + 1 < sizeof name && names->wDeviceOffset + n < size && text[n]) {
          name[n] = text[n];
          ++n;
        }
        name[n] = '\0';
        DbcsTrimDangling(name);
        if (name[0] && std::strcmp(name, m_name) != 0) {
          std::memcpy(m_name, name, sizeof name);
          // The handle belongs to the old name, so a changed name needs a new one.
          OpenCurrent();
        }
      }
      GlobalUnlock(m_setup.hDevNames);
    }
  }
  if (m_setup.hDevMode) {
    if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(m_setup.hDevMode))) {
      // PrtDevModeCopy trusts the sizes written in the record, so they are compared with the real
      // block first. If it is too short, the previous settings stay.
      if (GlobalSize(m_setup.hDevMode) >= static_cast<SIZE_T>(mode->dmSize) + mode->dmDriverExtra) {
        PrtDevModeFree(&m_devMode);
        m_devMode = PrtDevModeCopy(mode);
      }
      GlobalUnlock(m_setup.hDevMode);
    }
  }
}

// Drops changed settings, such as a user paper, in favour of the driver's own.
void c_Printer::RenewDevMode() {
  PrtDevModeFree(&m_devMode);
  m_devMode = PrtDevModeNew(m_name, m_printer);
}

// A null, empty or unchanged name keeps the printer and its settings; a negative paperWidth keeps
// the paper.
void c_Printer::RecreateDc(HWND window, const char* name, int paperWidth, int paperLength) {
  DEVMODEA* kept = PrtDevModeCopy(m_devMode);
  const bool hadMode = m_devMode != nullptr;
  PrtDevModeFree(&m_devMode);
  bool changed = false;
  if (name && name[0] && std::strcmp(name, m_name) != 0) {
    DbcsCopy(m_name, sizeof m_name, name);
    changed = true;
  }
  OpenCurrent();
  if (changed || !hadMode) {
    m_devMode = PrtDevModeNew(m_name, m_printer);
    if (m_devMode && kept) {
      // Another printer's DEVMODE cannot be reused whole because its private data belongs to its
      // driver; only orientation and copies are carried over.
      m_devMode->dmOrientation = kept->dmOrientation;
      m_devMode->dmCopies = kept->dmCopies;
      m_devMode->dmFields |= DM_ORIENTATION | DM_COPIES;
    }
  } else {
    m_devMode = kept;
    // Ownership has passed to m_devMode, so the free further down must find null.
    kept = nullptr;
  }
  SetUserPaper(m_devMode, paperWidth, paperLength);
  // The driver merges the edited settings into its own and writes back a consistent record. If it
  // refuses, the settings are dropped and the context is made with the driver's defaults.
  if (m_devMode && g_PrtSystem.documentProperties(window, m_printer, m_name, m_devMode, m_devMode,
                                                   DM_IN_BUFFER | DM_OUT_BUFFER) < 0)
    PrtDevModeFree(&m_devMode);
  PrtDevModeFree(&kept);
  if (m_dc) DeleteDC(m_dc);
  m_dc = m_name[0] ? g_PrtSystem.createDc(m_name, m_devMode) : nullptr;
  if (m_dc) ReadCaps();
  // The page may have another size now, so the normal print's rectangle is set up afresh from the
  // new capabilities.
  PrtDefaults();
}

void c_Printer::PrintNormal(CanvData* canvas) { RunJob(canvas, 0); }
void c_Printer::PrintSticker(CanvData* canvas) { RunJob(canvas, 1); }

void c_Printer::RunJob(CanvData* canvas, int sticker) {
  if (!m_dc) {
    ShowMsgBox(g_hFrameWnd, "DC ERROR", kAppTitle, kMsgOk);
    return;
  }
  char name[kCanvPathMax + kLoadStrMax + 64];
  std::snprintf(name, sizeof name, LoadStr(IDS_PRINT_DOC_NAME), kAppTitle, canvas->path);
  DOCINFOA info = {sizeof info, name, nullptr, nullptr, 0};
  // No job exists yet at this point; once startDoc has succeeded, a failure has to abort the job.
  if (g_PrtSystem.startDoc(m_dc, &info) <= 0) return;
  if (g_PrtSystem.startPage(m_dc) <= 0) {
    g_PrtSystem.abortDoc(m_dc);
    return;
  }
  if (sticker) {
    PrtLayoutSticker(m_dc, canvas, nullptr, m_caps.horzRes, m_caps.vertRes, 0, 0, 0, 1, kPrtChannelRgb);
    GdiRectFrame(m_dc, 0, 0, m_caps.horzRes - 1, m_caps.vertRes - 1, RGB(255, 0, 0));
  } else {
    PrtLayoutNormal(m_dc, canvas, nullptr, m_caps.horzRes, m_caps.vertRes, 0, 0, 0, 1, kPrtChannelRgb);
  }
  // The page must be ended before the document.
  g_PrtSystem.endPage(m_dc);
  g_PrtSystem.endDoc(m_dc);
}

double PrtMmToDevice(double millimetres, int axis) {
  const PrtCaps& caps = g_Printer.Caps();
  // 50.8 mm at 600 pixels per inch gives about 1200. An axis other than 0 is vertical, and the
  // result is not rounded.
  return millimetres * kPrtInchPerMmExact * (axis == 0 ? caps.logPixelsX : caps.logPixelsY);
}
