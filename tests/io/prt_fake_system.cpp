/*
 * Replaces the printer object's table of system calls with functions that answer from the one
 * installed FakePrinter. Installing closes the printer object, swaps the table and initialises it
 * again, so its first context already comes from MakeDc. Each context is a memory one over a white
 * bitmap, stored under its handle with a copy of its capabilities. Capability queries are answered
 * from that record, job calls only add to the log, and the pixel readers look at the printer
 * object's current context.
 */
#include "tests/io/prt_fake_system.h"

#include <cstring>

namespace {

// The table holds plain functions without an instance, so they reach the fake through this
// pointer. One fake can be in use at a time: a second would take the pointer over, and its end
// would clear it.
FakePrinter* g_fake = nullptr;
// An invented value that is only compared, never dereferenced; DocumentProperties rejects every
// other handle.
HANDLE const kPrinterHandle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5150));
// Private driver bytes behind the DEVMODEA, so a caller must allocate the size the driver reports
// and not just sizeof(DEVMODEA).
constexpr WORD kDriverExtra = 16;

std::string Describe(const char* device, const DEVMODEA* mode) {
  std::string text = std::string("CreateDC ") + (device ? device : "");
  if (!mode) return text + " default";
  // A member of the setting counts only when its bit in dmFields is set, so each is checked before
  // its value is logged.
  if ((mode->dmFields & DM_PAPERSIZE) && mode->dmPaperSize == DMPAPER_USER)
    text += " paper " + std::to_string(mode->dmPaperWidth) + "x" + std::to_string(mode->dmPaperLength);
  if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE) text += " landscape";
  if ((mode->dmFields & DM_COPIES) && mode->dmCopies != 1) text += " copies " + std::to_string(mode->dmCopies);
  return text;
}

}  // namespace

// The fake's system calls.
struct FakeCalls {
  static HDC CreateDc(const char* device, const DEVMODEA* mode) {
    // Takes the capabilities as they are now; changing caps later affects the next context and not
    // those already made.
    return g_fake->MakeDc(device, mode, g_fake->caps);
  }
  static int DeviceCaps(HDC dc, int index) {
    auto page = g_fake->m_pages.find(dc);
    // A context the fake did not make, such as a screen one, gets its real values.
    if (page == g_fake->m_pages.end()) return GetDeviceCaps(dc, index);
    const PrtCaps& c = page->second.caps;
    switch (index) {
      case HORZRES: return c.horzRes;
      case VERTRES: return c.vertRes;
      case LOGPIXELSX: return c.logPixelsX;
      case LOGPIXELSY: return c.logPixelsY;
      case PHYSICALWIDTH: return c.physicalWidth;
      case PHYSICALHEIGHT: return c.physicalHeight;
      case PHYSICALOFFSETX: return c.physicalOffsetX;
      case PHYSICALOFFSETY: return c.physicalOffsetY;
    }
    return 0;
  }
  static BOOL OpenPrinter(const char* name, HANDLE* printer) {
    *printer = name && *name ? kPrinterHandle : nullptr;
    return *printer != nullptr;
  }
  static BOOL ClosePrinter(HANDLE) { return TRUE; }
  static LONG DocumentProperties(HWND, HANDLE printer, const char* name, DEVMODEA* out, DEVMODEA* in, DWORD mode) {
    if (printer != kPrinterHandle) return -1;
    // Mode 0 asks for the buffer size, and this answer comes before the refusal below, so a
    // refusing driver still reports its size and its defaults.
    if (mode == 0) return sizeof(DEVMODEA) + kDriverExtra;
    if (in && g_fake->driverRefuses) return -1;
    if (!(mode & DM_OUT_BUFFER) || !out) return -1;
    if (in) {
      // Caller may pass one buffer as both input and output; memcpy must not be given overlapping
      // memory, so the copy is skipped then. The setting is accepted unchanged.
      if (in != out) std::memcpy(out, in, sizeof(DEVMODEA) + in->dmDriverExtra);
      return IDOK;
    }
    std::memset(out, 0, sizeof(DEVMODEA) + kDriverExtra);
    // The buffer was zeroed and one character is held back, so a long name is cut but still
    // terminated.
    std::strncpy(reinterpret_cast<char*>(out->dmDeviceName), name, CCHDEVICENAME - 1);
    out->dmSize = sizeof(DEVMODEA);
    out->dmDriverExtra = kDriverExtra;
    out->dmFields = DM_ORIENTATION | DM_COPIES | DM_PAPERSIZE;
    out->dmOrientation = DMORIENT_PORTRAIT;
    out->dmCopies = 1;
    out->dmPaperSize = DMPAPER_A4;
    return IDOK;
  }
  static BOOL PrintDlg(PRINTDLGA* record) {
    // Recorded before the Cancel exit, so tests can check them either way. On Cancel the record's
    // handles stay untouched.
    g_fake->setupOwner = record->hwndOwner;
    g_fake->setupFlags = record->Flags;
    if (!g_fake->setupOk) return FALSE;
    const std::string& name = g_fake->setupName;
    // The old blocks are replaced, so they are freed here; the new ones pass to the caller with
    // the record.
    if (record->hDevNames) GlobalFree(record->hDevNames);
    record->hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + name.size() + 32);
    auto* names = static_cast<DEVNAMES*>(GlobalLock(record->hDevNames));
    names->wDriverOffset = sizeof(DEVNAMES);
    // "winspool" takes 8 characters and its terminator, hence 9. The output name lands on zeroed
    // bytes within the 32 spare ones and so reads as empty.
    names->wDeviceOffset = sizeof(DEVNAMES) + 9;
    names->wOutputOffset = static_cast<WORD>(names->wDeviceOffset + name.size() + 1);
    std::memcpy(reinterpret_cast<char*>(names) + names->wDriverOffset, "winspool", 9);
    std::memcpy(reinterpret_cast<char*>(names) + names->wDeviceOffset, name.c_str(), name.size() + 1);
    GlobalUnlock(record->hDevNames);
    if (record->hDevMode) GlobalFree(record->hDevMode);
    record->hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA) + kDriverExtra);
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(record->hDevMode));
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmDriverExtra = kDriverExtra;
    mode->dmFields = DM_ORIENTATION | DM_COPIES;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    mode->dmCopies = 3;
    GlobalUnlock(record->hDevMode);
    record->hDC = g_fake->MakeDc(name.c_str(), nullptr, g_fake->setupCaps);
    // MakeDc has just logged a CreateDC line; it is overwritten so that the log tells the set-up
    // dialog's context from one the printer object asked for.
    g_fake->calls.back() = "SetupDC " + name;
    return TRUE;
  }
  static int StartDoc(HDC, const DOCINFOA* info) {
    g_fake->calls.push_back(std::string("StartDoc ") + (info->lpszDocName ? info->lpszDocName : ""));
    // The call is logged even when a test sets a failing result.
    return g_fake->startDocResult;
  }
  static int StartPage(HDC) {
    g_fake->calls.push_back("StartPage");
    return 1;
  }
  static int EndPage(HDC) {
    g_fake->calls.push_back("EndPage");
    return 1;
  }
  static int EndDoc(HDC) {
    g_fake->calls.push_back("EndDoc");
    return 1;
  }
  static int AbortDoc(HDC) {
    g_fake->calls.push_back("AbortDoc");
    return 1;
  }
  static DWORD ProfileString(const char* section, const char* key, const char* fallback, char* out, DWORD size) {
    const bool device = lstrcmpiA(section, "windows") == 0 && lstrcmpiA(key, "device") == 0;
    const std::string text = device ? g_fake->m_deviceEntry : fallback;
    // Copies at most size - 1 characters and always terminates; the length returned leaves out the
    // terminator, as the real call does.
    lstrcpynA(out, text.c_str(), static_cast<int>(size));
    return static_cast<DWORD>(std::strlen(out));
  }
};

FakePrinter::FakePrinter(const PrtCaps& c) : FakePrinter(c, "Fake Printer,winspool,FILE:") {}

FakePrinter::FakePrinter(const PrtCaps& c, const char* deviceEntry) : caps(c), setupCaps(c) { Install(deviceEntry); }

void FakePrinter::Install(const char* deviceEntry) {
  m_deviceEntry = deviceEntry;
  g_fake = this;
  // Close runs before the table changes, so what the printer object holds is let go under the
  // calls that supplied it. Init must come last: it looks up the device entry and makes the first
  // context through the fake.
  g_Printer.Close();
  g_PrtSystem = {FakeCalls::CreateDc,     FakeCalls::DeviceCaps, FakeCalls::OpenPrinter, FakeCalls::ClosePrinter,
                 FakeCalls::DocumentProperties, FakeCalls::PrintDlg, FakeCalls::StartDoc, FakeCalls::StartPage,
                 FakeCalls::EndPage,      FakeCalls::EndDoc,     FakeCalls::AbortDoc,    FakeCalls::ProfileString};
  g_Printer.Init();
}

FakePrinter::~FakePrinter() {
  // Close needs the table and the pointer still in place. The bitmaps go last, because GDI does
  // not delete one that is still selected into a context.
  g_Printer.Close();
  g_PrtSystem = PrtSystemOfWindows();
  g_fake = nullptr;
  for (HBITMAP bitmap : m_bitmaps) DeleteObject(bitmap);
}

HDC FakePrinter::MakeDc(const char* device, const DEVMODEA* mode, const PrtCaps& with) {
  // The setting reaches the log only; the page's size comes from the capabilities, whatever paper
  // it names.
  calls.push_back(Describe(device, mode));
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = with.horzRes;
  info.bmiHeader.biHeight = -with.vertRes;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(dc, bitmap);
  // Kept apart from the pages because Windows can reuse a context's handle, and the new page would
  // then replace the old entry and lose its bitmap.
  m_bitmaps.push_back(bitmap);
  m_pages[dc] = {bitmap, static_cast<uint32_t*>(bits), with};
  // A new section starts out black, so it is filled to look like paper. At 32 bits a pixel, rows
  // have no padding.
  std::memset(bits, 0xFF, static_cast<size_t>(with.horzRes) * with.vertRes * 4);
  return dc;
}

COLORREF FakePrinter::At(int x, int y) const {
  // GDI may batch drawing, so it is flushed before the bits are read directly.
  GdiFlush();
  const Page& page = m_pages.at(g_Printer.Dc());
  // The position is not checked and must lie on the page; a context the fake did not make throws
  // at the lookup above.
  const uint32_t p = page.bits[static_cast<size_t>(y) * page.caps.horzRes + x];
  // The bitmap holds red in bits 16 to 23 and COLORREF holds it in the lowest byte, so 0x00FF0000
  // becomes RGB(255, 0, 0). The unused top byte is dropped.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int FakePrinter::MixedPixels(int y) const {
  int mixed = 0;
  for (int x = 0; x < m_pages.at(g_Printer.Dc()).caps.horzRes; ++x) {
    const COLORREF c = At(x, y);
    if (c != kWhite && c != RGB(0, 0, 0)) ++mixed;
  }
  return mixed;
}

void FakePrinter::Clear() {
  // Pending drawing must land before the fill, or it could appear on the cleared page. The log is
  // left as it is.
  GdiFlush();
  const Page& page = m_pages.at(g_Printer.Dc());
  std::memset(page.bits, 0xFF, static_cast<size_t>(page.caps.horzRes) * page.caps.vertRes * 4);
}
