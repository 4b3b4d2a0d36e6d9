// The swap file: block layout, growth, reuse and the disk status.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/plat/plat.h"
#include "core/vms/vms_swap.h"
#include "tests/rig/test_folder.h"

namespace {
constexpr uint32_t kTileBytes = 250000;
constexpr uint32_t kStep = 2621440;

class SwapTest : public ::testing::Test {
 protected:
  std::unique_ptr<c_VmsSwap> Make(uint32_t allocUnit, uint64_t* freeBytes = nullptr) {
    VmsSwapConfig config;
    config.folder = folder.Path().c_str();
    config.allocUnit = allocUnit;
    if (freeBytes) config.freeSpaceProbe = [freeBytes] { return *freeBytes; };
    auto swap = std::make_unique<c_VmsSwap>(config);
    EXPECT_TRUE(swap->Open(kStep));
    return swap;
  }
  TestFolder folder;
};
}  // namespace

TEST_F(SwapTest, BlocksAreRoundedToTheAllocationUnit) {
  struct Case {
    uint32_t unit;
    uint64_t secondOffset;
  };
  for (Case c : {Case{512, 250368}, Case{16384, 262144}}) {
    auto swap = Make(c.unit);
    uint64_t first = 1, second = 0;
    EXPECT_EQ(swap->Alloc(kTileBytes, &first), 1u);
    EXPECT_EQ(swap->Alloc(kTileBytes, &second), 2u);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, c.secondOffset) << "unit " << c.unit;
  }
}

TEST_F(SwapTest, GrowsInStepsWhenTheFileIsFull) {
  auto swap = Make(512);
  EXPECT_EQ(swap->GrowthStep(), kStep);
  EXPECT_EQ(swap->FileSize(), kStep);
  uint64_t offset = 0;
  for (int i = 0; i < 10; ++i) swap->Alloc(kTileBytes, &offset);
  EXPECT_EQ(offset + 250368, 2503680u);  // ten blocks fit the first step
  EXPECT_EQ(swap->FileSize(), kStep);
  swap->Alloc(kTileBytes);
  EXPECT_EQ(swap->FileSize(), 5242880u);
}

TEST_F(SwapTest, GrowthStepIsRoundedTo64K) {
  VmsSwapConfig config;
  config.folder = folder.Path().c_str();
  c_VmsSwap swap(config);
  ASSERT_TRUE(swap.Open(100000));
  EXPECT_EQ(swap.GrowthStep(), 131072u);
}

TEST_F(SwapTest, GivenBackBlocksAreReusedFirstFitInOrder) {
  auto swap = Make(512);
  uint32_t small = swap->Alloc(1000);   // 1,024 bytes of room
  uint32_t big1 = swap->Alloc(kTileBytes);
  uint32_t big2 = swap->Alloc(kTileBytes);
  swap->FreeBlock(small);
  swap->FreeBlock(big2);
  swap->FreeBlock(big1);
  // The small block does not fit; of the two that do, big2 was given back first.
  uint64_t offset = 0;
  EXPECT_EQ(swap->Alloc(kTileBytes, &offset), big2);
  EXPECT_EQ(offset, 1024u + 250368u);
  EXPECT_EQ(swap->Alloc(500), small);
  EXPECT_EQ(swap->Alloc(kTileBytes), big1);
  EXPECT_EQ(swap->Alloc(kTileBytes), 4u);  // nothing left to reuse
}

TEST_F(SwapTest, GivingBackTwiceLeavesOneEntry) {
  auto swap = Make(512);
  uint32_t b = swap->Alloc(kTileBytes);
  swap->FreeBlock(b);
  swap->FreeBlock(b);
  EXPECT_EQ(swap->Alloc(kTileBytes), b);
  EXPECT_EQ(swap->Alloc(kTileBytes), 2u);
}

TEST_F(SwapTest, ReadsBackWhatWasWrittenAtTheBlocksOffset) {
  auto swap = Make(512);
  std::vector<uint8_t> a(kTileBytes, 0x11), b(kTileBytes, 0x22), back(kTileBytes);
  uint32_t ba = swap->Alloc(kTileBytes), bb = swap->Alloc(kTileBytes);
  EXPECT_EQ(swap->Write(bb, b.data()), kTileBytes);
  EXPECT_EQ(swap->Write(ba, a.data()), kTileBytes);
  EXPECT_EQ(swap->Read(bb, back.data()), kTileBytes);
  EXPECT_EQ(back, b);
  EXPECT_EQ(swap->Read(ba, back.data()), kTileBytes);
  EXPECT_EQ(back, a);
  // A block that is not handed out moves nothing.
  EXPECT_EQ(swap->Read(99, back.data()), 0u);
  swap->FreeBlock(ba);
  EXPECT_EQ(swap->Write(ba, a.data()), 0u);
}

// A write from a buffer larger than the content (a page-cache slot) may run
// on over the room behind the content, and only over that room: the block
// after it keeps its bytes, whatever the allocation unit leaves between.
TEST_F(SwapTest, AWriteOverABlocksRoomLeavesTheNextBlockWhole) {
  struct Case {
    uint32_t unit;
    uint32_t room;  // bytes of the buffer written from
  };
  for (Case c : {Case{512, 262144}, Case{512, 250000}, Case{16384, 262144}, Case{4096, 253952}}) {
    auto swap = Make(c.unit);
    std::vector<uint8_t> slot(c.room, 0x77), next(kTileBytes, 0x22), back(kTileBytes);
    std::memset(slot.data(), 0x11, kTileBytes);
    const uint32_t first = swap->Alloc(kTileBytes), second = swap->Alloc(kTileBytes);
    ASSERT_TRUE(swap->Follows(first, second));
    ASSERT_EQ(swap->Write(second, next.data()), kTileBytes);
    EXPECT_EQ(swap->WriteChanging(first, slot.data(), c.room), kTileBytes) << "the content's bytes are counted";
    EXPECT_EQ(swap->Read(second, back.data()), kTileBytes);
    EXPECT_EQ(back, next) << "unit " << c.unit << ", room " << c.room;
    EXPECT_EQ(swap->Read(first, back.data()), kTileBytes);
    EXPECT_EQ(back, std::vector<uint8_t>(kTileBytes, 0x11));
    EXPECT_EQ(swap->GetDiskStatus(), 0) << "the write counts as whole";
  }
}

TEST_F(SwapTest, DiskStatusFollowsFreeUnitsOf256K) {
  uint64_t freeBytes = 0;
  auto swap = Make(512, &freeBytes);
  struct Case {
    uint64_t free;
    int status;
  };
  for (Case c : {Case{26476544, 0}, Case{26476543, 1}, Case{2883584, 1}, Case{2883583, 2}, Case{0, 2}}) {
    freeBytes = c.free;
    EXPECT_EQ(swap->GetDiskStatus(), c.status) << c.free << " free bytes";
  }
  // Given-back blocks count as free space.
  freeBytes = 26476544 - 250368;
  EXPECT_EQ(swap->GetDiskStatus(), 1);
  swap->FreeBlock(swap->Alloc(kTileBytes));
  EXPECT_EQ(swap->GetDiskStatus(), 0);
}

TEST_F(SwapTest, FailedTransfersStayReportedUntilShown) {
  uint64_t freeBytes = uint64_t(1) << 40;
  auto swap = Make(512, &freeBytes);
  std::vector<uint8_t> data(kTileBytes, 7);
  uint32_t b = swap->Alloc(kTileBytes);
  bool failWrite = true, failRead = false;
  swap->SetFaultHook([&](bool write, uint32_t) { return write ? failWrite : failRead; });
  EXPECT_EQ(swap->Write(b, data.data()), 0u);
  EXPECT_EQ(swap->GetDiskStatus(), 2);
  failWrite = false;
  EXPECT_EQ(swap->Write(b, data.data()), kTileBytes);
  EXPECT_EQ(swap->GetDiskStatus(), 0) << "the disk takes data again";
  EXPECT_EQ(swap->ReportedStatus(), 2);
  swap->StatusShown();
  EXPECT_EQ(swap->ReportedStatus(), 0);

  // A failed read is not cleared by a write, only by a read that succeeds.
  failRead = true;
  EXPECT_EQ(swap->Read(b, data.data()), 0u);
  EXPECT_EQ(swap->Write(b, data.data()), kTileBytes);
  EXPECT_EQ(swap->GetDiskStatus(), 2);
  failRead = false;
  EXPECT_EQ(swap->Read(b, data.data()), kTileBytes);
  EXPECT_EQ(swap->GetDiskStatus(), 0);
  EXPECT_EQ(swap->ReportedStatus(), 2);

  // Short space reported once stays reported too.
  swap->StatusShown();
  freeBytes = 0;
  EXPECT_EQ(swap->ReportedStatus(), 2);
  freeBytes = uint64_t(1) << 40;
  EXPECT_EQ(swap->GetDiskStatus(), 0);
  EXPECT_EQ(swap->ReportedStatus(), 2);
}

TEST_F(SwapTest, EachSwapHasItsOwnFileWhichGoesWithIt) {
  std::string nameA, nameB;
  {
    auto a = Make(512);
    auto b = Make(512);
    nameA = a->FileName();
    nameB = b->FileName();
    EXPECT_NE(nameA, nameB);
    // Neither can be opened by anybody else while it is in use.
    EXPECT_EQ(PlatFileOpenRead(nameA.c_str()), kPlatNoFile);
  }
  EXPECT_EQ(PlatFileOpenRead(nameA.c_str()), kPlatNoFile);
  EXPECT_EQ(PlatFileOpenRead(nameB.c_str()), kPlatNoFile);
}

TEST_F(SwapTest, UnopenedSwapReportsNoRoom) {
  VmsSwapConfig config;
  config.folder = "/nonexistent-folder/";
  c_VmsSwap swap(config);
  EXPECT_FALSE(swap.Open(kStep));
  EXPECT_EQ(swap.GetDiskStatus(), 2);
  EXPECT_EQ(swap.Alloc(kTileBytes), 0u);
}
