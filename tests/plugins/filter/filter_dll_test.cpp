// The shipped filter DLLs under Wine, loaded by a small host of the test's
// own from a folder whose name ends in a character with a backslash as its
// second byte: each reports its kind and title, takes the calls of its kind
// and gives what its kernel gives with the same parameter file, option text
// and colour; the test DLL flt_faulty.dll and flt_noproc.dll misbehave as
// they say without taking the host down.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "effects/filter/filter_abi.h"
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_run.h"
#include "tests/plugins/filter/filter_fixture.h"
#include "tests/rig/test_folder.h"

namespace {
const RefColour kColour = {30, 60, 220};

// An export of the module as the function type it has.
template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The host side of a line run over a picture and two planes, clipping every
// span to the picture as the program's host must; each call is recorded.
struct Call {
  char what;  // 'g', 'p' colour get and put, 'G', 'P' plane get and put
  int32_t y, x0, x1, plane;
};

struct LineHost {
  RefPic picture;
  std::vector<std::vector<uint8_t>> planes;  // the arguments 0 and 1
  std::vector<Call> calls;

  // The clipped span as an offset into the plug-in's buffer, or false.
  bool Clip(int32_t y, int32_t x0, int32_t x1, int64_t* from, int64_t* to) const {
    if (y < 0 || y >= picture.h || x1 < x0) return false;
    *from = std::max<int64_t>(x0, 0);
    *to = std::min<int64_t>(x1, picture.w - 1);
    return *from <= *to;
  }
};
LineHost* g_host = nullptr;

int32_t __cdecl HostGetLine(int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
  g_host->calls.push_back({'g', y, x0, x1, 0});
  int64_t a, b;
  if (!g_host->Clip(y, x0, x1, &a, &b)) return 0;
  std::memcpy(out + 3 * (a - x0), &g_host->picture.px[3 * (y * g_host->picture.w + a)], 3 * (b - a + 1));
  return 1;
}

int32_t __cdecl HostPutLine(int32_t y, int32_t x0, int32_t x1, const uint8_t* in) {
  g_host->calls.push_back({'p', y, x0, x1, 0});
  int64_t a, b;
  if (!g_host->Clip(y, x0, x1, &a, &b)) return 0;
  std::memcpy(&g_host->picture.px[3 * (y * g_host->picture.w + a)], in + 3 * (a - x0), 3 * (b - a + 1));
  return 1;
}

int32_t __cdecl HostGetPlaneLine(int32_t y, int32_t x0, int32_t x1, uint8_t* out, int32_t, int32_t plane) {
  g_host->calls.push_back({'G', y, x0, x1, plane});
  int64_t a, b;
  if (plane < 0 || plane > 1 || !g_host->Clip(y, x0, x1, &a, &b)) return 0;
  std::memcpy(out + (a - x0), &g_host->planes[plane][y * g_host->picture.w + a], b - a + 1);
  return 1;
}

int32_t __cdecl HostPutPlaneLine(int32_t y, int32_t x0, int32_t x1, const uint8_t* in, int32_t, int32_t plane) {
  g_host->calls.push_back({'P', y, x0, x1, plane});
  int64_t a, b;
  if (plane < 0 || plane > 1 || !g_host->Clip(y, x0, x1, &a, &b)) return 0;
  std::memcpy(&g_host->planes[plane][y * g_host->picture.w + a], in + (a - x0), b - a + 1);
  return 1;
}

int32_t __cdecl HostNop() { return 0; }

// Runs a line plug-in's FilterProc over the picture; the calls it made.
RefPic RunLines(FilterProcLineFn proc, const RefPic& picture, const std::string& folder, std::vector<Call>* calls = nullptr) {
  LineHost host;
  host.picture = picture;
  host.planes.assign(2, std::vector<uint8_t>(picture.w * picture.h, 0));
  g_host = &host;
  FilterLineInfo info = {picture.w, picture.h, 24};
  FilterPutTable put = {HostPutLine, HostPutPlaneLine, HostNop};
  FilterGetTable get = {HostGetLine, HostGetPlaneLine, HostNop};
  proc(nullptr, &info, &put, &get, folder.c_str(), nullptr);
  g_host = nullptr;
  if (calls) *calls = host.calls;
  return host.picture;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder "<scratch>\ソフト\" for the plug-ins, with the hook log beside it.
class FilterDllTest : public testing::Test {
 protected:
  void SetUp() override {
    m_plugins = m_scratch.Path() + "\x83\x5C\x83\x74\x83\x67\\";
    ASSERT_TRUE(CreateDirectoryA(m_plugins.c_str(), nullptr));
    m_log = m_scratch.File("hook.log");
    SetEnvironmentVariableA("LUMIVO_TEST_HOOK", m_log.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA("LUMIVO_TEST_HOOK", nullptr);
    SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", nullptr);
    for (HMODULE module : m_modules) FreeLibrary(module);
  }

  // Copies the DLL from the folder into the plug-in folder and loads it there.
  HMODULE Load(const std::string& from, const std::string& name) {
    const std::string path = m_plugins + name + ".dll";
    EXPECT_TRUE(CopyFileA((from + name + ".dll").c_str(), path.c_str(), FALSE)) << name;
    HMODULE module = LoadLibraryA(path.c_str());
    EXPECT_NE(module, nullptr) << name;
    if (module) m_modules.push_back(module);
    return module;
  }

  TestFolder m_scratch;
  std::string m_plugins;
  std::string m_log;
  std::vector<HMODULE> m_modules;
};

TEST_F(FilterDllTest, ShipsEveryPluginWithItsTemplates) {
  for (const char* name : {"flt_.dat", "Soft.dat"}) {
    std::ifstream in(std::string(LUMIVO_FILTER_DIR) + name, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long long>(in.tellg()), 500) << name;
  }
  for (const FilterPlugin* plugin : kFilterPlugins) {
    HMODULE module = Load(LUMIVO_FILTER_DIR, plugin->name);
    if (!module) continue;
    auto title = Export<FilterGetTitleFn>(module, FILTER_EXPORT_GET_TITLE);
    ASSERT_NE(title, nullptr) << plugin->name;
    EXPECT_NE(GetProcAddress(module, FILTER_EXPORT_PROC), nullptr) << plugin->name;
    EXPECT_EQ(GetProcAddress(module, FILTER_EXPORT_PROC_SCRIPT) != nullptr, plugin->kind == kFilterKindScript)
        << plugin->name;
    char text[FILTER_TITLE_SIZE];
    std::memset(text, 'x', sizeof(text));
    int32_t aux = 7, kind = -9;
    title(nullptr, text, &aux, &kind);
    EXPECT_EQ(kind, plugin->kind) << plugin->name;
    EXPECT_EQ(aux, 0);
    EXPECT_LT(std::strlen(text), sizeof(text)) << plugin->name;
    EXPECT_GT(std::strlen(text), 0u) << plugin->name;
  }
}

TEST_F(FilterDllTest, TitlesAreInTheAnsiCodePage) {
  HMODULE module = Load(LUMIVO_FILTER_DIR, "zk_mos");
  ASSERT_NE(module, nullptr);
  char text[FILTER_TITLE_SIZE] = "";
  int32_t aux, kind;
  Export<FilterGetTitleFn>(module, FILTER_EXPORT_GET_TITLE)(nullptr, text, &aux, &kind);
  EXPECT_STREQ(text, "\x83\x82\x83\x55\x83\x43\x83\x4e");  // "モザイク"
}

// Each DLL by each call its kind takes, at the strongest level, against its
// kernel run here with the same inputs; the hook log shows the DLL found its
// parameter file (in the plug-in folder, or beside the DLL for the script
// call).
TEST_F(FilterDllTest, EachCallGivesWhatTheKernelGives) {
  const RefPic source = RefFixture();
  for (const FilterPlugin* plugin : kFilterPlugins) {
    SCOPED_TRACE(plugin->name);
    HMODULE module = Load(LUMIVO_FILTER_DIR, plugin->name);
    if (!module) continue;
    std::string datPath;
    if (plugin->datName) {
      datPath = m_plugins + plugin->datName;
      ASSERT_TRUE(WriteFileBytes(datPath, RefDat(plugin->name, 4)));
    }
    const char* dat = plugin->datName ? datPath.c_str() : nullptr;
    DeleteFileA(m_log.c_str());
    if (plugin->kind >= kFilterKindLine) {
      RowsFromPicture rows(source);
      FilterRunLines(*plugin, rows.Rows(), 24, dat);
      const RefPic got = RunLines(Export<FilterProcLineFn>(module, FILTER_EXPORT_PROC), source, m_plugins);
      EXPECT_EQ(CountDifferences(got, rows.Result(), 0), 0);
    } else {
      uint8_t param[20] = {0, 0, 0, 0, static_cast<uint8_t>(kColour.b), static_cast<uint8_t>(kColour.g),
                           static_cast<uint8_t>(kColour.r), 0, 255, 0, 0, 0, 255};
      const bool colour = plugin->kind <= kFilterKindColourDots;
      std::vector<uint8_t> got = PackPicture(source), want = got;
      Export<FilterProcBitmapFn>(module, FILTER_EXPORT_PROC)(nullptr, got.data(), 0, m_plugins.c_str(),
                                                             colour ? param : nullptr);
      FilterRunBitmap(*plugin, want.data(), dat, nullptr, colour ? param : nullptr);
      EXPECT_EQ(got, want) << "FilterProc";
      if (plugin->kind == kFilterKindScript) {
        const std::string options = OptionsForLevel(4);
        got = PackPicture(source), want = got;
        int32_t result = 0;
        Export<FilterProcScriptFn>(module, FILTER_EXPORT_PROC_SCRIPT)(nullptr, got.data(), options.c_str(), &result);
        FilterRunBitmap(*plugin, want.data(), dat, options.c_str(), nullptr);
        EXPECT_EQ(got, want) << "FilterProcScript";
      }
    }
    const std::string log = ReadText(m_log);
    EXPECT_NE(log.find("filter=" + std::string(plugin->name) + " kind=" + std::to_string(plugin->kind)),
              std::string::npos);
    if (plugin->datName) {
      EXPECT_EQ(log.find("dat=none"), std::string::npos) << log;
    }
  }
}

// Without its parameter file a DLL runs at the default level.
TEST_F(FilterDllTest, AMissingFileGivesTheDefaultLevel) {
  const RefPic source = RefFixture();
  for (const FilterPlugin* plugin : {&kFilterMosaic, &kFilterWatercolour, &kFilterShuffle}) {
    SCOPED_TRACE(plugin->name);
    HMODULE module = Load(LUMIVO_FILTER_DIR, plugin->name);
    ASSERT_NE(module, nullptr);
    const RefPic want = RefFind(plugin->name)(source, 2, kColour);
    if (plugin->kind >= kFilterKindLine) {
      const RefPic got = RunLines(Export<FilterProcLineFn>(module, FILTER_EXPORT_PROC), source, m_plugins);
      EXPECT_EQ(CountDifferences(got, want, 0), 0);
    } else {
      std::vector<uint8_t> got = PackPicture(source);
      Export<FilterProcBitmapFn>(module, FILTER_EXPORT_PROC)(nullptr, got.data(), 0, m_plugins.c_str(), nullptr);
      EXPECT_EQ(CountDifferences(UnpackPicture(got), want, 0), 0);
    }
  }
}

RefPic Inverted(RefPic picture) {
  for (uint8_t& v : picture.px) v = static_cast<uint8_t>(255 - v);
  return picture;
}

struct FaultyCase {
  const char* mode;
  int32_t kind;
  // A call the mode must make.
  Call call;
};

TEST_F(FilterDllTest, TheFaultyPluginMisbehavesAsItSays) {
  HMODULE module = Load(LUMIVO_FAULTY_DIR, "flt_faulty");
  ASSERT_NE(module, nullptr);
  auto title = Export<FilterGetTitleFn>(module, FILTER_EXPORT_GET_TITLE);
  auto proc = Export<FilterProcLineFn>(module, FILTER_EXPORT_PROC);
  ASSERT_NE(proc, nullptr);
  const RefPic source = RefFixture();
  const std::vector<FaultyCase> cases = {
      {"", 10, {'p', 11, 0, 15, 0}},
      {"kind11", 11, {'p', 0, 0, 15, 0}},
      {"outside", 10, {'g', 12, 0, 15, 0}},
      {"outside", 10, {'p', 0, -50, 66, 0}},
      {"reversed", 10, {'p', 1, 5, 4, 0}},
      {"hugex1", 10, {'g', 0, 0, INT32_MAX, 0}},
      {"yminus1", 10, {'p', -1, 0, 15, 0}},
      {"planes", 10, {'P', 0, 0, 15, -5}},
      {"planes", 10, {'G', 0, 0, 15, 7}},
  };
  for (const FaultyCase& c : cases) {
    SCOPED_TRACE(c.mode);
    SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", c.mode[0] ? c.mode : nullptr);
    int32_t aux, kind = 0;
    title(nullptr, nullptr, &aux, &kind);
    EXPECT_EQ(kind, c.kind);
    std::vector<Call> calls;
    const RefPic got = RunLines(proc, source, m_plugins, &calls);
    const bool made = std::any_of(calls.begin(), calls.end(), [&](const Call& k) {
      return k.what == c.call.what && k.y == c.call.y && k.x0 == c.call.x0 && k.x1 == c.call.x1 &&
             k.plane == c.call.plane;
    });
    EXPECT_TRUE(made);
    if (std::string(c.mode) != "planes") {
      EXPECT_EQ(CountDifferences(got, Inverted(source), 0), 0);
    }
  }

  SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", "kind-1");
  int32_t aux, kind = 0;
  title(nullptr, nullptr, &aux, &kind);
  EXPECT_EQ(kind, -1);

  // The probe reads back exactly what it wrote from a host that keeps it.
  SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", "probe");
  DeleteFileA(m_log.c_str());
  RunLines(proc, source, m_plugins);
  EXPECT_NE(ReadText(m_log).find("probe=rows:0,planes:0"), std::string::npos) << ReadText(m_log);

  HMODULE noProc = Load(LUMIVO_FAULTY_DIR, "flt_noproc");
  ASSERT_NE(noProc, nullptr);
  EXPECT_NE(GetProcAddress(noProc, FILTER_EXPORT_GET_TITLE), nullptr);
  EXPECT_EQ(GetProcAddress(noProc, FILTER_EXPORT_PROC), nullptr);
}
}  // namespace
