/*
 * Creates images and routes requests for their rows, columns, pixels and bytes to the storage
 * behind them. Images of 8 and 32 bits live in a tiled store, which pages its tiles between one
 * slot cache and one swap file shared by all such images; 1- and 4-bit images lie in a single flat
 * block. Start builds the shared objects on first use. Each image is a plain record whose size
 * fields serve for the bounds checks here, so they must keep matching the store whenever a copy or
 * resize reshapes it.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "core/vms/vms.h"

c_VmsMgr g_Vms;

namespace {
// The cache never takes more than this much of the address space.
constexpr uint64_t kMaxCacheBytes = 1ull << 30;
constexpr uint64_t kSlotBytes = 0x40000;

bool ValidBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 32; }
}  // namespace

// Two slots per MiB of physical memory: 1 GiB gives 2,048 slots, and from 2 GiB up the cap of 2^30
// / 0x40000 = 4,096 holds. The minimum is applied last, so it also covers a reported memory size
// of 0.
uint32_t VmsDefaultSlotCount(uint64_t physicalBytes) {
  uint64_t count = 2 * (physicalBytes / 1048576);
  count = std::min(count, kMaxCacheBytes / kSlotBytes);
  count = std::max<uint64_t>(count, c_VmsCache::kMinSlots);
  return static_cast<uint32_t>(count);
}

c_VmsMgr::c_VmsMgr() = default;

c_VmsMgr::c_VmsMgr(const VmsConfig& config) : m_config(config) {}

// Images are to be freed before this runs: a store's destructor still calls Forget on m_io, and
// its tiles were set up with the cache and the swap file.
c_VmsMgr::~c_VmsMgr() {
  delete m_io;  // its thread ends before the file it reads and writes
  delete m_swap;  // closes and deletes the swap file
  delete m_cache;
}

bool c_VmsMgr::Start() {
  if (m_cacheReady) return true;
  PlatLockHold hold(m_startLock);
  // These objects are made once and survive a failed reservation, so a later call repeats only
  // VmsCacheInit and references already handed out stay valid.
  if (!m_started) {
    m_cache = new c_VmsCache();
    m_cache->SetReserveProbe(m_config.reserveProbe);
    m_swap = new c_VmsSwap(m_config.swap);
    m_swap->Open(m_config.growthStep);
    if (m_config.writeBehind || m_config.readAhead) m_io = new c_VmsIoThread();
    m_started = true;
  }
  // No image holds a slot of a cache without slots, so its reservation can
  // be tried again here.
  if (!m_cacheReady) {
    const uint32_t count =
        m_config.slotCount ? m_config.slotCount : VmsDefaultSlotCount(PlatPhysicalMemory());
    m_cacheReady = m_cache->VmsCacheInit(m_config.slotBytes, count) == 1;
    if (!m_cacheReady) PlatDebugWrite("VmsCacheInit failed\n");
  }
  return m_cacheReady;
}

// Start's result is not needed here: the cache object exists even when its reservation failed, and
// then has no slots.
c_VmsCache& c_VmsMgr::Cache() {
  Start();
  return *m_cache;
}

c_VmsSwap& c_VmsMgr::Swap() {
  Start();
  return *m_swap;
}

// Null when the configuration asks for neither write-behind nor read-ahead.
c_VmsIoThread* c_VmsMgr::IoThread() {
  Start();
  return m_io;
}

c_Vms* c_VmsMgr::VmsCreate(int width, int height, int bits, int fill, int fillFlag, int, int) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (bits == 24) bits = 32;
  if (!ValidBits(bits)) return nullptr;
  const uint64_t stride = VmsStride(width, bits);
  const uint64_t total = stride * static_cast<uint64_t>(height);
  // Checked in 64 bits before the record narrows both values. At 32 bits, 40,000 x 30,000 pixels
  // need 4,800,000,000 bytes, more than a uint32_t holds, and are refused.
  if (stride > INT32_MAX || total > UINT32_MAX || total > m_config.imageLimit) return nullptr;

  // No constructor runs on this memory. VmsFree deletes store even for a flat image, where it is
  // never assigned, so the block has to come back zeroed.
  c_Vms* image = static_cast<c_Vms*>(PlatGlobalAlloc(sizeof(c_Vms)));
  if (!image) return nullptr;
  image->width = width;
  image->height = height;
  image->bits = bits;
  image->bytesPerPixel = bits / 8;
  image->stride = static_cast<int32_t>(stride);
  image->totalBytes = static_cast<uint32_t>(total);
  image->kind = kVmsTiled;
  const int greys = bits == 8 ? 256 : bits == 4 ? 16 : bits == 1 ? 2 : 0;
  for (int i = 0; i < greys; ++i) {
    image->palette[i * 4 + 0] = static_cast<uint8_t>(i);
    image->palette[i * 4 + 1] = static_cast<uint8_t>(i);
    image->palette[i * 4 + 2] = static_cast<uint8_t>(i);
  }

  // Flat images never call Start, so they can be made even when the cache cannot reserve its
  // slots.
  if (bits < 8) {
    image->kind = kVmsFlat;
    image->flatBlock = static_cast<uint8_t*>(PlatGlobalAlloc(total));
    if (!image->flatBlock) {
      PlatGlobalFree(image);
      return nullptr;
    }
    // The fill is a byte pattern, not a pixel value: 0x12 at 4 bits gives pixels of 1 and 2 in
    // turn. Only flat images look at fillFlag.
    if (fillFlag && fill) std::memset(image->flatBlock, fill & 0xFF, static_cast<size_t>(total));
    ++m_live;
    return image;
  }

  // A failed Start and a failed allocation both leave store null, and the single test of built
  // below handles them together with a refused build.
  c_VmsStore* store = Start() ? new (std::nothrow) c_VmsStore(m_cache, m_swap) : nullptr;
  const uint8_t grey = static_cast<uint8_t>(fill);
  // Tiles hold only their fill value until first written, at 8 bits as at 32.
  const int built = !store ? 0
                    : bits == 8 ? store->Create8(width, height, grey)
                                : store->Create32(width, height, 0x00010101u * grey);
  if (!built) {
    delete store;
    PlatGlobalFree(image);
    return nullptr;
  }
  store->SetIoThread(m_io, m_config.writeBehind, m_config.readAhead);
  image->store = store;
  ++m_live;
  return image;
}

void c_VmsMgr::VmsFree(c_Vms** image) {
  if (!image || !*image) return;
  // Only one of store and flatBlock is set, depending on kind, and releasing the null one does
  // nothing.
  delete (*image)->store;
  PlatGlobalFree((*image)->flatBlock);
  PlatGlobalFree(*image);
  *image = nullptr;
  --m_live;
}

// Moves the inclusive range x0..x1 of one row, clipped to the image, while a y outside it is
// refused. With width 100 at 32 bits, -5..120 skips 20 buffer bytes and moves pixels 0..99; buffer
// entries 0..4 and 105..125 stay untouched.
int c_VmsMgr::MoveRow(c_Vms* image, int y, int x0, int x1, void* buffer, bool write) {
  if (!image || !buffer || y < 0 || y > image->height - 1) return 0;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  if (x0 < 0) {
    // Buffer entry 0 always stands for the x0 the caller gave.
    p += static_cast<ptrdiff_t>(-static_cast<int64_t>(x0)) * image->bytesPerPixel;
    x0 = 0;
  }
  if (x0 > image->width - 1 || x1 < 0) return 0;
  if (x1 > image->width - 1) x1 = image->width - 1;
  // An empty range such as 5..3 counts as done, but only after the test above has refused ranges
  // wholly outside the row.
  if (x1 < x0) return 1;
  if (image->kind == kVmsTiled) {
    return write ? image->store->WriteRow(p, y, x0, x1 - x0 + 1) : image->store->ReadRow(p, y, x0, x1 - x0 + 1);
  }
  // Flat images: the bytes of row y that hold pixels x0..x1.
  const int64_t first = static_cast<int64_t>(x0) * image->bits / 8;
  // Both ends round down to whole bytes, so packed neighbours move as well: at 4 bits, pixels 3..6
  // give bytes 1..3, which hold pixels 2..7. The buffer starts with the byte that holds x0.
  const int64_t last = static_cast<int64_t>(x1) * image->bits / 8;
  uint8_t* row = image->flatBlock + static_cast<uint64_t>(y) * image->stride;
  if (write)
    std::memcpy(row + first, p, static_cast<size_t>(last - first + 1));
  else
    std::memcpy(p, row + first, static_cast<size_t>(last - first + 1));
  return 1;
}

int c_VmsMgr::VmsReadRow(c_Vms* image, int y, int x0, int x1, void* buffer) {
  return MoveRow(image, y, x0, x1, buffer, false);
}

int c_VmsMgr::VmsReadColumns(c_Vms* image, int y, const int* columns, int count, void* buffer, int nextY) {
  if (!image || !buffer || !columns || image->kind != kVmsTiled || y < 0 || y > image->height - 1) return 0;
  // The store checks again, but against its padded row: an 8-bit image 101 pixels wide has 26
  // cells of 4 bytes, so columns 101..103 are refused only here. Testing the two ends relies on
  // ascending columns.
  if (count > 0 && (columns[0] < 0 || columns[count - 1] > image->width - 1)) return 0;
  return image->store->ReadColumns(buffer, y, columns, count, nextY);
}

int c_VmsMgr::VmsPlanColumns(c_Vms* image, const int* columns, int count, int64_t left, VmsColumnPlan* plan) {
  // Cleared before the checks, so that a refused call leaves no earlier plan to be used by
  // mistake.
  plan->Clear();
  if (!image || !columns || image->kind != kVmsTiled) return 0;
  // Column numbers count from left: with left 10, columns 10..59 mean pixels 0..49.
  if (count > 0 && (columns[0] - left < 0 || columns[count - 1] - left > image->width - 1)) return 0;
  return image->store->PlanColumns(columns, count, left, plan);
}

int c_VmsMgr::VmsReadColumns(c_Vms* image, int y, const VmsColumnPlan& plan, void* buffer, int nextY) {
  if (!image || !buffer || image->kind != kVmsTiled || y < 0 || y > image->height - 1) return 0;
  // The store refuses a plan whose unit size or row length differs from its own, such as one made
  // before a resize changed the row length. A nextY outside the image just means no prefetch.
  return image->store->ReadColumns(buffer, y, plan, nextY);
}

int c_VmsMgr::VmsWriteRow(c_Vms* image, int y, int x0, int x1, const void* buffer) {
  return MoveRow(image, y, x0, x1, const_cast<void*>(buffer), true);
}

int c_VmsMgr::VmsLoadRect(c_Vms* image, int x0, int y0, int x1, int y1) {
  if (!image) return 0;
  // A flat image is already in memory, so there is nothing to load.
  if (image->kind != kVmsTiled) return 1;
  return image->store->LoadRect(x0, y0, x1, y1);
}

namespace {
// Pixel calls serve tiled images only; flat images are read by whole rows.
bool PixelInside(const c_Vms* image, int x, int y) {
  return image && image->kind == kVmsTiled && x >= 0 && y >= 0 && x < image->width && y < image->height;
}
}  // namespace

int c_VmsMgr::VmsGetPixelRGB(c_Vms* image, int x, int y, int* red, int* green, int* blue) {
  if (!PixelInside(image, x, y)) return 0;
  // ReadRow fills one byte for an 8-bit image, so its value comes out as blue, with red and green
  // 0.
  uint8_t cell[4] = {0, 0, 0, 0};
  if (!image->store->ReadRow(cell, y, x, 1)) return 0;
  *red = cell[2];
  *green = cell[1];
  *blue = cell[0];
  return 1;
}

int c_VmsMgr::VmsGetPixel(c_Vms* image, int x, int y, int* value) {
  if (!PixelInside(image, x, y)) return 0;
  uint8_t cell[4] = {0, 0, 0, 0};
  if (!image->store->ReadRow(cell, y, x, 1)) return 0;
  *value = cell[0];  // the blue byte of a 32-bit image
  return 1;
}

int c_VmsMgr::VmsSetPixelRGB(c_Vms* image, int x, int y, int red, int green, int blue) {
  if (!PixelInside(image, x, y)) return 0;
  const uint8_t cell[4] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red), 0};
  return image->store->WriteRow(cell, y, x, 1);
}

int c_VmsMgr::VmsSetPixel(c_Vms* image, int x, int y, int value) {
  if (!PixelInside(image, x, y)) return 0;
  const uint32_t v = static_cast<uint32_t>(value);
  // Lowest byte first: 0x112233 stores blue 0x33, green 0x22 and red 0x11, and VmsGetPixel then
  // returns just 0x33. An 8-bit image keeps only the low byte.
  const uint8_t cell[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 24)};
  return image->store->WriteRow(cell, y, x, 1);
}

int c_VmsMgr::VmsGetQuadRGB(c_Vms* image, int x, int y, int red[4], int green[4], int blue[4]) {
  if (!PixelInside(image, x, y) || image->bits != 32) return 0;
  uint8_t cells[16] = {};
  // The order is (x, y), (x+1, y), (x, y+1), (x+1, y+1), with the last column or row repeated at
  // the edge. Outputs are written even when a tile cannot be read; its cells are 0 and the result
  // is 0.
  const int ok = image->store->GetQuad(cells, x, y);
  for (int k = 0; k < 4; ++k) {
    blue[k] = cells[4 * k];
    green[k] = cells[4 * k + 1];
    red[k] = cells[4 * k + 2];
  }
  return ok;
}

int c_VmsMgr::VmsGetQuad(c_Vms* image, int x, int y, int values[4]) {
  if (!PixelInside(image, x, y)) return 0;
  uint8_t cells[16] = {};
  const int ok = image->store->GetQuad(cells, x, y);
  // Cells lie 4 bytes apart at 32 bits and 1 byte apart at 8 bits.
  for (int k = 0; k < 4; ++k) values[k] = image->bits == 32 ? cells[4 * k] : cells[k];
  return ok;
}

int c_VmsMgr::VmsCopy(c_Vms* destination, c_Vms* source) {
  if (!destination || !source || destination == source) return destination && source ? 1 : 0;
  if (destination->kind != kVmsTiled || source->kind != kVmsTiled) return 0;
  // When size and depth already agree, the record is left alone, the destination's palette
  // included.
  const bool sameRecord = destination->bits == source->bits && destination->width == source->width &&
                          destination->height == source->height;
  const int ok = source->store->CopyTo(destination->store);
  // The record describes the store that exists: once the store has been
  // rebuilt to the source's shape, also when a tile copy failed afterwards.
  if (!sameRecord && destination->store->HasShapeOf(*source->store)) {
    destination->width = source->width;
    destination->height = source->height;
    destination->bits = source->bits;
    destination->bytesPerPixel = source->bytesPerPixel;
    destination->stride = source->stride;
    destination->totalBytes = source->totalBytes;
    std::memcpy(destination->palette, source->palette, sizeof(source->palette));
  }
  return ok;
}

int c_VmsMgr::VmsGetDiskStatus() {
  // Start retries a failed reservation, so a status of 2 can clear at a later call.
  Start();
  if (m_cache->SlotCount() == 0) return 2;  // no cache: no tiled image can live
  return m_swap->ReportedStatus();
}

void c_VmsMgr::VmsDiskStatusShown() {
  Start();
  m_swap->StatusShown();
}

void c_VmsMgr::VmsGetSwapDrive(char* text) {
  Start();
  // No length is passed, so text must have room for the root path and its ending zero.
  std::strcpy(text, m_swap->RootPath());
}

int c_VmsMgr::VmsResize(c_Vms* image, int width, int height) {
  if (!image || image->kind != kVmsTiled || width < 1 || height < 1) return 0;
  // The store reports success as 0, the reverse of this class. The record changes only afterwards,
  // so a refusal leaves both as they were.
  if (image->store->Resize(width, height) != 0) return 0;
  const uint64_t stride = VmsStride(width, image->bits);
  image->width = width;
  image->height = height;
  image->stride = static_cast<int32_t>(stride);
  image->totalBytes = static_cast<uint32_t>(stride * static_cast<uint64_t>(height));
  image->bytesPerPixel = image->bits / 8;
  return 1;
}

int c_VmsMgr::VmsReadBytes(c_Vms* image, uint32_t offset, uint32_t length, void* buffer) {
  if (!image) return 0;
  // A tiled image has no flat block: the call reports 1 and leaves buffer untouched.
  if (image->kind == kVmsTiled) return 1;
  // Added in 64 bits, since offset 4,294,967,290 plus length 10 would wrap to 4 and pass.
  if (static_cast<uint64_t>(offset) + length > image->totalBytes) return 0;
  std::memcpy(buffer, image->flatBlock + offset, length);
  return 1;
}

int c_VmsMgr::VmsWriteBytes(c_Vms* image, uint32_t offset, uint32_t length, const void* buffer) {
  if (!image) return 0;
  // As in VmsReadBytes, a result of 1 for a tiled image means that no bytes were moved.
  if (image->kind == kVmsTiled) return 1;
  if (static_cast<uint64_t>(offset) + length > image->totalBytes) return 0;
  std::memcpy(image->flatBlock + offset, buffer, length);
  return 1;
}
