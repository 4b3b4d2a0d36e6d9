// Writes the plug-in folder's parameter templates flt_.dat and Soft.dat.
// Built and run on the build machine. Usage: make_filter_dats FOLDER
#include <cstdio>
#include <string>

#include "plugins/filter/kernel/filter_template.h"

namespace {
bool Write(const std::string& path, FilterTemplateKind kind) {
  uint8_t bytes[kFilterTemplateBytes];
  FilterTemplate(kind, bytes);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes, 1, sizeof(bytes), file) == sizeof(bytes);
  return std::fclose(file) == 0 && written;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_filter_dats FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  if (!Write(folder + "flt_.dat", kFilterTemplateShared) || !Write(folder + "Soft.dat", kFilterTemplateSoft)) {
    std::fprintf(stderr, "make_filter_dats: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
