// Writes env_2.env, the settings that a first start reads while there is no
// env_.env of its own: the frame at a usable size with its tool bar and
// status bar shown. Everything else keeps the zero defaults of the record.
// Built with the build machine's compiler and run during the build; the
// record is little-endian on both machines.
#include <cstdio>
#include <cstring>

#include "core/model/env_data.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  EnvData env;
  std::memset(&env, 0, sizeof(env));
  env.framePos = 40 | 30 << 16;
  env.frameSize = 1024 | 720 << 16;
  env.statusBarShown = 1;
  env.toolBarShown = 1;
  FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  bool written = std::fwrite(&env, sizeof(env), 1, file) == 1;
  return std::fclose(file) == 0 && written ? 0 : 1;
}
