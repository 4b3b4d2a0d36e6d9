// The selection on a 4,000 by 3,000 canvas through the paged store: the
// commit of an ellipse over the whole canvas, one pass of grow (the 3 x 3
// minimum over the whole mask), the one-pass soften, and the magic wand's
// flood fill over a uniform picture of that size, each the best of three.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/model/canv_data.h"
#include "tools/select/sel_commands.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"
#include "tools/select/wand_fill.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kRounds = 3;

int OnePass(int) { return 1; }

void Uniform(void*, int, int32_t* rgb) { std::fill(rgb, rgb + 3 * kWidth, 128); }

bool NeverStop() { return false; }

void Nothing() {}

// The best time of the work in milliseconds; the setup runs untimed before
// each round.
template <typename Work, typename Setup = void (*)()>
double BestMs(Work work, Setup setup = Nothing) {
  double best = 1e30;
  for (int i = 0; i < kRounds; ++i) {
    setup();
    Stopwatch watch;
    work();
    best = std::min(best, watch.Seconds() * 1e3);
  }
  return best;
}

void CommitEllipse(CanvData* canvas) {
  SelShape& s = canvas->selShapes[kSelWorking];
  s.kind = kSelKindEllipse;
  s.left = 0;
  s.top = 0;
  s.right = kWidth - 1;
  s.bottom = kHeight - 1;
  s.count = 0;
  SelCommit(canvas, 0);
}

}  // namespace

int main() {
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "cannot create the %d x %d canvas\n", kWidth, kHeight);
    return 1;
  }
  SelMgrInit();
  SelSetAmountAsk(OnePass);
  Report("sel_commit_ellipse_ms", BestMs([&] { CommitEllipse(canvas); }));
  const auto fresh = [&] { CommitEllipse(canvas); };
  Report("sel_grow_pass_ms", BestMs([&] { SelGrow(canvas); }, fresh));
  Report("sel_soften_ms", BestMs([&] { SelSoften(canvas, 1); }, fresh));
  const WandSource source = {kWidth, kHeight, nullptr, Uniform};
  int filled = 0;
  Report("sel_wand_fill_ms", BestMs([&] {
           WandArea area;
           filled = WandFill(source, kWidth / 2, kHeight / 2, 20, NeverStop, &area);
         }));
  Report("sel_wand_filled", filled);
  SelSetAmountAsk(nullptr);
  SelMaskFree(canvas);
  SelMgrFree();
  BenchFreeCanvas(canvas);
  return 0;
}
