// Fuzz target of the colour-management settings colmatch.ini: the input is
// written as the file and read over a record that already holds settings, as
// the start-up reads it, then its profiles are turned into the files to open
// and its intents into colour-space intents. Every text must end inside its
// field, the intents must be usable and the record written back must read
// back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "io/icm/icm_settings.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

template <size_t N>
bool Ended(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile("colmatch.ini", data, size)) return 0;
  const std::string path = FuzzFolder() + "colmatch.ini";
  IcmSettings settings;
  std::memset(&settings, 0x55, sizeof(settings));
  Check(IcmReadFile(path.c_str(), &settings) == 1);
  Check(Ended(settings.monitorName) && Ended(settings.printerName) && Ended(settings.monitorProfile) &&
        Ended(settings.printerProfile) && Ended(settings.targetProfile));
  Check(settings.renderIntent >= 0 && settings.renderIntent <= 3 && settings.proofIntent >= 0 &&
        settings.proofIntent <= 3);
  Check(settings.repaintWindow == 0);
  IcmBuildFlags(settings);
  Check(IcmIntentMap(settings.renderIntent) != 0 && IcmIntentMap(settings.proofIntent) != 0);
  for (const char* profile : {settings.monitorProfile, settings.printerProfile, settings.targetProfile}) {
    char file[kIcmDialogProfileBytes];
    if (IcmProfilePath(profile, "C:\\windows\\system32\\spool\\drivers\\color", file, sizeof(file)))
      Check(std::memchr(file, 0, sizeof(file)) != nullptr);
    else
      Check(file[0] == 0);
  }

  Check(IcmWriteFile(path.c_str(), &settings) == 1);
  IcmSettings again;
  std::memset(&again, 0, sizeof(again));
  Check(IcmReadFile(path.c_str(), &again) == 1);
  Check(std::memcmp(&again, &settings, sizeof(settings)) == 0);
  return 0;
}
