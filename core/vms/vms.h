// Paged images. Every pixel plane, work image and preview copy of the program
// is a c_Vms: an image of 8 or 32 bits per pixel keeps its pixels in a tiled
// store whose tiles move between the page cache and the swap file and carry
// the image's undo levels; an image of 1 or 4 bits per pixel (made only while
// reading such BMP files) is one flat memory block.
//
// Pixel layout seen by every caller: 32 bits are blue, green, red and a fourth
// byte without colour; 8 bits are one byte a pixel. Rows run from the top,
// and a row span is the inclusive pair x0..x1.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "core/vms/vms_cache.h"
#include "core/vms/vms_io_thread.h"
#include "core/vms/vms_store.h"
#include "core/vms/vms_swap.h"

#ifdef _WIN32
struct HDC__;
typedef HDC__* HDC;
#endif

// The image record: one zero-filled global block kept for the image's life.
struct c_Vms {
  int32_t kind;           // 0 tiled, 1 flat block
  int32_t width;          // pixels, at least 1
  int32_t height;         // rows, at least 1
  int32_t stride;         // bytes of one packed row: (width * bits + 31) / 32 * 4
  int32_t bits;           // 1, 4, 8 or 32
  int32_t bytesPerPixel;  // bits / 8 (0 for 1 and 4 bits)
  int32_t resX;           // dots per inch, 0 until set
  int32_t resY;
  uint8_t palette[1024];  // blue, green, red, 0 per entry
  uint32_t totalBytes;    // stride * height
  uint8_t* flatBlock;     // kind 1 only
  c_VmsStore* store;      // kind 0 only
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(c_Vms) == 1068, "c_Vms keeps its 32-bit layout");
#endif

enum { kVmsTiled = 0, kVmsFlat = 1 };

// How the manager builds its machinery; the defaults are the program's.
struct VmsConfig {
  uint32_t slotBytes = 0x40000;       // 262,144
  uint32_t slotCount = 0;             // 0: two per megabyte of physical memory
  uint32_t growthStep = 2621440;      // swap file grows by 2.5 MB
  bool writeBehind = true;            // row sweeps have their tiles written behind them
  bool readAhead = true;              // and the tiles they will read next read ahead of them
  uint64_t imageLimit = UINT32_MAX;   // bytes of the largest image VmsCreate makes
  VmsSwapConfig swap;
  // Tests: sees each reservation of the page cache and refuses it by false,
  // as a short address space would; null tries every one.
  std::function<bool(uint64_t)> reserveProbe;
};

// The paged-image manager: one for the run (g_Vms); tests make their own
// with small caches. Its page cache and swap file start on first use, so a
// run that never makes an image creates neither.
class c_VmsMgr {
 public:
  c_VmsMgr();
  explicit c_VmsMgr(const VmsConfig& config);
  ~c_VmsMgr();
  c_VmsMgr(const c_VmsMgr&) = delete;
  c_VmsMgr& operator=(const c_VmsMgr&) = delete;

  // A new image of the given bits (1, 4, 8, 24 or 32; 24 is stored as 32)
  // filled with the grey level, or null. Null also while the swap file's
  // disk status is not 0 (for tiled images) and for pictures beyond the
  // store's 14,400 tiles.
  c_Vms* VmsCreate(int width, int height, int bits, int fill, int fillFlag, int reserved1 = 0,
                   int reserved2 = 0);
  // The largest image in bytes (at most the config's start value, 4 GB);
  // tests make it small to meet the limit with small pictures.
  void SetImageLimit(uint64_t bytes) { m_config.imageLimit = bytes; }
  uint64_t ImageLimit() const { return m_config.imageLimit; }
  void VmsFree(c_Vms** image);
  int VmsReadRow(c_Vms* image, int y, int x0, int x1, void* buffer);
  // The pixels of row y at columns[0..count - 1] (never decreasing, inside
  // the image), one after the other: what a zoomed-out view shows of a row.
  // Tiled images only; 0 otherwise or when a tile could not be read. The
  // same columns of row nextY, read next, are fetched toward the processor's
  // caches meanwhile (-1 for none).
  int VmsReadColumns(c_Vms* image, int y, const int* columns, int count, void* buffer, int nextY = -1);
  // The same in two steps for the same columns of many rows: the plan of
  // the columns columns[k] - left (0, and an empty plan, where
  // VmsReadColumns would refuse them), then each row through it (0 for a
  // plan made for another image's shape). A plan planned again keeps its
  // memory.
  int VmsPlanColumns(c_Vms* image, const int* columns, int count, int64_t left, VmsColumnPlan* plan);
  int VmsReadColumns(c_Vms* image, int y, const VmsColumnPlan& plan, void* buffer, int nextY = -1);
  int VmsWriteRow(c_Vms* image, int y, int x0, int x1, const void* buffer);
  // Loads the tiles under pixels x0..x1 of rows y0..y1 (clipped to the
  // image) into the page cache ahead of the reads of those rows, so that
  // loads of several images can run on several threads at once and the
  // reads then share their images' locks. Only a hint: 1 for a flat image
  // or when everything is in memory, 0 when a tile could not be loaded.
  int VmsLoadRect(c_Vms* image, int x0, int y0, int x1, int y1);
  int VmsGetPixelRGB(c_Vms* image, int x, int y, int* red, int* green, int* blue);
  int VmsGetPixel(c_Vms* image, int x, int y, int* value);
  int VmsSetPixelRGB(c_Vms* image, int x, int y, int red, int green, int blue);
  int VmsSetPixel(c_Vms* image, int x, int y, int value);
  int VmsGetQuadRGB(c_Vms* image, int x, int y, int red[4], int green[4], int blue[4]);
  int VmsGetQuad(c_Vms* image, int x, int y, int values[4]);
  // (The quad calls set all four outputs; 0 when a tile could not be read,
  // whose values are then 0.)
  // Copies the source's pixels into the destination. When the destination's
  // store has to be rebuilt (another size or depth), its record takes the
  // source's width, height, bits, stride, size and palette, also when a tile
  // copy fails afterwards; 0 when that rebuild or a tile copy fails.
  int VmsCopy(c_Vms* destination, c_Vms* source);
#ifdef _WIN32
  int VmsDraw(HDC dc, c_Vms* image, int x, int y);
  int VmsDrawStretch(HDC dc, c_Vms* image, int x, int y, int width, int count, unsigned long rop);
#endif
  // The swap file's disk status 0..3: the worst since the user was last told
  // (VmsDiskStatusShown), so that a failed transfer is not hidden by a later
  // one that succeeds. Whether new images can be made follows the status of
  // the moment.
  int VmsGetDiskStatus();
  void VmsDiskStatusShown();
  void VmsGetSwapDrive(char* text);
  int VmsResize(c_Vms* image, int width, int height);
  int VmsReadBytes(c_Vms* image, uint32_t offset, uint32_t length, void* buffer);
  int VmsWriteBytes(c_Vms* image, uint32_t offset, uint32_t length, const void* buffer);

  // The machinery behind the images (started on first use).
  c_VmsCache& Cache();
  c_VmsSwap& Swap();
  // The swap-file thread, or null when the configuration has neither
  // write-behind nor read-ahead.
  c_VmsIoThread* IoThread();
  bool Started() const { return m_started.load(); }
  // Images made by this manager and not freed yet.
  int LiveImages() const { return m_live.load(); }

 private:
  // Starts the machinery once; true when the page cache has its slots. A
  // cache that could not be reserved is tried again at the next call, when
  // the address space may have room.
  bool Start();
  int MoveRow(c_Vms* image, int y, int x0, int x1, void* buffer, bool write);

  VmsConfig m_config;
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_cacheReady{false};
  std::atomic<int> m_live{0};
  PlatLock m_startLock;
  c_VmsCache* m_cache = nullptr;
  c_VmsSwap* m_swap = nullptr;
  c_VmsIoThread* m_io = nullptr;  // null without write-behind and read-ahead
};

// The run's manager.
extern c_VmsMgr g_Vms;

// Slot count of the program's page cache for a machine with this much
// physical memory: two slots per megabyte, kept within what a 32-bit
// process can reserve.
uint32_t VmsDefaultSlotCount(uint64_t physicalBytes);

// Stride of a packed row, and the size of an image, in 64 bits.
inline uint64_t VmsStride(int width, int bits) {
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 31) / 32 * 4;
}
