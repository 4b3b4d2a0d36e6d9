// Paged-image throughput: row sweeps far beyond the page cache (the write
// sweep until its last tiles are on disk, beside a plain write of the same
// bytes, with the swap file in the temporary folder and, where the system
// has one, in a memory-backed folder), in-place inverts of a picture the
// cache holds and of one it cannot hold, the memory-copy bound, and one save
// with its undo.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"

namespace {
constexpr int kHuge = 30000;
constexpr int kInvert = 10000;
const double kMB = 1048576.0;

// The pixels of row y: a hash of the column, made once, mixed with the row.
// The hash is not part of what the sweeps measure.
const std::vector<uint32_t>& ColumnHashes(size_t width) {
  static std::vector<uint32_t> hashes;
  if (hashes.size() != width) {
    hashes.resize(width);
    for (size_t x = 0; x < width; ++x) hashes[x] = static_cast<uint32_t>(x * 2654435761u);
  }
  return hashes;
}

void FillRow(std::vector<uint32_t>& row, int y) {
  const uint32_t* hashes = ColumnHashes(row.size()).data();
  for (size_t x = 0; x < row.size(); ++x) row[x] = hashes[x] ^ static_cast<uint32_t>(y);
}

// A memory-backed folder (a RAM disk that a user may choose for the swap
// file): /dev/shm, under Wine through the drive that maps the root.
#ifdef _WIN32
const char kMemoryFolder[] = "Z:\\dev\\shm\\";
#else
const char kMemoryFolder[] = "/dev/shm/";
#endif

// A plain write of the same bytes as the write sweep to one new file in the
// swap file's folder, in the swap file's pieces of one tile each: the speed
// at which this machine writes a file, which bounds the write sweep. 0 when
// no file can be made there.
double FileWriteMbps(double bytes, const char* folder) {
  char path[kPlatMaxPath];
  const PlatFile file = PlatFileCreateTemp(folder, "bw", path);
  if (file == kPlatNoFile) return 0;
  std::vector<uint8_t> piece(c_VmsTile::kBytes);
  for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>(i * 7);
  bool ok = true;
  Stopwatch write;
  for (uint64_t at = 0; ok && at + piece.size() <= bytes; at += piece.size()) {
    piece[0] = static_cast<uint8_t>(at >> 18);
    ok = PlatFileWriteAt(file, at, piece.data(), static_cast<uint32_t>(piece.size())) == piece.size();
  }
  const double seconds = write.Seconds();
  PlatFileClose(file);
  PlatFileDelete(path);
  return ok ? bytes / kMB / seconds : 0;
}

// Seconds to invert the colour bytes of every row in place.
double InvertSeconds(c_Vms* image) {
  const int w = image->width;
  std::vector<uint32_t> row(w);
  Stopwatch invert;
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, w - 1, row.data());
    for (uint32_t& p : row) p = ~p & 0x00FFFFFF;
    g_Vms.VmsWriteRow(image, y, 0, w - 1, row.data());
  }
  return invert.Seconds();
}

// The plain write of the sweep's bytes to a file in the folder, then the
// write sweep of a new huge image of the manager, whose swap file lies in
// that folder; the figures' names begin with the prefix. The image, or null
// when it could not be made.
c_Vms* WriteSweep(c_VmsMgr& mgr, const char* folder, const char* prefix) {
  const std::string name(prefix);
  c_Vms* image = mgr.VmsCreate(kHuge, kHuge, 32, 0, 1);
  if (!image) {
    std::fprintf(stderr, "cannot create the %d x %d image in %s\n", kHuge, kHuge, folder);
    return nullptr;
  }
  std::vector<uint32_t> row(kHuge);
  const double bytes = double(kHuge) * kHuge * 4;
  // First, as the write sweep starts: with no other writes still on their
  // way to the disk (the file is deleted unwritten).
  const double fileMbps = FileWriteMbps(bytes, folder);
  Report((name + "file_write_mbps").c_str(), fileMbps);

  // The sweep's last tiles are still in the cache when it ends: writing
  // them out belongs to the sweep, so that a read after it starts clean.
  Stopwatch write;
  for (int y = 0; y < kHuge; ++y) {
    FillRow(row, y);
    mgr.VmsWriteRow(image, y, 0, kHuge - 1, row.data());
  }
  Stopwatch flush;
  image->store->Flush();
  const double flushSeconds = flush.Seconds();
  const double sweepMbps = bytes / kMB / write.Seconds();
  // The part of the sweep that its own thread spent writing the tiles
  // still in the cache at its end.
  Report((name + "sweep_write_flush_ms").c_str(), flushSeconds * 1000);
  Report((name + "sweep_write_mbps").c_str(), sweepMbps);
  // The write sweep's share of the plain write's speed.
  if (fileMbps > 0) Report((name + "sweep_write_vs_file").c_str(), sweepMbps / fileMbps);
  return image;
}

// The write sweep with the swap file in the memory-backed folder, on a
// manager of its own that is gone before the program's manager starts, so
// that only one page cache is reserved at a time.
void MemorySweep() {
  char path[kPlatMaxPath];
  const PlatFile probe = PlatFileCreateTemp(kMemoryFolder, "bw", path);
  if (probe == kPlatNoFile) return;  // no such folder
  PlatFileClose(probe);
  VmsConfig config;
  config.swap.folder = kMemoryFolder;
  c_VmsMgr mgr(config);
  c_Vms* image = WriteSweep(mgr, kMemoryFolder, "shm_");
  mgr.VmsFree(&image);
}

void Sweeps() {
  char folder[kPlatMaxPath];
  if (!PlatTempFolder(folder, sizeof(folder))) return;
  c_Vms* image = WriteSweep(g_Vms, folder, "");
  if (!image) return;
  std::vector<uint32_t> row(kHuge);
  const double bytes = double(kHuge) * kHuge * 4;

  uint64_t sum = 0;
  Stopwatch read;
  for (int y = 0; y < kHuge; ++y) {
    g_Vms.VmsReadRow(image, y, 0, kHuge - 1, row.data());
    sum += row[y % kHuge];
  }
  Report("sweep_read_mbps", bytes / kMB / read.Seconds());

  // Every tile goes through the swap file twice: read in, written back out.
  Report("invert_30k_s", InvertSeconds(image));

  // The same row traffic as plain memory copies out of a region larger than
  // the processor's caches.
  const size_t rowBytes = kHuge * 4;
  const size_t regionRows = (256u << 20) / rowBytes;
  uint8_t* region = static_cast<uint8_t*>(PlatGlobalAlloc(regionRows * rowBytes));
  if (region) {
    std::memset(region, 1, regionRows * rowBytes);
    Stopwatch copy;
    for (int pass = 0; pass < 2; ++pass)
      for (int y = 0; y < kHuge; ++y) {
        uint8_t* line = region + (y % regionRows) * rowBytes;
        if (pass == 0)
          std::memcpy(line, row.data(), rowBytes);
        else
          std::memcpy(row.data(), line, rowBytes);
      }
    Report("memcpy_mbps", 2 * bytes / kMB / copy.Seconds());
    PlatGlobalFree(region);
  }

  // One tile written, then one save and its undo over all 14,400 tiles.
  image->store->EnableSave();
  image->store->Save();
  const uint32_t pixel = 0x123456;
  g_Vms.VmsWriteRow(image, 12345, 12345, 12345, &pixel);
  Stopwatch level;
  image->store->Save();
  image->store->Undo();
  Report("save_undo_ms", level.Seconds() * 1000);
  if (sum == 42) std::printf("#\n");
  g_Vms.VmsFree(&image);
}

void Invert() {
  c_Vms* image = g_Vms.VmsCreate(kInvert, kInvert, 32, 0, 1);
  if (!image) return;
  std::vector<uint32_t> row(kInvert);
  for (int y = 0; y < kInvert; ++y) {
    FillRow(row, y);
    g_Vms.VmsWriteRow(image, y, 0, kInvert - 1, row.data());
  }
  Report("invert_10k_s", InvertSeconds(image));
  g_Vms.VmsFree(&image);
}
}  // namespace

int main() {
  MemorySweep();
  Sweeps();
  Invert();
  Report("peak_working_set_mb", PeakWorkingSetMb());
  return 0;
}
