// The filter host with the real plug-in DLLs, loaded by their full path from
// the "filter" folder of a program folder of the test's own: the negative
// effect on a small layer and on an 8-bit plane, the option text a script
// plug-in gets, the test plug-ins that misbehave, and the plug-ins and names
// that must not run.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "effects/filter/filter_scan.h"
#include "frame/controls/frame_windows.h"
#include "res/ids.h"
#include "tests/effects/filter_host_fixture.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {


// Runs show while a second thread answers the program's message box, if
// one comes up before show returns; the lines of that box.
std::vector<std::string> BoxLines(const std::function<void()>& show) {
  std::vector<std::string> lines;
  std::atomic<bool> done{false};
  {
    dlgdrv::Driver driver([&] {
      for (DWORD start = GetTickCount(); !done && GetTickCount() - start < 20000;) {
        HWND box = dlgdrv::FindWindowOfProcess("#32770", kAppTitle, 0);
        if (!box) {
          Sleep(10);
          continue;
        }
        lines = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
        dlgdrv::PressButton(box, IDOK);
        dlgdrv::WaitGone(box);
        return;
      }
    });
    show();
    done = true;
  }
  return lines;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FilterHostDllTest : public FilterHostFixture {
 protected:
  void SetUp() override {
    FilterHostFixture::SetUp();
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.Path().c_str());
    filters = folder.Path() + "filter\\";
    ASSERT_TRUE(CreateDirectoryA(filters.c_str(), nullptr));
    log = folder.File("hook.log");
    SetEnvironmentVariableA("LUMIVO_TEST_HOOK", log.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA("LUMIVO_TEST_HOOK", nullptr);
    SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", nullptr);
    FilterHostFixture::TearDown();
  }

  // Copies a DLL of the build into the test's plug-in folder.
  void Install(const std::string& from, const char* name) {
    ASSERT_TRUE(CopyFileA((from + name).c_str(), (filters + name).c_str(), FALSE)) << name;
  }
  void WriteDat(const char* name, const std::vector<int32_t>& values) {
    std::ofstream out(filters + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(4 * values.size()));
  }
  // Runs the plug-in with write-back; the lines of the message box it
  // raised (empty when none).
  std::vector<std::string> RunPaste(CanvData* canvas, int level, const char* dll) {
    HMODULE module = FilterLoad(dll);
    EXPECT_NE(module, nullptr) << dll;
    const std::vector<std::string> lines = BoxLines([&] { FilterRunPaste(canvas, level, module); });
    if (module) FreeLibrary(module);
    return lines;
  }

  TestFolder folder;
  std::string filters, log;
};

// zk_rev negates the flagged channels of the layer's rectangle only.
TEST_F(FilterHostDllTest, NegativeChangesOnlyTheSmallLayer) {
  Install(LUMIVO_FILTER_DIR, "zk_rev.dll");
  struct Case {
    std::vector<int32_t> flags;
    Bgr expected;
  } cases[] = {{{1, 1, 1}, kInverted}, {{0, 0, 1}, {215, 90, 200}}};
  for (const Case& c : cases) {
    WriteDat("zk_rev.dat", c.flags);
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    EXPECT_TRUE(RunPaste(canvas.get(), 2, "zk_rev.dll").empty());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) ASSERT_EQ(canvas.GetColor(layer, x, y), c.expected) << x << "," << y;
    ExpectBaseWhite(canvas);
    EXPECT_EQ(canvas->modified, 1);
  }
}

// An 8-bit plane reaches the plug-in as grey and is written back as the
// largest channel: the negative of the alpha.
TEST_F(FilterHostDllTest, EightBitPlaneThroughTheNegative) {
  Install(LUMIVO_FILTER_DIR, "zk_rev.dll");
  WriteDat("zk_rev.dat", {1, 0, 0});
  DocCanvas canvas(16, 12);
  SmallLayer(canvas);
  canvas.FillValue(layer, kPlaneAlpha, 60);
  canvas->curPlane = PlaneIndexOf(layer, kPlaneAlpha);
  EXPECT_TRUE(RunPaste(canvas.get(), 2, "zk_rev.dll").empty());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(canvas.GetValue(layer, kPlaneAlpha, x, y), 195);
  EXPECT_EQ(canvas.GetColor(layer, 0, 0), kLayerColour);
}

// The script plug-in's option text carries Touch = 2 x level - 4.
TEST_F(FilterHostDllTest, ScriptTouchFollowsTheLevel) {
  Install(LUMIVO_FILTER_DIR, "flt6.dll");
  for (int level : {0, 4}) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    EXPECT_TRUE(RunPaste(canvas.get(), level, "flt6.dll").empty());
  }
  const std::string text = ReadText(log);
  const size_t first = text.find("Touch=-4,Color=-4,Deform=-4,Focus=-4,");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("Touch=4,Color=4,Deform=4,Focus=4,", first), std::string::npos) << text;
  EXPECT_NE(text.find("ProgMsg=1024,ProgWprg=3,ProgWfin=0"), std::string::npos) << text;
}

// Every mode of the misbehaving plug-in leaves everything outside the box
// alone; kind -1 is refused with "DLL ERROR"; the probe reads back exactly
// what it wrote into the rows and the planes 0 and 1.
TEST_F(FilterHostDllTest, FaultyPlugInModes) {
  Install(LUMIVO_FAULTY_DIR, "flt_faulty.dll");
  struct Case {
    const char* mode;
    bool changes;
    bool refused;
  } cases[] = {{"", true, false},        {"kind11", true, false},  {"kind-1", false, true},
               {"outside", true, false}, {"reversed", true, false}, {"hugex1", true, false},
               {"yminus1", true, false}, {"planes", false, false}, {"probe", true, false},
               {"widen", true, false}};
  for (const Case& c : cases) {
    SetEnvironmentVariableA("LUMIVO_FAULTY_MODE", *c.mode ? c.mode : nullptr);
    DeleteFileA(log.c_str());
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    canvas.AddMask(layer, 0);
    canvas.CommitBox(1, 4, 3, 6, 4);
    const std::vector<std::string> lines = RunPaste(canvas.get(), 2, "flt_faulty.dll");
    if (c.refused) {
      EXPECT_EQ(lines, std::vector<std::string>{"DLL ERROR"}) << c.mode;
    } else {
      EXPECT_TRUE(lines.empty()) << c.mode;
    }
    EXPECT_EQ(canvas->modified, c.refused ? 0 : 1) << c.mode;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool inBox = x >= 1 && x <= 3 && y >= 1 && y <= 2;
        const Bgr pixel = canvas.GetColor(layer, x, y);
        const bool probe = std::string(c.mode) == "probe";
        if (!inBox || !c.changes) {
          EXPECT_EQ(pixel, kLayerColour) << c.mode << " " << x << "," << y;
        } else if (!probe) {
          EXPECT_EQ(pixel, kInverted) << c.mode;
        }
        if (!inBox) {
          EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, x, y), 255) << c.mode;
        }
      }
    ExpectBaseWhite(canvas);
    if (std::string(c.mode) == "probe") {
      EXPECT_NE(ReadText(log).find("probe=rows:0,planes:0"), std::string::npos) << ReadText(log);
    }
  }
}

// A plug-in without the FilterProc its kind needs, and no module at all,
// show "DLL ERROR" and change nothing; names that are not plain file names
// of the plug-in folder are not loaded.
TEST_F(FilterHostDllTest, WhatIsNotRun) {
  Install(LUMIVO_FAULTY_DIR, "flt_noproc.dll");
  DocCanvas canvas(16, 12);
  SmallLayer(canvas);
  EXPECT_EQ(RunPaste(canvas.get(), 2, "flt_noproc.dll"), std::vector<std::string>{"DLL ERROR"});
  EXPECT_EQ(BoxLines([&] { FilterRunPaste(canvas.get(), 2, nullptr); }), std::vector<std::string>{"DLL ERROR"});
  EXPECT_EQ(canvas.GetColor(layer, 0, 0), kLayerColour);
  EXPECT_EQ(canvas->modified, 0);
  for (const char* name : {"missing.dll", "", ".", "..", "..\\filter\\flt_noproc.dll", "sub/flt_noproc.dll",
                           "C:flt_noproc.dll", "kernel32.dll"}) {
    HMODULE module = FilterLoad(name);
    EXPECT_EQ(module, nullptr) << name;
    if (module) FreeLibrary(module);
  }
  const std::string full = filters + "flt_noproc.dll";
  EXPECT_EQ(FilterLoad(full.c_str()), nullptr);
}

// The folder scan lists the DLLs that export FilterGetTitle in the
// sub-folders of the plug-in folder, ordered by title, once a run; the help
// test looks for the ".hlp" beside a plug-in.
TEST_F(FilterHostDllTest, ScanAndHelp) {
  const std::string one = filters + "one\\", two = filters + "two\\";
  ASSERT_TRUE(CreateDirectoryA(one.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(two.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((filters + ".hidden").c_str(), nullptr));
  for (const char* name : {"zk_rev.dll", "zk_sep.dll"})
    ASSERT_TRUE(CopyFileA((std::string(LUMIVO_FILTER_DIR) + name).c_str(), (one + name).c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((std::string(LUMIVO_FAULTY_DIR) + "flt_noproc.dll").c_str(), (two + "flt_noproc.dll").c_str(),
                        FALSE));
  std::ofstream(two + "not_a_plugin.dll") << "text";
  std::ofstream(one + "zk_rev.hlp") << "help";
  c_FilterHost& host = g_FilterHost;
  host.scanned = 0;
  ASSERT_EQ(FilterScanAll(), 3);
  EXPECT_EQ(host.folderCount, 2);
  std::vector<std::string> names;
  for (int i = 0; i < host.pluginCount; ++i) names.push_back(std::string(host.names[i]).substr(filters.size()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"one\\zk_rev.dll", "one\\zk_sep.dll", "two\\flt_noproc.dll"}));
  EXPECT_EQ(FilterScanAll(), 3);  // once a run
  EXPECT_EQ(FilterHasHelp((one + "zk_rev.dll").c_str()), 1);
  EXPECT_EQ(FilterHasHelp((one + "zk_sep.dll").c_str()), 0);
  host.scanned = 0;
  host.pluginCount = 0;
  host.folderCount = 0;
}

}  // namespace
