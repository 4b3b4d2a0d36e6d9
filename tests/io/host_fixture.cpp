#include "tests/io/host_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/model/app_state.h"
#include "io/plugin/plug_host.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_registry.h"
#include "tests/plugins/plug_harness.h"

namespace {

#if defined(_WIN32)
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

std::vector<std::pair<std::string, std::string>> g_messages;

void Record(const char* text, const char* caption) { g_messages.emplace_back(text, caption); }

}  // namespace

bool LinkOrCopyFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  if (CreateHardLinkA(to.c_str(), from.c_str(), nullptr)) return true;
#else
  if (link(from.c_str(), to.c_str()) == 0) return true;
#endif
  return CopyFile(from, to);
}

std::string BuildFolderPath() { return BuildFolder(); }

std::string PluginFixture(const std::string& name) {
  return BuildFolder() + "tests" + kSep + "plugins" + kSep + "fixtures" + kSep + name;
}

HostFolder::HostFolder() {
  m_savedProgramFolder = g_AppState.programFolder;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", Path().c_str());
  std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", Path().c_str());
  for (const char* sub : {"file_r", "file_w"}) {
#if defined(_WIN32)
    CreateDirectoryA(File(sub).c_str(), nullptr);
#else
    mkdir(File(sub).c_str(), 0700);
#endif
  }
  g_messages.clear();
  PlugSetMessageSink(Record);
}

HostFolder::~HostFolder() {
  PlugFree();
  PlugSetMessageSink(nullptr);
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", m_savedProgramFolder.c_str());
  std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", m_savedProgramFolder.c_str());
}

std::string HostFolder::Reader(const std::string& name) const {
  return File("file_r") + kSep + name + kPlugModuleSuffix;
}
std::string HostFolder::Writer(const std::string& name) const {
  return File("file_w") + kSep + name + kPlugModuleSuffix;
}

void HostFolder::AddReal(const char* folder, const char* name) {
  const std::string sub = *folder ? std::string(folder) + kSep : std::string();
  const std::string from = BuildFolder() + sub + name + kPlugModuleSuffix;
  ASSERT_TRUE(LinkOrCopyFile(from, File(sub + name + kPlugModuleSuffix))) << from;
}

void HostFolder::AddRealReaders() {
  for (const char* name : {"l_jpg", "l_png", "l_bmp", "l_tif", "l_zka"}) AddReal("file_r", name);
}

void HostFolder::AddRealWriters() {
  for (const char* name : {"s_jpg", "s_png", "s_bmp", "s_tif", "s_zka"}) AddReal("file_w", name);
  AddReal("", "exfile");
}

void HostFolder::AddStub(const char* folder, const std::string& name, StubKind kind, const std::string& text) {
  ASSERT_TRUE(InstallStub(File(folder) + kSep, name, kind, text)) << name;
}

void HostFolder::Load() { PlugRegistryLoad(Path().c_str()); }

std::vector<std::pair<std::string, std::string>> HostFolder::TakeMessages() {
  std::vector<std::pair<std::string, std::string>> taken;
  taken.swap(g_messages);
  return taken;
}

std::string HostFolder::StubLog(const char* folder, const std::string& name) const {
  return ::StubLog(File(folder) + kSep, name);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Exists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}
