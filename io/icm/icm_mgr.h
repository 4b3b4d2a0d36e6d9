// The colour-management object: the profiles of the monitor, the printer and
// the proofing target opened from the settings, and the monitor and printer
// transforms built from sRGB through the colour-management module. No
// command converts a picture through them; they are kept ready with the
// conversions below.
#pragma once

#include <windows.h>
#include <icm.h>

#include "io/icm/icm_settings.h"

class c_IcmMgr {
 public:
  c_IcmMgr();
  // Applies the settings at once.
  explicit c_IcmMgr(const IcmSettings& settings);
  virtual ~c_IcmMgr();
  c_IcmMgr(const c_IcmMgr&) = delete;
  c_IcmMgr& operator=(const c_IcmMgr&) = delete;

  // Keeps a copy of the settings; with matching on, releases what an earlier
  // call made, opens the profiles and builds the transforms. 1 when matching
  // is on and the monitor transform was made; with matching off the earlier
  // profiles and transforms stay.
  int Apply(const IcmSettings& settings);
  // Deletes the transforms and closes the profiles, each set to null when
  // that succeeded; 0 at the first failure, the rest then left.
  int Release();

  // The settings of the last Apply.
  void GetSettings(IcmSettings* out);

  // Colours (COLORREF 0x00BBGGRR) or rows of 4-byte pixels (blue, green, red,
  // fourth byte; stride in bytes) through the monitor or the printer
  // transform, in place. 0 when that transform is not made or fails.
  int TranslateMonitorColours(COLORREF* colours, int count);
  int TranslatePrinterColours(COLORREF* colours, int count);
  int TranslateMonitorBits(void* bits, int width, int height, int stride);
  int TranslatePrinterBits(void* bits, int width, int height, int stride);

  HPROFILE MonitorProfile() const { return m_monitorProfile; }
  HPROFILE PrinterProfile() const { return m_printerProfile; }
  HPROFILE TargetProfile() const { return m_targetProfile; }
  HTRANSFORM MonitorTransform() const { return m_monitorTransform; }
  HTRANSFORM PrinterTransform() const { return m_printerTransform; }

 private:
  IcmSettings m_settings;
  HPROFILE m_monitorProfile = nullptr;
  HPROFILE m_printerProfile = nullptr;
  HPROFILE m_targetProfile = nullptr;
  HTRANSFORM m_monitorTransform = nullptr;
  HTRANSFORM m_printerTransform = nullptr;
  LOGCOLORSPACEA m_source;
  CRITICAL_SECTION m_lock;
};

extern c_IcmMgr g_IcmMgr;

// The sRGB colour space with the intent of the colour space (kIcmGm...).
void IcmSrgbColorSpace(LOGCOLORSPACEA* space, int32_t colourSpaceIntent);

// Opens a profile for reading: a bare name from the colour directory, any
// other name as it is; null for a null name or a profile that cannot be
// opened.
HPROFILE IcmOpenProfile(const char* name);
// The colour profile of a device context into buffer (at most 260 bytes with
// the zero): 1, or 0 without a profile (buffer untouched).
int IcmGetDcProfile(HDC dc, char* buffer);
// The profiles and names found on this machine: the monitor's from the
// registry and the window's device context (or the standard sRGB profile),
// the default printer's when it has one (also the target). 0 when no monitor
// profile could be determined.
int IcmDefaultSettings(HWND window, IcmSettings* settings);

// The system's colour-matching set-up dialog (SetupColorMatchingA of
// icmui.dll, loaded when the dialog opens). Returns 1 when the user
// cancelled; otherwise the dialog's result after the settings took the
// choices. Without the dialog on this system the user is told so and 1 is
// returned.
int IcmSetupDialog(HWND owner, IcmSettings* settings);
// The dialog's Apply button: takes its current choices at once.
BOOL WINAPI IcmApplyCallback(COLORMATCHSETUPA* setup, LPARAM settings);
// Copies the dialog's choices into the settings and repaints the settings'
// window (every window when none is named).
void IcmTakeSetup(IcmSettings* settings, const COLORMATCHSETUPA* setup);
// The set-up dialog's entry point; tests put their own in place. Null means
// the one of icmui.dll.
typedef BOOL(WINAPI* IcmSetupFn)(COLORMATCHSETUPA* setup);
extern IcmSetupFn g_IcmSetupFn;

// --- Conversions that no command uses ----------------------------------------
// Translates a 24- or 32-bit DIB section in place from sRGB to the
// destination profile, proofed through the target profile when one is named
// (profile names as for IcmOpenProfile). Every failure is shown in a box
// captioned "TransformDIB エラー". 1 when the bits were translated.
int TransformDIB(HWND owner, HBITMAP section, const char* destProfile, const char* targetProfile, int intent);
// The same for colours (COLORREF) in place; failures captioned "TransColor
// エラー".
int TransColor(HWND owner, COLORREF* colours, int count, const char* destProfile, const char* targetProfile,
               int intent);
// The colour profiles installed on this machine: at most max names of at
// most 260 bytes each into names; the number found.
int IcmListProfiles(char (*names)[kIcmDialogProfileBytes], int max);
// Draws a 32-bit bitmap record at (x, y) with its colours matched to the
// monitor through the object's monitor transform (drawn as it is when there
// is none). 0 when it cannot be drawn.
struct DibRec;
int IcmDrawDib(HDC dc, const DibRec* rec, int x, int y);
