#include "core/vms/vms_swap.h"

#include <algorithm>
#include <cstring>

#include "core/base/debug_print.h"

#if defined(__SANITIZE_THREAD__)
#define LUMIVO_TSAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMIVO_TSAN_BUILD 1
#endif
#endif

#ifdef LUMIVO_TSAN_BUILD
// ThreadSanitizer's own annotations: what this thread reads between Begin
// and End is not checked.
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace {
#ifdef LUMIVO_TSAN_BUILD
void IgnoreReadsBegin() { AnnotateIgnoreReadsBegin(__FILE__, __LINE__); }
void IgnoreReadsEnd() { AnnotateIgnoreReadsEnd(__FILE__, __LINE__); }
#else
void IgnoreReadsBegin() {}
void IgnoreReadsEnd() {}
#endif

constexpr uint32_t kFallbackAllocUnit = 16384;
constexpr uint32_t kGrowthGranule = 65536;
// An old (non-NT) system cannot let the file grow beyond this.
constexpr uint64_t kOldSystemFileLimit = 0x7FB00000u;
constexpr uint64_t kStatusUnit = 262144;  // disk status counts 256 KB units
constexpr uint32_t kPageBytes = 4096;     // of the system's file cache
}  // namespace

c_VmsSwap::c_VmsSwap() : c_VmsSwap(VmsSwapConfig()) {}

c_VmsSwap::c_VmsSwap(const VmsSwapConfig& config) {
  m_isNt = PlatIsNt();
  if (config.folder) {
    std::strncpy(m_folder, config.folder, sizeof(m_folder) - 1);
  } else {
    PlatTempFolder(m_folder, sizeof(m_folder));
  }
  PlatVolumeRoot(m_folder, m_rootPath, sizeof(m_rootPath));
  m_allocUnit = config.allocUnit;
  if (m_allocUnit == 0) m_allocUnit = PlatSectorSize(m_rootPath);
  if (m_allocUnit == 0) m_allocUnit = kFallbackAllocUnit;
  m_freeSpaceProbe = config.freeSpaceProbe;
}

c_VmsSwap::~c_VmsSwap() {
  // The file was opened to be deleted on close; nothing else may remove a
  // file of that name afterwards, as it could belong to someone else by then.
  PlatFileClose(m_file);
  m_file = kPlatNoFile;
}

bool c_VmsSwap::Open(uint32_t growthStep) {
  PlatLockHold hold(m_lock);
  m_growthStep = static_cast<uint32_t>(
      (static_cast<uint64_t>(growthStep) + kGrowthGranule - 1) / kGrowthGranule * kGrowthGranule);
  if (m_growthStep == 0) m_growthStep = kGrowthGranule;
  if (m_file != kPlatNoFile) return true;
  m_file = PlatFileCreateTemp(m_folder, "mmf64", m_fileName);
  if (m_file == kPlatNoFile) return false;
  PlatFileSetLength(m_file, m_growthStep);
  m_fileSize = PlatFileGetLength(m_file);
  m_endOfData = 0;
  return true;
}

uint32_t c_VmsSwap::Alloc(uint32_t size, uint64_t* offset) {
  PlatLockHold hold(m_lock);
  if (m_file == kPlatNoFile) return 0;
  const uint64_t rounded = Rounded(size);
  PlatDebugWrite("Alloc -- ");

  // First fit among the blocks given back, in the order they were given back.
  for (auto it = m_freeList.begin(); it != m_freeList.end(); ++it) {
    const uint32_t g = *it;
    if (m_capacity[g] >= rounded) {
      m_requested[g] = size;
      if (offset) *offset = m_offsets[g];
      m_onFreeList[g] = 0;
      m_freeList.erase(it);
      return g + 1;
    }
  }

  const uint64_t newEnd = m_endOfData + rounded;
  if (newEnd >= m_fileSize) {
    if (!GrowToHold(newEnd) || m_fileSize < newEnd) {
      m_writeFailing = true;
      m_worstStatus = std::max(m_worstStatus, 2);
      return 0;
    }
  }
  if (offset) *offset = m_endOfData;
  m_offsets.push_back(m_endOfData);
  m_requested.push_back(size);
  m_capacity.push_back(static_cast<uint32_t>(rounded));
  m_onFreeList.push_back(0);
  m_endOfData = newEnd;
  const uint32_t count = static_cast<uint32_t>(m_offsets.size());
  DebugPrint("%d\n", static_cast<int>(count));
  return count;
}

bool c_VmsSwap::MakeRoom(uint32_t count, uint32_t size) {
  PlatLockHold hold(m_lock);
  if (m_file == kPlatNoFile) return false;
  const uint64_t rounded = Rounded(size);
  uint64_t fresh = count;
  for (uint32_t g : m_freeList) {
    if (fresh == 0) break;
    if (m_capacity[g] >= rounded) --fresh;
  }
  const uint64_t newEnd = m_endOfData + fresh * rounded;
  if (fresh == 0 || newEnd < m_fileSize) return true;
  return GrowToHold(newEnd) != 0;
}

uint64_t c_VmsSwap::Rounded(uint32_t size) const {
  return (static_cast<uint64_t>(size) + m_allocUnit - 1) / m_allocUnit * m_allocUnit;
}

int c_VmsSwap::GrowToHold(uint64_t end) {
  const uint64_t steps = (end + m_growthStep - 1) / m_growthStep;
  return Grow(steps * m_growthStep);
}

bool c_VmsSwap::Fails(bool write, uint32_t block) { return m_faultHook && m_faultHook(write, block); }

void c_VmsSwap::Record(bool write, bool failed) {
  ++m_transfers;
  (write ? m_writeFailing : m_readFailing) = failed;
  if (failed) m_worstStatus = std::max(m_worstStatus, 2);
}

uint32_t c_VmsSwap::Transfer(uint32_t block, void* buffer, bool write, bool changing, uint32_t room) {
  uint64_t offset = 0;
  uint32_t want = 0, span = 0;
  {
    PlatLockHold hold(m_lock);
    if (block == 0 || block > m_offsets.size() || m_onFreeList[block - 1]) return 0;
    if (Fails(write, block)) {
      Record(write, true);
      return 0;
    }
    offset = m_offsets[block - 1];
    want = m_requested[block - 1];
    const uint32_t capacity = m_capacity[block - 1];
    span = write && room >= capacity && capacity - want < kPageBytes ? capacity : want;
  }
  // Positional transfers need no shared file position, so they run outside
  // the lock, several at once. The block itself cannot change meanwhile: it
  // belongs to a tile whose store the caller holds, or that is kept as it is
  // while it is written behind or read ahead.
  if (changing) IgnoreReadsBegin();
  const uint32_t moved = write ? PlatFileWriteAt(m_file, offset, buffer, span) : PlatFileReadAt(m_file, offset, buffer, span);
  if (changing) IgnoreReadsEnd();
  PlatLockHold hold(m_lock);
  // A transfer that succeeds again means the failure has passed for its
  // kind: a write says nothing about whether the other blocks can be read.
  Record(write, moved != span);
  return std::min(moved, want);
}

uint32_t c_VmsSwap::Read(uint32_t block, void* buffer) { return Transfer(block, buffer, false); }

uint32_t c_VmsSwap::Write(uint32_t block, const void* buffer) { return Transfer(block, const_cast<void*>(buffer), true); }

uint32_t c_VmsSwap::WriteChanging(uint32_t block, const void* buffer, uint32_t room) {
  return Transfer(block, const_cast<void*>(buffer), true, true, room);
}

bool c_VmsSwap::Follows(uint32_t a, uint32_t b) {
  PlatLockHold hold(m_lock);
  return Adjacent(a, b);
}

bool c_VmsSwap::Adjacent(uint32_t a, uint32_t b) const {
  if (a == 0 || b == 0 || a > m_offsets.size() || b > m_offsets.size()) return false;
  return m_offsets[b - 1] == m_offsets[a - 1] + m_capacity[a - 1];
}

bool c_VmsSwap::RunRange(const uint32_t* blocks, int count, bool write, uint64_t* first, uint64_t* bytes) {
  if (count < 1 || count > kRunBlocks || m_file == kPlatNoFile) return false;
  for (int i = 0; i < count; ++i) {
    const uint32_t b = blocks[i];
    if (b == 0 || b > m_offsets.size() || m_onFreeList[b - 1]) return false;
    if (i > 0 && !Adjacent(blocks[i - 1], b)) return false;
    if (Fails(write, b)) {
      Record(write, true);
      return false;
    }
  }
  const uint32_t last = blocks[count - 1] - 1;
  *first = m_offsets[blocks[0] - 1];
  *bytes = m_offsets[last] + m_requested[last] - *first;
  return true;
}

int c_VmsSwap::ReadRun(const uint32_t* blocks, int count, uint8_t* const* buffers) {
  PlatLockHold staging(m_stagingLock);
  uint64_t first = 0, bytes = 0;
  {
    PlatLockHold hold(m_lock);
    if (!RunRange(blocks, count, false, &first, &bytes)) return 0;
  }
  if (m_staging.size() < bytes) m_staging.resize(static_cast<size_t>(bytes));
  const uint32_t got = PlatFileReadAt(m_file, first, m_staging.data(), static_cast<uint32_t>(bytes));
  {
    PlatLockHold hold(m_lock);
    Record(false, got != bytes);
    if (got != bytes) return 0;
    for (int i = 0; i < count; ++i)
      std::memcpy(buffers[i], m_staging.data() + (m_offsets[blocks[i] - 1] - first), m_requested[blocks[i] - 1]);
  }
  return 1;
}

int c_VmsSwap::WriteRun(const uint32_t* blocks, int count, const uint8_t* const* buffers) {
  PlatLockHold staging(m_stagingLock);
  uint64_t first = 0, bytes = 0;
  uint64_t ends[kRunBlocks];  // where each block's part of the staged run ends
  {
    PlatLockHold hold(m_lock);
    if (!RunRange(blocks, count, true, &first, &bytes)) return 0;
    if (m_staging.size() < bytes) m_staging.resize(static_cast<size_t>(bytes));
    // The room between a block's content and the next block carries nothing.
    for (int i = 0; i < count; ++i) {
      const uint64_t at = m_offsets[blocks[i] - 1] - first;
      const uint32_t size = m_requested[blocks[i] - 1];
      std::memcpy(m_staging.data() + at, buffers[i], size);
      if (i + 1 < count) std::memset(m_staging.data() + at + size, 0, m_capacity[blocks[i] - 1] - size);
      ends[i] = i + 1 < count ? at + m_capacity[blocks[i] - 1] : bytes;
    }
  }
  // The staged run is handed to the system a block's room at a time: on
  // Linux (under Wine) a write of several blocks at once goes to the file
  // at half the speed of the same bytes a block at a time, as the file cache
  // takes pages of a larger size for it.
  bool written = true;
  for (int i = 0; written && i < count; ++i) {
    const uint64_t from = i == 0 ? 0 : ends[i - 1];
    const uint32_t size = static_cast<uint32_t>(ends[i] - from);
    written = PlatFileWriteAt(m_file, first + from, m_staging.data() + from, size) == size;
  }
  PlatLockHold hold(m_lock);
  Record(true, !written);
  return written ? 1 : 0;
}

void c_VmsSwap::FreeBlock(uint32_t block) {
  PlatLockHold hold(m_lock);
  if (block == 0 || block > m_offsets.size()) return;
  const uint32_t g = block - 1;
  if (m_onFreeList[g]) return;
  m_onFreeList[g] = 1;
  m_freeList.push_back(g);
}

int c_VmsSwap::Grow(uint64_t length) {
  PlatLockHold hold(m_lock);
  const bool ok = PlatFileSetLength(m_file, length);
  m_fileSize = PlatFileGetLength(m_file);
  return ok && m_fileSize >= length ? 1 : 0;
}

uint64_t c_VmsSwap::GetFreeSpace() {
  if (m_freeSpaceProbe) return m_freeSpaceProbe();
  uint64_t bytes = 0;
  // A volume that cannot be asked is not treated as full: failed transfers
  // still raise the status.
  if (!PlatFreeDiskSpace(m_rootPath, &bytes)) return UINT64_MAX;
  return bytes;
}

int c_VmsSwap::GetDiskStatus() {
  PlatLockHold hold(m_lock);
  return CurrentStatus();
}

int c_VmsSwap::ReportedStatus() {
  PlatLockHold hold(m_lock);
  m_worstStatus = std::max(m_worstStatus, CurrentStatus());
  return m_worstStatus;
}

void c_VmsSwap::StatusShown() {
  PlatLockHold hold(m_lock);
  m_worstStatus = 0;
}

int c_VmsSwap::CurrentStatus() {
  if (m_file == kPlatNoFile) return 2;  // no swap file: no tiled image can live
  if (!m_isNt && (PlatFileGetLength(m_file) & 0xFFFFFFFFu) > kOldSystemFileLimit) return 3;
  uint64_t free = GetFreeSpace();
  for (uint32_t g : m_freeList) {
    if (free > UINT64_MAX - m_capacity[g]) {
      free = UINT64_MAX;
      break;
    }
    free += m_capacity[g];
  }
  const uint64_t units = free / kStatusUnit;
  int status = units <= 10 ? 2 : units <= 100 ? 1 : 0;
  if (m_writeFailing || m_readFailing) status = std::max(status, 2);
  return status;
}

std::vector<uint32_t> c_VmsSwap::LiveBlocks() {
  PlatLockHold hold(m_lock);
  std::vector<uint32_t> live;
  for (uint32_t g = 0; g < m_offsets.size(); ++g)
    if (!m_onFreeList[g]) live.push_back(g + 1);
  return live;
}

uint32_t c_VmsSwap::TransferCount() {
  PlatLockHold hold(m_lock);
  return m_transfers;
}

uint32_t c_VmsSwap::BlockCount() {
  PlatLockHold hold(m_lock);
  return static_cast<uint32_t>(m_offsets.size());
}

void c_VmsSwap::SetFaultHook(std::function<bool(bool, uint32_t)> hook) {
  PlatLockHold hold(m_lock);
  m_faultHook = std::move(hook);
}
