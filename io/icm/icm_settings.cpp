/*
 * Reads, writes, checks and updates the settings record without opening any profile. A file and a
 * dialog choice both end in the record under the same rules: texts end inside their fields and
 * intents stay 0..3. IcmReadFile gets this by passing its copy through IcmSanitize, IcmTakeChoice
 * by testing each intent before storing it. The other functions compute dialog flags, colour-space
 * intents, file paths and sRGB constants for their callers.
 */
#include "io/icm/icm_settings.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/dbcs_scan.h"

IcmSettings g_IcmSettings;

namespace {

// Cuts a text to its field: the last byte is always the terminating zero,
// and a lead byte left without its trail byte by the cut is dropped.
template <size_t N>
void TerminateField(char (&field)[N]) {
  field[N - 1] = '\0';
  DbcsTrimDangling(field);
}

// IcmIntentMap indexes its table with the result, so it must stay within 0..3; -1 and 4 both give
// 0.
int32_t ValidIntent(int32_t intent) { return intent >= 0 && intent <= 3 ? intent : 0; }

template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  DbcsCopy(field, N, text);
}

bool Chosen(const char* text) { return text && *text; }

}  // namespace

int IcmReadFile(const char* path, IcmSettings* settings) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  // Read into a copy first so that the record holds no half-checked texts.
  IcmSettings read = *settings;
  // A file of 3084 bytes replaces everything up to renderIntent and leaves proofIntent and the
  // profiles as the caller had them; an empty file changes nothing at this step and still gives 1.
  const size_t got = std::fread(&read, 1, sizeof read, file);
  std::fclose(file);
  (void)got;  // a short file leaves the rest as it was
  IcmSanitize(&read);
  *settings = read;
  return 1;
}

int IcmWriteFile(const char* path, const IcmSettings* settings) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  const size_t written = std::fwrite(settings, 1, sizeof *settings, file);
  // Buffered bytes may be written only at the close, so its result counts too.
  const int closed = std::fclose(file);
  return written == sizeof *settings && closed == 0 ? 1 : 0;
}

void IcmSanitize(IcmSettings* settings) {
  settings->repaintWindow = 0;
  TerminateField(settings->monitorName);
  TerminateField(settings->printerName);
  TerminateField(settings->monitorProfile);
  TerminateField(settings->printerProfile);
  TerminateField(settings->targetProfile);
  settings->renderIntent = ValidIntent(settings->renderIntent);
  settings->proofIntent = ValidIntent(settings->proofIntent);
}

int32_t IcmIntentMap(int32_t intent) {
  static const int32_t kMap[4] = {kIcmGmImages, kIcmGmGraphics, kIcmGmBusiness, kIcmGmAbsColorimetric};
  return kMap[ValidIntent(intent)];
}

uint32_t IcmBuildFlags(const IcmSettings& settings) {
  uint32_t flags = kCmsSetRenderIntent | kCmsSetProofIntent | kCmsSetMonitorProfile | kCmsSetPrinterProfile |
                   kCmsSetTargetProfile | kCmsUseApplyCallback;
  // With settings flags 0 the result is 0x17D; with matching and proofing on it is 0x17E.
  if (!(settings.flags & kIcmMatching)) flags |= kCmsDisableIcm;
  if (settings.flags & kIcmProofing) flags |= kCmsEnableProofing;
  return flags;
}

void IcmTakeChoice(IcmSettings* settings, const IcmSetupChoice& choice) {
  // Starts from the other bits, so kIcmChanged, once set, stays set here.
  uint32_t flags = settings->flags & ~(kIcmMatching | kIcmProofing);
  if (choice.flags & kCmsEnableProofing) flags |= kIcmProofing;
  if (!(choice.flags & kCmsDisableIcm)) flags |= kIcmMatching;
  // Must come before the intents are stored, or they would no longer differ.
  if (choice.renderIntent != settings->renderIntent || choice.proofIntent != settings->proofIntent)
    flags |= kIcmChanged;
  if (choice.renderIntent >= 0 && choice.renderIntent <= 3) settings->renderIntent = choice.renderIntent;
  if (choice.proofIntent >= 0 && choice.proofIntent <= 3) settings->proofIntent = choice.proofIntent;
  // A non-empty name marks a change even when it is the name already stored.
  if (Chosen(choice.monitorProfile)) {
    CopyField(settings->monitorProfile, choice.monitorProfile);
    flags |= kIcmChanged;
  }
  if (Chosen(choice.printerProfile)) CopyField(settings->printerProfile, choice.printerProfile);
  if (Chosen(choice.targetProfile)) {
    CopyField(settings->targetProfile, choice.targetProfile);
    flags |= kIcmChanged;
  }
  settings->flags = flags;
}

int IcmIsBareName(const char* name) { return StrFindChar(name, ':') < 0 && StrFindChar(name, '\\') < 0; }

int IcmProfilePath(const char* name, const char* colourDirectory, char* out, size_t capacity) {
  if (capacity == 0) return 0;
  const int length = IcmIsBareName(name) ? std::snprintf(out, capacity, "%s\\%s", colourDirectory, name)
                                         : std::snprintf(out, capacity, "%s", name);
  // snprintf returns the length the whole text needs, so 10 characters in a capacity of 10 fail:
  // the zero has no room.
  if (length < 0 || static_cast<size_t>(length) >= capacity) {
    out[0] = '\0';
    return 0;
  }
  return 1;
}

IcmSrgbValues IcmSrgbEndPoints() {
  // 0.64 becomes 687194767 (from 687194767.36), and the gamma 0.45 below becomes 29491 (from
  // 29491.2).
  auto fix30 = [](double v) { return static_cast<int32_t>(v * 1073741824.0); };
  auto fix16 = [](double v) { return static_cast<int32_t>(v * 65536.0); };
  IcmSrgbValues v;
  const double red[3] = {0.64, 0.33, 0.03}, green[3] = {0.30, 0.60, 0.10}, blue[3] = {0.15, 0.06, 0.79};
  for (int i = 0; i < 3; ++i) {
    v.red[i] = fix30(red[i]);
    v.green[i] = fix30(green[i]);
    v.blue[i] = fix30(blue[i]);
  }
  v.gammaRed = v.gammaGreen = v.gammaBlue = fix16(0.45);
  return v;
}
