// Fuzz target of Sticker.dll's parameter block: the input is the block (cut
// or padded to its size). It is read first over a target of the size it
// names (refused unless that is small), then over a small target whose size
// the block is given; every rendering it allows is drawn with block letters
// and must write only the target's pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plugins/sticker/sticker_draw.h"
#include "plugins/sticker/sticker_job.h"
#include "tests/plugins/sticker/sticker_fixture.h"

namespace {

constexpr int kSide = 48;
constexpr size_t kGuard = 32;
constexpr uint8_t kGuardByte = 0x5A;

void DrawOver(StickerParam block, int w, int h) {
  StickerFixture f(w, h);
  f.dib.resize(f.dib.size() + kGuard, kGuardByte);
  block.target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f.dib.data()));
  StickerJob job;
  if (!StickerJobRead(&block, &job)) return;
  BlockGlyphs glyphs;
  StickerDraw(job, glyphs);
  for (size_t i = f.dib.size() - kGuard; i < f.dib.size(); ++i)
    if (f.dib[i] != kGuardByte) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StickerParam block;
  std::memset(&block, 0, sizeof(block));
  std::memcpy(&block, data, size < sizeof(block) ? size : sizeof(block));
  // As the block says, when that is small enough to make.
  if (block.width >= 1 && block.height >= 1 && block.width <= kSide && block.height <= kSide)
    DrawOver(block, block.width, block.height);
  // And over a small target that the block is made to name.
  const int w = 1 + static_cast<int>(static_cast<uint32_t>(block.width) % kSide);
  const int h = 1 + static_cast<int>(static_cast<uint32_t>(block.height) % kSide);
  block.width = w;
  block.height = h;
  DrawOver(block, w, h);
  return 0;
}
