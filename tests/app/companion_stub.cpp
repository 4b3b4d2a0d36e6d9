// Stands for a companion program in the end-to-end test: it writes the
// command line it was started with into a file beside itself (its own path
// with ".ran" appended) and ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH + 8] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::strcat(path, ".ran");
  FILE* file = std::fopen(path, "wb");
  if (!file) return 1;
  std::fputs(GetCommandLineA(), file);
  std::fclose(file);
  return 0;
}
