// The colour-management settings: whether colour matching and proofing are
// on, the two intents and the profiles of the monitor, the printer and the
// proofing target. The record is also the raw content of colmatch.ini in the
// program folder (6,172 bytes, little-endian, no header).
//
// Everything here is plain arithmetic on the record, so it builds in both
// builds; the colour-management object that opens the profiles lives in
// icm_mgr.h.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kIcmNameBytes = 1024;     // monitor and printer names
constexpr int kIcmProfileBytes = 1028;  // profile file names
constexpr int kIcmSettingsBytes = 6172;
// The profile buffers that the system's set-up dialog fills, and the file
// names that a device context reports, hold this many bytes.
constexpr int kIcmDialogProfileBytes = 260;

// Bits of IcmSettings::flags.
enum IcmFlag : uint32_t {
  kIcmMatching = 1u,  // colour matching on
  kIcmProofing = 2u,  // proofing on
  kIcmChanged = 8u,   // a set-up changed an intent, the monitor or the target profile
};

struct IcmSettings {
  uint32_t flags;                          // IcmFlag
  uint32_t repaintWindow;                  // window to repaint after a set-up; 0 = every window
  char unused[1024];                       // zero
  char monitorName[kIcmNameBytes];         // shown by the set-up dialog
  char printerName[kIcmNameBytes];
  int32_t renderIntent;                    // 0..3
  int32_t proofIntent;                     // 0..3
  char monitorProfile[kIcmProfileBytes];   // bare (in the colour directory) or with a path
  char printerProfile[kIcmProfileBytes];
  char targetProfile[kIcmProfileBytes];
};
static_assert(sizeof(IcmSettings) == kIcmSettingsBytes, "colmatch.ini is 6,172 bytes");
static_assert(offsetof(IcmSettings, repaintWindow) == 4, "colmatch.ini layout");
static_assert(offsetof(IcmSettings, monitorName) == 1032, "colmatch.ini layout");
static_assert(offsetof(IcmSettings, printerName) == 2056, "colmatch.ini layout");
static_assert(offsetof(IcmSettings, renderIntent) == 3080, "colmatch.ini layout");
static_assert(offsetof(IcmSettings, proofIntent) == 3084, "colmatch.ini layout");
static_assert(offsetof(IcmSettings, monitorProfile) == 3088, "colmatch.ini layout");
static_assert(offsetof(IcmSettings, printerProfile) == 4116, "colmatch.ini layout");
static_assert(offsetof(IcmSettings, targetProfile) == 5144, "colmatch.ini layout");

// The settings of the run (zero at start).
extern IcmSettings g_IcmSettings;

// --- colmatch.ini ----------------------------------------------------------
// Reads at most 6,172 bytes of the file over the record (a shorter file
// leaves the rest as it was), then makes the record safe to use (below).
// 0 when the file cannot be opened for reading; the record is then untouched.
int IcmReadFile(const char* path, IcmSettings* settings);
// Creates or truncates the file and writes the record; 0 when it cannot be
// created or not every byte was written.
int IcmWriteFile(const char* path, const IcmSettings* settings);
// What a file may hold that the program cannot use: every text is cut to its
// field, an intent outside 0..3 becomes 0, and the repaint window, which
// nothing in a file can name, becomes 0.
void IcmSanitize(IcmSettings* settings);

// --- Intents and the set-up dialog -----------------------------------------
// The colour-space intents of logical colour spaces (LCS_GM_...).
enum IcmColourSpaceIntent : int32_t {
  kIcmGmBusiness = 1,
  kIcmGmGraphics = 2,
  kIcmGmImages = 4,
  kIcmGmAbsColorimetric = 8,
};
// Rendering or proofing intent 0..3 to the colour space's intent; other
// values give the intent of 0.
int32_t IcmIntentMap(int32_t intent);

// Flags of the set-up dialog's record (CMS_...).
enum IcmSetupFlag : uint32_t {
  kCmsDisableIcm = 0x1u,
  kCmsEnableProofing = 0x2u,
  kCmsSetRenderIntent = 0x4u,
  kCmsSetProofIntent = 0x8u,
  kCmsSetMonitorProfile = 0x10u,
  kCmsSetPrinterProfile = 0x20u,
  kCmsSetTargetProfile = 0x40u,
  kCmsUseApplyCallback = 0x100u,
};
// The dialog's flags for the settings: the intents and the three profiles
// settable, matching shown disabled when it is off, proofing shown on when
// it is on, and the Apply button calling back.
uint32_t IcmBuildFlags(const IcmSettings& settings);

// What the user chose in the set-up dialog.
struct IcmSetupChoice {
  uint32_t flags;  // IcmSetupFlag as the dialog left them
  int32_t renderIntent;
  int32_t proofIntent;
  const char* monitorProfile;  // empty or null: not chosen
  const char* printerProfile;
  const char* targetProfile;
};
// Takes the choice into the settings: proofing and matching from the flags
// (other bits kept); the intents, setting kIcmChanged when either differs
// (an intent outside 0..3 is not stored); each chosen profile, setting
// kIcmChanged for the monitor and the target profile.
void IcmTakeChoice(IcmSettings* settings, const IcmSetupChoice& choice);

// --- Profiles --------------------------------------------------------------
// 1 for a bare profile name, one without a drive colon or a backslash
// (double-byte characters are stepped over, so a trail byte 0x5C is no
// backslash).
int IcmIsBareName(const char* name);
// The file to open for a profile name: a bare name inside the colour
// directory ("%s\%s"), any other name as it is. 0 when the result does not
// fit the capacity (out is then empty).
int IcmProfilePath(const char* name, const char* colourDirectory, char* out, size_t capacity);

// --- The sRGB source colour space ------------------------------------------
// End points as 2.30 fixed-point numbers and gammas as 16.16 ones, each the
// value times 2^30 or 2^16 truncated.
struct IcmSrgbValues {
  int32_t red[3], green[3], blue[3];  // x, y, z
  int32_t gammaRed, gammaGreen, gammaBlue;
};
IcmSrgbValues IcmSrgbEndPoints();
