/*
 * Gives settings tests zeroed program state whose program folder is the test's scratch folder.
 * SetUp saves g_AppState before clearing it and the environment, palette, history and pen blocks;
 * TearDown puts g_AppState back, and the other blocks are cleared again by the next SetUp. The
 * file helpers open in binary mode, so CR LF pairs and zero bytes are compared exactly as they
 * stand on disk.
 */
#include "tests/frame/settings_fixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/plat/plat.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/settings_env.h"
#include "frame/settings/settings_records.h"

void SettingsTest::SetUp() {
  m_savedState = g_AppState;
  std::memset(&g_AppState, 0, sizeof(g_AppState));
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", Folder().c_str());
  // snprintf cuts a path that is longer than the field, so comparing the two shows a cut folder
  // before a test works in the wrong place.
  ASSERT_EQ(Folder(), g_AppState.programFolder) << "the scratch folder's path is too long";
  std::memset(&g_EnvData, 0, sizeof(g_EnvData));
  std::memset(&g_PaletteData, 0, sizeof(g_PaletteData));
  std::memset(&g_FileHist, 0, sizeof(g_FileHist));
  std::memset(g_PenPresets, 0, sizeof(g_PenPresets));
}

void SettingsTest::TearDown() { g_AppState = m_savedState; }

std::string SettingsTest::PaletteFile() const { return File(std::string("palette") + kPlatPathSeparator + "pal.env"); }

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(out.good()) << path;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExistsNow(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string NoiseBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, 0);
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}
