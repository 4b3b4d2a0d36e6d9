// The colour-management object with the sRGB profile that Wine installs:
// applying settings, proofing with a target that cannot be opened, the
// defaults of a fresh installation, colmatch.ini at start and after the
// set-up command, the set-up dialog through a stand-in for the system's
// dialog (Wine has none), and the conversions that no command uses yet.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "io/icm/icm.h"
#include "io/icm/icm_mgr.h"
#include "res/ids.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {

// In lower case, because the tests compare it with names that went through Lower.
constexpr char kSrgbName[] = "srgb color space profile.icm";

std::string ColourDirectory() {
  // Starts empty, so that a failed call returns "" instead of undefined bytes.
  char directory[MAX_PATH] = "";
  DWORD size = MAX_PATH;
  GetColorDirectoryA(nullptr, directory, &size);
  return directory;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // byte above 127 can be in a plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

IcmSettings Settings(uint32_t flags, const char* monitor, const char* printer = "", const char* target = "") {
  IcmSettings s;
  // Fields that are not set below, such as the intents and the monitor's name, are therefore zero.
  // The names are copied without a length check and must fit their fields.
  std::memset(&s, 0, sizeof s);
  s.flags = flags;
  std::strcpy(s.monitorProfile, monitor);
  std::strcpy(s.printerProfile, printer);
  std::strcpy(s.targetProfile, target);
  return s;
}

TEST(IcmMgr, AppliesProfilesByBareNameOrPathAndKeepsThemWhileMatchingIsOff) {
  c_IcmMgr mgr;
  const std::string path = ColourDirectory() + "\\" + kSrgbName;
  // The same object takes both forms in turn, so the second round also covers applying over
  // profiles that are already open.
  for (const std::string& monitor : {std::string(kSrgbName), path}) {
    EXPECT_EQ(mgr.Apply(Settings(kIcmMatching, monitor.c_str(), kSrgbName)), 1) << monitor;
    EXPECT_NE(mgr.MonitorProfile(), nullptr);
    EXPECT_NE(mgr.PrinterProfile(), nullptr);
    // Without proofing no target is opened, and the printer's transform is made from the other two
    // profiles alone.
    EXPECT_EQ(mgr.TargetProfile(), nullptr);
    EXPECT_NE(mgr.MonitorTransform(), nullptr);
    EXPECT_NE(mgr.PrinterTransform(), nullptr);
  }
  HTRANSFORM kept = mgr.MonitorTransform();
  // With matching off, Apply returns 0 and leaves the open transform alone, so the missing profile
  // does no harm yet. The settings are stored all the same, as the copy shows.
  EXPECT_EQ(mgr.Apply(Settings(0, "missing.icm")), 0);
  EXPECT_EQ(mgr.MonitorTransform(), kept);
  IcmSettings copy;
  mgr.GetSettings(&copy);
  EXPECT_STREQ(copy.monitorProfile, "missing.icm");

  // The same missing name with matching on drops the old profile and transform instead of keeping
  // them.
  EXPECT_EQ(mgr.Apply(Settings(kIcmMatching, "missing.icm")), 0);
  EXPECT_EQ(mgr.MonitorProfile(), nullptr);
  EXPECT_EQ(mgr.MonitorTransform(), nullptr);
  // Releasing succeeds even though the failed Apply left no monitor profile open.
  EXPECT_EQ(mgr.Release(), 1);
}

TEST(IcmMgr, ProofingWithoutItsTargetMakesOnlyTheMonitorTransform) {
  c_IcmMgr mgr;
  // The result is 1 because the monitor's transform was made. The printer's profile opens as well,
  // but its transform needs the target while proofing is on and stays null.
  EXPECT_EQ(mgr.Apply(Settings(kIcmMatching | kIcmProofing, kSrgbName, kSrgbName, "C:\\missing\\target.icm")), 1);
  EXPECT_NE(mgr.MonitorTransform(), nullptr);
  EXPECT_EQ(mgr.TargetProfile(), nullptr);
  EXPECT_NE(mgr.PrinterProfile(), nullptr);
  EXPECT_EQ(mgr.PrinterTransform(), nullptr);

  // Only the target's name differs from the call above, so the printer's transform now appears
  // because of it.
  EXPECT_EQ(mgr.Apply(Settings(kIcmMatching | kIcmProofing, kSrgbName, kSrgbName, kSrgbName)), 1);
  EXPECT_NE(mgr.TargetProfile(), nullptr);
  EXPECT_NE(mgr.PrinterTransform(), nullptr);

  // The transforms convert colours and rows (sRGB to sRGB: nearly as they are).
  COLORREF colours[2] = {RGB(200, 100, 50), RGB(0, 0, 0)};
  EXPECT_EQ(mgr.TranslateMonitorColours(colours, 2), 1);
  EXPECT_NEAR(GetRValue(colours[0]), 200, 3);
  EXPECT_NEAR(GetGValue(colours[0]), 100, 3);
  // The bytes of a pixel run blue, green, red, so the red value of 200 is at index 2.
  uint8_t row[8] = {50, 100, 200, 0, 10, 20, 30, 0};
  EXPECT_EQ(mgr.TranslatePrinterBits(row, 2, 1, 8), 1);
  EXPECT_NEAR(row[2], 200, 3);
  EXPECT_EQ(mgr.TranslatePrinterBits(row, 2, 1, 4), 0);  // a stride shorter than the row
}

// A program folder of its own and the run's settings put back afterwards.
class IcmFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings and the manager are global; the tests start from zeroed settings and hand back
    // the earlier ones in TearDown.
    m_saved = g_IcmSettings;
    std::memset(&g_IcmSettings, 0, sizeof g_IcmSettings);
    // Never made visible: the window only serves as owner and as the source of a screen for the
    // functions under test.
    m_window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_window);
    // The manager outlives the test, and a transform left in it would break the next test that
    // expects none after loading.
    g_IcmMgr.Release();
    g_IcmSettings = m_saved;
    g_IcmSetupFn = nullptr;
  }
  std::string Ini() const { return m_folder.File("colmatch.ini"); }

  TestFolder m_folder;
  IcmSettings m_saved;
  HWND m_window = nullptr;
};

TEST_F(IcmFiles, AFreshInstallationGetsTheScreensProfileAndWritesItBack) {
  // The folder is new and has no colmatch.ini, so the defaults are used. They have matching off,
  // which is why no transform exists afterwards.
  IcmLoadSettings(m_window, m_folder.Path().c_str());
  EXPECT_EQ(g_IcmMgr.MonitorTransform(), nullptr);  // not applied
  IcmSaveSettings(m_folder.Path().c_str());
  const std::vector<uint8_t> bytes = ReadBytes(Ini());
  // Stops at a file of the wrong size, before the copy below reads a whole record from it.
  ASSERT_EQ(bytes.size(), 6172u);
  IcmSettings written;
  std::memcpy(&written, bytes.data(), sizeof written);
  EXPECT_EQ(written.flags & kIcmMatching, 0u);
  // Compared in lower case because file names on Windows do not depend on case, and the system may
  // report another spelling.
  EXPECT_EQ(Lower(written.monitorProfile), Lower(ColourDirectory() + "\\" + kSrgbName));
  EXPECT_STREQ(written.printerProfile, "");  // no default printer here
}

TEST_F(IcmFiles, SettingsThatCannotBeAppliedGetTheDefaultsAndOneMoreTry) {
  IcmSettings broken = Settings(kIcmMatching, "C:\\gone\\monitor.icm");
  // The value is a marker: finding 0 after loading shows that the defaults replaced the intent as
  // well, not just the name of the profile that failed.
  broken.renderIntent = 77;  // never stored
  const auto* raw = reinterpret_cast<const uint8_t*>(&broken);
  // The file is the bare record, byte for byte, so the settings can be written straight from
  // memory.
  ASSERT_TRUE(WriteBytes(Ini(), {raw, raw + sizeof broken}));
  IcmLoadSettings(m_window, m_folder.Path().c_str());
  EXPECT_EQ(Lower(g_IcmSettings.monitorProfile), Lower(ColourDirectory() + "\\" + kSrgbName));
  EXPECT_EQ(g_IcmSettings.renderIntent, 0);
  // Unlike after a fresh installation, a transform exists here, so the second try did apply the
  // defaults.
  EXPECT_NE(g_IcmMgr.MonitorTransform(), nullptr);
}

TEST_F(IcmFiles, TheMonitorsNameComesFromTheRegistry) {
  const char kKey[] = "System\\CurrentControlSet\\Services\\Class\\Monitor\\0000";
  HKEY key = nullptr;
  DWORD created = 0;
  // The last argument tells whether the key was already there; only a key this test created is
  // deleted again.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &created),
            ERROR_SUCCESS);
  const char kName[] = "Test Monitor";
  // The size includes the closing zero, as a REG_SZ value requires.
  RegSetValueExA(key, "DriverDesc", 0, REG_SZ, reinterpret_cast<const BYTE*>(kName), sizeof kName);
  IcmSettings s;
  std::memset(&s, 0, sizeof s);
  EXPECT_EQ(IcmDefaultSettings(m_window, &s), 1);
  // The registry is put back before the checks, so a failing check cannot leave the test's name
  // behind.
  RegDeleteValueA(key, "DriverDesc");
  RegCloseKey(key);
  if (created == REG_CREATED_NEW_KEY) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
  EXPECT_STREQ(s.monitorName, "Test Monitor");
  EXPECT_NE(s.monitorProfile[0], '\0');
}

// What the stand-in for the system's dialog saw and does.
struct SetupScript {
  COLORMATCHSETUPA seen;
  // Copied as text because the record above holds only pointers, and the buffers behind them may
  // have changed or gone by the time the test looks.
  std::string monitor, printer, target;
  bool cancel = false;
  bool pressApply = false;
  // These bits are added after both choice bits are cleared. The bit for matching is a disabling
  // one, so 0 means matching on and proofing off.
  DWORD flags = 0;  // the user's choice of matching and proofing
  DWORD renderIntent = 0;
  const char* newPrinter = nullptr;
  int callbackSawPrinter = 0;
};
// The dialog function has no argument for the test's own data, so the script is passed through
// this global and must be reset before each run.
SetupScript g_script;

BOOL WINAPI ScriptedSetup(COLORMATCHSETUPA* setup) {
  // Taken before anything is changed, so that the test sees what the dialog was given.
  g_script.seen = *setup;
  g_script.monitor = setup->pMonitorProfile;
  g_script.printer = setup->pPrinterProfile;
  g_script.target = setup->pTargetProfile;
  if (g_script.cancel) {
    // FALSE with a last error of 0 is how the system's dialog reports Cancel; another code would
    // mean that it failed.
    SetLastError(0);
    return FALSE;
  }
  setup->dwFlags = (setup->dwFlags & ~(kCmsDisableIcm | kCmsEnableProofing)) | g_script.flags;
  setup->dwRenderIntent = g_script.renderIntent;
  // The count covers the closing zero, so a longer name is cut to fit the caller's buffer.
  if (g_script.newPrinter) lstrcpynA(setup->pPrinterProfile, g_script.newPrinter, setup->ccPrinterProfile);
  if (g_script.pressApply) {
    // Plays the Apply button while the dialog is still open. The callback's parameter is the
    // settings record, so the new printer name must be in it as soon as the callback returns.
    setup->lpfnApplyCallback(setup, setup->lParamApplyCallback);
    g_script.callbackSawPrinter =
        std::strcmp(reinterpret_cast<IcmSettings*>(setup->lParamApplyCallback)->printerProfile, "p2.icm") == 0;
  }
  return TRUE;
}

TEST_F(IcmFiles, TheSetupDialogShowsTheSettingsAndTakesTheChoices) {
  g_IcmSetupFn = ScriptedSetup;
  // Matching is off and proofing on, to show that the two flags reach the dialog separately. The
  // target's name is far longer than the dialog's buffer.
  IcmSettings s = Settings(kIcmProofing, "m.icm", "p.icm", std::string(1000, 'T').c_str());
  std::strcpy(s.monitorName, "Monitor");
  s.renderIntent = 1;
  s.proofIntent = 2;

  g_script = SetupScript{};
  g_script.cancel = true;
  IcmSettings before = s;
  EXPECT_EQ(IcmSetupDialog(m_window, &s), 1);
  // The whole record is compared, so the target's name must still have its 1000 characters
  // although the dialog received a cut copy.
  EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);  // Cancel changes nothing
  // A reference into the global script, so these checks have to come before the script is reset
  // for the second run.
  const COLORMATCHSETUPA& r = g_script.seen;
  EXPECT_EQ(r.dwSize, 76u);
  EXPECT_EQ(r.dwVersion, 0x0200u);
  EXPECT_EQ(r.dwFlags, 0x17Fu);  // matching shown disabled, proofing on
  EXPECT_EQ(r.hwndOwner, m_window);
  EXPECT_EQ(r.pSourceName, nullptr);
  EXPECT_STREQ(r.pDisplayName, "Monitor");
  EXPECT_EQ(r.dwRenderIntent, 1u);
  EXPECT_EQ(r.dwProofingIntent, 2u);
  EXPECT_EQ(g_script.monitor, "m.icm");
  EXPECT_EQ(g_script.target, std::string(259, 'T'));  // the dialog's buffers hold 259 characters
  EXPECT_EQ(r.ccTargetProfile, 260u);
  EXPECT_EQ(r.lpfnHook, nullptr);

  // Confirming with matching and proofing on, another printer profile taken
  // at once by Apply, and another rendering intent.
  g_script = SetupScript{};
  // The disabling bit is left out, so this choice turns matching on along with proofing.
  g_script.flags = kCmsEnableProofing;
  g_script.renderIntent = 3;
  g_script.newPrinter = "p2.icm";
  g_script.pressApply = true;
  EXPECT_EQ(IcmSetupDialog(m_window, &s), 1);
  EXPECT_EQ(g_script.callbackSawPrinter, 1);
  // The settings began with proofing alone; matching comes from the dialog, and the mark for a
  // change is added on confirming.
  EXPECT_EQ(s.flags, kIcmMatching | kIcmProofing | kIcmChanged);
  EXPECT_EQ(s.renderIntent, 3);
  EXPECT_STREQ(s.printerProfile, "p2.icm");
  // On confirming, the names come back from the dialog's buffers, so the long target name is now
  // cut to 259 characters.
  EXPECT_EQ(std::string(s.targetProfile), std::string(259, 'T'));
}

TEST_F(IcmFiles, TheCommandWritesTheSettingsWhateverTheDialogDid) {
  g_IcmSetupFn = ScriptedSetup;
  g_script = SetupScript{};
  // The user cancels, yet the file must be written and the current settings applied, as the size
  // and the transform show.
  g_script.cancel = true;
  g_IcmSettings = Settings(kIcmMatching, kSrgbName);
  EXPECT_EQ(IcmSetupCommand(m_window, m_folder.Path().c_str()), 1);
  EXPECT_EQ(ReadBytes(Ini()).size(), 6172u);
  EXPECT_NE(g_IcmMgr.MonitorTransform(), nullptr);
}

TEST_F(IcmFiles, WithoutTheSystemsDialogTheUserIsToldAndNothingChanges) {
  // On a system that has the library a real dialog would open and wait for a user, so the test
  // stops here first.
  ASSERT_EQ(LoadLibraryA("icmui.dll"), nullptr) << "this test expects a system without the dialog";
  IcmSettings s = Settings(kIcmMatching, "m.icm");
  int result = 0;
  // The message box blocks its caller, so the call is handed to the driver, which reads the lines
  // and closes the box with OK.
  std::vector<std::string> lines =
      dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] { result = IcmSetupDialog(m_window, &s); });
  // The result is the same 1 as after Cancel, so a caller cannot tell the two apart by it.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"このシステムには色の管理の設定画面（icmui.dll）がないため、",
                                             "色の管理の設定は変更できません。"}));
  EXPECT_STREQ(s.monitorProfile, "m.icm");
}

TEST(IcmConversions, ConvertThroughNamedProfilesAndReportWhatFails) {
  COLORREF colours[1] = {RGB(10, 128, 250)};
  EXPECT_EQ(TransColor(nullptr, colours, 1, kSrgbName, "", 0), 1);
  EXPECT_NEAR(GetBValue(colours[0]), 250, 3);

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  // Three 24-bit pixels take 9 bytes, padded to a row of 12, so this fills one of the two rows. It
  // is the bottom row, because a positive height stores the picture from the bottom up.
  std::memset(bits, 90, 12);
  EXPECT_EQ(TransformDIB(nullptr, section, kSrgbName, kSrgbName, 1), 1);
  EXPECT_NEAR(static_cast<uint8_t*>(bits)[0], 90, 3);

  // Starts at -1, so that the 0 checked below can only come from the call itself.
  int result = -1;
  std::vector<std::string> lines = dlgdrv::ListBoxLinesOfBox("TransformDIB エラー", IDC_MSGBOX_LIST, IDOK, [&] {
    result = TransformDIB(nullptr, section, "nothere.icm", "", 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"Unable to open color profile <nothere.icm>"}));
  DeleteObject(section);

  char names[8][kIcmDialogProfileBytes];
  const int found = IcmListProfiles(names, 8);
  // At least the sRGB profile must be found; with none the search below would have nothing to
  // compare.
  ASSERT_GE(found, 1);
  bool srgb = false;
  // The match is against the bare file name, so the list has to hold names without their folder;
  // the spelling may differ in case.
  for (int i = 0; i < found; ++i) srgb = srgb || Lower(names[i]) == kSrgbName;
  EXPECT_TRUE(srgb);
}

}  // namespace
