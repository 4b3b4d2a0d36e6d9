// Fuzz target of the filter plug-ins' parameter files and option text. The
// first byte picks the plug-in, the second the strength level of the script
// call's option text (or none); the rest is the parameter file. Whatever
// the file holds, the values read must keep the kernel inside its picture.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_hook.h"
#include "plugins/filter/kernel/filter_run.h"
#include "tests/plugins/filter/filter_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const FilterPlugin& plugin = *kFilterPlugins[data[0] % kFilterPluginCount];
  const std::string options = data[1] < 5 ? OptionsForLevel(data[1]) : std::string(reinterpret_cast<const char*>(data + 2),
                                                                                    strnlen(reinterpret_cast<const char*>(data + 2), size - 2));
  const uint8_t* dat = data + 2;
  const int32_t datSize = static_cast<int32_t>(size - 2 > kFilterDatBytes ? kFilterDatBytes : size - 2);

  int32_t values[kFilterMaxFields] = {};
  FilterPluginParams(plugin, dat, datSize, plugin.kind == kFilterKindScript ? options.c_str() : nullptr, values);
  FilterTouch(options.c_str());

  FilterHookRecord record;
  record.name = plugin.name;
  record.dat = dat;
  record.datSize = datSize;
  record.options = options.c_str();
  char line[kFilterHookLineMax];
  FilterHookFormat(record, line, sizeof(line));

  // The kernel on a small picture with exactly the values read.
  RefPic picture = RefFixture(9, 7);
  if (plugin.lines) {
    RowsFromPicture rows(picture);
    plugin.lines(rows.Rows(), values);
  } else {
    FilterImage image;
    image.top = picture.px.data();
    image.stride = 3 * picture.w;
    image.width = picture.w;
    image.height = picture.h;
    plugin.bitmap(image, values, FilterColour());
  }
  return 0;
}
