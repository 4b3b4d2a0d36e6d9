// The platform layer and the debug traces.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/plat/plat.h"
#include "core/base/debug_print.h"
#include "tests/rig/test_folder.h"

#ifdef _WIN32
#include <windows.h>

// GetACP reports the code page that the Windows calls ending in A use for their byte strings, so a
// run under any other code page fails here.
TEST(Platform, AnsiCodePageIsJapanese) {
  // The program's texts, paths and settings files are code-page-932 bytes.
  EXPECT_EQ(GetACP(), 932u);
}
#endif

namespace {
// The sink receives only the text and no context pointer, so the captured pieces collect in a
// file-wide string that a test clears before use.
std::string g_trace;
void Capture(const char* text) { g_trace += text; }
}  // namespace

TEST(DebugPrint, CutsLongTextsTo1023Characters) {
  PlatDebugSink old = PlatSetDebugSink(Capture);
  g_trace.clear();
  std::string text(2000, 'x');
  DebugPrint("%s", text.c_str());
  DebugPrint("%d\n", 42);
  // The former sink goes back before the check, so later traces do not end up in g_trace.
  PlatSetDebugSink(old);
  // The cut applies to each call by itself and adds no line end: 1023 of the 2000 characters
  // arrive, and the next text follows directly.
  EXPECT_EQ(g_trace, std::string(1023, 'x') + "42\n");
}

TEST(PlatLock, IsReentrantAndTryEnterFailsForOtherThreads) {
  PlatLock lock;
  lock.Enter();
  EXPECT_TRUE(lock.TryEnter());  // same thread again
  bool otherGotIt = true;
  // The attempt needs a second thread because the owner would simply enter again. Joining before
  // the read lets a plain bool carry the result.
  std::thread other([&] { otherGotIt = lock.TryEnter(); });
  other.join();
  EXPECT_FALSE(otherGotIt);
  // Enter and the successful TryEnter each count as one hold, so it takes two Leave calls before
  // another thread can get in.
  lock.Leave();
  lock.Leave();
  std::thread later([&] {
    otherGotIt = lock.TryEnter();
    if (otherGotIt) lock.Leave();
  });
  later.join();
  EXPECT_TRUE(otherGotIt);
}

TEST(PlatFile, MovesBytesBeyondFourGigabytes) {
  TestFolder folder;
  char path[kPlatMaxPath];
  PlatFile f = PlatFileCreateTemp(folder.Path().c_str(), "tst", path);
  ASSERT_NE(f, kPlatNoFile);
  // Cut to 32 bits this would be 2^30 + 12345. A write and a read cut alike would still agree, so
  // the length check matters too.
  const uint64_t distant = (uint64_t(5) << 30) + 12345;  // past every 32-bit offset
  const char text[] = "tile";
  ASSERT_TRUE(PlatFileSetLength(f, distant + 4096));
  EXPECT_EQ(PlatFileGetLength(f), distant + 4096);
  EXPECT_EQ(PlatFileWriteAt(f, distant, text, 4), 4u);
  char back[4] = {};
  EXPECT_EQ(PlatFileReadAt(f, distant, back, 4), 4u);
  EXPECT_EQ(std::memcmp(back, text, 4), 0);
  // Reading past the end moves only what is there.
  EXPECT_EQ(PlatFileReadAt(f, distant + 4094, back, 4), 2u);
  PlatFileClose(f);
}

TEST(PlatFile, LengthIsWhatWasSetWhileOtherThreadsMoveBytes) {
  // Transfers name their offsets and run outside any lock, so setting the
  // length must not depend on where another thread's transfer has just
  // left the handle.
  TestFolder folder;
  char path[kPlatMaxPath];
  PlatFile f = PlatFileCreateTemp(folder.Path().c_str(), "tst", path);
  ASSERT_NE(f, kPlatNoFile);
  constexpr uint32_t kStep = 4096;
  ASSERT_TRUE(PlatFileSetLength(f, kStep));
  std::atomic<bool> stop{false};
  std::atomic<int> shortMoves{0};
  std::thread mover([&] {
    std::vector<char> block(kStep, 'm');
    while (!stop.load()) {
      // The file never gets shorter than kStep, so the first block is always there and a short
      // count means a failed transfer.
      if (PlatFileWriteAt(f, 0, block.data(), kStep) != kStep) ++shortMoves;
      if (PlatFileReadAt(f, 0, block.data(), kStep) != kStep) ++shortMoves;
    }
  });
  uint64_t set = 0, found = 0;
  // The loop stops at the first mismatch. A failed set yields 0, which no requested length equals,
  // so it ends the loop as well.
  for (uint64_t length = 2 * kStep; length <= 3000 * uint64_t(kStep) && set == found; length += kStep) {
    set = length;
    found = PlatFileSetLength(f, length) ? PlatFileGetLength(f) : 0;
  }
  // The mover runs until it sees this flag, so it must be set before the join. The checks wait
  // until after the join, as leaving with the thread still joinable would end the process.
  stop = true;
  mover.join();
  EXPECT_EQ(found, set);
  EXPECT_EQ(shortMoves.load(), 0);
  PlatFileClose(f);
}

TEST(PlatFile, TemporaryFilesAreUniqueAndGoneWhenClosed) {
  TestFolder folder;
  char a[kPlatMaxPath], b[kPlatMaxPath];
  PlatFile fa = PlatFileCreateTemp(folder.Path().c_str(), "mmf64", a);
  // The first file is still open here, so its name cannot be free for reuse.
  PlatFile fb = PlatFileCreateTemp(folder.Path().c_str(), "mmf64", b);
  ASSERT_NE(fa, kPlatNoFile);
  ASSERT_NE(fb, kPlatNoFile);
  EXPECT_STRNE(a, b);
  PlatFileClose(fa);
  PlatFileClose(fb);
  EXPECT_EQ(PlatFileOpenRead(a), kPlatNoFile);
  EXPECT_EQ(PlatFileOpenRead(b), kPlatNoFile);
}

TEST(PlatGlobal, RefusesBlocksBeyondTheAddressSpace) {
  // Narrowed to 32 bits, 5 GB would become a 1 GB request that might succeed.
  EXPECT_EQ(PlatGlobalAlloc(uint64_t(5) << 30), nullptr);
  uint8_t* block = static_cast<uint8_t*>(PlatGlobalAlloc(100));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0);  // zero-filled
  // The call takes the pointer's address so that it can null it, which is what makes the second
  // call do nothing.
  PlatGlobalFreePtr(&block);
  EXPECT_EQ(block, nullptr);
  PlatGlobalFreePtr(&block);  // freeing twice is harmless
}
