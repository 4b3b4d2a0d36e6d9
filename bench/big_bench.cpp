// The largest picture the program takes, 30,000 by 30,000 pixels (a side may
// be given as the first argument for a quick run), through the commands of
// selection, correction, effect, geometry, compositing, the clipboard, the
// new canvases of a crop, a canvas size and a rotation, a decorated text
// committed through the decorated-text DLL, a save, the open dialog's
// preview and an open of the picture, and the large buffers, each once on
// the one canvas. Every command prints its seconds (big_<command>_s),
// whether its work was done, checked on a few pixels against the command's
// own arithmetic (big_<command>_ok, 1 or 0; a refusal that the command must
// give at this size counts as its work), the percentages it sent to the
// status bar (big_<command>_progress, codes 3, 4, 5 and 8) and the longest
// time it sent none (big_<command>_silent_s); the long ones (feather, lens,
// keystone, rotation) must send working percentages, or they fail. Then the
// number of commands, the number that failed and the peak working set. Grow
// and shrink run one pass (the dialog's amount is asked as 1), where the
// tools allow up to 50. A copy of the whole canvas, whose bitmap is larger
// than a clipboard block may be, is done when it is refused with the memory
// message and the clipboard keeps what it held.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/bench_curve.h"
#include "bench/bench_util.h"
#include "core/base/pmem_file.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/packed_dib.h"
#include "core/doc/canv_build.h"
#include "core/doc/new_canv_req.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/text_set.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/canvas/canvas_ops.h"
#include "effects/crct/brcont_model.h"
#include "effects/crct/crct_data.h"
#include "effects/crct/curve_lut.h"
#include "effects/crct/histg_model.h"
#include "effects/filter/filter_host.h"
#include "effects/filter/ooi_model.h"
#include "effects/filter/work_mix.h"
#include "effects/geometry/lens_model.h"
#include "effects/geometry/mix_calc.h"
#include "effects/geometry/quad_warp.h"
#include "effects/geometry/rotate_model.h"
#include "effects/geometry/trim_model.h"
#include "frame/controls/frame_windows.h"
#include "io/clip/clip.h"
#include "io/clip/clip_dib.h"
#include "io/plugin/plug_host.h"
#include "io/plugin/plug_registry.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tests/io/open_document.h"
#include "tools/paste/paste.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_commands.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"
#include "tools/select/sel_wand.h"
#include "tools/select/tool_frame_host.h"
#include "tools/text/sticker_block.h"
#include "tools/text/sticker_run.h"
#include "tools/text/text.h"

namespace {

int g_side = 30000;
int g_commands = 0, g_failed = 0;

void ReportInt(const char* name, long long value) {
  std::printf("%s=%lld\n", name, value);
  std::fflush(stdout);
}

// The status messages of the running command: the frame and the status bar
// are one window of the bench's own that takes them down.
struct StatusNote {
  int code;
  intptr_t value;
  double at;  // seconds into the command
};
std::vector<StatusNote> g_notes;
const Stopwatch* g_commandClock = nullptr;

LRESULT CALLBACK TakeStatus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER && g_commandClock)
    g_notes.push_back({LOWORD(wParam), static_cast<intptr_t>(lParam), g_commandClock->Seconds()});
  return DefWindowProcA(window, message, wParam, lParam);
}

bool MakeStatusTaker() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = TakeStatus;
  wc.lpszClassName = "BigBenchStatus";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  g_hStatusBar = g_hFrameWnd = window;
  return window != nullptr;
}

bool Percentage(int code) {
  return code == kStatusWorking || code == kStatusWorking2 || code == kStatusReading || code == kStatusWriting;
}

// Whether a command must show the user that it is working.
enum Length { kShort, kLong };

// Runs one command: its seconds, whether its work was done, the percentages
// it sent and its longest silence. A long command that sent no working
// percentage, or one outside 0..100, has failed.
void Command(const char* name, const std::function<bool()>& run, Length length = kShort) {
  g_notes.clear();
  Stopwatch clock;
  g_commandClock = &clock;
  bool ok = run();
  // What workers posted to the frame.
  MSG message;
  while (PeekMessageA(&message, g_hFrameWnd, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  const double seconds = clock.Seconds();
  g_commandClock = nullptr;
  int percentages = 0, working = 0;
  bool inRange = true;
  double last = 0, silent = 0;
  for (const StatusNote& n : g_notes) {
    silent = std::max(silent, n.at - last);
    last = n.at;
    if (!Percentage(n.code)) continue;
    ++percentages;
    if (n.code == kStatusWorking || n.code == kStatusWorking2) ++working;
    inRange = inRange && n.value >= 0 && n.value <= 100;
  }
  silent = std::max(silent, seconds - last);
  const bool shown = length == kShort || (working > 0 && inRange);
  const std::string prefix = std::string("big_") + name;
  Report((prefix + "_s").c_str(), seconds);
  ReportInt((prefix + "_ok").c_str(), ok && shown ? 1 : 0);
  ReportInt((prefix + "_progress").c_str(), percentages);
  Report((prefix + "_silent_s").c_str(), silent);
  if (!shown) std::fprintf(stderr, "big_bench: %s sent no working percentage\n", name);
  ok = ok && shown;
  ++g_commands;
  if (!ok) ++g_failed;
}

uint32_t Pixel(c_Vms* image, int x, int y) {
  uint32_t p = 0;
  g_Vms.VmsReadRow(image, y, x, x, &p);
  return p & 0x00FFFFFFu;
}

int Value(c_Vms* image, int x, int y) {
  uint8_t v = 0;
  g_Vms.VmsReadRow(image, y, x, x, &v);
  return v;
}

int Mask(CanvData* canvas, int x, int y) {
  uint8_t v = 0;
  SelMaskReadRow(canvas, y, x, x, &v);
  return v;
}

c_Vms* Colour(CanvData* canvas) { return canvas->planes[0][kPlaneColor].image; }
c_Vms* Alpha(CanvData* canvas) { return canvas->planes[0][kPlaneAlpha].image; }

void CommitBox(CanvData* canvas, int kind, int l, int t, int r, int b) {
  SelShape& s = canvas->selShapes[kSelWorking];
  s.kind = kind;
  s.left = l;
  s.top = t;
  s.right = r;
  s.bottom = b;
  s.count = 0;
  SelCommit(canvas, 0);
}

int OnePass(int) { return 1; }

// The decorated text drawn by the DLL beside the program, one folder up.
int DllSticker(int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  return StickerRun(nullptr, shadow, text, frame, backing);
}
void UseStickerBesideProgram() {
  char exe[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, exe, sizeof(exe));
  std::string folder(exe);
  folder.erase(folder.find_last_of('\\') + 1);
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s..\\", folder.c_str());
}

// The messages the commands show, which go here instead of a box.
std::vector<std::string> g_messages;
void TakeMessage(const char* text) { g_messages.push_back(text); }

// The new canvas a request describes, built as the new-canvas command
// builds it; null when it cannot be built.
CanvData* BuildCanvas(const NewCanvReq& req) {
  CanvData* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  if (!canvas) return nullptr;
  CanvLayerGeom layers[kLayerMax];
  CanvDataInit(canvas, nullptr, layers, NewCanvReqGeometry(req, layers));
  if (CanvBuildLayersFrom(canvas, req, CanvBuildEnv{}) != 1) {
    BenchFreeCanvas(canvas);
    return nullptr;
  }
  return canvas;
}

// Whether the colour and alpha of the new canvas at (x, y) are those of the
// source at (x + dx, y + dy), at a few points.
bool SameAs(CanvData* built, CanvData* source, int dx, int dy) {
  const int points[][2] = {{0, 0}, {built->width - 1, built->height - 1}, {built->width / 2, built->height / 3}};
  for (const auto& p : points)
    if (Pixel(Colour(built), p[0], p[1]) != Pixel(Colour(source), p[0] + dx, p[1] + dy) ||
        Value(Alpha(built), p[0], p[1]) != Value(Alpha(source), p[0] + dx, p[1] + dy))
      return false;
  return true;
}

// The line-kind plug-in of the run: every row read, inverted and written
// back through the host's row callbacks.
int32_t __cdecl InvertTitle(HWND, char* title, int32_t* aux, int32_t* kind) {
  std::strcpy(title, "invert");
  *aux = 0;
  *kind = FILTER_KIND_LINE;
  return 1;
}
int32_t __cdecl InvertLines(HWND, FilterLineInfo* info, FilterPutTable* put, FilterGetTable* get, const char*,
                            void*) {
  std::vector<uint8_t> row(3 * static_cast<size_t>(info->width));
  for (int32_t y = 0; y < info->height; ++y) {
    get->getLine(y, 0, info->width - 1, row.data());
    for (uint8_t& v : row) v = static_cast<uint8_t>(255 - v);
    put->putLine(y, 0, info->width - 1, row.data());
  }
  return 1;
}

uint8_t Channel(uint32_t p, int c) { return static_cast<uint8_t>(p >> (8 * c)); }

// A few pixels of the colour plane, away from its edges, and what a pixel
// function makes of them: the values a whole-plane command must leave there.
struct Probe {
  int x, y;
  uint32_t before;
};
std::vector<Probe> Probes(CanvData* canvas) {
  const int W = canvas->width, H = canvas->height;
  std::vector<Probe> probes = {{W / 3, H / 5, 0}, {W / 2 + 7, H / 2 - 3, 0}, {W - 9, H - 11, 0}, {5, H / 3, 0}};
  for (Probe& p : probes) p.before = Pixel(Colour(canvas), p.x, p.y);
  return probes;
}
// Whether each probe now holds what map makes of its old value (a 32-bit
// image of the probes' old values, changed in place by map).
bool ProbesAre(CanvData* canvas, const std::vector<Probe>& probes, const std::function<void(c_Vms*)>& map) {
  c_Vms* model = g_Vms.VmsCreate(static_cast<int>(probes.size()), 1, 24, 0, 1);
  if (!model) return false;
  for (size_t i = 0; i < probes.size(); ++i) {
    const uint32_t v = probes[i].before;
    g_Vms.VmsWriteRow(model, 0, static_cast<int>(i), static_cast<int>(i), &v);
  }
  map(model);
  bool same = true;
  for (size_t i = 0; i < probes.size(); ++i)
    same = same && Pixel(model, static_cast<int>(i), 0) == Pixel(Colour(canvas), probes[i].x, probes[i].y);
  g_Vms.VmsFree(&model);
  return same;
}
// The same for a row function over 4-byte pixels.
bool ProbesMapped(CanvData* canvas, const std::vector<Probe>& probes, const std::function<void(uint8_t*)>& map) {
  return ProbesAre(canvas, probes, [&](c_Vms* model) {
    std::vector<uint32_t> row(probes.size());
    g_Vms.VmsReadRow(model, 0, 0, model->width - 1, row.data());
    for (uint32_t& v : row) map(reinterpret_cast<uint8_t*>(&v));
    g_Vms.VmsWriteRow(model, 0, 0, model->width - 1, row.data());
  });
}

// The bitmap-kind plug-in of the run: its packed bitmap inverted in place.
int32_t __cdecl InvertBitmapTitle(HWND, char* title, int32_t* aux, int32_t* kind) {
  std::strcpy(title, "invert bitmap");
  *aux = 0;
  *kind = FILTER_KIND_BITMAP;
  return 1;
}
int32_t __cdecl InvertBitmap(HWND, uint8_t* packed, int32_t, const char*, void*) {
  int32_t width = 0, height = 0;
  std::memcpy(&width, packed + 4, 4);
  std::memcpy(&height, packed + 8, 4);
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
  uint8_t* rows = packed + FILTER_BITMAP_HEADER_SIZE;
  for (int32_t y = 0; y < std::abs(height); ++y)
    for (size_t i = 0; i < static_cast<size_t>(width) * 3; ++i) rows[y * stride + i] = static_cast<uint8_t>(255 - rows[y * stride + i]);
  return 1;
}

// The mean of one channel over a block of a colour image.
double BlockMean(c_Vms* image, int x0, int y0, int side, int c) {
  std::vector<uint32_t> row(static_cast<size_t>(side));
  double sum = 0;
  for (int y = y0; y < y0 + side; ++y) {
    g_Vms.VmsReadRow(image, y, x0, x0 + side - 1, row.data());
    for (uint32_t p : row) sum += Channel(p, c);
  }
  return sum / (static_cast<double>(side) * side);
}

std::vector<std::string> g_plugMessages;
void TakePlugMessage(const char* text, const char*) { g_plugMessages.push_back(text); }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_side = std::max(200, std::atoi(argv[1]));
  const int W = g_side, H = g_side;
  PaintState& paint = g_AppState.paint;
  paint.opacity = paint.density = 255;
  g_AppState.channelLockMode = 0;
  for (int32_t& f : g_AppState.channelMayChange) f = 1;
  SelMgrInit();
  SelSetAmountAsk(OnePass);
  DocSetMessageSink(TakeMessage);
  PlugSetMessageSink(TakePlugMessage);
  if (!MakeStatusTaker()) {
    std::fprintf(stderr, "big_bench: no window for the status messages\n");
    return 1;
  }
  UseStickerBesideProgram();
  PlugRegistryLoad(g_AppState.programFolder);

  CanvData* canvas = nullptr;
  {
    Stopwatch clock;
    canvas = BenchNewCanvas(W, H);
    if (!canvas) {
      std::fprintf(stderr, "big_bench: the %d x %d canvas cannot be made\n", W, H);
      return 1;
    }
    Report("big_setup_s", clock.Seconds());
  }
  canvas->curPlane = 0;
  const int l = W / 10, t = H / 10, r = W - 1 - W / 10, b = H - 1 - H / 10;

  // ---- Selection ----
  Command("select_rect", [&] {
    CommitBox(canvas, kSelKindRect, l, t, r, b);
    return Mask(canvas, W / 2, H / 2) == 0 && Mask(canvas, l - 1, H / 2) == 255 && Mask(canvas, l, t) == 0;
  });
  Command("feather", [&] {
    g_AppState.featherAmount = 8;
    canvas->selMaskStale = 1;
    CanvUpdateSelMask(canvas);
    g_AppState.featherAmount = 0;
    int between = 0;
    for (int x = l - 16; x <= l + 24; ++x) {
      const int v = Mask(canvas, x, H / 2);
      between += v > 0 && v < 255;
    }
    return between >= 3 && Mask(canvas, W / 2, H / 2) == 0 && Mask(canvas, 2, 2) == 255;
  }, kLong);
  Command("select_ellipse", [&] {
    CommitBox(canvas, kSelKindEllipse, 0, 0, W - 1, H - 1);
    return Mask(canvas, W / 2, H / 2) == 0 && Mask(canvas, 1, 1) == 255 && Mask(canvas, W / 2, 2) == 0;
  });
  CommitBox(canvas, kSelKindRect, l, t, r, b);
  Command("grow_one_pass", [&] {
    SelGrow(canvas);
    return Mask(canvas, l - 1, H / 2) == 0 && Mask(canvas, l - 2, H / 2) == 255;
  });
  Command("shrink_one_pass", [&] {
    SelShrink(canvas);
    return Mask(canvas, l - 1, H / 2) == 255 && Mask(canvas, l, H / 2) == 0;
  });
  Command("soften", [&] {
    // One pass of the maximum, then of the mean: the soft edge lies inside.
    SelSoften(canvas, 1);
    const int edge = Mask(canvas, l, H / 2), inside = Mask(canvas, l + 1, H / 2);
    return Mask(canvas, W / 2, H / 2) == 0 && edge > inside && inside > 0 && edge < 255 &&
           Mask(canvas, l - 1, H / 2) == 255;
  });
  Command("invert_selection", [&] {
    SelInvert(canvas);
    return Mask(canvas, W / 2, H / 2) == 255 && Mask(canvas, 2, 2) == 0;
  });
  Command("magic_wand", [&] {
    const int filled = SelWandFill(canvas, W / 2, H / 2, 0);
    return filled == 1 && Mask(canvas, W / 2, H / 2) == 0 && Mask(canvas, 2, 2) == 255;
  });
  Command("bezier_outline", [&] {
    // A closed outline of 3,000 straight sides round the middle, longer
    // than the points of a selection hold at a pixel apart.
    const int count = 3000;
    const double radius = 0.45 * W;
    for (int i = 0; i < count; ++i) {
      const double a = 2 * 3.14159265358979 * i / count;
      const int x = static_cast<int>(W / 2 + radius * std::cos(a)), y = static_cast<int>(H / 2 + radius * std::sin(a));
      g_SelMgr.nodes[i] = BezieNode{x, y, x, y, x, y};
    }
    g_SelMgr.nodeCount = count;
    g_SelMgr.closed = 1;
    g_SelMgr.inProgress = 0;
    g_SelMgr.selectedNode = -1;
    BezieFlatten(canvas, 1, 0, 0);
    const SelShape& s = canvas->selShapes[kSelWorking];
    const bool closed = s.count > 0 && s.count <= kSelPointMax &&
                        s.points[s.count - 1][0] == static_cast<float>(g_SelMgr.nodes[0].x) &&
                        s.points[s.count - 1][1] == static_cast<float>(g_SelMgr.nodes[0].y);
    SelMaskAlloc(canvas, 1);
    const int filled = SelPolyRaster(canvas);
    const bool ok = closed && filled == 1 && Mask(canvas, W / 2, H / 2) == 0 && Mask(canvas, 2, 2) == 255 &&
                    Mask(canvas, W / 2, H / 2 + static_cast<int>(0.4 * H)) == 0;
    g_SelMgr.nodeCount = 0;
    return ok;
  });
  SelNone(canvas);

  // ---- Corrections and effects, on the whole canvas ----
  Command("tone_curve", [&] {
    const CrctData curve = BenchSCurve();
    const uint32_t before = Pixel(Colour(canvas), 7, 7);
    CrctExec(1, canvas, &curve, nullptr, nullptr, nullptr);
    const uint32_t after = Pixel(Colour(canvas), 7, 7);
    for (int c = 0; c < 3; ++c)
      if (Channel(after, c) != curve.table1[Channel(before, c)]) return false;
    return true;
  });
  Command("levels", [&] {
    const HistgLevels levels = {20, 120, 230, kHistgBrightness};
    const std::vector<Probe> probes = Probes(canvas);
    if (HistgApply(1, levels, canvas, nullptr, nullptr) != 1) return false;
    return ProbesMapped(canvas, probes, [&](uint8_t* p) { HistgMapRow(levels, p, nullptr, 1); });
  });
  Command("brightness_contrast", [&] {
    const int32_t sliders[kBrContSliders] = {20, 15, 10, 5, 0, -5};
    BrContTables tables;
    BrContBuildTables(sliders, kBrContRgb, &tables);
    CrctData record = {};
    const std::vector<Probe> probes = Probes(canvas);
    if (BrContApply(tables, canvas, &record) != 1) return false;
    return ProbesMapped(canvas, probes, [&](uint8_t* p) { BrContMapRow(tables, p, nullptr, 1); });
  });
  // The full-size side of the colour-temperature, dodge and burn dialogs:
  // a work copy of the plane changed by the effect and mixed back.
  Command("colour_temperature", [&] {
    const std::vector<Probe> probes = Probes(canvas);
    c_Vms* work = WorkCopyOfPlane(canvas);
    const bool done = work && g_Dib.ColorTemp(work, 6) == 1 && WorkMixIntoPlane(canvas, work, 255) == 1;
    g_Vms.VmsFree(&work);
    return done && ProbesAre(canvas, probes, [](c_Vms* model) { g_Dib.ColorTemp(model, 6, [](int, intptr_t) {}); });
  });
  for (const int burn : {0, 1}) {
    Command(burn ? "burn" : "dodge", [&] {
      const std::vector<Probe> probes = Probes(canvas);
      const int level = 12;
      if (OoiApplyLevel(canvas, level, burn) != 1) return false;
      return ProbesAre(canvas, probes, [&](c_Vms* model) {
        const auto quiet = [](int, intptr_t) {};
        if (burn) g_Dib.Burn(model, OoiStrength(level), quiet);
        else g_Dib.Dodge(model, OoiStrength(level), quiet);
      });
    });
  }
  bool bitmapRefused = false;
  Command("filter_bitmap", [&] {
    // The effect needs one bitmap of the whole plane: 2.7 GB at 30,000 a
    // side, which the run refuses for memory before Apply records anything;
    // a plane whose bitmap can be had is inverted.
    const FilterEntries entries = {InvertBitmapTitle, reinterpret_cast<void*>(InvertBitmap), nullptr};
    const std::vector<Probe> probes = Probes(canvas);
    bool recorded = false;
    const FilterRunStatus status = FilterRunPasteEntries(canvas, 2, entries, nullptr, [&] { recorded = true; });
    bitmapRefused = status == kFilterRunNoMemory;
    if (bitmapRefused) return !recorded && ProbesMapped(canvas, probes, [](uint8_t*) {});
    return status == kFilterRunDone && recorded && ProbesMapped(canvas, probes, [](uint8_t* p) {
             for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
           });
  });
  ReportInt("big_filter_bitmap_refused", bitmapRefused ? 1 : 0);
  Command("filter_lines", [&] {
    const FilterEntries entries = {InvertTitle, reinterpret_cast<void*>(InvertLines), nullptr};
    const uint32_t before = Pixel(Colour(canvas), W - 3, H - 5);
    const FilterRunStatus status = FilterRunPasteEntries(canvas, 2, entries, nullptr);
    return status == kFilterRunDone && Pixel(Colour(canvas), W - 3, H - 5) == (~before & 0x00FFFFFFu);
  });
  Command("flip_horizontal", [&] {
    const uint32_t before = Pixel(Colour(canvas), W - 1, 17);
    CanvFlipH(canvas);
    return Pixel(Colour(canvas), 0, 17) == before;
  });
  Command("flip_vertical", [&] {
    const uint32_t before = Pixel(Colour(canvas), 19, H - 1);
    CanvFlipV(canvas);
    return Pixel(Colour(canvas), 19, 0) == before;
  });
  Command("channel_copy", [&] {
    ChEntry entries[kChEntryMax];
    const int count = ChCopyEntries(canvas, entries);
    if (count < 3) return false;
    if (!ChCopyApply(canvas, entries[0].code, entries[2].code, 0, 0)) return false;
    const uint32_t p = Pixel(Colour(canvas), W / 3, H / 3);
    return Channel(p, 0) == Channel(p, 2);  // blue now holds red
  });
  Command("alpha_cut", [&] {
    CommitBox(canvas, kSelKindRect, l, t, r, b);
    canvas->selMaskStale = 0;
    SelClearAlpha(canvas);
    const bool ok = Value(Alpha(canvas), W / 2, H / 2) == 0 && Value(Alpha(canvas), 2, 2) == 255;
    SelNone(canvas);
    return ok;
  });
  Command("lens", [&] {
    c_Lens model;
    LensInit(&model);
    const LensParams params = kLensDefaults;
    LensSetParams(&model, params);
    // Each probe's colour from its source position, interpolated from the
    // plane as it was.
    const std::vector<Probe> probes = Probes(canvas);
    std::vector<uint32_t> want;
    for (const Probe& p : probes) {
      double sx = 0, sy = 0;
      LensSourcePos(&model, p.x, p.y, W, H, &sx, &sy);
      const LensTap tap = LensTapOf(sx, sy, W, H);
      const uint32_t q00 = Pixel(Colour(canvas), tap.x0, tap.y0), q10 = Pixel(Colour(canvas), tap.x1, tap.y0);
      const uint32_t q01 = Pixel(Colour(canvas), tap.x0, tap.y1), q11 = Pixel(Colour(canvas), tap.x1, tap.y1);
      uint32_t v = 0;
      for (int c = 0; c < 3; ++c)
        v |= static_cast<uint32_t>(LensLerp(Channel(q00, c), Channel(q10, c), Channel(q01, c), Channel(q11, c), tap.fx,
                                            tap.fy) & 255)
             << (8 * c);
      want.push_back(v);
    }
    if (LensApply(&model, canvas, &params) == 0) return false;
    for (size_t i = 0; i < probes.size(); ++i)
      if (Pixel(Colour(canvas), probes[i].x, probes[i].y) != want[i]) return false;
    return true;
  }, kLong);
  Command("keystone", [&] {
    c_Vms* copy = g_Vms.VmsCreate(W, H, 24, 0, 1);
    if (!copy || !g_Vms.VmsCopy(copy, Colour(canvas))) {
      g_Vms.VmsFree(&copy);
      return false;
    }
    const uint32_t corner = Pixel(copy, 0, 0);
    const TrpCorners trapezoid = {{0, 0, 0, 0}, {0, 0, -W / 100, W / 100}};
    const int done = WarpQuad(trapezoid, {copy, nullptr, Colour(canvas), nullptr}, kWarpApply);
    g_Vms.VmsFree(&copy);
    return done != 0 && Pixel(Colour(canvas), 0, 0) == corner;
  }, kLong);
  // The rotated copy: a new canvas built from the rotation request, as the
  // command builds it.
  Command("rotate_quarter", [&] {
    NewCanvReq req;
    if (!NewCanvReqRotation(&req, canvas, 90.0f)) return false;
    CanvData* turned = BuildCanvas(req);
    // A quarter turn clockwise takes (x, y) to (H - 1 - y, x).
    bool ok = turned && turned->width == H && turned->height == W;
    const int points[][2] = {{0, 0}, {W - 1, H - 1}, {W / 3, H / 7}, {W - 2, 3}};
    for (const auto& p : points)
      ok = ok && Pixel(Colour(turned), H - 1 - p[1], p[0]) == Pixel(Colour(canvas), p[0], p[1]) &&
           Value(Alpha(turned), H - 1 - p[1], p[0]) == Value(Alpha(canvas), p[0], p[1]);
    if (turned) BenchFreeCanvas(turned);
    return ok;
  }, kLong);
  {
    // A free angle turns the picture into its rotated box, which is larger
    // than a canvas may be at 30,000 a side: the request is refused then.
    const float angle = 30.0f;
    const RotatedBox box = RotatedBounds(W, H, angle);
    const bool fits = box.Width() <= kNewCanvSideMax && box.Height() <= kNewCanvSideMax;
    Command("rotate_free", [&] {
      NewCanvReq req;
      const int made = NewCanvReqRotation(&req, canvas, angle);
      if (!fits) return made == 0;
      CanvData* turned = made ? BuildCanvas(req) : nullptr;
      // The centre stays where it is; the corners of the box lie outside
      // the turned picture, white and transparent.
      const int cx = -box.minX, cy = -box.minY;
      const bool ok = turned && turned->width == box.Width() && turned->height == box.Height() &&
                      Pixel(Colour(turned), cx, cy) == Pixel(Colour(canvas), W / 2, H / 2) &&
                      Pixel(Colour(turned), 0, 0) == 0x00FFFFFFu && Value(Alpha(turned), 0, 0) == 0;
      if (turned) BenchFreeCanvas(turned);
      return ok;
    }, fits ? kLong : kShort);
    ReportInt("big_rotate_free_refused", fits ? 0 : 1);
  }
  Command("composite_preview_and_ok", [&] {
    CanvData* source = BenchNewCanvas(2000, 2000);
    if (!source) return false;
    source->curPlane = 0;
    const MixSettings settings = {100, 100, 0, W / 2, H / 2};
    int sw = 0, sh = 0;
    DibRec* preview = MixPreviewImage(canvas, source, settings, &sw, &sh, 304, 464);
    const bool shown = preview && preview->width <= 304 && preview->height <= 464 && sw == 2000;
    g_DibRec.Free(&preview);
    const uint32_t placed = Pixel(Colour(source), 5, 5);
    const int index = MixCompose(canvas, source, settings);
    const bool added = index > 0 && Pixel(CanvPlane(canvas, index)->image, 5, 5) == placed;
    BenchFreeCanvas(source);
    return shown && added;
  });
  Command("trim_frame_and_view", [&] {
    // The trimming panel's frame becomes the selection, and its view shows
    // the canvas fitted into the panel.
    canvas->curPlane = 0;
    const TrimRect rect = {100, 100, W - 101, H - 101};
    TrimCommit(canvas, rect, 0);
    c_Vms* view = TrimViewImage(canvas, rect, 304, 464);
    const bool shown = view && view->width <= 304 && view->height <= 464;
    g_Vms.VmsFree(&view);
    const SelShape& s = canvas->selShapes[kSelCommitted];
    const bool ok = shown && s.left == 100 && s.right == W - 101 && Mask(canvas, 100, 100) == 0 &&
                    Mask(canvas, 99, 100) == 255;
    SelNone(canvas);
    return ok;
  });

  // ---- The new canvases of a crop and of a canvas size ----
  Command("trim_crop", [&] {
    // The trimming panel's Trim: its frame becomes the selection, which
    // the crop cuts out as a new canvas.
    const TrimRect rect = {l, t, r, b};
    TrimCommit(canvas, rect, 0);
    NewCanvReq req;
    CanvData* crop = NewCanvReqCrop(&req, canvas) ? BuildCanvas(req) : nullptr;
    SelNone(canvas);
    const bool ok = crop && crop->width == r - l + 1 && crop->height == b - t + 1 && SameAs(crop, canvas, l, t);
    if (crop) BenchFreeCanvas(crop);
    return ok;
  });
  Command("canvas_size", [&] {
    // A canvas a tenth smaller on each side, the picture moved up and left
    // by a twentieth.
    NewCanvReq req;
    if (!NewCanvReqDuplicate(&req, canvas)) return false;
    req.kind = kNewCanvResize;
    req.width[0] = W - W / 10;
    req.height[0] = H - H / 10;
    req.shiftX[0] = -W / 20;
    req.shiftY[0] = -H / 20;
    CanvData* sized = BuildCanvas(req);
    const bool ok = sized && sized->width == W - W / 10 && SameAs(sized, canvas, W / 20, H / 20);
    if (sized) BenchFreeCanvas(sized);
    return ok;
  });

  // ---- The clipboard ----
  const int cl = W / 3, ct = H / 3, cr = cl + std::min(1999, W / 3), cb = ct + std::min(1999, H / 3);
  Command("copy_paste_selection", [&] {
    // A box of the colour plane copied and pasted back as a picture.
    CommitBox(canvas, kSelKindRect, cl, ct, cr, cb);
    canvas->curPlane = 0;
    const bool copied = ClipCopy(canvas) == 1;
    SelNone(canvas);
    c_Vms* pasted = copied ? ClipPasteImage() : nullptr;
    bool ok = pasted && pasted->width == cr - cl + 1 && pasted->height == cb - ct + 1;
    for (int k = 0; ok && k < 3; ++k) {
      const int x = k * (cr - cl) / 2, y = (2 - k) * (cb - ct) / 2;
      ok = Pixel(pasted, x, y) == Pixel(Colour(canvas), cl + x, ct + y);
    }
    g_Vms.VmsFree(&pasted);
    return ok;
  });
  // Nothing selected: the whole canvas. Its bitmap (3.6 GB in colour,
  // 900 MB as the alpha plane at 30,000 a side) is larger than a clipboard
  // block may be, so the copy is refused with the memory message and the
  // clipboard keeps the box; on a canvas whose bitmap fits, it is made.
  for (const int plane : {0, static_cast<int>(kPlaneAlpha)}) {
    Command(plane == 0 ? "copy_whole" : "copy_whole_alpha", [&] {
      const uint64_t bytes = plane == 0 ? ClipImageBlockBytes(W, H) : ClipPlaneBlockBytes(W, H);
      const bool fits = bytes <= (512ull << 20);
      canvas->curPlane = plane;
      g_messages.clear();
      const int copied = ClipCopy(canvas);
      canvas->curPlane = 0;
      int w = 0, h = 0;
      const bool held = ClipGetDibInfo(&w, &h, nullptr) == 1;
      if (fits) return copied == 1 && held && w == W && h == H && g_messages.empty();
      const bool kept = held && w == cr - cl + 1 && h == cb - ct + 1;
      return copied == 0 && kept && g_messages == std::vector<std::string>{DocText(IDS_NO_MEMORY)};
    });
    if (plane == 0 && ClipImageBlockBytes(W, H) <= (512ull << 20)) {
      // The box again on the clipboard for the alpha plane's case.
      CommitBox(canvas, kSelKindRect, cl, ct, cr, cb);
      ClipCopy(canvas);
      SelNone(canvas);
    }
  }

  // ---- Text ----
  Command("text_commit", [&] {
    // A decorated text of 4,000 by 1,200 pixels on its backing paper,
    // committed as a new layer near the bottom-right corner.
    UseStickerBesideProgram();
    TextSetInit();
    std::strcpy(g_TextSet.text, "Lumivo");
    g_TextSet.backingOn = 1;
    g_TextSet.shadowOn = 0;
    ToolFrameHost host = *ToolFrameHostGet();
    host.stickerRun = DllSticker;
    const ToolFrameHost* previous = ToolFrameHostSet(&host);
    c_SelMgr& m = g_SelMgr;
    const int layers = CanvLayerCount(canvas);
    const int x = W - 4500, y = H - 1500, w = 4000, h = 1200;
    m.floatImage = g_Vms.VmsCreate(1, 1, 24, 255, 1);
    m.PasteMode = kPasteSticker;
    m.floatX = x;
    m.floatY = y;
    m.floatWidth = w;
    m.floatHeight = h;
    m.shadowX = m.shadowY = 0;
    m.floatShadow = 0;
    m.floatPlaced = 1;
    m.floatCommitted = 0;
    m.draftCanvas = canvas;
    canvas->curPlane = 0;
    g_messages.clear();
    PasteCommit(canvas, CMD_PASTE_MENU_PASTE, 0);
    ToolFrameHostSet(previous);
    const bool added = CanvLayerCount(canvas) == layers + 1 && g_messages.empty();
    const PlaneData* layer = added ? &canvas->planes[layers][kPlaneColor] : nullptr;
    const bool ok = layer && layer->x == x && layer->y == y && layer->width == w && layer->height == h &&
                    Value(canvas->planes[layers][kPlaneAlpha].image, w / 2, h / 2) > 0;
    canvas->curPlane = 0;
    TextSetFree();
    // The passes' files, which the program deletes when it ends.
    for (int pass : {kStickerPassText, kStickerPassFrame, kStickerPassBacking}) {
      char path[MAX_PATH];
      StickerPassPath(pass, path, sizeof(path));
      DeleteFileA(path);
    }
    return ok;
  });

  // ---- Save and open ----
  {
    // The picture saved as JPEG through the writer, its preview decoded as
    // the open dialog decodes it, and the file opened again as the open
    // command opens it: the size, and the means of a few blocks away from
    // the layers and the cut alpha, which the compression keeps.
    char temp[MAX_PATH] = "";
    PlatTempFolder(temp, sizeof(temp));
    std::string path = temp;
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += "big_bench_30k.jpg";
    bool saved = false;
    Command("save_jpeg", [&] {
      g_plugMessages.clear();
      int done = 0;
      canvas->curPlane = 0;
      saved = PlugSaveFile(canvas, -1, -1, -1, -1, path.c_str(), 0, &done) != 0 && done == 1;
      return saved && g_plugMessages.empty();
    });
    Command("open_preview_jpeg", [&] {
      uint64_t size = 0;
      PackedDib preview = saved ? PlugDecodePreview(path.c_str(), nullptr, &size) : nullptr;
      PackedDibLayout layout = {};
      const bool ok = preview && PackedDibCheck(preview, size, &layout) && layout.width == layout.height &&
                      layout.width >= 16 && layout.width <= 1024;
      PackedDibFree(&preview);
      return ok;
    });
    Command("open_jpeg", [&] {
      if (!saved) return false;
      auto opened = OpenDocument(path);
      bool ok = opened && opened->ok() && opened->get()->width == W && opened->get()->height == H;
      const int side = 64;
      const int blocks[][2] = {{8, 8}, {8, H - side - 8}, {W - side - 8, 8}};
      for (const auto& b : blocks)
        for (int c = 0; ok && c < 3; ++c)
          ok = std::fabs(BlockMean(Colour(opened->get()), b[0], b[1], side, c) -
                         BlockMean(Colour(canvas), b[0], b[1], side, c)) < 3.0;
      return ok;
    });
    PlatFileDelete(path.c_str());
  }

  // ---- The page-file buffer of many gigabytes ----
  Command("pagefile_buffer_4gb", [&] {
    c_PMemFile buffer;
    const uint64_t size = 4ull << 30;
    if (buffer.Create(size, 1) != 0) return false;
    std::vector<uint8_t> piece(1 << 20), back(1 << 20);
    bool ok = true;
    for (uint64_t at : {uint64_t(0), size / 3, size - piece.size()}) {
      for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>((at + i) * 131 >> 3);
      ok = ok && buffer.Write(at, piece.size(), piece.data()) == 0 && buffer.Read(at, back.size(), back.data()) == 0 &&
           back == piece;
    }
    return ok;
  });

  ReportInt("big_commands", g_commands);
  ReportInt("big_failed", g_failed);
  Report("big_peak_working_set_mb", PeakWorkingSetMb());
  SelSetAmountAsk(nullptr);
  DocSetMessageSink(nullptr);
  PlugSetMessageSink(nullptr);
  PlugFree();
  SelMaskFree(canvas);
  BenchFreeCanvas(canvas);
  SelMgrFree();
  return 0;
}
