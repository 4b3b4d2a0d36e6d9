/*
 * Carries out one plug-in call, on a packed bitmap or on row callbacks. Both entry points load the
 * parameter file into a local buffer, write a hook record and only then turn back input they
 * cannot use, so refused calls are recorded too. FilterPluginParams turns the file's bytes into
 * the values the kernel receives.
 */
#include "plugins/filter/kernel/filter_run.h"

#include "plugins/filter/kernel/filter_hook.h"
#include "plugins/filter/kernel/filter_path.h"

namespace {
// size stays -1 when the plug-in has no file, no path is given or the file cannot be opened; bytes
// is then unset, so size must be checked before reading it.
struct DatFile {
  uint8_t bytes[kFilterDatBytes];
  int32_t size = -1;
};

void ReadDat(const FilterPlugin& plugin, const char* path, DatFile* dat) {
  if (plugin.datName && path) dat->size = FilterReadFile(path, dat->bytes, sizeof(dat->bytes));
}
}  // namespace

void FilterPluginParams(const FilterPlugin& plugin, const uint8_t* bytes, int32_t size, const char* options,
                        int32_t* values) {
  // The -1 of a missing file becomes 0 here, because a direct cast to size_t would make it a huge
  // length.
  FilterReadFields(plugin.fields, plugin.fieldCount, bytes, size < 0 ? 0 : static_cast<size_t>(size), values);
  if (options && plugin.strengthField >= 0 && plugin.strengthField < plugin.fieldCount)
    values[plugin.strengthField] = FilterTouchStrength(values[plugin.strengthField], FilterTouch(options));
}

int FilterRunBitmap(const FilterPlugin& plugin, uint8_t* packed, const char* datPath, const char* options,
                    const uint8_t* param) {
  const FilterImage image = FilterPackedView(packed);
  DatFile dat;
  ReadDat(plugin, datPath, &dat);

  FilterHookRecord record;
  record.name = plugin.name;
  record.kind = plugin.kind;
  record.width = image.width;
  record.height = image.height;
  record.dat = dat.bytes;
  record.datSize = dat.size;
  record.options = options;
  record.param = param;
  if (image.Empty()) record.extra = "refused";
  FilterHookWrite(record);
  if (image.Empty() || !plugin.bitmap) return 0;

  FilterColour colour;
  if (param) {
    colour.blue = param[4];
    colour.green = param[5];
    colour.red = param[6];
  }
  // The array has a fixed size, so a plug-in's fieldCount must stay within kFilterMaxFields.
  int32_t values[kFilterMaxFields] = {};
  FilterPluginParams(plugin, dat.bytes, dat.size, options, values);
  return plugin.bitmap(image, values, colour);
}

int FilterRunLines(const FilterPlugin& plugin, const FilterRows& rows, int32_t bits, const char* datPath) {
  DatFile dat;
  ReadDat(plugin, datPath, &dat);
  const bool usable = !rows.Empty() && rows.width <= kFilterMaxSide && rows.height <= kFilterMaxSide;

  FilterHookRecord record;
  record.name = plugin.name;
  record.kind = plugin.kind;
  record.span = "line";
  record.width = rows.width;
  record.height = rows.height;
  record.bits = bits;
  record.dat = dat.bytes;
  record.datSize = dat.size;
  if (!usable) record.extra = "refused";
  FilterHookWrite(record);
  if (!usable || !plugin.lines) return 0;

  int32_t values[kFilterMaxFields] = {};
  // Row plug-ins have no options text, so their strengthField has no effect here.
  FilterPluginParams(plugin, dat.bytes, dat.size, nullptr, values);
  return plugin.lines(rows, values);
}
