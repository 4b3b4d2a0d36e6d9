// The printer object on a printer of the test's own: finding the default
// printer, the set-up dialog, the device context made again with a user
// paper, and the two print jobs with what they put on the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "io/print/prt_dlg.h"
#include "io/print/prt_paper.h"
#include "io/print/prt_printer.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/io/prt_fake_system.h"
#include "tests/rig/dialog_driver.h"

namespace {

// A page of 4 by 6 inches at 100 dpi, 10 pixels in from the paper's edge.
constexpr PrtCaps kPage = {400, 600, 100, 100, 420, 620, 10, 10};
constexpr PrtCaps kWidePage = {600, 400, 100, 100, 620, 420, 10, 10};

using Calls = std::vector<std::string>;

TEST(PrtPrinter, FindsTheDefaultPrinterOnlyWhenItsEntryIsWhole) {
  const struct {
    const char* entry;
    bool found;
  } cases[] = {{",,,", false}, {"Fake Printer,winspool", false}, {",winspool,FILE:", false},
               {"Fake Printer,winspool,FILE:", true}, {"Fake Printer,winspool,FILE:,more", true}};
  for (const auto& c : cases) {
    FakePrinter fake(kPage, c.entry);
    EXPECT_EQ(g_Printer.Ready(), c.found) << c.entry;
    if (!c.found) continue;
    EXPECT_EQ(g_Printer.Caps().horzRes, 400);
    EXPECT_EQ(g_Printer.Caps().physicalOffsetY, 10);
    EXPECT_STREQ(g_Printer.Name(), "Fake Printer");
    ASSERT_NE(g_Printer.DevMode(), nullptr);
    EXPECT_EQ(g_Printer.DevMode()->dmDriverExtra, 16);
    EXPECT_EQ(fake.calls, (Calls{"CreateDC Fake Printer default"})) << c.entry;
  }
  EXPECT_FALSE(g_Printer.Ready());
}

TEST(PrtPrinter, SetupCancelledChangesNothing) {
  FakePrinter fake(kPage);
  fake.setupOk = false;
  HDC before = g_Printer.Dc();
  EXPECT_EQ(g_Printer.Setup(), 0);
  EXPECT_EQ(g_Printer.Dc(), before);
  EXPECT_EQ(g_Printer.Caps().horzRes, 400);
  EXPECT_STREQ(g_Printer.Name(), "Fake Printer");
  EXPECT_EQ(fake.setupFlags, static_cast<DWORD>(PD_PRINTSETUP | PD_RETURNDC));
}

TEST(PrtPrinter, SetupTakesTheChosenPrinterForLaterDeviceContexts) {
  FakePrinter fake(kPage);
  fake.setupCaps = kWidePage;
  HWND frame = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  g_hFrameWnd = frame;
  EXPECT_EQ(g_Printer.Setup(), 1);
  g_hFrameWnd = nullptr;
  DestroyWindow(frame);
  EXPECT_EQ(fake.setupOwner, frame);
  EXPECT_EQ(g_Printer.Caps().horzRes, 600);
  EXPECT_STREQ(g_Printer.Name(), "Other Printer");
  // The sticker print's user paper for the printer chosen there, in its
  // orientation and copies.
  g_Printer.RecreateDc(nullptr, "", 1000, 1480);
  EXPECT_EQ(fake.calls.back(), "CreateDC Other Printer paper 1000x1480 landscape copies 3");
}

TEST(PrtPrinter, DeviceContextsAreMadeAgainWithTheSettingsCarriedOver) {
  FakePrinter fake(kPage);
  g_PrtRect = {kPrtInch, 1.0f, 1.0f, 3.0f, 3.0f};
  g_Printer.RecreateDc(nullptr, "", 1000, 1480);
  EXPECT_EQ(fake.calls.back(), "CreateDC Fake Printer paper 1000x1480");
  // The rectangle goes back to its defaults.
  EXPECT_EQ(g_PrtRect.unit, kPrtMm);
  EXPECT_FLOAT_EQ(g_PrtRect.width, 100.0f);

  // Another printer: its driver's own settings, with the orientation and
  // the copies kept from before.
  fake.setupCaps = kWidePage;
  g_Printer.Setup();
  g_Printer.RecreateDc(nullptr, "Second Printer", -1, -1);
  EXPECT_EQ(fake.calls.back(), "CreateDC Second Printer landscape copies 3");
  EXPECT_EQ(g_Printer.Caps().horzRes, 400);

  // The driver's current settings, without a paper size.
  g_Printer.RenewDevMode();
  g_Printer.RecreateDc(nullptr, "", -1, -1);
  EXPECT_EQ(fake.calls.back(), "CreateDC Second Printer");

  // A driver that refuses the settings: its defaults.
  fake.driverRefuses = true;
  g_Printer.RecreateDc(nullptr, "", 1000, 1480);
  EXPECT_EQ(fake.calls.back(), "CreateDC Second Printer default");
  EXPECT_EQ(g_Printer.DevMode(), nullptr);
}

// A 20 by 10 picture: red on the left half, blue on the right.
class PrtJob : public ::testing::Test {
 protected:
  PrtJob() : m_doc(20, 10), m_fake(kPage) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) m_doc.SetColor(0, x, y, x < 10 ? Bgr{0, 0, 255} : Bgr{255, 0, 0});
  }
  ~PrtJob() override {
    for (PrtPaper& p : g_PrtPapers) p = PrtPaper{};
    g_PrtPaperChosen = 0;
  }
  DocCanvas m_doc;
  FakePrinter m_fake;
};

TEST_F(PrtJob, TheNormalPrintPutsThePictureInItsRectangle) {
  g_PrtRect = {kPrtInch, 2.0f, 1.0f, 1.0f, 1.5f};  // 201 by 101 pixels at (100, 150)
  g_Printer.PrintNormal(m_doc.get());
  EXPECT_EQ(m_fake.calls, (Calls{"CreateDC Fake Printer default", "StartDoc Lumivoイメージ-[名前なし]", "StartPage",
                                 "EndPage", "EndDoc"}));
  EXPECT_EQ(m_fake.At(100, 150), kRed);
  EXPECT_EQ(m_fake.At(190, 250), kRed);
  EXPECT_EQ(m_fake.At(300, 250), RGB(0, 0, 255));
  EXPECT_EQ(m_fake.At(99, 150), kWhite);
  EXPECT_EQ(m_fake.At(301, 200), kWhite);
  EXPECT_EQ(m_fake.At(200, 149), kWhite);
  EXPECT_EQ(m_fake.At(200, 251), kWhite);
}

TEST_F(PrtJob, TheStickerPrintFillsEveryLabelInsideItsRedFrame) {
  g_Printer.PrintSticker(m_doc.get());
  // No sheet: the frame of the printable area alone.
  EXPECT_EQ(m_fake.At(0, 0), kRed);
  EXPECT_EQ(m_fake.At(399, 599), kRed);
  EXPECT_EQ(m_fake.At(200, 0), kRed);
  EXPECT_EQ(m_fake.At(0, 300), kRed);
  EXPECT_EQ(m_fake.At(200, 300), kWhite);

  m_fake.Clear();
  // Two labels of 1.5 by 1 inches side by side, 1 inch in from the paper's
  // edge: from (100, 100) and (250, 100) of the paper, 10 pixels earlier on
  // the printable area. The picture fills their width, 75 pixels high and
  // centred down: rows 102 to 176.
  g_PrtPapers[0] = {"two", 2, 1, 25.4f, 25.4f, 38.1f, 25.4f, 38.1f, 0.0f};
  g_Printer.PrintSticker(m_doc.get());
  const struct {
    int x, y;
    COLORREF colour;
  } points[] = {{100, 120, kRed},   {220, 150, RGB(0, 0, 255)}, {250, 120, kRed},  {370, 150, RGB(0, 0, 255)},
                {50, 150, kWhite},  {200, 250, kWhite},         {200, 95, kWhite}, {200, 185, kWhite}};
  for (const auto& p : points) EXPECT_EQ(m_fake.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(PrtJob, AJobThatCannotStartDrawsNothing) {
  m_fake.startDocResult = 0;
  g_Printer.PrintNormal(m_doc.get());
  EXPECT_EQ(m_fake.calls, (Calls{"CreateDC Fake Printer default", "StartDoc Lumivoイメージ-[名前なし]"}));
  EXPECT_EQ(m_fake.At(200, 200), kWhite);
}

TEST(PrtJobWithoutPrinter, SaysDcError) {
  DocCanvas doc(4, 4);
  std::vector<std::string> lines =
      dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] { g_Printer.PrintNormal(doc.get()); });
  EXPECT_EQ(lines, (std::vector<std::string>{"DC ERROR"}));
}

}  // namespace
