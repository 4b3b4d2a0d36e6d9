// The swap file: one private temporary file that holds the content of every
// tile that is not in the page cache, and of every undo and redo level.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/plat/plat.h"

// <windows.h> defines GetFreeSpace as an old 16-bit macro.
#ifdef GetFreeSpace
#undef GetFreeSpace
#endif

// Settings of a swap file; the defaults are those of the program.
struct VmsSwapConfig {
  const char* folder = nullptr;  // null: the system temporary folder
  uint32_t allocUnit = 0;        // 0: the sector size of the folder's volume
  // Free bytes on the swap volume; null asks the system.
  std::function<uint64_t()> freeSpaceProbe;
};

class c_VmsSwap {
 public:
  c_VmsSwap();
  explicit c_VmsSwap(const VmsSwapConfig& config);
  virtual ~c_VmsSwap();
  c_VmsSwap(const c_VmsSwap&) = delete;
  c_VmsSwap& operator=(const c_VmsSwap&) = delete;

  // Creates the file with a unique name and gives it one growth step.
  bool Open(uint32_t growthStep);
  // A block of at least size bytes, numbered from 1; 0 when the file cannot
  // hold one more.
  uint32_t Alloc(uint32_t size, uint64_t* offset = nullptr);
  // Grows the file at once, in whole growth steps, so that the next count
  // blocks of size bytes fit without growing it block by block; the blocks
  // given back count first. Only a help: false when the file cannot grow,
  // and Alloc then refuses as it would have.
  bool MakeRoom(uint32_t count, uint32_t size);
  // Move the block's requested size; the number of bytes moved. A transfer
  // that falls short raises the disk status to at least 2: a failed write
  // until a later write succeeds, a failed read until a later read does.
  // Transfers name their file offset, so those of several threads run at
  // once; the caller holds the store of the tile the block belongs to.
  uint32_t Read(uint32_t block, void* buffer);
  uint32_t Write(uint32_t block, const void* buffer);
  // The same write of a buffer that another thread may change meanwhile (a
  // tile written behind, whose change count tells that it must be written
  // again): a race detector is told to pass over the file write's read of
  // it, and of nothing else.
  // When the buffer holds `room` bytes and the block's room in the file fits
  // in them and ends less than a page after the content, the write covers
  // the whole room (what lies there carries nothing), so that blocks that
  // follow one another reach the file as one unbroken stream instead of
  // pieces with a gap in a page behind each; the result still counts the
  // content's bytes.
  uint32_t WriteChanging(uint32_t block, const void* buffer, uint32_t room = 0);
  void FreeBlock(uint32_t block);

  // Runs of blocks that lie one after another in the file move in one
  // transfer through a staging buffer of the swap file: tiles of a row
  // sweep are read ahead and dirty neighbours written behind this way.
  static constexpr int kRunBlocks = 8;
  // Whether block b begins where block a's room in the file ends.
  bool Follows(uint32_t a, uint32_t b);
  // Moves count (at most kRunBlocks) blocks, each of which follows the one
  // before; buffers[i] holds block i's content. 1 when every block moved
  // whole; 0 moves nothing for a write that fails (and reads nothing usable).
  int ReadRun(const uint32_t* blocks, int count, uint8_t* const* buffers);
  int WriteRun(const uint32_t* blocks, int count, const uint8_t* const* buffers);
  int Grow(uint64_t length);
  uint64_t GetFreeSpace();
  // 0 plenty of space, 1 short, 2 very short (or transfers are failing), 3
  // the file reached the size limit of an old system. This is the state of
  // the moment, which decides whether new images can be made.
  int GetDiskStatus();
  // The highest status since the user was last told: the status of the
  // moment, or a worse one that has passed meanwhile (a failed transfer stays
  // here even when the next one succeeds).
  int ReportedStatus();
  // The user has been told of the reported status; from now on only what
  // happens afterwards is reported.
  void StatusShown();

  const char* RootPath() const { return m_rootPath; }
  const char* FileName() const { return m_fileName; }
  bool IsOpen() const { return m_file != kPlatNoFile; }
  uint32_t AllocUnit() const { return m_allocUnit; }
  uint32_t GrowthStep() const { return m_growthStep; }
  uint64_t FileSize() const { return m_fileSize; }

  // Blocks handed out and not given back, in ascending order.
  std::vector<uint32_t> LiveBlocks();
  uint32_t BlockCount();
  // File transfers made so far (one per block, or one per run).
  uint32_t TransferCount();
  // Lets a test make chosen transfers fail: the hook sees (write?, block) and
  // returns true to fail that transfer.
  void SetFaultHook(std::function<bool(bool, uint32_t)> hook);

 private:
  bool Fails(bool write, uint32_t block);
  // The outcome of a transfer, under the lock.
  void Record(bool write, bool failed);
  uint32_t Transfer(uint32_t block, void* buffer, bool write, bool changing = false, uint32_t room = 0);
  // Follows, under the lock.
  bool Adjacent(uint32_t a, uint32_t b) const;
  // Under the lock: the file range a run covers, false unless every block is
  // handed out and follows the one before.
  bool RunRange(const uint32_t* blocks, int count, bool write, uint64_t* first, uint64_t* bytes);
  int CurrentStatus();  // under the lock
  // A block's room in the file for size bytes: whole allocation units.
  uint64_t Rounded(uint32_t size) const;
  // Grows the file in whole growth steps to hold at least end bytes.
  int GrowToHold(uint64_t end);

  char m_rootPath[kPlatMaxPath] = {};
  uint32_t m_growthStep = 0;
  uint64_t m_fileSize = 0;
  char m_fileName[kPlatMaxPath] = {};
  char m_folder[kPlatMaxPath] = {};
  PlatFile m_file = kPlatNoFile;
  uint64_t m_endOfData = 0;
  uint32_t m_allocUnit = 16384;
  std::vector<uint64_t> m_offsets;      // entry n - 1: offset of block n
  std::vector<uint32_t> m_requested;    // bytes moved by reads and writes
  std::vector<uint32_t> m_capacity;     // room in the file
  std::vector<uint8_t> m_onFreeList;    // per block: 1 while given back
  std::deque<uint32_t> m_freeList;      // block indexes in the order given back
  bool m_writeFailing = false;          // the last write fell short
  bool m_readFailing = false;           // the last read fell short
  int m_worstStatus = 0;                // highest status since StatusShown
  bool m_isNt = true;
  std::function<uint64_t()> m_freeSpaceProbe;
  std::function<bool(bool, uint32_t)> m_faultHook;
  PlatLock m_lock;
  PlatLock m_stagingLock;   // one run at a time through the staging buffer
  std::vector<uint8_t> m_staging;
  uint32_t m_transfers = 0;
};
