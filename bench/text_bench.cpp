// Decorated text: the three renderings of Sticker.dll with the system's
// fonts through their pass files, the composition of the preview, a text
// float committed at larger sizes, a ring warp and a thick rim; and the
// DLL's drawing alone with block letters on a large picture.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_util.h"
#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/vms/vms.h"
#include "plugins/sticker/sticker_draw.h"
#include "plugins/sticker/sticker_job.h"
#include "tests/plugins/sticker/sticker_fixture.h"
#include "tools/text/sticker_block.h"
#include "tools/text/text.h"

namespace {

// Milliseconds a call of work takes, the mean of count calls.
template <class Work>
double MeanMs(int count, Work work) {
  Stopwatch watch;
  for (int i = 0; i < count; ++i) work();
  return watch.Seconds() * 1000 / count;
}

double RenderMs(int width, int height, int count) {
  g_TextSet.stickerWidth = width;
  g_TextSet.stickerHeight = height;
  return MeanMs(count, [] {
    c_Vms *text, *frame, *backing;
    if (StickerRun(nullptr, 0, &text, &frame, &backing))
      for (c_Vms** p : {&text, &frame, &backing}) g_Vms.VmsFree(p);
  });
}

}  // namespace

int main() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof(exe));
  std::string folder(exe);
  folder.erase(folder.find_last_of('\\') + 1);
  // Sticker.dll lies beside the program, one folder up.
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s..\\", folder.c_str());
  GetTempPathA(sizeof(g_AppState.workFolder), g_AppState.workFolder);
  TextSetInit();
  std::strcpy(g_TextSet.text, "Lumivo\r\n\x95\xb6\x8e\x9a\x82\xcc\x83\x65\x83\x58\x83\x67");  // "文字のテスト"
  g_TextSet.backingOn = 1;
  g_TextSet.frameType = kTextFrameCircle;
  g_TextSet.shadowOn = 1;

  Report("sticker_render_256x72_ms", RenderMs(256, 72, 20));
  g_TextSet.stickerWidth = 256;
  g_TextSet.stickerHeight = 72;
  Report("sticker_compose_256x72_ms", MeanMs(20, [] {
           c_Vms *colour, *mask;
           c_Vms* picture = StickerCompose(nullptr, &colour, &mask);
           for (c_Vms** p : {&picture, &colour, &mask}) g_Vms.VmsFree(p);
         }));
  Report("sticker_render_1024x288_ms", RenderMs(1024, 288, 5));
  g_TextSet.warpStyle = 11;
  Report("sticker_ring_512x512_ms", RenderMs(512, 512, 5));
  g_TextSet.warpStyle = 0;
  g_TextSet.frameType = kTextFrameNone;
  g_TextSet.frameThickness = 8;
  Report("sticker_rim_1024x288_ms", RenderMs(1024, 288, 5));

  // The drawing alone: one pass of letters with block letters.
  StickerFixture f(2048, 1024);
  f.Lines({"Lumivo Lumivo", "\x95\xb6\x8e\x9a"}, STICKER_WARP_ARC_UP);
  f.block.ink = 255;
  BlockGlyphs glyphs;
  Report("sticker_draw_letters_2048x1024_ms", MeanMs(3, [&] { f.Draw(glyphs); }));
  f.block.ink = -1;
  f.block.frameFlag = 0;
  f.block.frameThickness = 16;
  Report("sticker_draw_rim_2048x1024_ms", MeanMs(3, [&] { f.Draw(glyphs); }));
  TextSetFree();
  return 0;
}
