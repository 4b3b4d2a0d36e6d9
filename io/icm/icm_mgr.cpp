/*
 * Turns a settings record into open profile handles and ready transforms, then runs colours and
 * pixel rows through them. Apply drives this: it stores the record, lets go of the old handles,
 * opens the named profiles and builds the transforms from the source colour space held in the
 * object. The Translate methods only use what Apply left, so they return 0 until it has built the
 * transform they need. The free functions open profiles by name and fill a record from the
 * registry and device contexts.
 */
#include "io/icm/icm_mgr.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/base/dbcs.h"
#include "core/base/reg_find.h"

c_IcmMgr g_IcmMgr;

namespace {

constexpr DWORD kTransformFlags = BEST_MODE | ENABLE_GAMUT_CHECKING;
// The four-character codes of logical colour spaces ('PSOC', 'sRGB',
// 'Win '), spelled out.
constexpr DWORD kLcsSignature = 0x50534F43u;
constexpr LCSCSTYPE kLcsSrgb = 0x73524742;
constexpr DWORD kLcsWindowsColorSpace = 0x57696E20u;

// Runs the body with the object's lock held, left on every path.
class LockHeld {
 public:
  explicit LockHeld(CRITICAL_SECTION* lock) : m_lock(lock) { EnterCriticalSection(m_lock); }
  ~LockHeld() { LeaveCriticalSection(m_lock); }
  LockHeld(const LockHeld&) = delete;
  LockHeld& operator=(const LockHeld&) = delete;

 private:
  CRITICAL_SECTION* m_lock;
};

int TranslateColours(HTRANSFORM transform, COLORREF* colours, int count) {
  if (!transform || !colours || count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    COLOR in, out;
    // Multiplying by 257 spreads 0..255 over the whole 16-bit range (255 becomes 65535), and the
    // shift by 8 below undoes it: 128 goes to 32896 and back to 128.
    in.rgb.red = static_cast<WORD>(GetRValue(colours[i]) * 257);
    in.rgb.green = static_cast<WORD>(GetGValue(colours[i]) * 257);
    in.rgb.blue = static_cast<WORD>(GetBValue(colours[i]) * 257);
    // Colours go one at a time and are written back at once, so a failure part way leaves the
    // earlier entries already converted.
    if (!TranslateColors(transform, &in, 1, COLOR_RGB, &out, COLOR_RGB)) return 0;
    colours[i] = RGB(out.rgb.red >> 8, out.rgb.green >> 8, out.rgb.blue >> 8);
  }
  return 1;
}

int TranslateBits(HTRANSFORM transform, void* bits, int width, int height, int stride) {
  // A row needs four bytes a pixel: width 10 takes a stride of at least 40. The same buffer and
  // stride serve as source and destination.
  if (!transform || !bits || width <= 0 || height <= 0 || stride < width * 4) return 0;
  return TranslateBitmapBits(transform, bits, BM_xRGBQUADS, width, height, stride, bits, BM_xRGBQUADS, stride,
                             nullptr, 0)
             ? 1
             : 0;
}

}  // namespace

void IcmSrgbColorSpace(LOGCOLORSPACEA* space, int32_t colourSpaceIntent) {
  std::memset(space, 0, sizeof *space);
  space->lcsSignature = kLcsSignature;
  space->lcsVersion = 0x400;
  space->lcsSize = sizeof *space;
  space->lcsCSType = kLcsSrgb;
  space->lcsIntent = colourSpaceIntent;
  const IcmSrgbValues v = IcmSrgbEndPoints();
  space->lcsEndpoints.ciexyzRed = {v.red[0], v.red[1], v.red[2]};
  space->lcsEndpoints.ciexyzGreen = {v.green[0], v.green[1], v.green[2]};
  space->lcsEndpoints.ciexyzBlue = {v.blue[0], v.blue[1], v.blue[2]};
  space->lcsGammaRed = static_cast<DWORD>(v.gammaRed);
  space->lcsGammaGreen = static_cast<DWORD>(v.gammaGreen);
  space->lcsGammaBlue = static_cast<DWORD>(v.gammaBlue);
}
static_assert(sizeof(LOGCOLORSPACEA) == 328, "the sRGB colour space is 328 bytes");

c_IcmMgr::c_IcmMgr() {
  std::memset(&m_settings, 0, sizeof m_settings);
  IcmSrgbColorSpace(&m_source, 0);
  InitializeCriticalSection(&m_lock);
}

c_IcmMgr::c_IcmMgr(const IcmSettings& settings) : c_IcmMgr() { Apply(settings); }

c_IcmMgr::~c_IcmMgr() {
  Release();
  DeleteCriticalSection(&m_lock);
}

int c_IcmMgr::Apply(const IcmSettings& settings) {
  LockHeld held(&m_lock);
  // Stored before the matching test, so GetSettings returns this record even when the call gives
  // 0.
  m_settings = settings;
  if (!(settings.flags & kIcmMatching)) return 0;
  // Release nulls the handles it frees. Without proofing the target handle then stays null, and
  // the transforms below are built without a proofing step.
  Release();
  m_monitorProfile = IcmOpenProfile(settings.monitorProfile);
  if (!m_monitorProfile) return 0;
  m_printerProfile = IcmOpenProfile(settings.printerProfile);
  const bool proofing = (settings.flags & kIcmProofing) != 0;
  if (proofing) {
    m_targetProfile = IcmOpenProfile(settings.targetProfile);
    m_source.lcsIntent = IcmIntentMap(settings.proofIntent);
  } else {
    m_source.lcsIntent = IcmIntentMap(settings.renderIntent);
  }
  m_monitorTransform = CreateColorTransformA(&m_source, m_monitorProfile, m_targetProfile, kTransformFlags);
  // The opened profiles stay open after this failure; the next Release closes them.
  if (!m_monitorTransform) return 0;
  m_printerTransform = nullptr;
  // With proofing on but no target profile there is no printer transform, while the monitor one is
  // still tried, unproofed, and alone decides the result.
  if (m_printerProfile && !(proofing && !m_targetProfile))
    m_printerTransform = CreateColorTransformA(&m_source, m_printerProfile, m_targetProfile, kTransformFlags);
  return 1;
}

int c_IcmMgr::Release() {
  for (HTRANSFORM* t : {&m_monitorTransform, &m_printerTransform}) {
    if (!*t) continue;
    // A handle that fails keeps its value, and those already freed are null, so a later call skips
    // them and resumes here.
    if (!DeleteColorTransform(*t)) return 0;
    *t = nullptr;
  }
  for (HPROFILE* p : {&m_monitorProfile, &m_printerProfile, &m_targetProfile}) {
    if (!*p) continue;
    if (!CloseColorProfile(*p)) return 0;
    *p = nullptr;
  }
  return 1;
}

void c_IcmMgr::GetSettings(IcmSettings* out) {
  LockHeld held(&m_lock);
  *out = m_settings;
}

int c_IcmMgr::TranslateMonitorColours(COLORREF* colours, int count) {
  return TranslateColours(m_monitorTransform, colours, count);
}
int c_IcmMgr::TranslatePrinterColours(COLORREF* colours, int count) {
  return TranslateColours(m_printerTransform, colours, count);
}
int c_IcmMgr::TranslateMonitorBits(void* bits, int width, int height, int stride) {
  return TranslateBits(m_monitorTransform, bits, width, height, stride);
}
int c_IcmMgr::TranslatePrinterBits(void* bits, int width, int height, int stride) {
  return TranslateBits(m_printerTransform, bits, width, height, stride);
}

HPROFILE IcmOpenProfile(const char* name) {
  if (!name) return nullptr;
  char directory[MAX_PATH + 1] = "";
  if (IcmIsBareName(name)) {
    DWORD size = MAX_PATH;
    if (!GetColorDirectoryA(nullptr, directory, &size)) return nullptr;
    directory[MAX_PATH] = '\0';
  }
  char path[MAX_PATH + kIcmProfileBytes + 2];
  if (!IcmProfilePath(name, directory, path, sizeof path)) return nullptr;
  PROFILE profile;
  profile.dwType = PROFILE_FILENAME;
  profile.pProfileData = path;
  profile.cbDataSize = static_cast<DWORD>(std::strlen(path) + 2);
  return OpenColorProfileA(&profile, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

int IcmGetDcProfile(HDC dc, char* buffer) {
  char name[kIcmDialogProfileBytes] = "";
  DWORD size = sizeof name;
  // The null test comes first, so a failed GetDC can be passed straight in; an empty name counts
  // as no profile.
  if (!dc || !GetICMProfileA(dc, &size, name) || !name[0]) return 0;
  DbcsCopy(buffer, kIcmDialogProfileBytes, name);
  return 1;
}

int IcmDefaultSettings(HWND window, IcmSettings* settings) {
  RegFindValue(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class\\Monitor\\0000", "DriverDesc",
               settings->monitorName);
  // Emptied first because IcmGetDcProfile leaves it untouched on failure, and an empty text below
  // means none was found.
  settings->monitorProfile[0] = '\0';
  HDC dc = GetDC(window);
  IcmGetDcProfile(dc, settings->monitorProfile);
  int result = 1;
  if (!settings->monitorProfile[0]) {
    DWORD size = 0;
    // The call without a buffer only asks for the size; zero leads to the fixed file name in the
    // colour directory.
    GetStandardColorSpaceProfileA(nullptr, kLcsWindowsColorSpace, nullptr, &size);
    if (size > 0) {
      // The name and room for its zero, however the size is counted.
      char* name = static_cast<char*>(GlobalAlloc(GPTR, size + 2));
      if (name && GetStandardColorSpaceProfileA(nullptr, kLcsWindowsColorSpace, name, &size))
        DbcsCopy(settings->monitorProfile, kIcmProfileBytes, name);
      else
        result = 0;
      if (name) GlobalFree(name);
    } else {
      char directory[MAX_PATH + 1] = "";
      DWORD length = MAX_PATH;
      GetColorDirectoryA(nullptr, directory, &length);
      directory[MAX_PATH] = '\0';
      std::snprintf(settings->monitorProfile, kIcmProfileBytes, "%s\\%s", directory,
                    "sRGB Color Space Profile.ICM");
    }
  }
  if (dc) ReleaseDC(window, dc);
  // Checked only now so that the device context is released on failure too.
  if (!result) return 0;

  settings->printerName[0] = '\0';
  RegFindValue(HKEY_CURRENT_CONFIG, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers", "Default",
               settings->printerName);
  // No default printer, or one that cannot be opened, still counts as success: only the monitor
  // profile decides the result.
  if (!settings->printerName[0]) return 1;
  HDC printer = CreateDCA(nullptr, settings->printerName, nullptr, nullptr);
  if (!printer) return 1;
  IcmGetDcProfile(printer, settings->printerProfile);
  // The whole field is copied, so the target equals the printer field even when the printer
  // reported no profile and the field kept its earlier text.
  std::memcpy(settings->targetProfile, settings->printerProfile, kIcmProfileBytes);
  DeleteDC(printer);
  return 1;
}
