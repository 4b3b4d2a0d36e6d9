/*
 * Talks to the pen driver through a table of entry points and turns its packets into pressure
 * values. Everything lives in g_Tablet: TabletOpenDriver has to set up the driver, context and
 * packet buffer before a reading can succeed. TabletReadPacket fetches what is queued, lets
 * TabletCursorInfo adjust the scale when the cursor changes, and scales one packet; TabletPressure
 * smooths those values over a short ring. The curve functions are separate and depend only on the
 * stored curve setting and its limits.
 */
#include "tools/tablet/tablet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/model/app_state.h"
#include "tools/input/input.h"

TabletState g_Tablet = {};

namespace {

// A driver writes the records of its information calls into the caller's
// buffer by its own idea of their size; every buffer handed to it has room
// to spare.
constexpr size_t kInfoRoom = 512;
// A reading beyond the axis is kept, but far from overflowing the sum of
// the ring.
constexpr int64_t kPressureCap = 1 << 24;
constexpr uint32_t kPacketData = TABLET_PACKET_DATA;

union InfoBuffer {
  WtLogContext context;
  WtAxis axes[3];
  uint8_t bytes[kInfoRoom];
  uint32_t words[kInfoRoom / 4];
};

const TabletDriver& Driver() { return g_Tablet.driver; }

// Lets callers pass null for a value they do not want.
void Put(int* out, int value) {
  if (out) *out = value;
}

// The axis of a device; false when the driver does not answer.
bool DeviceAxis(uint32_t device, uint32_t index, WtAxis* axis, int count = 1) {
  // On failure the caller's axis keeps what it held. The buffer has three axes, so count must not
  // exceed 3.
  InfoBuffer info = {};
  if (!Driver().WTInfoA(WTI_DEVICES + device, index, &info)) return false;
  std::memcpy(axis, info.axes, sizeof(WtAxis) * static_cast<size_t>(count));
  return true;
}

// WTEnable is not required, as no function here calls it.
bool DriverComplete(const TabletDriver& d) {
  return d.WTInfoA && d.WTOpenA && d.WTClose && d.WTQueueSizeSet && d.WTPacketsGet && d.WTGetA && d.WTOverlap;
}

}  // namespace

int32_t TabletIsOpen() { return g_Tablet.state == kTabletOpen && g_Tablet.context ? 1 : 0; }

int32_t TabletOpenDriver(const TabletDriver& driver, WtWindow window, int screenWidth, int screenHeight) {
  TabletState& t = g_Tablet;
  // Marked closed first, so an early return leaves TabletIsOpen at 0.
  t.state = kTabletClosed;
  t.context = nullptr;
  t.driver = driver;
  if (t.queueSize <= 0) t.queueSize = kTabletQueueSize;
  if (!DriverComplete(driver)) return 0;
  std::free(t.packets);
  t.packets = static_cast<TabletPacket*>(std::calloc(static_cast<size_t>(t.queueSize), sizeof(TabletPacket)));
  if (!t.packets) return 0;
  // With no buffer and category 0, this call only asks whether the driver is present and working.
  if (!driver.WTInfoA(0, 0, nullptr)) {
    TabletCloseDriver();
    return 0;
  }
  t.state = kTabletOpen;

  InfoBuffer info = {};
  driver.WTInfoA(WTI_DEFSYSCTX, 0, &info);
  WtLogContext context = info.context;
  std::memset(context.name, 0, sizeof(context.name));
  std::memcpy(context.name, kTabletContextName, sizeof(kTabletContextName));
  // Selects the fields of a packet, so it must match the layout of TabletPacket. The move mask
  // makes a change in one of these fields produce a packet, and mode 0 asks for absolute values.
  context.pktData = kPacketData;
  context.moveMask = kPacketData;
  context.pktMode = 0;
  // Releases are reported for the same buttons as presses.
  context.btnUpMask = context.btnDnMask;
  context.outOrgX = context.outOrgY = 0;
  context.outExtX = screenWidth;
  // The driver counts y upwards and the screen downwards; the negative extent flips the axis.
  context.outExtY = -screenHeight;
  t.context = driver.WTOpenA(window, &context, 1);
  if (!t.context) {
    TabletCloseDriver();
    return 0;
  }
  driver.WTQueueSizeSet(t.context, t.queueSize);

  WtAxis normal = {}, tangent = {}, orientation[3] = {};
  DeviceAxis(0, DVC_NPRESSURE, &normal);
  DeviceAxis(0, DVC_TPRESSURE, &tangent);
  DeviceAxis(0, DVC_ORIENTATION, orientation, 3);
  t.pressureMin = normal.min;
  t.pressMark = normal.min;
  // At least 1, because readings are divided by it; a driver that gives no axis leaves both ends
  // at 0.
  t.pressureRange = std::max(1, normal.max - normal.min);
  t.tangentMin = tangent.min;
  t.tangentMax = tangent.max;
  t.azimuthMin = orientation[0].min;
  t.azimuthMax = orientation[0].max;
  t.altitudeMin = orientation[1].min;
  t.altitudeMax = orientation[1].max;
  t.pressureButton = -1;
  t.cursor = 0;
  t.lastCursor = -1;  // the first packet reads its cursor's data
  t.lastPressure = t.lastAltitude = 0;
  t.ringCount = t.ringSum = 0;
  return 1;
}

void TabletCloseDriver() {
  TabletState& t = g_Tablet;
  // The context is closed before its handle is forgotten. A second call finds both pointers null
  // and does no harm, so failed openings can end here too.
  if (t.context && t.driver.WTClose) t.driver.WTClose(t.context);
  t.context = nullptr;
  std::free(t.packets);
  t.packets = nullptr;
  t.state = kTabletClosed;
}

void TabletCursorInfo() {
  if (!TabletIsOpen()) return;
  TabletState& t = g_Tablet;
  const TabletDriver& d = t.driver;
  const uint32_t category = WTI_CURSORS + static_cast<uint32_t>(t.cursor);
  InfoBuffer button = {}, map = {};
  t.pressureButton = -1;
  if (d.WTInfoA(category, CSR_NPBUTTON, &button)) {
    t.pressureButton = button.bytes[0];
    const uint32_t mapped = d.WTInfoA(category, CSR_BUTTONMAP, &map);
    // The driver's map turns the physical button into the logical one that packets report: button
    // 1 with a map of 0, 2, 1 becomes 2. A number beyond the returned map stays as it is.
    if (static_cast<uint32_t>(t.pressureButton) < std::min<uint32_t>(mapped, kInfoRoom))
      t.pressureButton = map.bytes[t.pressureButton];
  }
  int32_t axisMax = t.pressureMin + t.pressureRange;
  WtLogContext context = {};
  InfoBuffer own = {};
  if (d.WTGetA(t.context, &own.context)) {
    context = own.context;
    WtAxis normal = {};
    // The context may belong to another device than device 0, whose axis was read at opening.
    if (DeviceAxis(context.device, DVC_NPRESSURE, &normal)) {
      t.pressureMin = normal.min;
      axisMax = normal.max;
    }
  }
  InfoBuffer marks = {};
  // The reply is a pair, the release mark and then the press mark; the second is taken.
  if (d.WTInfoA(category, CSR_NPBTNMARKS, &marks)) t.pressMark = static_cast<int32_t>(marks.words[1]);
  // The range runs from the press mark to the end of the axis: 1023 with a mark of 23 gives 1000.
  t.pressureRange = static_cast<int32_t>(std::max<int64_t>(1, static_cast<int64_t>(axisMax) - t.pressMark));
  t.lastCursor = t.cursor;
}

int32_t TabletReadPacket(int* pressure, int* altitude, int* azimuth, int* tangent, int restart) {
  TabletState& t = g_Tablet;
  if (!TabletIsOpen() || !t.packets) {
    Put(pressure, 0);
    Put(altitude, 0);
    return 0;
  }
  if (restart) t.lastPressure = t.lastAltitude = 0;
  const TabletDriver& d = t.driver;
  d.WTOverlap(t.context, 1);
  const int n = std::min<int>(d.WTPacketsGet(t.context, t.queueSize, t.packets), t.queueSize);
  if (n <= 0) {
    // Without packets the last reading is repeated although the result is 0. While the button is
    // up it sinks by 1 per call, after the value is handed out: 40, then 39.
    Put(pressure, t.lastPressure);
    Put(altitude, t.lastAltitude);
    if (!g_Input.InputLButton() && t.lastPressure > 0) --t.lastPressure;
    return 0;
  }
  // Pressure comes from the first packet with a button down, or the oldest if there is none;
  // altitude and azimuth come from the newest.
  int picked = 0;
  for (int i = 0; i < n; ++i)
    if (t.packets[i].buttons) {
      picked = i;
      break;
    }
  const TabletPacket& packet = t.packets[picked];
  const TabletPacket& newest = t.packets[n - 1];
  Put(altitude, newest.altitude);
  Put(azimuth, newest.azimuth);
  Put(tangent, static_cast<int>(static_cast<int64_t>(t.tangentMax) - packet.tangentPressure));
  t.cursor = static_cast<int32_t>(packet.cursor);
  // Has to run before the scaling below, which uses the pressure button, mark and range it sets.
  if (t.cursor != t.lastCursor) TabletCursorInfo();

  const bool pressed = t.pressureButton >= 0 && t.pressureButton < 32 && ((packet.buttons >> t.pressureButton) & 1u);
  const int64_t base = pressed ? t.pressMark : t.pressureMin;
  const int64_t above = static_cast<int64_t>(packet.normalPressure) - base;
  // With a mark of 23 and a range of 1000, a pressed reading of 523 gives 500 * 255 / 1000 = 127.
  // Below the base it is 0; above the range it may exceed 255.
  int p = above < 0 ? 0 : static_cast<int>(std::min(kPressureCap, above * 255 / std::max(1, t.pressureRange)));
  if (!g_Input.InputLButton()) p = 0;
  t.lastPressure = p;
  t.lastAltitude = newest.altitude;
  Put(pressure, p);
  // A null buffer discards the packets that arrived meanwhile, so the next call sees only newer
  // ones.
  d.WTPacketsGet(t.context, t.queueSize, nullptr);
  return 1;
}

int32_t TabletPressure(int* pressure, int* altitude, int* azimuth, int* tangent, int restart) {
  TabletState& t = g_Tablet;
  int reading = 0;
  if (!TabletReadPacket(&reading, altitude, azimuth, tangent, restart)) {
    // Overrides the repeated reading that TabletReadPacket gives without packets.
    Put(pressure, 0);
    return 0;
  }
  const uint32_t now = g_Input.Tick();
  if (restart || t.ringCount <= 0) {
    std::memset(t.ring, 0, sizeof(t.ring));
    t.ring[0] = reading;
    t.ringCount = 1;
    t.ringSum = reading;
    t.ringTick = now;
  } else if (now != t.ringTick) {
    // The ring takes one reading per tick; further calls in the same tick return the same mean.
    // Once full, the oldest leaves the sum before the ring is shifted over it.
    if (t.ringCount < kTabletRing) {
      t.ring[t.ringCount++] = reading;
    } else {
      t.ringSum -= t.ring[0];
      std::memmove(t.ring, t.ring + 1, sizeof(t.ring[0]) * (kTabletRing - 1));
      t.ring[kTabletRing - 1] = reading;
    }
    t.ringSum += reading;
    t.ringTick = now;
  }
  // Rounded to nearest: 100 and 101 give (201 + 1) / 2 = 101. The count is at least 1 here.
  Put(pressure, (t.ringSum + t.ringCount / 2) / t.ringCount);
  return 1;
}

void TabletCurveBuild() {
  const int v = std::clamp<int32_t>(g_EnvData.tabletCurve, kTabletCurveMin, kTabletCurveMax);
  // The exponent makes the curve pass through the setting at input 128. A setting of 128 gives
  // exponent 1, a straight line; 64 gives about 2, so light pressure counts for less.
  const double g = std::log(v / 255.0) / std::log(128.0 / 255.0);
  for (int i = 0; i < 256; ++i)
    g_Tablet.curve[i] = std::clamp(static_cast<int>(255.0 * std::pow(i / 255.0, g)), 0, 255);
}

int TabletCurveStep(int value, int delta) {
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) + delta, kTabletCurveMin, kTabletCurveMax));
}

// Ten steps per pixel: from 128, a rise of 3 gives 158, within the limits.
int TabletCurveDragValue(int start, int rise) {
  return static_cast<int>(
      std::clamp<int64_t>(static_cast<int64_t>(start) + static_cast<int64_t>(rise) * 10, kTabletCurveMin, kTabletCurveMax));
}

// Value 0 lands on the bottom row h - 1 and 255 on row 0; i = 255 reaches the last column w - 1.
void TabletCurvePlotPoint(int i, int value, int w, int h, int* x, int* y) {
  *x = i * (w - 1) / 255;
  *y = h - value * (h - 1) / 255 - 1;
}
