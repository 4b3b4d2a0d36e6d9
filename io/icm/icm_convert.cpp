// Colour conversions through profiles named by the caller, the list of the
// installed profiles and colour-matched drawing. Nothing in the program calls
// them yet; they are the conversions the kept transforms are meant for.
#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/dib/dib_rec.h"
#include "frame/controls/msgbox.h"
#include "io/icm/icm_mgr.h"

namespace {

// Converts bitmaps and single colours from sRGB to a named destination profile, lists the
// installed profiles, and draws a bitmap matched to the monitor. TransformDIB and TransColor each
// build a NamedTransform on the stack, test get() before using it, and let its destructor release
// the handles on return. Drawing takes another path: it works on a copy of the picture and the
// shared g_IcmMgr, with no named profile.
constexpr char kTransformDibCaption[] = "TransformDIB エラー";
constexpr char kTransColorCaption[] = "TransColor エラー";

// A transform from sRGB to a destination profile, proofed through a target
// profile when one is named, with its profiles; every failure is shown in a
// box under the caption.
class NamedTransform {
 public:
  // Any failure returns early and leaves m_transform null, so callers must check get(). A null or
  // empty target is no failure: m_target stays null and the transform is made without proofing.
  NamedTransform(HWND owner, const char* caption, const char* dest, const char* target, int intent)
      : m_owner(owner), m_caption(caption) {
    m_dest = Open(dest);
    if (!m_dest) return;
    if (target && *target) {
      m_target = Open(target);
      if (!m_target) return;
    }
    LOGCOLORSPACEA source;
    IcmSrgbColorSpace(&source, IcmIntentMap(intent));
    m_transform = CreateColorTransformA(&source, m_dest, m_target, BEST_MODE | ENABLE_GAMUT_CHECKING);
    if (!m_transform) Show("CreateColorTransform failed");
  }
  // Also runs after a constructor that stopped half-way, so each handle is tested and just those
  // obtained are released, the transform before its profiles.
  ~NamedTransform() {
    if (m_transform && !DeleteColorTransform(m_transform)) Show("DeleteColorTransform failed");
    if (m_dest && !CloseColorProfile(m_dest)) Show("CloseColorProfile failed:hDestProfile ");
    if (m_target && !CloseColorProfile(m_target)) Show("CloseColorProfile failed:hTargetProfile ");
  }
  NamedTransform(const NamedTransform&) = delete;
  NamedTransform& operator=(const NamedTransform&) = delete;

  HTRANSFORM get() const { return m_transform; }
  void Show(const char* text) const { ShowMsgBox(m_owner, text, m_caption, kMsgOk); }

 private:
  // Returns a profile that the caller must close, or null once the failure has been shown. A
  // profile that opens but does not pass validation is closed here.
  HPROFILE Open(const char* name) const {
    char text[kIcmProfileBytes + 64];
    HPROFILE profile = IcmOpenProfile(name);
    if (!profile) {
      std::snprintf(text, sizeof text, "Unable to open color profile <%s>", name ? name : "");
      Show(text);
      return nullptr;
    }
    BOOL valid = FALSE;
    if (!IsColorProfileValid(profile, &valid) || !valid) {
      std::snprintf(text, sizeof text, "Color profile %s is not valid", name);
      Show(text);
      CloseColorProfile(profile);
      return nullptr;
    }
    return profile;
  }

  HWND m_owner;
  const char* m_caption;
  HPROFILE m_dest = nullptr;
  HPROFILE m_target = nullptr;
  HTRANSFORM m_transform = nullptr;
};

}  // namespace

int TransformDIB(HWND owner, HBITMAP section, const char* destProfile, const char* targetProfile, int intent) {
  DIBSECTION dib;
  // GetObject fills a whole DIBSECTION only for a DIB section; a device-dependent bitmap gives a
  // smaller size and is turned away, as its bits cannot be reached directly.
  if (!section || GetObjectA(section, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits) return 0;
  BMFORMAT format;
  if (dib.dsBm.bmBitsPixel == 24) format = BM_RGBTRIPLETS;
  else if (dib.dsBm.bmBitsPixel == 32) format = BM_xRGBQUADS;
  else return 0;
  NamedTransform transform(owner, kTransformDibCaption, destProfile, targetProfile, intent);
  if (!transform.get()) return 0;
  // GDI may still hold batched drawing for this bitmap; it must be finished before the bits are
  // accessed directly.
  GdiFlush();
  const DWORD width = static_cast<DWORD>(dib.dsBm.bmWidth), height = static_cast<DWORD>(dib.dsBm.bmHeight);
  const DWORD stride = static_cast<DWORD>(dib.dsBm.bmWidthBytes);
  // Source and destination are the same bits with the same format and stride, so the picture is
  // converted in place.
  if (!TranslateBitmapBits(transform.get(), dib.dsBm.bmBits, format, width, height, stride, dib.dsBm.bmBits, format,
                           stride, nullptr, 0)) {
    transform.Show("TranslateBitmapBits failed");
    return 0;
  }
  return 1;
}

// Converts the array in place, one colour at a time; if one fails, those before it stay converted
// and 0 is returned.
int TransColor(HWND owner, COLORREF* colours, int count, const char* destProfile, const char* targetProfile,
               int intent) {
  if (!colours || count <= 0) return 0;
  NamedTransform transform(owner, kTransColorCaption, destProfile, targetProfile, intent);
  if (!transform.get()) return 0;
  for (int i = 0; i < count; ++i) {
    COLOR in, out;
    // Multiplying by 257 spreads 0..255 over the full 16 bits: 255 becomes 65535, and 128 becomes
    // 32896, which the shift by 8 below turns back into 128.
    in.rgb.red = static_cast<WORD>(GetRValue(colours[i]) * 257);
    in.rgb.green = static_cast<WORD>(GetGValue(colours[i]) * 257);
    in.rgb.blue = static_cast<WORD>(GetBValue(colours[i]) * 257);
    if (!TranslateColors(transform.get(), &in, 1, COLOR_RGB, &out, COLOR_RGB)) {
      transform.Show("TransColor failed");
      return 0;
    }
    colours[i] = RGB(out.rgb.red >> 8, out.rgb.green >> 8, out.rgb.blue >> 8);
  }
  return 1;
}

int IcmListProfiles(char (*names)[kIcmDialogProfileBytes], int max) {
  ENUMTYPEA filter;
  std::memset(&filter, 0, sizeof filter);
  filter.dwSize = sizeof filter;
  filter.dwVersion = ENUM_TYPE_VERSION;
  DWORD size = 0, count = 0;
  // With no buffer this call only reports the size needed, so its result is not tested.
  EnumColorProfilesA(nullptr, &filter, nullptr, &size, &count);
  if (size == 0) return 0;
  // GPTR zeroes the memory, so the two spare bytes end the list even if the names fill the
  // reported size.
  BYTE* list = static_cast<BYTE*>(GlobalAlloc(GPTR, size + 2));
  if (!list) return 0;
  int found = 0;
  if (EnumColorProfilesA(nullptr, &filter, list, &size, &count)) {
    // Names follow one another, each with its zero; an empty name ends them.
    const char* name = reinterpret_cast<const char*>(list);
    const char* end = name + size;
    while (found < max && name < end && *name) {
      DbcsCopy(names[found++], kIcmDialogProfileBytes, name);
      name += std::strlen(name) + 1;
    }
  }
  GlobalFree(list);
  return found;
}

int IcmDrawDib(HDC dc, const DibRec* rec, int x, int y) {
  if (!rec || rec->bitsPerPixel != 32) return 0;
  // The conversion overwrites pixels, so it is done on a clone and the caller's picture keeps its
  // own colours.
  DibRec* copy = g_DibRec.Clone(rec);
  if (!copy) return 0;
  g_IcmMgr.TranslateMonitorBits(copy->block + copy->bitsOffset, copy->width, copy->height, copy->stride);
  const int drawn = g_DibRec.Draw(dc, copy, x, y);
  g_DibRec.Free(&copy);
  return drawn;
}
