/*
 * Finds the folder and base name of the module this code is linked into, parses the text file of
 * that name into keyed lines, and answers lookups from them. Load comes first: it sets the lines
 * that the lookups search and the folder and name from which Log builds its path. Log itself looks
 * up a key, so it writes nothing before Load.
 */
#include "tests/plugins/stub/stub_text.h"

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "plugins/codec/plug_os.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {
// The module file name without its folder and extension.
std::string ModuleName(const std::string& folder) {
#if defined(_WIN32)
  char path[MAX_PATH + 1] = {};
  HMODULE module = nullptr;
  // The address of a function in this module selects the DLL and not the host program; the
  // unchanged reference count means no FreeLibrary is owed.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ModuleName), &module);
  GetModuleFileNameA(module, path, MAX_PATH);
  std::string file(path);
#else
  Dl_info info;
  std::string file = dladdr(reinterpret_cast<void*>(&ModuleName), &info) && info.dli_fname ? info.dli_fname : "";
#endif
  file = file.substr(folder.size() <= file.size() ? folder.size() : 0);
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}
}  // namespace

void StubText::Load() {
  lines.clear();
  char buffer[400];
  folder = PlugModuleFolder(buffer, sizeof(buffer)) ? buffer : "";
  name = ModuleName(folder);
  std::ifstream in(folder + name + ".txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    StubLine l;
    // "call getline 0 0 5 0" gives the key "call", the rest "getline 0 0 5 0" and five words; a
    // line without a blank is all key.
    const size_t blank = line.find(' ');
    l.key = line.substr(0, blank);
    l.rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::istringstream words(l.rest);
    std::string w;
    while (words >> w) l.words.push_back(w);
    lines.push_back(l);
  }
}

const StubLine* StubText::Find(const std::string& key) const {
  // With duplicate keys the first line wins.
  for (const StubLine& l : lines)
    if (l.key == key) return &l;
  return nullptr;
}

int StubText::Int(const std::string& key, int fallback) const {
  const StubLine* l = Find(key);
  return l ? l->Int(0, fallback) : fallback;
}

std::string StubText::Text(const std::string& key, const std::string& fallback) const {
  const StubLine* l = Find(key);
  return l ? l->rest : fallback;
}

void StubText::Log(const char* format, ...) const {
  if (!Has("log")) return;
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  std::ofstream out(folder + name + ".log", std::ios::app);
  out << text << "\n";
}
