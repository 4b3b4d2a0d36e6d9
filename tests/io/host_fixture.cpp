/*
 * Gives each test of the plug-in host a program folder of its own and reads back what the host did
 * with it. A HostFolder points the global program and work folders at itself and directs the
 * host's messages into one list; plug-ins are then put in place before Load fills the registry
 * from the folder. The destructor undoes this, and because the folders, the sink and the message
 * list belong to the whole process, two such objects must not overlap. PixelsOf and ReferenceOf
 * bring a loaded layer and its reference file into the same form, so that MaxDiff can compare them
 * byte by byte.
 */
#include "tests/io/host_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/doc/canv_build.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "io/plugin/plug_host.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_registry.h"
#include "io/plugin/plugin.h"
#include "tests/plugins/plug_harness.h"

namespace {

constexpr char kSep = kPlatPathSeparator;

// Global because the sink is a plain function without a context argument, so Record has no object
// to write to.
std::vector<std::pair<std::string, std::string>> g_messages;

void Record(const char* text, const char* caption) { g_messages.emplace_back(text, caption); }

}  // namespace

// A linked plug-in shares its data with the one in the build folder, so a test must not modify the
// file in place. Linking fails across file systems or when the name is taken, and the copy is then
// tried.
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
  // Saved before the next lines overwrite it; the destructor needs the old value.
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
  // Drops what an earlier test recorded and did not take.
  g_messages.clear();
  PlugSetMessageSink(Record);
}

HostFolder::~HostFolder() {
  // Members are destroyed after this body, so the host gives up its plug-ins while m_folder still
  // exists. The sink is also still set, so a message shown here is recorded.
  PlugFree();
  PlugSetMessageSink(nullptr);
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", m_savedProgramFolder.c_str());
  std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", m_savedProgramFolder.c_str());
}

std::string HostFolder::In(const char* folder, const std::string& name) const {
  return File(folder) + kSep + name;
}

std::string HostFolder::Reader(const std::string& name) const {
  return File("file_r") + kSep + name + kPlugModuleSuffix;
}
std::string HostFolder::Writer(const std::string& name) const {
  return File("file_w") + kSep + name + kPlugModuleSuffix;
}

void HostFolder::AddReal(const char* folder, const char* name) {
  // An empty folder name means the program folder itself, without a leading separator; exfile is
  // placed that way.
  const std::string sub = *folder ? std::string(folder) + kSep : std::string();
  const std::string from = BuildFolder() + sub + name + kPlugModuleSuffix;
  // A fatal failure leaves only this function, so the callers go on to the next plug-in.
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

std::string HostFolder::StubbedFile(const std::string& readerText, const std::string& name) {
  // The stub has to be in file_r before Load reads the folder.
  AddStub("file_r", "stub", StubKind::Reader, readerText);
  Load();
  const std::string path = File(name);
  // The ASSERT macros need a void function, so a failed write is only noted here and the path is
  // returned all the same.
  EXPECT_TRUE(WriteAll(path, "x"));
  return path;
}

std::vector<std::pair<std::string, std::string>> HostFolder::TakeMessages() {
  std::vector<std::pair<std::string, std::string>> taken;
  // The swap hands over the messages and leaves the shared list empty, so a second call returns
  // only newer ones.
  taken.swap(g_messages);
  return taken;
}

std::string HostFolder::StubLog(const char* folder, const std::string& name) const {
  // The member hides the free function of the same name, hence the leading colons.
  return ::StubLog(File(folder) + kSep, name);
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps Windows from translating line ends. A file that cannot be opened yields no
  // characters and so looks the same as an empty one.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Exists(const std::string& path) {
  // The test is whether the file opens for reading, so an unreadable file counts as missing.
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

LayerPixels PixelsOf(CanvData* canvas, int layer) {
  LayerPixels p;
  c_Vms* colour = canvas->planes[layer][kPlaneColor].image;
  c_Vms* alpha = canvas->planes[layer][kPlaneAlpha].image;
  // A layer without a colour image gives an empty result of 0 by 0.
  if (!colour) return p;
  p.width = colour->width;
  p.height = colour->height;
  // The alpha values start at 255 and are overwritten only if there is an alpha image, so a layer
  // without one comes out opaque.
  std::vector<uint8_t> row(static_cast<size_t>(p.width) * 4), values(p.width, 255);
  for (int y = 0; y < p.height; ++y) {
    g_Vms.VmsReadRow(colour, y, 0, p.width - 1, row.data());
    if (alpha) g_Vms.VmsReadRow(alpha, y, 0, p.width - 1, values.data());
    for (int x = 0; x < p.width; ++x) {
      // Colour rows are read as four bytes a pixel with blue first, and are turned round to red,
      // green, blue: for x = 1 these are bytes 6, 5 and 4.
      p.rgb.push_back(row[4 * x + 2]);
      p.rgb.push_back(row[4 * x + 1]);
      p.rgb.push_back(row[4 * x]);
      p.alpha.push_back(values[x]);
    }
  }
  return p;
}

LayerPixels ReferenceOf(const std::string& fixture, int width, int height) {
  LayerPixels p;
  const std::string bytes = ReadAll(PluginFixture(fixture + ".rgba"));
  // A reference of 2 by 3 pixels must have exactly 24 bytes. A missing file reads as "" and also
  // ends here, with width and height left at 0.
  if (bytes.size() != static_cast<size_t>(width) * height * 4) return p;
  p.width = width;
  p.height = height;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    for (int c = 0; c < 3; ++c) p.rgb.push_back(static_cast<uint8_t>(bytes[i + c]));
    p.alpha.push_back(static_cast<uint8_t>(bytes[i + 3]));
  }
  return p;
}

int MaxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Two bytes differ by 255 at most, so 256 exceeds any tolerance. Two empty arrays give 0, so a 0
  // alone does not show that pixels were read.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code a folder that cannot be opened gives an empty list instead of an
  // exception. The order of the names is unspecified, and subfolders are listed too.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  return names;
}

std::string SavedFolder() {
  const std::string folder = BuildFolder() + "tests" + kSep + "io" + kSep + "saved" + kSep;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

#if defined(_WIN32)
// GetTempPath looks at TMP before its other variables, so changing this one is enough.
constexpr const char* kTempVariable = "TMP";
#else
constexpr const char* kTempVariable = "TMPDIR";
#endif

ScopedTempFolder::ScopedTempFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (const char* old = std::getenv(kTempVariable)) {
    m_saved = old;
    // Keeps a variable that was set but empty apart from one that was not set at all.
    m_had = true;
  }
#if defined(_WIN32)
  SetEnvironmentVariableA(kTempVariable, folder.c_str());
#else
  setenv(kTempVariable, folder.c_str(), 1);
#endif
}

ScopedTempFolder::~ScopedTempFolder() {
#if defined(_WIN32)
  // A null value deletes the variable, which restores the state in which it was not set.
  SetEnvironmentVariableA(kTempVariable, m_had ? m_saved.c_str() : nullptr);
#else
  if (m_had) setenv(kTempVariable, m_saved.c_str(), 1);
  else unsetenv(kTempVariable);
#endif
}
