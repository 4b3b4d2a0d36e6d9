// The JPEG reader hands a turned picture over upright in one decode: with
// bands of stored rows small enough that a small photo takes many of them
// (and with the program's own band bytes, whose one band holds it), the
// decoder on a thread of its own and on the calling thread, every
// Orientation of the colour, grey, CMYK and progressive fixtures comes out
// into a paged image through the host's row calls as the stored picture
// turned and flipped by the program's own quarter turns and flips. Each
// upright pixel is delivered once, the file is read from its start once for
// the probe and once for the decode, and (where the reader has a window to
// tell) the progress runs up once to 100.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/vms/vms.h"
#include "io/plugin/plug_read_calls.h"
#include "plugins/codec/jpeg_read.h"
#include "plugins/codec/plug_io.h"
#include "tests/plugins/plug_harness.h"

namespace {

// A stream over the file's bytes that counts the reads from its start.
class CountingIo : public PlugMemoryIo {
 public:
  CountingIo(const uint8_t* data, size_t size) : PlugMemoryIo(data, size) {}
  bool Seek(int64_t position) override {
    if (position == 0) ++starts;
    return PlugMemoryIo::Seek(position);
  }
  int starts = 0;
};

// The host's row calls, with each delivered pixel counted on the way.
struct Coverage {
  const PlugReadCallbacks* host = nullptr;
  int width = 0;
  std::vector<int> puts;  // per upright pixel
  int outside = 0;        // spans not inside the picture
};
Coverage* g_coverage = nullptr;

int PLUG_CALL CountedPutLine(int y, int x0, int x1, const uint8_t* data, int layer) {
  Coverage& c = *g_coverage;
  const int height = static_cast<int>(c.puts.size()) / c.width;
  if (y < 0 || y >= height || x0 < 0 || x1 < x0 || x1 >= c.width)
    ++c.outside;
  else
    for (int x = x0; x <= x1; ++x) ++c.puts[static_cast<size_t>(y) * c.width + x];
  return c.host->putLine(y, x0, x1, data, layer);
}
int PLUG_CALL CountedSetPalette(const PlugRgbQuad* palette, int layer) {
  return g_coverage->host->setPalette(palette, layer);
}

#if defined(_WIN32)
// The percentages the reader sends to its status window, in order.
std::vector<int>* g_percents = nullptr;
LRESULT CALLBACK StatusProc(HWND window, UINT message, WPARAM code, LPARAM percent) {
  if (message == WM_USER && code == PLUG_STATUS_READING && g_percents)
    g_percents->push_back(static_cast<int>(percent));
  return DefWindowProcA(window, message, code, percent);
}
class StatusWindow {
 public:
  StatusWindow() {
    WNDCLASSA c = {};
    c.lpfnWndProc = StatusProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "jpeg_turn_status";
    RegisterClassA(&c);
    m_window = CreateWindowA(c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
  }
  ~StatusWindow() { DestroyWindow(m_window); }
  PlugWindow Handle() const { return m_window; }

 private:
  HWND m_window;
};
#endif

struct Opened {
  c_Vms* image = nullptr;  // 32 bits, upright
  int result = 0;
  int starts = 0;  // reads of the file from its start, the reader's probe's included
  Coverage coverage;
  std::vector<int> percents;
};

// Opens the JPEG bytes through the reader with bands of bandBytes into a
// new paged image, through the host's calls for one image.
Opened Open(const std::vector<uint8_t>& bytes, int64_t bandBytes, bool decoderThread = true) {
  Opened o;
  CountingIo probe(bytes.data(), bytes.size());
  JpegPicture picture;
  if (!JpegProbe(probe, &picture)) return o;
  o.image = g_Vms.VmsCreate(picture.width, picture.height, 32, 0, 1);
  if (!o.image) return o;
  PlugReadScope scope(o.image, nullptr, picture.bits);
  if (!scope.Ready()) return o;
  o.coverage.host = scope.Callbacks();
  o.coverage.width = picture.width;
  o.coverage.puts.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  g_coverage = &o.coverage;
  const PlugReadCallbacks counted = {CountedPutLine, nullptr, CountedSetPalette, nullptr};
  std::vector<uint8_t> records(PLUG_IMAGE_INFO_BYTES(PLUG_ENTRIES_SMALL) + PLUG_PLANE_ENTRIES_BYTES(PLUG_ENTRIES_SMALL));
  auto* image = reinterpret_cast<PlugImageInfo*>(records.data());
  auto* planes = reinterpret_cast<PlugPlaneEntry*>(records.data() + PLUG_IMAGE_INFO_BYTES(PLUG_ENTRIES_SMALL));
  image->count = 1;
  CountingIo io(bytes.data(), bytes.size());
  PlugWindow window = nullptr;
#if defined(_WIN32)
  StatusWindow status;
  window = status.Handle();
  g_percents = &o.percents;
#endif
  o.result = JpegExecInBands(io, image, planes, &counted, window, bandBytes, decoderThread);
#if defined(_WIN32)
  g_percents = nullptr;
#endif
  g_coverage = nullptr;
  o.starts = io.starts;
  return o;
}

// The stored picture turned upright for the orientation by the program's
// own quarter turns and flips; a new image.
c_Vms* TurnedByTheProgram(c_Vms* stored, int orientation) {
  c_Vms* out = nullptr;
  switch (orientation) {
    case 3: return g_Dib.RotateQuarter(stored, 1);
    case 5:
    case 6: out = g_Dib.RotateQuarter(stored, 0); break;
    case 7:
    case 8: out = g_Dib.RotateQuarter(stored, 2); break;
    default:
      out = g_Vms.VmsCreate(stored->width, stored->height, 32, 0, 1);
      if (out && !g_Vms.VmsCopy(out, stored)) g_Vms.VmsFree(&out);
      break;
  }
  if (!out) return nullptr;
  if (orientation == 2 || orientation == 5 || orientation == 7) g_Dib.MirrorHorizontal(out);
  if (orientation == 4) g_Dib.FlipVertical(out);
  return out;
}

// Pixels whose colour differs between the two images of the same size.
int Differing(c_Vms* a, c_Vms* b) {
  std::vector<uint8_t> ra(static_cast<size_t>(a->width) * 4), rb(ra.size());
  int wrong = 0;
  for (int y = 0; y < a->height; ++y) {
    g_Vms.VmsReadRow(a, y, 0, a->width - 1, ra.data());
    g_Vms.VmsReadRow(b, y, 0, b->width - 1, rb.data());
    for (int x = 0; x < a->width; ++x)
      wrong += ra[4 * x] != rb[4 * x] || ra[4 * x + 1] != rb[4 * x + 1] || ra[4 * x + 2] != rb[4 * x + 2];
  }
  return wrong;
}

TEST(JpegTurn, EveryOrientationInBandsEqualsTheProgramsOwnTurn) {
  // Bands of one stored row, of a few rows (several, the last one short,
  // for each fixture of 48 rows) and the program's own band bytes.
  const int64_t bands[] = {1, kJpegDecoderThreadBytes + 2500, kJpegTurnBandBytes};
  for (const char* name : {"dpi300.jpg", "grey.jpg", "cmyk.jpg", "progressive.jpg"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> plain = LoadBytes(FixtureFolder() + name);
    ASSERT_FALSE(plain.empty());
    Opened stored = Open(plain, kJpegTurnBandBytes);
    ASSERT_NE(stored.result, 0);
    ASSERT_EQ(stored.image->width, 64);
    ASSERT_EQ(stored.image->height, 48);
    for (int o = 1; o <= 8; ++o) {
      c_Vms* expected = TurnedByTheProgram(stored.image, o);
      ASSERT_NE(expected, nullptr);
      const std::vector<uint8_t> file = JpegWithOrientation(plain, o, o % 2 == 0);
      for (const int64_t band : bands)
        for (const bool thread : {true, false}) {
          SCOPED_TRACE("orientation " + std::to_string(o) + ", band bytes " + std::to_string(band) +
                       (thread ? ", decoder thread" : ", calling thread"));
          Opened got = Open(file, band, thread);
          ASSERT_NE(got.result, 0);
          ASSERT_EQ(got.image->width, expected->width);
          ASSERT_EQ(got.image->height, expected->height);
          EXPECT_EQ(Differing(got.image, expected), 0);
          EXPECT_EQ(got.coverage.outside, 0);
          int notOnce = 0;
          for (const int n : got.coverage.puts) notOnce += n != 1;
          EXPECT_EQ(notOnce, 0) << "pixels not delivered exactly once";
          EXPECT_EQ(got.starts, 2) << "reads of the file from its start: the probe's and the decode's";
#if defined(_WIN32)
          ASSERT_FALSE(got.percents.empty());
          EXPECT_EQ(got.percents.back(), 100);
          int backwards = 0;
          for (size_t i = 1; i < got.percents.size(); ++i) backwards += got.percents[i] <= got.percents[i - 1];
          EXPECT_EQ(backwards, 0) << "the progress ran back or repeated";
#endif
          g_Vms.VmsFree(&got.image);
        }
      g_Vms.VmsFree(&expected);
    }
    g_Vms.VmsFree(&stored.image);
  }
}

}  // namespace
