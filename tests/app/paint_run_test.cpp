// Painting in the running program, driven from outside: its pen.dat and
// env_.env give a known preset and colour, tools are chosen by their
// commands, and drags are real mouse input with the cursor jumping between
// points and resting long enough at each for the smoothing ring to fill.
// The flat reference model, fed the same points, gives the plane the
// program must hold (read back through the test hook's BMP dumps) and the
// pixels the display window must show, also while the button is down.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/model/env_data.h"
#include "core/model/paint_records.h"
#include "program_run.h"
#include "random_drive.h"
#include "res/ids.h"
#include "tests/rig/screen_pixels.h"
#include "tests/rig/test_folder.h"
#include "tests/tools/paint_model.h"

namespace {

constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;
constexpr UINT kTestHookDumpMsg = WM_APP + 0x101;
constexpr UINT kTestHookSeedMsg = WM_APP + 0x102;
constexpr int kCanvasW = 160, kCanvasH = 120;
constexpr int kSmoothing = 10;  // the settings load forces ten positions
constexpr int kRestMs = 250;    // long enough for many passes of the stroke loop
constexpr uint8_t kRed = 200, kGreen = 30, kBlue = 90;

using Points = std::vector<std::pair<int, int>>;  // canvas pixels

// --- Settings files -------------------------------------------------------------

void WriteFile(const std::string& path, const void* data, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
}

// pen.dat with the one preset the pen block names, and env_.env with the
// colour and that preset current.
void WriteSettings(const TestFolder& folder, double radius, int shape, int pressureSize) {
  std::vector<PenPreset> presets(kPenPresetCount);
  for (PenPreset& p : presets) {
    p.radiusX = p.radiusY = 5;
    p.shape = 0;
  }
  presets[0].radiusX = presets[0].radiusY = radius;
  presets[0].shape = shape;
  WriteFile(folder.File("pen.dat"), presets.data(), presets.size() * sizeof(PenPreset));
  EnvData env = {};
  env.savedColor.r = kRed;
  env.savedColor.g = kGreen;
  env.savedColor.b = kBlue;
  env.savedPen.radiusX = env.savedPen.radiusY = radius;
  env.savedPen.curPreset = 0;
  env.framePos = 0;
  env.frameSize = 900 | (700 << 16);
  env.pressureSize = pressureSize;
  env.tabletCurve = 128;
  WriteFile(folder.File("env_.env"), &env, sizeof(env));
}

// --- The test hook's BMP dumps ----------------------------------------------------

// A dumped plane, rows from the top: 4 bytes a pixel (blue, green, red, the
// fourth byte) or 1.
struct Dump {
  int w = 0, h = 0, bytes = 0;
  std::vector<uint8_t> px;
  const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * bytes]; }
};

Dump ReadDump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Dump d;
  if (file.size() < 54) return d;
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, &file[at], 4);
    return v;
  };
  const uint32_t offBits = static_cast<uint32_t>(i32(10));
  d.w = i32(18);
  d.h = i32(22);
  const int bits = file[28] | file[29] << 8;
  d.bytes = bits / 8;
  const size_t stride = (static_cast<size_t>(d.w) * bits + 31) / 32 * 4;
  if (d.bytes < 1 || offBits + stride * d.h > file.size()) return Dump();
  d.px.resize(static_cast<size_t>(d.w) * d.h * d.bytes);
  for (int y = 0; y < d.h; ++y)
    std::memcpy(&d.px[static_cast<size_t>(y) * d.w * d.bytes], &file[offBits + (d.h - 1 - y) * stride],
                static_cast<size_t>(d.w) * d.bytes);
  return d;
}

// The differences of a colour and an alpha dump from the model's layer,
// the first few spelled out.
std::string Differences(const Dump& colour, const Dump& alpha, const ModelLayer& want) {
  if (colour.w != want.w || colour.h != want.h || alpha.w != want.w || alpha.h != want.h)
    return "dumps of " + std::to_string(colour.w) + "x" + std::to_string(colour.h) + " for a layer of " +
           std::to_string(want.w) + "x" + std::to_string(want.h);
  std::string text;
  int count = 0;
  for (int y = 0; y < want.h; ++y)
    for (int x = 0; x < want.w; ++x) {
      const uint8_t* c = colour.At(x, y);
      const ModelPixel& m = want.at(x, y);
      const int a = *alpha.At(x, y);
      if (c[0] == m.b && c[1] == m.g && c[2] == m.r && a == m.a) continue;
      if (++count <= 5) {
        char line[160];
        std::snprintf(line, sizeof(line), " (%d,%d): %d %d %d a%d, model %d %d %d a%d;", x, y, c[0], c[1], c[2], a,
                      m.b, m.g, m.r, m.a);
        text += line;
      }
    }
  return count ? std::to_string(count) + " pixels differ:" + text : std::string();
}

// --- The running program --------------------------------------------------------

class PaintRun {
 public:
  // With a pen pressure (0..1023) the test rig's tablet driver lies beside
  // the program, reporting that pressure for the mouse, and the pressure
  // changes the brush size.
  explicit PaintRun(double radius, int shape, int penPressure = -1) {
    WriteSettings(m_folder, radius, shape, penPressure >= 0 ? 1 : 0);
    m_run = new ProgramRun(m_folder.Path());
    if (penPressure >= 0) {
      CopyFileA(WINTAB32_DLL, m_folder.File("wintab32.dll").c_str(), FALSE);
      WriteFile(m_folder.File("pen.txt"), std::to_string(penPressure).data(), std::to_string(penPressure).size());
      SetEnvironmentVariableA("LUMIVO_WINTAB_SCRIPT", m_folder.File("pen.txt").c_str());
    }
    m_started = m_run->StartFrame();
    SetEnvironmentVariableA("LUMIVO_WINTAB_SCRIPT", nullptr);
  }
  ~PaintRun() { delete m_run; }

  bool Started() const { return m_started; }
  HWND Frame() const { return m_run->Frame(); }
  ProgramRun& Run() { return *m_run; }
  const TestFolder& Folder() const { return m_folder; }

  // A white canvas of 160 by 120 pixels at 100 %, its display window found.
  bool MakeCanvas() {
    SetWindowPos(Frame(), HWND_TOP, 0, 0, 900, 700, SWP_SHOWWINDOW);
    SetForegroundWindow(Frame());
    SendMessageA(Frame(), kTestHookCanvasMsg, MAKEWPARAM(kCanvasW, kCanvasH), 0);
    if (!m_run->WaitLog("test canvas made")) return false;
    HWND client = FindWindowExA(Frame(), nullptr, "MDIClient", nullptr);
    m_canvas = client ? FindWindowExA(client, nullptr, "CanvClass", nullptr) : nullptr;
    HWND scroll = m_canvas ? FindWindowExA(m_canvas, nullptr, "CanvWndClass", nullptr) : nullptr;
    m_display = scroll ? FindWindowExA(scroll, nullptr, "CanvWndDispClass", nullptr) : nullptr;
    if (!m_display) return false;
    // The canvas window fits itself to the picture through a posted
    // command; maximized afterwards, the whole picture shows in the middle
    // of its scroll container, clear of the scroll bars.
    Sleep(500);
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_canvas), 0);
    Sleep(300);
    RECT r;
    GetClientRect(m_display, &r);
    POINT origin = {0, 0};
    ClientToScreen(m_display, &origin);
    m_origin = origin;
    return r.right == kCanvasW && r.bottom == kCanvasH;
  }
  HWND Canvas() const { return m_canvas; }
  POINT Origin() const { return m_origin; }
  // How long a drag rests at each point.
  void SetRest(int ms) { m_restMs = ms; }

  void Tool(int command) { SendMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(command), 0); }

  // Presses the button at the first point (canvas pixels), jumps to each
  // next one and rests there, and lets go; keys are held around it. With mid set it is
  // called while the button is still down at the last point.
  template <typename Mid>
  void Drag(const Points& points, bool right, const std::vector<WORD>& keys, Mid mid) {
    const int served = Served(right);
    Move(points[0]);
    Sleep(100);
    for (WORD k : keys) Key(k, false);
    Sleep(50);
    Button(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    Sleep(m_restMs);
    for (size_t i = 1; i < points.size(); ++i) {
      Move(points[i]);
      Sleep(m_restMs);
    }
    mid();
    Button(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    for (WORD k : keys) Key(k, true);
    for (int i = 0; i < 200 && Served(right) == served; ++i) Sleep(25);
  }
  void Drag(const Points& points, bool right = false, const std::vector<WORD>& keys = {}) {
    Drag(points, right, keys, [] {});
  }

  // The current layer's colour and alpha as the program holds them.
  Dump Plane(int which) {
    const std::string line = "dump " + std::to_string(which) + " written";
    const int before = Count(line);
    SendMessageA(Frame(), kTestHookDumpMsg, static_cast<WPARAM>(which), 0);
    for (int i = 0; i < 100 && Count(line) == before; ++i) Sleep(20);
    return ReadDump(m_folder.File("testhook" + std::to_string(which) + ".bmp"));
  }
  std::string Compare(const ModelLayer& want) { return Differences(Plane(0), Plane(1), want); }
  // The test hook's line on the active canvas's layers: "layer <current> of
  // <count> at <x>,<y> size <width>,<height>".
  std::string Layers() {
    const size_t before = m_run->Log().size();
    SendMessageA(Frame(), kTestHookDumpMsg, 3, 0);
    for (int i = 0; i < 100; ++i, Sleep(20)) {
      const std::vector<std::string> log = m_run->Log();
      for (size_t k = before; k < log.size(); ++k)
        if (log[k].compare(0, 6, "layer ") == 0) return log[k];
    }
    return "no layer line";
  }

  // The screen points of canvas points.
  std::pair<int, int> Screen(std::pair<int, int> p) const { return {m_origin.x + p.first, m_origin.y + p.second}; }
  Points Screen(const Points& points) const {
    Points out;
    for (auto p : points) out.push_back(Screen(p));
    return out;
  }

 private:
  // Lines of the program's test log equal to the line.
  int Count(const std::string& line) const {
    const std::vector<std::string> log = m_run->Log();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  int Served(bool right) const { return Count(right ? "right press served" : "left press served"); }
  void Move(std::pair<int, int> canvasPoint) {
    SetCursorPos(m_origin.x + canvasPoint.first, m_origin.y + canvasPoint.second);
  }
  static void Button(DWORD flag) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    SendInput(1, &in, sizeof(in));
  }

  TestFolder m_folder;
  ProgramRun* m_run = nullptr;
  bool m_started = false;
  int m_restMs = kRestMs;
  HWND m_canvas = nullptr, m_display = nullptr;
  POINT m_origin = {0, 0};
};

ModelBrush Brush(const PaintRun& run, ModelSource source, ModelLoop loop, int tipType, double radius) {
  ModelBrush b;
  b.source = source;
  b.loop = loop;
  b.tipType = tipType;
  b.radiusX = b.radiusY = radius;
  b.r = kRed;
  b.g = kGreen;
  b.b = kBlue;
  b.smoothing = kSmoothing;
  b.originX = run.Origin().x;
  b.originY = run.Origin().y;
  return b;
}

// The model's layer over white as the display window shows it, compared
// with the screen; pixels within reach of the brush outline at the cursor
// are passed over.
std::string ScreenDifferences(const PaintRun& run, const ModelLayer& want, std::pair<int, int> cursor, int reach) {
  const std::vector<COLORREF> screen = ScreenPixels(run.Origin().x, run.Origin().y, want.w, want.h);
  int count = 0;
  std::string first;
  for (int y = 0; y < want.h; ++y)
    for (int x = 0; x < want.w; ++x) {
      if (std::abs(x - cursor.first) <= reach && std::abs(y - cursor.second) <= reach) continue;
      const ModelPixel& m = want.at(x, y);
      const COLORREF c = screen[static_cast<size_t>(y) * want.w + x];
      if (GetRValue(c) == m.r && GetGValue(c) == m.g && GetBValue(c) == m.b) continue;
      if (++count == 1) first = " first at " + std::to_string(x) + "," + std::to_string(y);
    }
  return count ? std::to_string(count) + " screen pixels differ" + first : std::string();
}

const ModelPixel kWhite = {255, 255, 255, 255};

TEST(PaintRunTest, BrushesStrokesUndoAndTheRectangle) {
  PaintRun run(4.5, 0);  // a soft preset, tip type 0
  ASSERT_TRUE(run.Started()) << "the frame did not appear";
  ASSERT_TRUE(run.MakeCanvas());
  PaintModel model(ModelLayer(kCanvasW, kCanvasH, kWhite));
  std::vector<ModelLayer> history = {model.Layer()};
  auto stroke = [&](const ModelBrush& brush, const Points& points) {
    model.Stroke(brush, run.Screen(points));
    history.push_back(model.Layer());
  };

  // The brush, and its plane and screen while the button is still down.
  run.Tool(CMD_TOOL_BRUSH);
  const Points brushPath = {{20, 20}, {70, 30}, {60, 80}, {110, 90}};
  const ModelBrush brush = Brush(run, ModelSource::Colour, ModelLoop::Lines, 0, 4.5);
  run.Drag(brushPath, false, {}, [&] {
    // Resting at the last point the stroke has laid all its dabs; the dump
    // and the screen show them while the button is still down.
    PaintModel upToEnd = model;
    upToEnd.Stroke(brush, run.Screen(brushPath));
    EXPECT_EQ(run.Compare(upToEnd.Layer()), "") << "mid-stroke plane";
    EXPECT_EQ(ScreenDifferences(run, upToEnd.Layer(), brushPath.back(), 9), "") << "mid-stroke screen";
  });
  stroke(brush, brushPath);
  EXPECT_EQ(run.Compare(model.Layer()), "") << "brush";

  // Blur over the stroke, one dab a sample.
  run.Tool(CMD_TOOL_BLUR);
  const Points blurPath = {{30, 22}, {66, 30}, {64, 70}};
  run.Drag(blurPath);
  stroke(Brush(run, ModelSource::Blur, ModelLoop::DabPerSample, 0, 4.5), blurPath);
  EXPECT_EQ(run.Compare(model.Layer()), "") << "blur";

  // The eraser takes its snapshot when it is chosen; its right button
  // paints that snapshot back.
  run.Tool(CMD_TOOL_ERASER);
  model.TakeSnapshot();
  const Points erasePath = {{40, 10}, {40, 100}};
  run.Drag(erasePath);
  stroke(Brush(run, ModelSource::Eraser, ModelLoop::Lines, 0, 4.5), erasePath);
  EXPECT_EQ(run.Compare(model.Layer()), "") << "eraser";
  const Points restorePath = {{40, 20}, {40, 60}};
  run.Drag(restorePath, true);
  stroke(Brush(run, ModelSource::Restore, ModelLoop::Lines, 0, 4.5), restorePath);
  EXPECT_EQ(run.Compare(model.Layer()), "") << "restore";

  // The clone brush, its source set by a Shift-drag from the spot to copy to
  // the spot where painting starts.
  run.Tool(CMD_TOOL_CLONE);
  run.Drag(Points{{60, 80}, {120, 20}}, false, {VK_SHIFT});
  ModelBrush clone = Brush(run, ModelSource::Clone, ModelLoop::DabPerSample, 0, 4.5);
  clone.cloneX = -60;
  clone.cloneY = 60;
  const Points clonePath = {{120, 20}, {140, 40}};
  run.Drag(clonePath);
  stroke(clone, clonePath);
  EXPECT_EQ(run.Compare(model.Layer()), "") << "clone";

  // Smudge: a pause at the press shifts the alternation of picking up and
  // laying down by one pass or not, so either is right.
  run.Tool(CMD_TOOL_SMUDGE);
  const Points smudgePath = {{100, 85}, {125, 95}};
  run.Drag(smudgePath);
  ModelBrush smudge = Brush(run, ModelSource::Smudge, ModelLoop::DabPerSample, 0, 4.5);
  PaintModel other = model;
  stroke(smudge, smudgePath);
  smudge.extraPasses = 1;
  other.Stroke(smudge, run.Screen(smudgePath));
  const std::string smudged = run.Compare(model.Layer());
  if (!smudged.empty()) {
    EXPECT_EQ(run.Compare(other.Layer()), "") << "smudge, either alternation";
    model = other;
    history.back() = model.Layer();
  }

  // A Shift-click of the rainbow brush is one dab of pure red.
  run.Tool(CMD_TOOL_RAINBOW);
  const Points rainbowAt = {{140, 100}};
  run.Drag(rainbowAt, false, {VK_SHIFT});
  ModelBrush rainbow = Brush(run, ModelSource::Rainbow, ModelLoop::Lines, 0, 4.5);
  rainbow.single = true;
  stroke(rainbow, rainbowAt);
  EXPECT_EQ(run.Compare(model.Layer()), "") << "rainbow";
  // The soft tip lays it faintly over white: red stays full, green and blue
  // fall alike.
  const Dump afterRainbow = run.Plane(0);
  ASSERT_EQ(afterRainbow.w, kCanvasW);
  const uint8_t* centre = afterRainbow.At(140, 100);
  EXPECT_EQ(centre[2], 255);
  EXPECT_EQ(centre[1], centre[0]);
  EXPECT_LT(centre[1], 255);

  // A rectangle becomes the mask; a freehand stroke across it paints both
  // sides.
  run.Tool(CMD_TOOL_RECT);
  run.Drag(Points{{60, 70}, {20, 30}});
  const Dump mask = run.Plane(2);
  ASSERT_EQ(mask.w, kCanvasW);
  int wrong = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) wrong += *mask.At(x, y) != (x >= 20 && x <= 60 && y >= 30 && y <= 70 ? 0 : 255);
  EXPECT_EQ(wrong, 0) << "mask rows";
  run.Tool(CMD_TOOL_BRUSH);
  const Points across = {{10, 50}, {75, 50}};
  run.Drag(across);
  stroke(brush, across);
  EXPECT_EQ(run.Compare(model.Layer()), "") << "a stroke across the selection";

  // Cropping to the rectangle through the area menu's "トリミング(&T)": a new
  // canvas of the rectangle's pixels.
  run.Tool(CMD_TOOL_RECT);
  HWND menuHost = nullptr;
  run.Drag(Points{{40, 50}}, true, {}, [&] {
    for (int i = 0; i < 100 && !(menuHost = FindWindowA("#32768", nullptr)); ++i) Sleep(20);
    Key('T', false);
    Key('T', true);
  });
  ASSERT_NE(menuHost, nullptr) << "the area menu opened";
  HWND client = FindWindowExA(run.Frame(), nullptr, "MDIClient", nullptr);
  HWND croppedWindow = nullptr;
  for (int i = 0; i < 200 && !croppedWindow; ++i, Sleep(25))
    for (HWND w = FindWindowExA(client, nullptr, "CanvClass", nullptr); w; w = FindWindowExA(client, w, "CanvClass", nullptr))
      if (w != run.Canvas()) croppedWindow = w;
  ASSERT_NE(croppedWindow, nullptr) << "the crop made a canvas";
  const Dump cropped = run.Plane(0);
  ASSERT_EQ(cropped.w, 41);
  ASSERT_EQ(cropped.h, 41);
  int croppedWrong = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) {
      const uint8_t* c = cropped.At(x, y);
      const ModelPixel& m = model.Layer().at(20 + x, 30 + y);
      croppedWrong += !(c[0] == m.b && c[1] == m.g && c[2] == m.r);
    }
  EXPECT_EQ(croppedWrong, 0) << "the cropped canvas holds the rectangle";

  // Back on the painted canvas, Ctrl+Z steps back one stroke at a time to
  // white.
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(run.Canvas()), 0);
  SetForegroundWindow(run.Frame());
  for (size_t k = history.size() - 1; k > 0; --k) {
    Key(VK_CONTROL, false);
    Key('Z', false);
    Key('Z', true);
    Key(VK_CONTROL, true);
    Sleep(300);
    EXPECT_EQ(run.Compare(history[k - 1]), "") << "after undoing stroke " << k;
  }
}

// The colour block that the clipboard holds, rows from the top, 4 bytes a
// pixel; empty when there is no 32-bit block.
Dump ClipboardColours() {
  Dump d;
  if (!OpenClipboard(nullptr)) return d;
  if (HGLOBAL handle = GetClipboardData(CF_DIB)) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(handle));
    const size_t bytes = GlobalSize(handle);
    if (header && header->biBitCount == 32 && header->biHeight > 0) {
      d.w = header->biWidth;
      d.h = header->biHeight;
      d.bytes = 4;
      const size_t bitsAt = header->biSize + (header->biCompression == BI_BITFIELDS ? 12 : 0);
      if (bitsAt + static_cast<size_t>(d.w) * d.h * 4 <= bytes) {
        const uint8_t* rows = reinterpret_cast<const uint8_t*>(header) + bitsAt;
        d.px.resize(static_cast<size_t>(d.w) * d.h * 4);
        for (int y = 0; y < d.h; ++y)
          std::memcpy(&d.px[static_cast<size_t>(y) * d.w * 4], rows + static_cast<size_t>(d.h - 1 - y) * d.w * 4,
                      static_cast<size_t>(d.w) * 4);
      } else {
        d = Dump();
      }
    }
    GlobalUnlock(handle);
  }
  CloseClipboard();
  return d;
}

// Pixels of the rectangle (x, y, w, h) of a whole-canvas dump that differ in
// colour from the picture.
int ColourDifferences(const Dump& canvas, int x, int y, const Dump& picture) {
  int count = 0;
  for (int j = 0; j < picture.h; ++j)
    for (int i = 0; i < picture.w; ++i)
      count += std::memcmp(canvas.At(x + i, y + j), picture.At(i, j), 3) != 0;
  return count;
}

// Empties the clipboard when it goes, for the cases after it that expect no
// picture there.
struct ClipboardEmptied {
  ~ClipboardEmptied() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
  }
};

TEST(PaintRunTest, CopyFloatingPasteLayerDragAndCut) {
  const ClipboardEmptied emptied;
  PaintRun run(4.5, 0);
  ASSERT_TRUE(run.Started()) << "the frame did not appear";
  ASSERT_TRUE(run.MakeCanvas());
  run.Tool(CMD_TOOL_BRUSH);
  run.Drag(Points{{12, 8}, {45, 30}});
  const Dump painted = run.Plane(0);
  ASSERT_EQ(painted.w, kCanvasW);

  // A rectangle of 40 by 30 copied: the clipboard holds its colours.
  run.Tool(CMD_TOOL_RECT);
  run.Drag(Points{{10, 5}, {49, 34}});
  run.Tool(CMD_EDIT_COPY);
  const Dump copied = ClipboardColours();
  ASSERT_EQ(copied.w, 40);
  ASSERT_EQ(copied.h, 30);
  EXPECT_EQ(ColourDifferences(painted, 10, 5, copied), 0) << "the clipboard's colours";

  // Pasted as a float at the top left of the view, moved by (80, 60) and
  // committed from its popup into a new layer; the layer tool follows.
  run.Tool(CMD_EDIT_PASTE);
  run.Drag(Points{{20, 15}, {60, 45}, {100, 75}});
  HWND menu = nullptr;
  run.Drag(Points{{100, 75}}, true, {}, [&] {
    for (int i = 0; i < 100 && !(menu = FindWindowA("#32768", nullptr)); ++i) Sleep(20);
    Key(VK_DOWN, false);
    Key(VK_DOWN, true);
    Key(VK_RETURN, false);
    Key(VK_RETURN, true);
  });
  ASSERT_NE(menu, nullptr) << "the paste menu opened";
  EXPECT_EQ(run.Layers(), "layer 0 of 2 at 0,0 size 160,120") << "the plane current before comes back";

  // The layer tool's click picks the new layer, which holds the copy.
  run.Drag(Points{{100, 75}});
  EXPECT_EQ(run.Layers(), "layer 1 of 2 at 80,60 size 40,30");
  const Dump layer = run.Plane(0);
  ASSERT_EQ(layer.w, 40);
  EXPECT_EQ(ColourDifferences(layer, 0, 0, copied), 0) << "the layer's colours";

  // Picked, it follows a drag of more than 4 pixels: the layer drag takes
  // over where the cursor first lies that far from the press, at (106, 77),
  // and moves the layer from there by (10, 5). The drag rests long at each
  // point, so that a busy program reads the press and the hand-over point
  // where they are.
  // A press soon after the click would be its double click.
  Sleep(GetDoubleClickTime() + 100);
  run.SetRest(800);
  run.Drag(Points{{100, 75}, {106, 77}, {116, 82}});
  run.SetRest(kRestMs);
  EXPECT_EQ(run.Layers(), "layer 1 of 2 at 90,65 size 40,30");

  // A cut of a 10 by 10 rectangle of the layer, (5, 2) from its corner,
  // makes its alpha transparent there (the opacity is 255) and leaves its
  // colours.
  int layerX = 0, layerY = 0;
  ASSERT_EQ(std::sscanf(run.Layers().c_str(), "layer 1 of 2 at %d,%d", &layerX, &layerY), 2);
  run.Tool(CMD_TOOL_RECT);
  run.Drag(Points{{layerX + 5, layerY + 2}, {layerX + 14, layerY + 11}});
  run.Tool(CMD_EDIT_CUT);
  const Dump alpha = run.Plane(1);
  ASSERT_EQ(alpha.w, 40);
  int wrongAlpha = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) wrongAlpha += *alpha.At(x, y) != (x >= 5 && x <= 14 && y >= 2 && y <= 11 ? 0 : 255);
  EXPECT_EQ(wrongAlpha, 0) << "the cut alpha";
  EXPECT_EQ(ColourDifferences(run.Plane(0), 0, 0, copied), 0) << "the cut keeps the colours";
  const Dump cut = ClipboardColours();
  EXPECT_EQ(cut.w, 10);
  EXPECT_EQ(cut.h, 10);

  // Pasted as a new layer, the cut becomes a third layer.
  run.Tool(CMD_EDIT_PASTE_LAYER);
  EXPECT_NE(run.Layers().find(" of 3 "), std::string::npos);
}

// Waits up to 20 s for a shown dialog of the program with the caption: a
// dialog is shown once its initialisation has set its controls, which would
// otherwise undo a click given before it.
HWND WaitWindow(const char* caption) {
  HWND found = nullptr;
  for (int i = 0; i < 800; ++i) {
    found = FindWindowA("#32770", caption);
    if (found && IsWindowVisible(found)) return found;
    Sleep(25);
  }
  return nullptr;
}

TEST(PaintRunTest, ChannelCopyAndCanvasSizeDialogs) {
  PaintRun run(4.5, 0);
  ASSERT_TRUE(run.Started()) << "the frame did not appear";
  ASSERT_TRUE(run.MakeCanvas());

  // Red onto red, inverted: the white canvas turns cyan. The command's
  // dialog is modal, so it is posted and driven from here.
  PostMessageA(run.Frame(), WM_COMMAND, CMD_IMAGE_CHANNEL_COPY, 0);
  HWND copy = WaitWindow("チャンネル間のコピー");
  ASSERT_NE(copy, nullptr) << "the channel-copy dialog opened";
  SendMessageA(GetDlgItem(copy, IDC_CHCOPY_INVERT), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(copy, IDOK), BM_CLICK, 0, 0);
  for (int i = 0; i < 800 && IsWindow(copy); ++i) Sleep(25);
  const Dump cyan = run.Plane(0);
  ASSERT_EQ(cyan.w, kCanvasW);
  int notCyan = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) {
      const uint8_t* p = cyan.At(x, y);
      notCyan += !(p[0] == 255 && p[1] == 255 && p[2] == 0);
    }
  EXPECT_EQ(notCyan, 0);

  // The left side grown by 8 and the bottom shrunk by 8 make a new canvas of
  // 168 by 112 with the picture moved right.
  PostMessageA(run.Frame(), WM_COMMAND, CMD_IMAGE_CANVAS_SIZE, 0);
  HWND size = WaitWindow("キャンバスサイズ変更");
  ASSERT_NE(size, nullptr) << "the canvas-size dialog opened";
  SendMessageA(GetDlgItem(size, IDC_CANVSIZE_ON + 0), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(size, IDC_CANVSIZE_ON + 3), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(size, IDC_CANVSIZE_SHRINK + 30), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(size, IDOK), BM_CLICK, 0, 0);
  std::string layers;
  for (int i = 0; i < 400 && (layers = run.Layers()).find("size 168,112") == std::string::npos; ++i) Sleep(50);
  EXPECT_EQ(layers, "layer 0 of 1 at 0,0 size 168,112");
  const Dump grown = run.Plane(0);
  ASSERT_EQ(grown.w, 168);
  EXPECT_EQ(grown.At(8, 0)[2], 0) << "the picture starts 8 pixels in";
  EXPECT_EQ(grown.At(167, 111)[2], 0);
}

TEST(PaintRunTest, SparseSoftFromAReseed) {
  PaintRun run(6.5, 2);  // the sparse soft preset, tip type 13
  ASSERT_TRUE(run.Started()) << "the frame did not appear";
  ASSERT_TRUE(run.MakeCanvas());
  run.Tool(CMD_TOOL_BRUSH);
  SendMessageA(run.Frame(), kTestHookSeedMsg, 4242, 0);
  const Points path = {{30, 30}, {120, 50}, {90, 100}};
  run.Drag(path);
  PaintModel model(ModelLayer(kCanvasW, kCanvasH, kWhite));
  ModelBrush brush = Brush(run, ModelSource::Colour, ModelLoop::Lines, 13, 6.5);
  brush.seed = 4242;
  model.Stroke(brush, run.Screen(path));
  EXPECT_EQ(run.Compare(model.Layer()), "");
}

// A pressure stroke through the tablet driver: half the pen's pressure
// paints a dab of about half the preset's size, where the same click
// without the driver paints the whole square.
TEST(PaintRunTest, ThePensPressureSizesTheDab) {
  auto painted = [](int penPressure) {
    PaintRun run(4, 3, penPressure);  // a square 10 pixels wide
    EXPECT_TRUE(run.Started()) << "the frame did not appear";
    EXPECT_TRUE(run.MakeCanvas());
    run.Tool(CMD_TOOL_BRUSH);
    run.Drag({{80, 60}});
    const Dump plane = run.Plane(0);
    int n = 0;
    for (int y = 0; y < plane.h; ++y)
      for (int x = 0; x < plane.w; ++x) {
        const uint8_t* c = plane.At(x, y);
        n += c[0] != 255 || c[1] != 255 || c[2] != 255;
      }
    return n;
  };
  const int full = painted(-1);
  EXPECT_GE(full, 81);
  EXPECT_LE(full, 121);
  const int half = painted(512);
  EXPECT_GE(half, 16) << "full " << full;
  EXPECT_LE(half, 49) << "full " << full;
}

// The colour of a dumped pixel as blue, green, red.
std::vector<int> Bgr(const Dump& d, int x, int y) {
  const uint8_t* c = d.At(x, y);
  return {c[0], c[1], c[2]};
}

// Whether every pixel of a dump answers the rule, the first wrong one named.
template <typename Rule>
std::string Wrong(const Dump& d, int w, int h, Rule rule) {
  if (d.w != w || d.h != h) return "a dump of " + std::to_string(d.w) + "x" + std::to_string(d.h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!rule(x, y)) return "wrong at " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

TEST(PaintRunTest, ShapePaintingTheEyedropperAndTheWandEllipseAndPolygon) {
  PaintRun run(3, 1);
  ASSERT_TRUE(run.Started()) << "the frame did not appear";
  ASSERT_TRUE(run.MakeCanvas());
  auto inBox = [](int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; };
  const std::vector<int> white = {255, 255, 255};

  // A dragged filled rectangle in the current colour, backwards.
  run.Tool(CMD_TOOL_PAINT_RECT);
  run.Drag(Points{{90, 70}, {30, 20}});
  const Dump filled = run.Plane(0);
  ASSERT_EQ(filled.w, kCanvasW);
  const std::vector<int> paint = Bgr(filled, 60, 45);
  EXPECT_NE(paint, white);
  EXPECT_EQ(Wrong(filled, kCanvasW, kCanvasH,
                  [&](int x, int y) { return Bgr(filled, x, y) == (inBox(x, y, 30, 20, 90, 70) ? paint : white); }),
            "")
      << "the rectangle, painted evenly";

  // The eyedropper takes white from outside it; a smaller rectangle in that
  // colour makes a hole.
  run.Tool(CMD_TOOL_EYEDROPPER);
  run.Drag(Points{{5, 5}});
  run.Tool(CMD_TOOL_PAINT_RECT);
  run.Drag(Points{{50, 35}, {70, 55}});
  const Dump ring = run.Plane(0);
  auto inRing = [&](int x, int y) { return inBox(x, y, 30, 20, 90, 70) && !inBox(x, y, 50, 35, 70, 55); };
  EXPECT_EQ(Wrong(ring, kCanvasW, kCanvasH,
                  [&](int x, int y) { return Bgr(ring, x, y) == (inRing(x, y) ? paint : white); }),
            "")
      << "the hole in the eyedropper's white";

  // The wand clicked on the ring selects the ring and nothing else.
  run.Tool(CMD_TOOL_WAND);
  run.Drag(Points{{35, 25}});
  const Dump wand = run.Plane(2);
  EXPECT_EQ(Wrong(wand, kCanvasW, kCanvasH, [&](int x, int y) { return *wand.At(x, y) == (inRing(x, y) ? 0 : 255); }),
            "")
      << "the wand's mask";

  // A dragged ellipse: selected about its centre, not in the box's corners,
  // symmetric about the box's middle column and row.
  run.Tool(CMD_TOOL_ELLIPSE);
  run.Drag(Points{{20, 20}, {140, 100}});
  const Dump ellipse = run.Plane(2);
  ASSERT_EQ(ellipse.w, kCanvasW);
  EXPECT_EQ(*ellipse.At(80, 60), 0);
  EXPECT_EQ(*ellipse.At(20, 60), 0);
  EXPECT_EQ(*ellipse.At(80, 20), 0);
  EXPECT_EQ(*ellipse.At(22, 22), 255);
  EXPECT_EQ(*ellipse.At(138, 98), 255);
  EXPECT_EQ(*ellipse.At(10, 60), 255);
  EXPECT_EQ(Wrong(ellipse, kCanvasW, kCanvasH,
                  [&](int x, int y) {
                    const bool outsideBox = !inBox(x, y, 20, 20, 140, 100);
                    const int mx = 160 - x, my = 120 - y;
                    if (outsideBox) return *ellipse.At(x, y) == 255;
                    return *ellipse.At(x, y) == *ellipse.At(mx, y) && *ellipse.At(x, y) == *ellipse.At(x, my);
                  }),
            "")
      << "the ellipse's mask";

  // A polygon of two clicks, finished by the right button at its third
  // vertex: the triangle is the mask.
  run.Tool(CMD_TOOL_POLYGON);
  run.Drag(Points{{20, 20}});
  run.Drag(Points{{140, 20}});
  run.Drag(Points{{80, 100}}, true);
  const Dump triangle = run.Plane(2);
  ASSERT_EQ(triangle.w, kCanvasW);
  EXPECT_EQ(*triangle.At(80, 50), 0);
  EXPECT_EQ(*triangle.At(80, 95), 0);
  EXPECT_EQ(*triangle.At(25, 90), 255);
  EXPECT_EQ(*triangle.At(135, 90), 255);
  EXPECT_EQ(*triangle.At(80, 15), 255);
  EXPECT_EQ(*triangle.At(80, 105), 255);

  // Ctrl+L's stroke of a rectangle selection in the colour taken from the
  // ring: the plane holds the stroke along the edges only, and the
  // selection's outline shows on the screen over it afterwards.
  run.Tool(CMD_TOOL_EYEDROPPER);
  run.Drag(Points{{35, 25}});
  run.Tool(CMD_TOOL_RECT);
  run.Drag(Points{{100, 30}, {150, 100}});
  SendMessageA(run.Frame(), WM_COMMAND, CMD_IMAGE_STROKE, 0);
  Sleep(300);
  const Dump stroked = run.Plane(0);
  ASSERT_EQ(stroked.w, kCanvasW);
  EXPECT_EQ(Bgr(stroked, 125, 30), paint) << "the top edge is stroked";
  EXPECT_EQ(Bgr(stroked, 125, 60), white) << "the inside is not";
  const std::vector<COLORREF> screen = ScreenPixels(run.Origin().x, run.Origin().y, kCanvasW, kCanvasH);
  int outlined = 0;
  for (int x = 105; x <= 145; ++x) {
    const COLORREF c = screen[static_cast<size_t>(30) * kCanvasW + x];
    outlined += Bgr(stroked, x, 30) != std::vector<int>{GetBValue(c), GetGValue(c), GetRValue(c)};
  }
  EXPECT_GT(outlined, 10) << "the selection's outline over the stroked edge";
}

}  // namespace
