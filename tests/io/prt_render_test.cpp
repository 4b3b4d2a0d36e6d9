// The renderers and layouts on device contexts: which renderer a print takes,
// its progress and its failure, and the page preview of both modes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"
#include "io/print/prt_dlg.h"
#include "io/print/prt_paper.h"
#include "io/print/prt_printer.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/io/prt_fake_system.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/gdi_fixture.h"

namespace {

// A strip of paper 12 by 0.4 inches at 100 dpi.
constexpr PrtCaps kStrip = {1200, 40, 100, 100, 1200, 40, 0, 0};

// A picture two rows high, black on its left half and white on its right.
void HalfBlack(DocCanvas& doc, int width) {
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < width; ++x) doc.SetColor(0, x, y, x < width / 2 ? Bgr{0, 0, 0} : Bgr{255, 255, 255});
}

TEST(PrtRenderers, WidePicturesGoToTheDriverUnlessTheTargetIsSmaller) {
  const struct {
    const char* name;
    int pictureWidth;
    float inches;  // the print's width
    bool stretched;
  } cases[] = {
      {"999 pixels: the bilinear bands", 999, 11.0f, false},
      {"1000 pixels: the driver's stretching", 1000, 11.0f, true},
      {"1000 pixels on a smaller target: the bands", 1000, 9.0f, false},
  };
  for (const auto& c : cases) {
    FakePrinter fake(kStrip);
    DocCanvas doc(c.pictureWidth, 2);
    HalfBlack(doc, c.pictureWidth);
    g_PrtRect = {kPrtInch, c.inches, 0.1f, 0.0f, 0.0f};
    g_Printer.PrintNormal(doc.get());
    // Stretching repeats pixels; the bands blend black into white at the edge.
    EXPECT_EQ(fake.MixedPixels(5) == 0, c.stretched) << c.name;
    EXPECT_EQ(fake.At(10, 5), RGB(0, 0, 0)) << c.name;
    EXPECT_EQ(fake.At(static_cast<int>(c.inches * 100) - 10, 5), kWhite) << c.name;
  }
}

// A frame that keeps the status messages it is sent.
std::vector<std::pair<int, int>> g_status;
LRESULT CALLBACK StatusFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) g_status.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(PrtRenderers, ReportProgressBeforeEveryFifthBandAndEndWithDone) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = StatusFrameProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "PrtStatusFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowA("PrtStatusFrame", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  g_hFrameWnd = frame;
  g_status.clear();
  DocCanvas doc(3, 3);
  MemoryCanvas page(4, 330);
  EXPECT_EQ(PrtRenderBands(page.dc(), doc.get(), 0, 0, 4, 330, nullptr, 0), 1);
  EXPECT_EQ(g_status, (std::vector<std::pair<int, int>>{{3, 0}, {3, 48}, {3, 96}, {0, 0}}));
  g_status.clear();
  EXPECT_EQ(PrtRenderStretch(page.dc(), doc.get(), 0, 0, 4, 330, nullptr, 0), 1);
  EXPECT_EQ(g_status, (std::vector<std::pair<int, int>>{{3, 0}, {0, 0}}));
  g_status.clear();
  EXPECT_EQ(PrtRenderStretch(page.dc(), doc.get(), 0, 0, 2, 330, nullptr, 0), 0);  // declined
  EXPECT_TRUE(g_status.empty());
  g_hFrameWnd = nullptr;
  DestroyWindow(frame);
}

TEST(PrtRenderers, ABandThatCannotBeMadeIsReported) {
  DocCanvas doc(3, 3);
  MemoryCanvas page(4, 4);
  int result = -1;
  std::vector<std::string> lines = dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] {
    result = PrtRenderBands(page.dc(), doc.get(), 0, 0, 100000000, 4, nullptr, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"メモリーが不足しました。"}));
}

// The preview of an A4-like page at 100 dpi, 302 by 462, of a 40 by 30 red
// picture.
class PrtPreviewLayout : public ::testing::Test {
 protected:
  PrtPreviewLayout() : m_fake(kPage), m_view(302, 462, RGB(1, 2, 3)) {
    m_preview = g_Vms.VmsCreate(40, 30, 24, 0, 1);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) g_Vms.VmsSetPixelRGB(m_preview, x, y, 255, 0, 0);
  }
  ~PrtPreviewLayout() override {
    g_Vms.VmsFree(&m_preview);
    for (PrtPaper& p : g_PrtPapers) p = PrtPaper{};
  }
  static constexpr PrtCaps kPage = {800, 1100, 100, 100, 850, 1170, 25, 35};
  FakePrinter m_fake;
  MemoryCanvas m_view;
  DocCanvas m_doc{40, 30};
  c_Vms* m_preview;
};

TEST_F(PrtPreviewLayout, TheNormalPreviewShowsThePageAndThePictureInItsRectangle) {
  // 302 by 415 of page in the preview (scale 0.3775); below it the frame.
  g_PrtRect = {kPrtInch, 4.0f, 3.0f, 2.0f, 4.0f};
  PrtLayoutNormal(m_view.dc(), m_doc.get(), m_preview, 302, 462, 0, 0, 1, 0, 0);
  const struct {
    int x, y;
    COLORREF colour;
  } points[] = {{5, 5, kWhite},     {100, 180, kRed},   {220, 250, kRed},  {70, 180, kWhite},
                {240, 180, kWhite}, {150, 140, kWhite}, {150, 280, kWhite}, {150, 440, RGB(111, 125, 133)}};
  for (const auto& p : points) EXPECT_EQ(m_view.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(PrtPreviewLayout, TheStickerPreviewOutlinesEveryLabel) {
  PrtLayoutSticker(m_view.dc(), m_doc.get(), m_preview, 302, 462, 0, 0, 1, 0, 0);
  EXPECT_EQ(m_view.At(150, 200), kWhite);
  for (int y = 0; y < 400; y += 10)
    for (int x = 0; x < 302; x += 10) ASSERT_NE(m_view.At(x, y), kRed) << x << "," << y;  // no sheet, no label

  // One label of 2 by 1 inches, 1 inch in from the paper's edge.
  g_PrtPapers[0] = {"one", 1, 1, 25.4f, 25.4f, 50.8f, 25.4f, 0.0f, 0.0f};
  PrtLayoutSticker(m_view.dc(), m_doc.get(), m_preview, 302, 462, 0, 0, 1, 0, 0);
  // On the printable area the label spans (75, 65)-(275, 165): in the
  // preview about (28, 25)-(104, 62), with the picture centred inside.
  EXPECT_EQ(m_view.At(66, 44), kRed);
  EXPECT_EQ(m_view.At(33, 44), kWhite);
  EXPECT_EQ(m_view.At(20, 44), kWhite);
  int red = 0;
  for (int x = 20; x < 110; ++x) red += m_view.At(x, 25) == kRed || m_view.At(x, 24) == kRed;
  EXPECT_GT(red, 60);  // the label's top edge
}

}  // namespace
