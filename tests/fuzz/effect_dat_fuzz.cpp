// Fuzz target of the effect dialogs' parameter templates: the input is
// written as the plug-in folder's template flt_.dat and as Soft.dat, and the
// parameter file of every row and level of both effect dialogs is written
// from them, as a run does, and deleted again. A written file must be the
// template's first 500 bytes with only the planned bytes replaced, or the
// planned values from scratch.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/filter/effect_dat.h"
#include "effects/filter/effect_table.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<uint8_t> Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t block[1024];
    size_t n;
    while ((n = std::fread(block, 1, sizeof(block), f)) > 0) bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
  }
  return bytes;
}

void WriteAndCheck(const EffectDatPlan& plan, const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder();
  // Soft.dat is its own template and is changed by every run: each plan
  // starts from the input again.
  if (!FuzzWriteFile("Soft.dat", data, size)) return;
  if (!EffectDatWrite(folder.c_str(), plan)) return;
  const std::vector<uint8_t> written = Read(folder + plan.name);
  if (plan.kind == kDatFresh) {
    Check(written.size() == static_cast<size_t>(plan.valueCount) * 4);
  } else {
    const size_t n = size < kDatTemplateMax ? size : kDatTemplateMax;
    Check(written.size() == n);
    for (size_t k = 0; k < n; ++k) {
      bool planned = false;
      for (int i = 0; i < plan.byteCount; ++i) planned = planned || plan.offsets[i] == static_cast<int32_t>(k);
      Check(planned || written[k] == data[k]);
    }
  }
  EffectDatDelete(folder.c_str(), plan);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile(kDatTemplateName, data, size)) return 0;
  EffectDatPlan plan;
  for (int level = 0; level < kEffectLevels; ++level) {
    for (int row = 0; row < kEffectRows; ++row)
      if (EffectDatPlanFor(row, level, level & 1, 300, 1000, &plan)) WriteAndCheck(plan, data, size);
    for (int row = 0; row < kCameraRows; ++row)
      if (CameraDatPlanFor(row, level, &plan)) WriteAndCheck(plan, data, size);
  }
  return 0;
}
