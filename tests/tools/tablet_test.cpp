// The pen tablet over a driver of the test's own: opening the context, the
// packets read into pressures, the smoothing of the pressure, the curve and
// the panel's arithmetic; on Windows also the driver library of the test
// rig, loaded from the build tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "core/model/app_state.h"
#include "plugins/wintab/pen_script.h"
#include "tools/input/input.h"
#include "tools/tablet/tablet.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The fake driver: a queue of packets the test fills, one device with a
// pressure axis 0..1023 and one cursor whose pressure button is 0.
struct FakeDriver {
  std::deque<TabletPacket> queue;
  // open and closed count the calls that succeeded, so a refused open leaves open at 0. service
  // and openFails are switches a test sets before opening.
  int open = 0, closed = 0, service = 1, openFails = 0, flushes = 0;
  int32_t queueSize = 0;
  // The context as the code under test passed it in, kept for the expectations and handed back by
  // Get.
  WtLogContext opened = {};
  // Upper of the two pressure marks that Info reports; the lower one stays 0.
  int32_t pressMark = 0;
} g_fake;

int g_context = 0;

// Answers by category and index, returning the number of bytes written, or 0 for a query it does
// not know. Category 0 only asks whether the service is there and leaves out untouched, so a null
// buffer is fine for it.
uint32_t WT_API Info(uint32_t category, uint32_t index, void* out) {
  if (category == 0) return g_fake.service ? 1 : 0;
  if (category == WTI_DEFSYSCTX) {
    WtLogContext c = {};
    std::strcpy(c.name, "System");
    // The down and up masks differ on purpose: the opened context is expected to carry 0x3 as its
    // up mask, which shows that it came from the down mask and not from this up mask.
    c.btnDnMask = 0x3;
    c.btnUpMask = 0x1;
    std::memcpy(out, &c, sizeof(c));
    return sizeof(c);
  }
  if (category == WTI_DEVICES && index == DVC_NPRESSURE) {
    const WtAxis a = {0, 1023, 0, 0};
    std::memcpy(out, &a, sizeof(a));
    return sizeof(a);
  }
  if (category == WTI_DEVICES && index == DVC_TPRESSURE) {
    // A maximum unlike the normal axis's 1023, so that mixing up the two axes would show in
    // tangentMax.
    const WtAxis a = {0, 500, 0, 0};
    std::memcpy(out, &a, sizeof(a));
    return sizeof(a);
  }
  if (category == WTI_CURSORS && index == CSR_NPBUTTON) {
    *static_cast<uint8_t*>(out) = 0;
    return 1;
  }
  if (category == WTI_CURSORS && index == CSR_NPBTNMARKS) {
    const uint32_t marks[2] = {0, static_cast<uint32_t>(g_fake.pressMark)};
    std::memcpy(out, marks, sizeof(marks));
    return sizeof(marks);
  }
  return 0;
}
// A refusal returns before anything is recorded. On success the address of g_context serves as a
// handle that is merely non-null; nothing here reads through it.
WtContext WT_API OpenCtx(WtWindow, WtLogContext* c, int32_t) {
  if (g_fake.openFails) return nullptr;
  g_fake.opened = *c;
  ++g_fake.open;
  return &g_context;
}
int32_t WT_API CloseCtx(WtContext) { return ++g_fake.closed; }
int32_t WT_API QueueSize(WtContext, int32_t n) { return g_fake.queueSize = n; }
// A null buffer means flush: the queue is thrown away and the call counted. Otherwise up to max
// packets are moved out, oldest first, and any beyond max wait for the next call.
int32_t WT_API Packets(WtContext, int32_t max, void* out) {
  if (!out) {
    ++g_fake.flushes;
    g_fake.queue.clear();
    return 0;
  }
  int n = 0;
  auto* p = static_cast<TabletPacket*>(out);
  while (n < max && !g_fake.queue.empty()) {
    p[n++] = g_fake.queue.front();
    g_fake.queue.pop_front();
  }
  return n;
}
int32_t WT_API Enable(WtContext, int32_t) { return 1; }
int32_t WT_API Get(WtContext, WtLogContext* out) {
  *out = g_fake.opened;
  return 1;
}
int32_t WT_API Overlap(WtContext, int32_t) { return 1; }

// Filled by position, so the order must follow the members of TabletDriver.
const TabletDriver kFake = {Info, OpenCtx, CloseCtx, QueueSize, Packets, Enable, Get, Overlap};

// The button and the clock of the polling object.
int g_left = 1;
// Stands still until a test advances it, which lets a test place several readings in one tick.
uint32_t g_clock = 0;
int NoSwap() { return 0; }
// The high bit marks a key as held, as in GetAsyncKeyState; 0x01 is the left mouse button.
short Keys(int key) { return key == 0x01 && g_left ? static_cast<short>(0x8000) : 0; }
void Cursor(int* x, int* y) { *x = *y = 0; }
void Pump() {}
int NoRemove() { return 0; }
uint32_t Clock() { return g_clock; }
void Sleep(uint32_t) {}
const InputSeam kSeam = {NoSwap, Keys, Cursor, Pump, NoRemove, Clock, Sleep};

// By default a pen pressed with button 0, at altitude 900. Tangent pressure and azimuth are fixed,
// so the tests can expect the same two values from whatever packet they queue.
TabletPacket Packet(uint32_t pressure, uint32_t buttons = 1, int32_t altitude = 900) {
  TabletPacket p = {};
  p.buttons = buttons;
  p.normalPressure = pressure;
  p.tangentPressure = 100;
  p.azimuth = 450;
  p.altitude = altitude;
  return p;
}

// Starts a test with a fresh fake driver, the button held, the clock at 1000 and a zeroed
// g_Tablet. The real tablet state and input seam are kept aside and put back afterwards.
class Tablet : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = FakeDriver{};
    g_left = 1;
    g_clock = 1000;
    previous_ = g_Input.SetSeam(&kSeam);
    saved_ = g_Tablet;
    std::memset(&g_Tablet, 0, sizeof(g_Tablet));
    // Zeroing wiped the queue size too; it has to be set again before a test opens the driver,
    // which is expected to ask for this size.
    g_Tablet.queueSize = kTabletQueueSize;
  }
  void TearDown() override {
    // Closes while the test's own g_Tablet and seam are still in place. This also runs after tests
    // that closed the tablet themselves or never got it open.
    TabletCloseDriver();
    g_Tablet = saved_;
    g_Input.SetSeam(previous_);
  }
  // A failed ASSERT marks the test as failed but returns from this helper alone; the calling test
  // goes on.
  void OpenFake() { ASSERT_EQ(TabletOpenDriver(kFake, nullptr, 640, 480), 1); }

  const InputSeam* previous_ = nullptr;
  TabletState saved_ = {};
};

TEST_F(Tablet, OpensTheSystemContextForThePacketsItReads) {
  OpenFake();
  EXPECT_TRUE(TabletIsOpen());
  EXPECT_STREQ(g_fake.opened.name, kTabletContextName);
  EXPECT_EQ(g_fake.opened.pktData, 0x1DE0u);
  EXPECT_EQ(g_fake.opened.moveMask, 0x1DE0u);
  EXPECT_EQ(g_fake.opened.pktMode, 0u);
  EXPECT_EQ(g_fake.opened.btnUpMask, 0x3u);
  EXPECT_EQ(g_fake.opened.outExtX, 640);
  // The height goes in negated; in Wintab a negative extent reverses the axis.
  EXPECT_EQ(g_fake.opened.outExtY, -480);
  EXPECT_EQ(g_fake.queueSize, kTabletQueueSize);
  EXPECT_EQ(g_Tablet.tangentMax, 500);
  TabletCloseDriver();
  EXPECT_FALSE(TabletIsOpen());
  EXPECT_EQ(g_fake.closed, 1);
}

// The causes are tried one at a time, the earlier switch being set back before the next attempt,
// so that a refusal can only come from the cause at hand.
TEST_F(Tablet, AMissingServiceContextOrEntryPointLeavesItClosed) {
  g_fake.service = 0;
  EXPECT_EQ(TabletOpenDriver(kFake, nullptr, 640, 480), 0);
  EXPECT_FALSE(TabletIsOpen());
  g_fake.service = 1;
  g_fake.openFails = 1;
  EXPECT_EQ(TabletOpenDriver(kFake, nullptr, 640, 480), 0);
  EXPECT_FALSE(TabletIsOpen());
  TabletDriver partial = kFake;
  partial.WTPacketsGet = nullptr;
  g_fake.openFails = 0;
  EXPECT_EQ(TabletOpenDriver(partial, nullptr, 640, 480), 0);
  // Still 0 after three attempts: OpenCtx counts an open only when it hands out a context.
  EXPECT_EQ(g_fake.open, 0);
  // Nothing is read from a closed tablet.
  int p = -1, alt = -1;
  EXPECT_EQ(TabletReadPacket(&p, &alt, nullptr, nullptr, 0), 0);
  EXPECT_EQ(p, 0);
}

TEST_F(Tablet, PacketsGivePressuresOverTheAxisAndEmptyTheQueue) {
  OpenFake();
  struct Case {
    std::vector<TabletPacket> packets;
    // Pressure is scaled from 0..1023 to 0..255 and cut, not rounded: 512 * 255 / 1023 is 127.6
    // and gives 127, while 2046 gives 510.
    int pressure, altitude;
  } cases[] = {
      {{Packet(1023)}, 255, 900},
      {{Packet(0)}, 0, 900},
      {{Packet(512, 1, -900)}, 127, -900},
      // The first packet with a button down counts; the altitude is the newest's.
      {{Packet(100, 0), Packet(1023, 1), Packet(10, 1, -300)}, 255, -300},
      // A driver past its axis is kept beyond 255 for the users to clamp.
      {{Packet(2046)}, 510, 900},
  };
  for (const Case& c : cases) {
    g_fake.queue.assign(c.packets.begin(), c.packets.end());
    int p = -1, alt = 0, az = 0, tan = 0;
    ASSERT_EQ(TabletReadPacket(&p, &alt, &az, &tan, 0), 1);
    EXPECT_EQ(p, c.pressure);
    EXPECT_EQ(alt, c.altitude);
    EXPECT_EQ(az, 450);
    // The axis maximum 500 less the packet's 100.
    EXPECT_EQ(tan, 400);
    EXPECT_TRUE(g_fake.queue.empty());
  }
  // With the button up a packet reads no pressure.
  g_left = 0;
  // The same packet gave 255 above, and its own button bit is still set. The 0 therefore comes
  // from the button that the input seam reports; the read still returns 1 because a packet
  // arrived.
  g_fake.queue.assign({Packet(1023)});
  int p = -1;
  EXPECT_EQ(TabletReadPacket(&p, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(p, 0);
}

TEST_F(Tablet, WithoutPacketsTheLastPressureRepeatsAndFadesOnceLifted) {
  OpenFake();
  g_fake.queue.assign({Packet(1023, 1, -900)});
  int p = 0, alt = 0;
  ASSERT_EQ(TabletReadPacket(&p, &alt, nullptr, nullptr, 0), 1);
  // The queue is empty now, so the call returns 0 yet still fills in the last pressure and
  // altitude.
  EXPECT_EQ(TabletReadPacket(&p, &alt, nullptr, nullptr, 0), 0);
  EXPECT_EQ(p, 255);  // held while the button is down
  EXPECT_EQ(alt, -900);
  EXPECT_EQ(TabletReadPacket(&p, &alt, nullptr, nullptr, 0), 0);
  EXPECT_EQ(p, 255);
  g_left = 0;
  // The first read after the lift still gives the full value, then each read takes off one. The
  // clock never moves here, so the fade goes by reads and not by time.
  for (int want : {255, 254, 253}) {
    EXPECT_EQ(TabletReadPacket(&p, &alt, nullptr, nullptr, 0), 0);
    EXPECT_EQ(p, want);
  }
  // A restart forgets them.
  EXPECT_EQ(TabletReadPacket(&p, &alt, nullptr, nullptr, 1), 0);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(alt, 0);
}

TEST_F(Tablet, ThePressButtonRaisesTheBaseToThePressMark) {
  // Set ahead of the open, so that the driver answers with this mark from the first query on.
  g_fake.pressMark = 511;
  OpenFake();
  g_fake.queue.assign({Packet(767, 1)});  // button 0 is the pressure button
  int p = 0;
  ASSERT_EQ(TabletReadPacket(&p, nullptr, nullptr, nullptr, 0), 1);
  // 256 * 255 / 512 is 127.5, cut to 127: the mark counts as zero pressure and the axis maximum as
  // 255.
  EXPECT_EQ(p, (767 - 511) * 255 / (1023 - 511));
  g_fake.queue.assign({Packet(400, 2)});  // below the mark with the button up: from the minimum
  ASSERT_EQ(TabletReadPacket(&p, nullptr, nullptr, nullptr, 0), 1);
  // The base drops back to 0 but the divisor stays the span above the mark, 1023 - 511 = 512. So
  // 400 gives 199, where the full axis would give 99.
  EXPECT_EQ(p, 400 * 255 / 512);
}

TEST_F(Tablet, ThePressureIsTheMeanOfReadingsOfDifferentTicks) {
  OpenFake();
  auto read = [](uint32_t pressure) {
    g_fake.queue.assign({Packet(pressure)});
    int p = -1;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this lambda
    // returns an int.
    EXPECT_EQ(TabletPressure(&p, nullptr, nullptr, nullptr, 0), 1);
    return p;
  };
  g_fake.queue.assign({Packet(1023)});
  int p = 0;
  // The restart flag begins a new mean, with this 255 as its first reading.
  ASSERT_EQ(TabletPressure(&p, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_EQ(p, 255);
  EXPECT_EQ(read(0), 255);  // the same tick: not counted
  ++g_clock;
  EXPECT_EQ(read(0), 128);  // (255 + 0 + 1) / 2
  ++g_clock;
  EXPECT_EQ(read(0), 85);
  ++g_clock;
  // Four readings, 255 and three zeros: 63.75 rounds to 64. The next tick pushes out the 255, so
  // the mean covers four readings at most.
  EXPECT_EQ(read(0), 64);
  ++g_clock;
  EXPECT_EQ(read(0), 0);  // the oldest reading dropped
  // Without a reading the pressure is 0.
  EXPECT_EQ(TabletPressure(&p, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(p, 0);
}

// Works on the global setting without the fixture, so it saves and restores the setting itself.
TEST(TabletCurve, BuiltFromItsMiddleValueWithinBounds) {
  const int32_t saved = g_EnvData.tabletCurve;
  struct Case {
    // Bounds for the curve at index 128. They allow one below the chosen value, which is first
    // held to 16..200: 5 builds the same curve as 16, and 9999 the same as 200.
    int value, at128lo, at128hi;
  } cases[] = {{128, 127, 128}, {70, 69, 70}, {200, 199, 200}, {16, 15, 16}, {5, 15, 16}, {9999, 199, 200}};
  for (const Case& c : cases) {
    g_EnvData.tabletCurve = c.value;
    TabletCurveBuild();
    EXPECT_EQ(g_Tablet.curve[0], 0) << c.value;
    EXPECT_EQ(g_Tablet.curve[255], 255) << c.value;
    EXPECT_GE(g_Tablet.curve[128], c.at128lo) << c.value;
    EXPECT_LE(g_Tablet.curve[128], c.at128hi) << c.value;
    // The curve must never fall, or pressing harder could give a lighter stroke.
    for (int i = 1; i < 256; ++i) ASSERT_GE(g_Tablet.curve[i], g_Tablet.curve[i - 1]) << c.value;
  }
  g_EnvData.tabletCurve = 128;
  TabletCurveBuild();
  // A middle value of 128 gives nearly a straight line, each entry within one of its index.
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(g_Tablet.curve[i], i, 1);
  g_EnvData.tabletCurve = saved;
}

TEST(TabletCurve, StepsAndDragsStayWithinBounds) {
  struct Case {
    // A step adds the delta and stops at the bounds: 195 + 10 would be 205 and becomes 200.
    int value, delta, want;
  } steps[] = {{195, 10, 200}, {20, -10, 16}, {128, 10, 138}, {16, -10, 16}, {200, 10, 200}};
  for (const Case& c : steps) EXPECT_EQ(TabletCurveStep(c.value, c.delta), c.want);
  struct Drag {
    // One pixel of rise is worth 10: 3 pixels take 128 to 158, and -5 take it to 78. The huge
    // drags check that the result stops at 200 and 16.
    int start, rise, want;
  } drags[] = {{128, 3, 158}, {128, -5, 78}, {128, 100000, 200}, {128, -100000, 16}, {128, 0, 128}};
  for (const Drag& d : drags) EXPECT_EQ(TabletCurveDragValue(d.start, d.rise), d.want);
  int x = 0, y = 0;
  // The plot's y runs downwards, so the highest value lands on row 0 and the lowest on row 47 of
  // 48.
  TabletCurvePlotPoint(255, 255, 64, 48, &x, &y);
  EXPECT_EQ(x, 63);
  EXPECT_EQ(y, 0);
  TabletCurvePlotPoint(0, 0, 64, 48, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 47);
}

TEST(PenScriptFile, LinesGivePressureAndEndClampedTheLastRepeating) {
  // The comment line and the x line give no reading. A missing altitude becomes 900, leading
  // blanks and a carriage return do no harm, and values are held to 0..1023 and -900..900. The
  // length leaves out the closing null.
  const char text[] = "# pen script\n1023\n512 -900\r\n  99999 5000\nx\n-4 -99999\n";
  PenScript script(PenScriptParse(text, sizeof(text) - 1));
  struct Want {
    // Four lines give readings; the fifth entry checks that the last one repeats.
    int32_t pressure, altitude;
  } wants[] = {{1023, 900}, {512, -900}, {1023, 900}, {0, -900}, {0, -900}};
  for (const Want& w : wants) {
    const PenReading r = script.Next();
    EXPECT_EQ(r.pressure, w.pressure);
    EXPECT_EQ(r.altitude, w.altitude);
  }
  PenScript none(PenScriptParse("", 0));
  EXPECT_EQ(none.Next().pressure, kPenPressureMax);
}

#ifdef _WIN32
// The driver library of the test rig, loaded as the program loads it, with
// the pen script naming the pressure; the button is the test seam's.
TEST_F(Tablet, TheRigDriverReportsTheScriptedPen) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string dll(path);
  // Cuts off the program's file name, then two folder levels, before the driver's own path is
  // added.
  dll = dll.substr(0, dll.find_last_of("\\/"));
  dll = dll.substr(0, dll.find_last_of("\\/"));
  dll = dll.substr(0, dll.find_last_of("\\/")) + "\\wintab\\wintab32.dll";
  char script[MAX_PATH];
  GetTempPathA(sizeof(script), script);
  std::strcat(script, "lumivo_pen_script.txt");
  FILE* f = std::fopen(script, "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("512 -900\n", f);
  std::fclose(f);
  // Set before the library loads, since a library with its own C runtime may take its copy of the
  // environment at that moment.
  SetEnvironmentVariableA("LUMIVO_WINTAB_SCRIPT", script);
  HMODULE lib = LoadLibraryA(dll.c_str());
  ASSERT_NE(lib, nullptr) << dll;
  TabletDriver d = {};
  // The cast takes its type from the slot passed in. A name that is not exported leaves null
  // there, which the check after the last call catches.
  auto resolve = [&](const char* name, auto* fn) {
    *fn = reinterpret_cast<std::remove_pointer_t<decltype(fn)>>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
  };
  resolve("WTInfoA", &d.WTInfoA);
  resolve("WTOpenA", &d.WTOpenA);
  resolve("WTClose", &d.WTClose);
  resolve("WTQueueSizeSet", &d.WTQueueSizeSet);
  resolve("WTPacketsGet", &d.WTPacketsGet);
  resolve("WTEnable", &d.WTEnable);
  resolve("WTGetA", &d.WTGetA);
  resolve("WTOverlap", &d.WTOverlap);
  ASSERT_TRUE(d.WTInfoA && d.WTOpenA && d.WTClose && d.WTQueueSizeSet && d.WTPacketsGet && d.WTEnable && d.WTGetA && d.WTOverlap);
  ASSERT_NE(d.WTInfoA(0, 0, nullptr), 0u);
  ASSERT_EQ(TabletOpenDriver(d, nullptr, 640, 480), 1);
  int p = 0, alt = 0;
  // The rig's driver reads the real button, up here: no pressure on the tip.
  EXPECT_EQ(TabletReadPacket(&p, &alt, nullptr, nullptr, 1), 1);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(alt, -900);
  // Closed here and not left to TearDown, which runs only after the library has been unloaded and
  // its functions are gone.
  TabletCloseDriver();
  FreeLibrary(lib);
  // A null value removes the variable, so later tests in this process do not see the script.
  SetEnvironmentVariableA("LUMIVO_WINTAB_SCRIPT", nullptr);
  std::remove(script);
}
#endif

}  // namespace
