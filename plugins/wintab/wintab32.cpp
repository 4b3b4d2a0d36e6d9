// A pen-tablet driver library for machines without a tablet: one system
// cursor context whose packets are the mouse's, with the pressure and the
// pen's end from the pen script (pen_script.h). It answers the information
// calls for one device with one cursor (the pen tip) and queues no packets
// of its own: each read makes one packet of the cursor as it is then.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "pen_script.h"
#include "tools/tablet/wintab_abi.h"

namespace {

constexpr int32_t kTabletExtent = 32767;
constexpr int32_t kTangentMax = 1023;
constexpr int32_t kAzimuthMax = 3599;
constexpr int32_t kQueueMax = 128;
constexpr char kDeviceName[] = "Lumivo scripted pen";

struct Context {
  WtWindow window;
  WtLogContext log;
  int32_t queue;
  int32_t enabled;
};

// Doubles as the only valid handle: WTOpenA returns this pointer and Open compares against it.
Context* g_open = nullptr;  // the one context that may be open
std::unique_ptr<PenScript> g_script;

// Reads the script once, at the first packet, and keeps it for the life of the library, so its
// position carries on when a context is closed and opened again. If the variable is unset or the
// file cannot be read, the list stays empty and PenScript falls back to full pressure.
PenScript& Script() {
  if (!g_script) {
    std::vector<PenReading> lines;
    char path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("LUMIVO_WINTAB_SCRIPT", path, sizeof(path));
    // For a path that does not fit, the call returns the size it needs, which is not below
    // sizeof(path), so such a path is ignored.
    if (n > 0 && n < sizeof(path)) {
      HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        char text[65536];
        DWORD got = 0;
        // One read fills at most 65536 bytes; script text beyond that is not used. The length is
        // passed along because the buffer has no terminating zero.
        if (ReadFile(file, text, sizeof(text), &got, nullptr)) lines = PenScriptParse(text, got);
        CloseHandle(file);
      }
    }
    g_script = std::make_unique<PenScript>(std::move(lines));
  }
  return *g_script;
}

WtLogContext DefaultContext() {
  WtLogContext c = {};
  std::strcpy(c.name, "System");
  c.options = CXO_SYSTEM;
  c.pktRate = 100;
  c.pktData = TABLET_PACKET_DATA;
  c.moveMask = TABLET_PACKET_DATA;
  c.btnDnMask = c.btnUpMask = 0xFFFFFFFFu;
  c.inExtX = c.inExtY = kTabletExtent;
  c.outExtX = GetSystemMetrics(SM_CXSCREEN);
  // Negative because tablet y grows upwards while screen y grows downwards; the system extent
  // below keeps the positive height.
  c.outExtY = -GetSystemMetrics(SM_CYSCREEN);
  c.sensX = c.sensY = c.sensZ = 0x10000;
  c.sysMode = 0;
  c.sysExtX = c.outExtX;
  c.sysExtY = GetSystemMetrics(SM_CYSCREEN);
  c.sysSensX = c.sysSensY = 0x10000;
  return c;
}

// A null out only asks for the size, so a caller can learn how much room to provide before it
// fetches the data. The caller's buffer must hold size bytes, as its length is not known here.
uint32_t Copy(void* out, const void* data, uint32_t size) {
  if (out) std::memcpy(out, data, size);
  return size;
}

uint32_t Axis(void* out, int32_t min, int32_t max) {
  const WtAxis a = {min, max, 0, 0};
  return Copy(out, &a, sizeof(a));
}

uint32_t DeviceInfo(uint32_t index, void* out) {
  switch (index) {
    // Index 0 writes nothing and gives the size of the orientation answer, three axes.
    case 0: return sizeof(WtAxis) * 3;
    case DVC_NAME: return Copy(out, kDeviceName, sizeof(kDeviceName));
    case DVC_NCSRTYPES: { const uint32_t one = 1; return Copy(out, &one, 4); }
    case DVC_FIRSTCSR: { const uint32_t zero = 0; return Copy(out, &zero, 4); }
    case DVC_PKTDATA: { const uint32_t bits = TABLET_PACKET_DATA; return Copy(out, &bits, 4); }
    case DVC_X: case DVC_Y: return Axis(out, 0, kTabletExtent);
    case DVC_NPRESSURE: return Axis(out, 0, kPenPressureMax);
    case DVC_TPRESSURE: return Axis(out, 0, kTangentMax);
    case DVC_ORIENTATION: {
      // The altitude axis runs from -900 to 900 so that the eraser end, reported below 0, lies
      // inside it.
      const WtAxis axes[3] = {{0, kAzimuthMax, 0, 0}, {-kPenAltitudeUp, kPenAltitudeUp, 0, 0}, {0, kAzimuthMax, 0, 0}};
      return Copy(out, axes, sizeof(axes));
    }
    default: return 0;
  }
}

uint32_t CursorInfo(uint32_t cursor, uint32_t index, void* out) {
  if (cursor != 0) return 0;
  switch (index) {
    // 15 letters and the terminating zero make the 16 bytes.
    case CSR_NAME: return Copy(out, "Pressure Stylus", 16);
    case CSR_ACTIVE: { const uint32_t yes = 1; return Copy(out, &yes, 4); }
    case CSR_BUTTONS: { const uint8_t two = 2; return Copy(out, &two, 1); }
    case CSR_BUTTONMAP: {
      uint8_t map[32];
      // Each button maps to its own number.
      for (int i = 0; i < 32; ++i) map[i] = static_cast<uint8_t>(i);
      return Copy(out, map, sizeof(map));
    }
    case CSR_NPBUTTON: { const uint8_t tip = 0; return Copy(out, &tip, 1); }
    case CSR_NPBTNMARKS: { const uint32_t marks[2] = {0, 0}; return Copy(out, marks, sizeof(marks)); }
    default: return 0;
  }
}

// Every call that takes a handle goes through here: a null, closed or foreign handle gives null
// and is never dereferenced, since it is only compared.
Context* Open(WtContext context) {
  return context && context == g_open ? g_open : nullptr;
}

// The packet of the cursor as it is now.
TabletPacket Now() {
  TabletPacket p = {};
  POINT at = {0, 0};
  GetCursorPos(&at);
  p.cursor = 0;
  // The high bit tells that the button is down at this moment; the other bits are ignored.
  const bool down = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
  p.buttons = down ? 1u : 0u;
  p.x = at.x;
  p.y = at.y;
  const PenReading r = Script().Next();
  p.normalPressure = down ? static_cast<uint32_t>(r.pressure) : 0u;
  p.tangentPressure = 0;
  p.azimuth = 0;
  p.altitude = r.altitude;
  return p;
}

}  // namespace

extern "C" {

uint32_t WT_API WTInfoA(uint32_t category, uint32_t index, void* output) {
  if (category == 0) return sizeof(WtLogContext);
  if (category == WTI_INTERFACE) {
    const uint32_t one = 1;
    const uint16_t version = 0x0104;
    switch (index) {
      case IFC_SPECVERSION: case IFC_IMPLVERSION: return Copy(output, &version, 2);
      case IFC_NDEVICES: case IFC_NCURSORS: return Copy(output, &one, 4);
      default: return 0;
    }
  }
  if (category == WTI_DEFCONTEXT || category == WTI_DEFSYSCTX) {
    const WtLogContext c = DefaultContext();
    return Copy(output, &c, sizeof(c));
  }
  if (category == WTI_DEVICES) return DeviceInfo(index, output);
  // Categories from WTI_CURSORS on number the cursors: WTI_CURSORS + 1 asks for cursor 1, which
  // CursorInfo answers with 0, as only cursor 0 exists.
  if (category >= WTI_CURSORS && category < WTI_CURSORS + 100) return CursorInfo(category - WTI_CURSORS, index, output);
  return 0;
}

// Refused while another context is open, until WTClose frees it. The caller's context is copied,
// so later changes to that structure have no effect here.
WtContext WT_API WTOpenA(WtWindow window, WtLogContext* context, int32_t enable) {
  if (!context || g_open) return nullptr;
  Context* c = static_cast<Context*>(std::calloc(1, sizeof(Context)));
  if (!c) return nullptr;
  c->window = window;
  c->log = *context;
  c->queue = 8;
  c->enabled = enable ? 1 : 0;
  g_open = c;
  return c;
}

int32_t WT_API WTClose(WtContext context) {
  Context* c = Open(context);
  if (!c) return 0;
  std::free(c);
  g_open = nullptr;
  return 1;
}

// The size is only checked and remembered; reads do not depend on it.
int32_t WT_API WTQueueSizeSet(WtContext context, int32_t packets) {
  Context* c = Open(context);
  if (!c || packets < 1 || packets > kQueueMax) return 0;
  c->queue = packets;
  return 1;
}

// Gives at most one packet whatever maxPackets allows: a request for 32 returns 1 and fills the
// first place only.
int32_t WT_API WTPacketsGet(WtContext context, int32_t maxPackets, void* packets) {
  Context* c = Open(context);
  // Without a buffer the queue is emptied: it holds nothing between reads.
  if (!c || !c->enabled || maxPackets < 1 || !packets) return 0;
  const TabletPacket p = Now();
  std::memcpy(packets, &p, sizeof(p));
  return 1;
}

// A disabled context stays open and keeps its handle; its reads return 0 and take no script line
// until it is enabled again.
int32_t WT_API WTEnable(WtContext context, int32_t enable) {
  Context* c = Open(context);
  if (!c) return 0;
  c->enabled = enable ? 1 : 0;
  return 1;
}

int32_t WT_API WTGetA(WtContext context, WtLogContext* out) {
  Context* c = Open(context);
  if (!c || !out) return 0;
  *out = c->log;
  return 1;
}

// With a single context there is no order to change, so this only confirms that the handle is
// open.
int32_t WT_API WTOverlap(WtContext context, int32_t) { return Open(context) ? 1 : 0; }

}  // extern "C"
