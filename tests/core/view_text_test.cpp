// The canvas window's title and the file information of the status bar.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/doc/view_text.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"

namespace {

// The tests fill in a canvas record's path, size and zoom, then compare the text built from them
// with the exact string expected. The record comes from the platform's global allocator and must
// go back through it. Only the window test needs a real window handle.
class CanvTextTest : public ::testing::Test {
 protected:
  CanvTextTest() : canvas(static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)))) {
    canvas->width = 640;
    canvas->height = 480;
    canvas->zoom = 75;
  }
  ~CanvTextTest() override { PlatGlobalFree(canvas); }
  std::string Title() {
    char text[600];
    CanvTitleText(canvas, text, sizeof(text));
    return text;
  }
  std::string Info() {
    char text[600];
    CanvInfoText(canvas, text, sizeof(text));
    return text;
  }
  CanvData* canvas;
};

}  // namespace

TEST_F(CanvTextTest, TitlesShowTheNameTheMarkerAndTheZoom) {
  // Between the bar and the zoom stands either the high precision marker or one space, hence three
  // spaces after the bar without it. A long path keeps its first two folders and the file name,
  // with ".." for the rest.
  struct Case {
    const char* path;
    double zoom;
    bool highPrecision;
    const char* title;
  } cases[] = {
      {"名前なし", 75, false, "名前なし |   [75 %]"},
      {"C:\\a\\b.bmp", 33.3, false, "C:\\a\\b.bmp |   [33 %]"},
      {"C:\\pictures\\holiday\\2024\\summer\\beach.jpg", 1000, false, "C:\\pictures\\holiday\\..\\beach.jpg |   [1000 %]"},
      {"C:\\x.bmp", 200, true, "C:\\x.bmp | [倍精度] [200 %]"},
  };
  // Only its address is used, as a non-null image pointer; there is no image behind it, so
  // building the title must not read through it.
  int fakeImage = 0;
  for (const Case& c : cases) {
    std::snprintf(canvas->path, sizeof(canvas->path), "%s", c.path);
    canvas->zoom = c.zoom;
    canvas->planes[0][0].imageDbl = c.highPrecision ? reinterpret_cast<c_Vms*>(&fakeImage) : nullptr;
    EXPECT_EQ(Title(), c.title) << c.path;
  }
  canvas->planes[0][0].imageDbl = nullptr;
}

TEST_F(CanvTextTest, SetTitleWritesTheWindowText) {
  // A hidden popup is enough, because window text can be set and read back without showing the
  // window.
  canvas->hCanvas = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  std::snprintf(canvas->path, sizeof(canvas->path), "%s", "名前なし");
  CanvSetTitle(canvas);
  char text[100] = {};
  GetWindowTextA(canvas->hCanvas, text, sizeof(text));
  EXPECT_STREQ(text, "名前なし |   [75 %]");
  DestroyWindow(canvas->hCanvas);
  canvas->hCanvas = nullptr;
}

TEST_F(CanvTextTest, LongPathsAreCutOnACharacterBoundary) {
  const std::string sixty(60, 'a');
  // The limit is 60 bytes, not characters: 58 letters and one double-byte character fit exactly,
  // while 59 letters would split it. The expected strings need literals compiled to a double-byte
  // code page.
  struct Case {
    std::string path, shown;
  } cases[] = {
      {sixty, sixty},
      {sixty + "b", sixty + "..."},
      // A double-byte character over bytes 59 and 60 is left out whole.
      {std::string(59, 'a') + "写真", std::string(59, 'a') + "..."},
      {std::string(58, 'a') + "写真", std::string(58, 'a') + "写..."},
  };
  for (const Case& c : cases) {
    std::snprintf(canvas->path, sizeof(canvas->path), "%s", c.path.c_str());
    EXPECT_EQ(Info(), "[" + c.shown + "] [640x480 ﾋﾟｸｾﾙ]") << c.path;
  }
}
