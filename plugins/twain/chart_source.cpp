// The colour-chart source: see chart_source.h.
#include "plugins/twain/chart_source.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "plugins/twain/chart.h"
#include "plugins/twain/chart_job.h"
#include "plugins/twain/chart_ui.h"

namespace {

// The TWAIN state numbers, with 0 for closed. Their order matters, as they are compared with >=
// and <: from kReady on, job holds a started image.
enum State { kClosed = 0, kOpen = 4, kEnabled = 5, kReady = 6, kTransferring = 7 };

// The whole state of the open source, so one application can use it at a time. settings are those
// for the next scan, while job has its own copy for the image in transfer.
struct Source {
  int state;
  TW_IDENTITY app;
  TW_UINT32 id;
  TW_UINT16 condition;
  TW_UINT16 mechanism;  // TWSX_
  HWND parent;          // where the events go
  int showUi;
  ChartMode mode;       // the test mode read at the enabling
  ChartSettings settings;
  int pending;          // images still to transfer
  ChartJob job;
};
Source g_source;

// The window message of the source's events, posted to the application's
// window: wParam the TWAIN message, lParam the source's Id.
UINT EventMessage() {
  // Registering the same text gives the same number throughout the system, so it is asked for once
  // and kept.
  static const UINT message = RegisterWindowMessageA("LumivoChartSourceEvent");
  return message;
}

// Posted instead of called, so the event arrives through the application's message loop and is
// recognised when the application hands the message to ProcessEvent.
void Post(TW_UINT16 twainMessage) {
  PostMessageA(g_source.parent, EventMessage(), twainMessage, static_cast<LPARAM>(g_source.id));
}

TW_UINT16 Fail(TW_UINT16 condition) {
  g_source.condition = condition;
  return TWRC_FAILURE;
}

// The job and the state must be ready before the post, as the application answers it with image
// calls. Runs once per scan; Pending starts the later images without a new event.
void StartImage() {
  ChartJobStart(&g_source.job, g_source.settings, g_source.mode);
  g_source.state = kReady;
  ChartUiBusy(1);
  Post(MSG_XFERREADY);
}

void OnScan(const ChartSettings& settings) {
  // A scan request during a transfer is ignored and cannot replace the running job.
  if (g_source.state != kEnabled) return;
  g_source.settings = settings;
  ChartSettingsSave(settings);
  g_source.pending = g_source.mode.images;
  StartImage();
}

void OnClose() {
  // Merely asks: the window and the state stay until the application disables the source.
  if (g_source.state >= kEnabled) Post(MSG_CLOSEDSREQ);
}

// A one-value container in global memory, which the application frees.
TW_UINT16 Answer(TW_CAPABILITY* cap, TW_UINT16 type, TW_UINT32 item) {
  // GHND memory is movable and zeroed, so it is locked for writing and handed over as an unlocked
  // handle.
  HGLOBAL container = GlobalAlloc(GHND, sizeof(TW_ONEVALUE));
  if (!container) return Fail(TWCC_LOWMEMORY);
  auto* one = static_cast<TW_ONEVALUE*>(GlobalLock(container));
  one->ItemType = type;
  one->Item = item;
  GlobalUnlock(container);
  cap->ConType = TWON_ONEVALUE;
  cap->hContainer = container;
  return TWRC_SUCCESS;
}

TW_UINT32 Fix32Item(int whole) {
  TW_FIX32 value = {static_cast<TW_INT16>(whole), 0};
  TW_UINT32 item = 0;
  // The container's item is a plain 32-bit field, so the fixed-point number goes in bit for bit:
  // 300 has whole part 300 and fraction 0.
  std::memcpy(&item, &value, sizeof(value));
  return item;
}

// The transfer mechanism alone can be set, and only before enabling. The three get messages share
// one answer, so the default is reported the same as the current value.
TW_UINT16 Capability(TW_UINT16 msg, TW_CAPABILITY* cap) {
  if (!cap) return Fail(TWCC_BADVALUE);
  if (msg == MSG_SET) {
    if (cap->Cap != ICAP_XFERMECH) return Fail(TWCC_BADCAP);
    if (g_source.state != kOpen) return Fail(TWCC_SEQERROR);
    HGLOBAL container = static_cast<HGLOBAL>(cap->hContainer);
    if (cap->ConType != TWON_ONEVALUE || !container || GlobalSize(container) < sizeof(TW_ONEVALUE))
      return Fail(TWCC_BADVALUE);
    const auto* one = static_cast<const TW_ONEVALUE*>(GlobalLock(container));
    if (!one) return Fail(TWCC_BADVALUE);
    const TW_UINT32 wanted = one->Item;
    GlobalUnlock(container);
    if (wanted != TWSX_MEMORY) return Fail(TWCC_BADVALUE);
    g_source.mechanism = TWSX_MEMORY;
    return TWRC_SUCCESS;
  }
  if (msg != MSG_GET && msg != MSG_GETCURRENT && msg != MSG_GETDEFAULT) return Fail(TWCC_BADPROTOCOL);
  // From kReady on the answers describe the image in transfer, before that the settings for the
  // next scan.
  const ChartSettings& s = g_source.state >= kReady ? g_source.job.settings : g_source.settings;
  switch (cap->Cap) {
    case ICAP_XFERMECH:
      return Answer(cap, TWTY_UINT16, g_source.mechanism);
    case ICAP_UNITS:
      return Answer(cap, TWTY_UINT16, TWUN_INCHES);
    case ICAP_PIXELFLAVOR:
      // Chocolate means that 0 is black, which matches the 1-bit chart's set bits for white.
      return Answer(cap, TWTY_UINT16, TWPF_CHOCOLATE);
    case ICAP_PIXELTYPE:
      return Answer(cap, TWTY_UINT16, static_cast<TW_UINT32>(s.type));
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
      return Answer(cap, TWTY_FIX32, Fix32Item(s.resolution));
    default:
      return Fail(TWCC_BADCAP);
  }
}

TW_UINT16 Enable(TW_USERINTERFACE* ui) {
  if (!ui) return Fail(TWCC_BADVALUE);
  if (g_source.state != kOpen) return Fail(TWCC_SEQERROR);
  char text[512] = "";
  // An unset variable gives n = 0 and leaves text empty, which parses as no test mode; one that is
  // too long gives the size it needs and is refused.
  const DWORD n = GetEnvironmentVariableA("LUMIVO_TWAIN_TEST", text, sizeof(text));
  if (n >= sizeof(text) || !ChartModeParse(text, &g_source.mode)) return Fail(TWCC_BADVALUE);
  g_source.settings = g_source.mode.hasSettings ? g_source.mode.settings : ChartSettingsLoad();
  g_source.parent = static_cast<HWND>(ui->hParent);
  g_source.showUi = ui->ShowUI ? 1 : 0;
  if (g_source.showUi) {
    const ChartUiEvents events = {OnScan, OnClose};
    if (!ChartUiOpen(g_source.parent, g_source.settings, events)) return Fail(TWCC_OPERATIONERROR);
    g_source.state = kEnabled;
    return TWRC_SUCCESS;
  }
  // Without the window the scan starts at once with the kept settings.
  g_source.state = kEnabled;
  g_source.pending = g_source.mode.images;
  StartImage();
  return TWRC_SUCCESS;
}

TW_UINT16 Disable() {
  // A running scan must first be ended through Pending, which brings the state back to kEnabled.
  if (g_source.state != kEnabled) return Fail(TWCC_SEQERROR);
  ChartUiClose();
  g_source.state = kOpen;
  return TWRC_SUCCESS;
}

TW_UINT16 ProcessEvent(TW_EVENT* event) {
  if (!event || !event->pEvent) return Fail(TWCC_BADVALUE);
  // Set first, so a message taken by the chart window alone carries no TWAIN event.
  event->TWMessage = MSG_NULL;
  MSG* message = static_cast<MSG*>(event->pEvent);
  // The registered number is shared, so the Id and the window tell whether the event is this
  // source's.
  if (message->message == EventMessage() && message->lParam == static_cast<LPARAM>(g_source.id) &&
      message->hwnd == g_source.parent) {
    event->TWMessage = static_cast<TW_UINT16>(message->wParam);
    return TWRC_DSEVENT;
  }
  if (g_source.showUi && ChartUiTakeMessage(message)) return TWRC_DSEVENT;
  return TWRC_NOTDSEVENT;
}

TW_UINT16 Pending(TW_UINT16 msg, TW_PENDINGXFERS* pending) {
  if (!pending) return Fail(TWCC_BADVALUE);
  if (msg == MSG_GET) {
    pending->Count = static_cast<TW_UINT16>(g_source.state >= kReady ? g_source.pending : 0);
    return TWRC_SUCCESS;
  }
  if (g_source.state != kReady && g_source.state != kTransferring) return Fail(TWCC_SEQERROR);
  if (msg == MSG_ENDXFER) {
    // With three images the counts reported are 2, 1 and 0: the first two start a new job in
    // kReady, the last returns to kEnabled. Ending is allowed from kReady too, which skips an
    // image without fetching it.
    --g_source.pending;
  } else if (msg == MSG_RESET) {
    g_source.pending = 0;
  } else {
    return Fail(TWCC_BADPROTOCOL);
  }
  pending->Count = static_cast<TW_UINT16>(g_source.pending);
  pending->EOJ = 0;
  if (g_source.pending > 0) {
    ChartJobStart(&g_source.job, g_source.settings, g_source.mode);
    g_source.state = kReady;
  } else {
    g_source.state = kEnabled;
    ChartUiBusy(0);
    // The last job is not restarted, so its closeAsked is still there; ChartJobStart would have
    // cleared it.
    if (g_source.job.closeAsked) Post(MSG_CLOSEDSREQ);
  }
  return TWRC_SUCCESS;
}

TW_UINT16 Strip(TW_IMAGEMEMXFER* strip) {
  if (!strip) return Fail(TWCC_BADVALUE);
  if (g_source.state != kReady && g_source.state != kTransferring) return Fail(TWCC_SEQERROR);
  // Opening selects native transfer, so the application has to set ICAP_XFERMECH to memory first.
  if (g_source.mechanism != TWSX_MEMORY) return Fail(TWCC_SEQERROR);
  // Set even if the strip then fails, so the image has to be ended through Pending either way.
  g_source.state = kTransferring;
  // A failing device asks to be closed once its transfer has ended.
  const TW_UINT16 rc = ChartJobStrip(&g_source.job, strip);
  if (rc == TWRC_FAILURE) g_source.condition = TWCC_OPERATIONERROR;
  return rc;
}

TW_UINT16 Palette(TW_PALETTE8* palette) {
  if (!palette) return Fail(TWCC_BADVALUE);
  const int type = g_source.state >= kReady ? g_source.job.settings.type : g_source.settings.type;
  // Just the 8-bit types have a table: for grey, entry i is (i, i, i); for palette pixels, the
  // colours that ChartIndex refers to.
  if (type != kChartPalette && type != kChartGray) return Fail(TWCC_BADPROTOCOL);
  palette->NumColors = 256;
  palette->PaletteType = type == kChartGray ? 0 : 1;
  for (int i = 0; i < 256; ++i) {
    const ChartRgb c = type == kChartGray ? ChartRgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                                     static_cast<uint8_t>(i)}
                                          : ChartPaletteEntry(i);
    palette->Colors[i] = {static_cast<TW_UINT8>(i), c.red, c.green, c.blue};
  }
  return TWRC_SUCCESS;
}

}  // namespace

void ChartSourceIdentity(TW_IDENTITY* id) {
  std::memset(id, 0, sizeof(*id));
  id->Version.MajorNum = 1;
  id->Version.MinorNum = 0;
  id->Version.Language = TWLG_USA;
  id->Version.Country = TWCY_USA;
  std::strcpy(id->Version.Info, "1.0");
  id->ProtocolMajor = 1;
  id->ProtocolMinor = 9;
  id->SupportedGroups = DG_CONTROL | DG_IMAGE;
  std::strcpy(id->Manufacturer, "Lumivo");
  std::strcpy(id->ProductFamily, "Lumivo Test Sources");
  std::strcpy(id->ProductName, "Lumivo Colour Chart");
}

TW_UINT16 ChartSourceOpen(const TW_IDENTITY& app, TW_UINT32 id) {
  if (g_source.state != kClosed) return Fail(TWCC_SEQERROR);
  g_source = Source{};
  g_source.app = app;
  g_source.id = id;
  g_source.mechanism = TWSX_NATIVE;
  // Loaded already here, so that capability questions before enabling have settings to report.
  g_source.settings = ChartSettingsLoad();
  g_source.state = kOpen;
  return TWRC_SUCCESS;
}

TW_UINT16 ChartSourceClose() {
  // An enabled source must be disabled first, which also closes its window.
  if (g_source.state != kOpen) return Fail(TWCC_SEQERROR);
  g_source.state = kClosed;
  return TWRC_SUCCESS;
}

int ChartSourceState() { return g_source.state; }

TW_UINT16 ChartSourceCondition() { return g_source.condition; }

// Picks a handler by group, data type and message. data is cast by dat alone, so the caller must
// pass the matching structure. The state checks for buffer setup and image information stand here,
// as both read a job that is started only from kReady on.
TW_UINT16 ChartSourceEntry(TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  if (g_source.state == kClosed) return Fail(TWCC_SEQERROR);
  g_source.condition = TWCC_SUCCESS;
  if (group == DG_CONTROL) {
    switch (dat) {
      case DAT_CAPABILITY:
        return Capability(msg, static_cast<TW_CAPABILITY*>(data));
      case DAT_EVENT:
        return msg == MSG_PROCESSEVENT ? ProcessEvent(static_cast<TW_EVENT*>(data)) : Fail(TWCC_BADPROTOCOL);
      case DAT_PENDINGXFERS:
        return Pending(msg, static_cast<TW_PENDINGXFERS*>(data));
      case DAT_SETUPMEMXFER:
        if (msg != MSG_GET || !data) return Fail(TWCC_BADPROTOCOL);
        if (g_source.state < kReady) return Fail(TWCC_SEQERROR);
        ChartJobSetup(g_source.job, static_cast<TW_SETUPMEMXFER*>(data));
        return TWRC_SUCCESS;
      case DAT_USERINTERFACE:
        if (msg == MSG_ENABLEDS) return Enable(static_cast<TW_USERINTERFACE*>(data));
        if (msg == MSG_DISABLEDS) return Disable();
        return Fail(TWCC_BADPROTOCOL);
      case DAT_STATUS:
        if (!data) return Fail(TWCC_BADVALUE);
        static_cast<TW_STATUS*>(data)->ConditionCode = g_source.condition;
        return TWRC_SUCCESS;
      default:
        return Fail(TWCC_BADPROTOCOL);
    }
  }
  if (group == DG_IMAGE) {
    switch (dat) {
      case DAT_IMAGEINFO:
        if (msg != MSG_GET || !data) return Fail(TWCC_BADPROTOCOL);
        if (g_source.state < kReady) return Fail(TWCC_SEQERROR);
        ChartJobInfo(g_source.job, static_cast<TW_IMAGEINFO*>(data));
        return TWRC_SUCCESS;
      case DAT_IMAGEMEMXFER:
        return msg == MSG_GET ? Strip(static_cast<TW_IMAGEMEMXFER*>(data)) : Fail(TWCC_BADPROTOCOL);
      case DAT_PALETTE8:
        return msg == MSG_GET ? Palette(static_cast<TW_PALETTE8*>(data)) : Fail(TWCC_BADPROTOCOL);
      default:
        return Fail(TWCC_BADPROTOCOL);
    }
  }
  return Fail(TWCC_BADPROTOCOL);
}
