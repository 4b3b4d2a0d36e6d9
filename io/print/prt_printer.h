// The printer object: the default printer found at start-up, its device
// context, capabilities and driver settings, the system's printer set-up
// dialog, the page layouts of the normal and the sticker print (for the
// print jobs and the page preview) and the two print jobs.
#pragma once

#include <windows.h>

#include "io/print/prt_bands.h"
#include "io/print/prt_page.h"

struct CanvData;
struct c_Vms;

// The calls into the print system that the printer object makes. The
// program's go to the system; tests put their own in place (Wine has no
// printer to print on).
struct PrtSystem {
  HDC (*createDc)(const char* device, const DEVMODEA* mode);
  int (*deviceCaps)(HDC dc, int index);
  BOOL (*openPrinter)(const char* name, HANDLE* printer);
  BOOL (*closePrinter)(HANDLE printer);
  LONG (*documentProperties)(HWND window, HANDLE printer, const char* name, DEVMODEA* out, DEVMODEA* in,
                             DWORD mode);
  BOOL (*printDlg)(PRINTDLGA* record);
  int (*startDoc)(HDC dc, const DOCINFOA* info);
  int (*startPage)(HDC dc);
  int (*endPage)(HDC dc);
  int (*endDoc)(HDC dc);
  int (*abortDoc)(HDC dc);
  // The Windows profile's entry of a section.
  DWORD (*profileString)(const char* section, const char* key, const char* fallback, char* out, DWORD size);
};
PrtSystem PrtSystemOfWindows();
extern PrtSystem g_PrtSystem;

constexpr int kPrtNameMax = 256;  // the printer's name with its zero

class c_Printer {
 public:
  // Finds the default printer (Init).
  c_Printer();
  ~c_Printer();
  c_Printer(const c_Printer&) = delete;
  c_Printer& operator=(const c_Printer&) = delete;

  // The construction: the default printer's device context; with it the
  // have-printer flag, the capabilities, the set-up record, the printer's
  // name and handle and the driver's settings.
  void Init();
  // The destruction: every handle and block released, no printer left.
  void Close();

  // The system's printer set-up dialog, owned by the main frame. On OK the
  // returned device context replaces the old one, the capabilities are read
  // again and the printer and driver settings chosen there become the
  // current ones; 1. Cancel changes nothing; 0.
  int Setup();
  // Makes the device context again for the printer (empty name: the current
  // one) with the driver settings carried over and, for a paper width of 0
  // or more, a user paper of width x length tenths of a millimetre; the
  // capabilities are read again and the print rectangle reset. The window
  // is the driver's owner for its settings.
  void RecreateDc(HWND window, const char* name, int paperWidth, int paperLength);
  // The driver's current settings replace the kept ones.
  void RenewDevMode();

  // The print jobs: one document of one page with the active layout.
  void PrintNormal(CanvData* canvas);
  void PrintSticker(CanvData* canvas);

  // A printer to print on: the flag and a device context.
  bool Ready() const { return m_havePrinter && m_dc; }
  HDC Dc() const { return m_dc; }
  const PrtCaps& Caps() const { return m_caps; }
  const char* Name() const { return m_name; }
  const DEVMODEA* DevMode() const { return m_devMode; }

 private:
  void ReadCaps();
  void OpenCurrent();
  void TakeSetupChoice();
  void RunJob(CanvData* canvas, int sticker);

  HDC m_dc = nullptr;
  int m_havePrinter = 0;
  PrtCaps m_caps = {};
  PRINTDLGA m_setup = {};
  char m_name[kPrtNameMax] = "";
  HANDLE m_printer = nullptr;
  DEVMODEA* m_devMode = nullptr;
};

extern c_Printer g_Printer;

// The default printer's device context from the profile entry "device" of
// section "windows" (device, driver and port, each present); null without.
HDC PrtDefaultDC();
// The default printer's name (the entry "Device" of section "Windows" up to
// its first comma) into name (kPrtNameMax bytes); 0 when it is empty.
int PrtDefaultName(char* name);
// The driver's settings of the printer in a new block; null for a missing
// name or handle or when the driver refuses. PrtDevModeCopy copies a block
// (dmSize + dmDriverExtra bytes); null for null. PrtDevModeFree frees one
// and clears the pointer.
DEVMODEA* PrtDevModeNew(const char* name, HANDLE printer);
DEVMODEA* PrtDevModeCopy(const DEVMODEA* mode);
void PrtDevModeFree(DEVMODEA** mode);

// --- Layouts and renderers ----------------------------------------------------
// The page's isotropic mapping: the printable area (HORZRES x VERTRES) onto
// the viewport of that size at that origin.
void PrtSetMapping(HDC dc, int viewportWidth, int viewportHeight, int viewportX, int viewportY);
// The layouts of the normal print (the print rectangle) and of the sticker
// print (every label of the chosen sheet) on the viewport: with paper, the
// viewport in the preview's frame colour and the page white first; with print,
// the canvas rendered into place; otherwise the preview image stretched into
// place (and, for the sticker print, each label's outline in red).
void PrtLayoutNormal(HDC dc, CanvData* canvas, c_Vms* preview, int viewportWidth, int viewportHeight, int viewportX,
                     int viewportY, int paper, int print, int channelType);
void PrtLayoutSticker(HDC dc, CanvData* canvas, c_Vms* preview, int viewportWidth, int viewportHeight, int viewportX,
                      int viewportY, int paper, int print, int channelType);
// The picture (the image, or the canvas without one) into a tw x th target at
// (x, y): resampled in bands of 32 target rows, or, when the target is not
// smaller than the picture, in bands of up to 32 picture rows stretched by the
// driver (0 without drawing when it is smaller). Progress goes to the main
// frame. 0 when a band cannot be made ("メモリーが不足しました。" shown).
int PrtRenderBands(HDC dc, CanvData* canvas, int x, int y, int tw, int th, c_Vms* image, int channelType);
int PrtRenderStretch(HDC dc, CanvData* canvas, int x, int y, int tw, int th, c_Vms* image, int channelType);
// Millimetres to device pixels along an axis (0 across, 1 down).
double PrtMmToDevice(double millimetres, int axis);
