/*
 * Loads plug-in libraries, calls their exports on plain C++ data, and makes and compares the
 * pictures the tests feed them. ReadWith sizes the pictures from what the size call reports, then
 * runs the exec export while PutLine, PutMask, SetPalette and PutChannel fill them. WriteWith does
 * the reverse, with GetLine and GetPlane serving rows from the job. The callbacks carry no context
 * argument, so they find their data through g_read, g_write and g_writeResult, which are set only
 * for the length of one exec call. That allows one load or save at a time. The remaining functions
 * handle files, folders and orientation data.
 */
#include "tests/plugins/plug_harness.h"

#include "tests/plugins/test_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {
#if defined(_WIN32)
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

// Finds the folder of the running test, trailing separator included. If the system call fails, the
// path stays empty and so does the result, which makes the folders built on it relative to the
// working directory.
std::string ExeFolder() {
  char path[1024] = {};
#if defined(_WIN32)
  GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
#else
  // readlink writes no terminator, so one byte is held back and the zero is set by hand at the
  // returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n > 0) path[n] = 0;
#endif
  std::string s(path);
  const size_t cut = s.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : s.substr(0, cut + 1);
}

// What the four numbers mean depends on the caller. From SpanOk they are layer, row, first and
// last column: "PutLine (0, 48, 0, 63)" is a row just below a 64 x 48 picture.
std::string Fault(const char* what, int a, int b, int c, int d) {
  char text[160];
  std::snprintf(text, sizeof(text), "%s (%d, %d, %d, %d)", what, a, b, c, d);
  return text;
}

// 16,777,216 pixels, which at three bytes each is 48 MiB of colour for one picture. Above it
// ReadWith leaves rgb empty, and the callbacks take that as the sign to check arguments without
// storing.
constexpr int64_t kKeptPixels = 16 << 20;

// ---- The read target of the load in progress.
ReadResult* g_read = nullptr;

// Both ends of the span are inclusive, so x0 == x1 is one pixel and an empty span is a fault. With
// a width of 64, x1 may be at most 63. The layer is checked first because it indexes pictures.
bool SpanOk(int layer, int y, int x0, int x1, const char* what) {
  ReadResult& r = *g_read;
  if (layer < 0 || layer >= static_cast<int>(r.pictures.size())) {
    r.faults.push_back(Fault(what, layer, y, x0, x1));
    return false;
  }
  const Picture& p = r.pictures[layer];
  if (y < 0 || y >= p.height || x0 < 0 || x1 < x0 || x1 >= p.width) {
    r.faults.push_back(Fault(what, layer, y, x0, x1));
    return false;
  }
  return true;
}

// Turns one delivered row into red, green, blue bytes. data starts at the pixel for x0, not at
// column 0, so it is indexed by i while the output goes to x0 + i.
int PLUG_CALL PutLine(int y, int x0, int x1, const uint8_t* data, int layer) {
  if (!SpanOk(layer, y, x0, x1, "PutLine")) return -1;
  ReadResult& r = *g_read;
  Picture& p = r.pictures[layer];
  // Counted before the test for an empty rgb, so rows of a picture too big to keep are still
  // counted.
  r.rowsDelivered[layer]++;
  if (p.rgb.empty()) return 0;
  const int bits = r.entries[layer].bits;
  const PlugRgbQuad* palette = p.palette;
  for (int i = 0; i <= x1 - x0; ++i) {
    uint8_t* out = p.Pixel(x0 + i, y);
    // -1 marks a depth without palette. Packed pixels start at the high bits: at 1 bit, i = 9 is
    // bit 6 of byte 1; at 4 bits, i = 2 is the high half of byte 1 and i = 3 the low half.
    int index = -1;
    if (bits == 1) index = (data[i >> 3] >> (7 - (i & 7))) & 1;
    else if (bits == 4) index = (data[i >> 1] >> ((i & 1) ? 0 : 4)) & 15;
    else if (bits == 8) index = data[i];
    // Colours are looked up as the row arrives, so a reader has to call SetPalette before its
    // rows. A later palette does not recolour rows already stored, and without one indexed pixels
    // come out black.
    if (index >= 0) {
      out[0] = palette[index].red;
      out[1] = palette[index].green;
      out[2] = palette[index].blue;
    } else {
      // Rows without a palette arrive as blue, green, red and are swapped into the order Picture
      // keeps.
      out[0] = data[3 * i + 2];
      out[1] = data[3 * i + 1];
      out[2] = data[3 * i];
    }
  }
  return 0;
}

int PLUG_CALL PutMask(int y, int x0, int x1, const uint8_t* data, int layer, int plane) {
  if (!SpanOk(layer, y, x0, x1, "PutMask")) return -1;
  if (plane < 0 || plane > PLUG_PLANE_LAST) {
    g_read->faults.push_back(Fault("PutMask plane", layer, y, plane, 0));
    return -1;
  }
  Picture& p = g_read->pictures[layer];
  if (p.rgb.empty()) return 0;
  // The plane is allocated on its first row, so an empty vector means that none was sent. Pixels
  // that are never delivered stay 0.
  if (p.planes[plane].empty()) p.planes[plane].assign(static_cast<size_t>(p.width) * p.height, 0);
  std::memcpy(&p.planes[plane][static_cast<size_t>(y) * p.width + x0], data, static_cast<size_t>(x1 - x0 + 1));
  return 0;
}

int PLUG_CALL SetPalette(const PlugRgbQuad* palette, int layer) {
  ReadResult& r = *g_read;
  if (layer < 0 || layer >= static_cast<int>(r.pictures.size())) {
    r.faults.push_back(Fault("SetPalette", layer, 0, 0, 0));
    return -1;
  }
  // As the program does: 2, 16 or 256 entries by the entry's depth.
  const int bits = r.entries[layer].bits;
  // Any other depth gives 0 entries: nothing is copied, but the call is still counted and the
  // depth returned.
  const int count = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
  std::memcpy(r.pictures[layer].palette, palette, count * sizeof(PlugRgbQuad));
  r.paletteCalls[layer]++;
  return r.entries[layer].bits;
}

// Stores one colour component of a row at a time. rowsDelivered is left alone here, since a row
// may take several calls.
int PLUG_CALL PutChannel(int y, int channel, int x0, int x1, const uint8_t* data, int layer) {
  if (!SpanOk(layer, y, x0, x1, "PutChannel")) return -1;
  if (channel < 0 || channel > 3) return 0;
  Picture& p = g_read->pictures[layer];
  if (p.rgb.empty()) return 0;
  // Channels run blue, green, red, so channel 0 lands in byte 2 of the pixel and channel 2 in byte
  // 0. Channel 3 is accepted but not stored.
  if (channel < 3)
    for (int i = 0; i <= x1 - x0; ++i) p.Pixel(x0 + i, y)[2 - channel] = data[i];
  return 0;
}

// ---- The write source of the save in progress.
const WriteJob* g_write = nullptr;
// Kept apart from the job, which is const, so that the pull callbacks have somewhere to leave
// faults.
WriteResult* g_writeResult = nullptr;

// The counterpart of SpanOk for saves, with the same inclusive span rules, checked against the
// job's pictures.
bool PullOk(int layer, int y, int x0, int x1, const char* what) {
  if (layer < 0 || layer >= static_cast<int>(g_write->layers.size())) {
    g_writeResult->faults.push_back(Fault(what, layer, y, x0, x1));
    return false;
  }
  const Picture& p = g_write->layers[layer].picture;
  if (y < 0 || y >= p.height || x0 < 0 || x1 < x0 || x1 >= p.width) {
    g_writeResult->faults.push_back(Fault(what, layer, y, x0, x1));
    return false;
  }
  return true;
}

// Hands out a row as blue, green, red, the reverse of how Picture stores it. The first pixel
// written to out is column x0.
int PLUG_CALL GetLine(int y, int x0, int x1, uint8_t* out, int layer) {
  if (!PullOk(layer, y, x0, x1, "GetLine")) return 0;
  // A planned failure, so no fault is recorded. With failAtRow = 70 and 80 rows, rows 0 to 69 are
  // served and 70 to 79 refused; -1 turns it off.
  if (g_write->failAtRow >= 0 && y >= g_write->failAtRow) return 0;
  const Picture& p = g_write->layers[layer].picture;
  for (int x = x0; x <= x1; ++x, out += 3) {
    const uint8_t* s = p.Pixel(x, y);
    out[0] = s[2];
    out[1] = s[1];
    out[2] = s[0];
  }
  return 1;
}

int PLUG_CALL GetPlane(int y, int x0, int x1, uint8_t* out, int layer, int plane) {
  if (!PullOk(layer, y, x0, x1, "GetPlane")) return 0;
  const Picture& p = g_write->layers[layer].picture;
  // The job's picture has seven plane slots, 0 to 6. Asking for an absent one is no fault: the
  // span is filled with 255 and the 0 returned tells the writer that there was no plane.
  if (plane < 0 || plane > 6 || p.planes[plane].empty()) {
    std::memset(out, 255, static_cast<size_t>(x1 - x0 + 1));
    return 0;
  }
  std::memcpy(out, &p.planes[plane][static_cast<size_t>(y) * p.width + x0], static_cast<size_t>(x1 - x0 + 1));
  return 1;
}

// WriteWith declares every entry as 24 bits, so there is no palette to give.
int PLUG_CALL GetPalette(PlugRgbQuad*) { return 0; }
}  // namespace

// Two levels above the test's own folder. Tests also take its last character as the platform's
// separator.
std::string BuildFolder() { return ExeFolder() + ".." + kSep + ".." + kSep; }
std::string FixtureFolder() { return ExeFolder() + "fixtures" + kSep; }
std::string WrittenFolder() { return ExeFolder() + "written" + kSep; }

std::string PluginFile(const std::string& folder, const std::string& name) {
#if defined(_WIN32)
  return folder + name + ".dll";
#else
  return folder + name + ".so";
#endif
}

// LoadBytes gives no bytes for a file it cannot open, so an empty source counts as a failed copy
// and nothing is written.
bool CopyFile(const std::string& from, const std::string& to) {
  const std::vector<uint8_t> bytes = LoadBytes(from);
  return !bytes.empty() && SaveBytes(to, bytes);
}

// Unloading makes the export pointers invalid, so copies of them must not outlive this object.
PlugLib::~PlugLib() {
  if (!m_handle) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(m_handle));
#else
  dlclose(m_handle);
#endif
}

bool PlugLib::Load(const std::string& path) {
#if defined(_WIN32)
  m_handle = LoadLibraryA(path.c_str());
#else
  // RTLD_NOW makes an unresolved symbol fail the load here instead of at a later call. RTLD_LOCAL
  // keeps the equally named exports of different plug-ins out of each other's symbol lookup.
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
  if (!m_handle) return false;
  // A reader or writer need not have all of these. A missing export leaves its pointer null and
  // Load still succeeds, so callers test the pointers they use.
  readInfo = reinterpret_cast<ReadFileInfoFn>(Symbol("ReadFileInfo"));
  readInit = reinterpret_cast<ReadFileInitFn>(Symbol("ReadFileInit"));
  readGetSize = reinterpret_cast<ReadFileGetSizeFn>(Symbol("ReadFileGetSize"));
  readExec = reinterpret_cast<ReadFileExecFn>(Symbol("ReadFileExec"));
  readFast = reinterpret_cast<ReadFileFastImageFn>(Symbol("ReadFileFastImage"));
  writeInfo = reinterpret_cast<WriteFileInfoFn>(Symbol("WriteFileInfo"));
  writeInit = reinterpret_cast<WriteFileInitFn>(Symbol("WriteFileInit"));
  writeExec = reinterpret_cast<WriteFileExecFn>(Symbol("WriteFileExec"));
  return true;
}

void* PlugLib::Symbol(const char* name) const {
  if (!m_handle) return nullptr;
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
  return dlsym(m_handle, name);
#endif
}

Picture MakePhoto(int width, int height, int seed) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.resize(static_cast<size_t>(width) * height * 3);
  uint32_t noise = 2463534242u + static_cast<uint32_t>(seed) * 7919u;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A xorshift generator stepped once per pixel in row order; the remainder below gives noise
      // from -8 to 8. The same size and seed therefore repeat the picture exactly.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const int n = static_cast<int>(noise % 17) - 8;
      // Shading, a bright disc with a hard edge and a diagonal stripe.
      const int dx = x - width / 3, dy = y - height / 2;
      // The disc is centred a third across and halfway down, with a radius of about a fifth of the
      // width: roughly 13 pixels at width 67.
      const bool disc = dx * dx + dy * dy < (width * width) / 25;
      // Bands seven diagonals wide, one in five, shifted by the seed.
      const bool stripe = ((x + y + seed) / 7) % 5 == 0;
      // Red rises from 40 at the left edge to 210 at the right. The divisor of 1 for a single
      // column avoids dividing by zero, as it does for a single row below.
      int r = 40 + 170 * x / (width > 1 ? width - 1 : 1);
      int g = 30 + 160 * y / (height > 1 ? height - 1 : 1);
      int b = 120 + (seed * 37) % 100;
      if (disc) r = g = 235, b = 200;
      if (stripe) b = 20;
      uint8_t* out = p.Pixel(x, y);
      const int v[3] = {r + n, g + n, b - n};
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(v[c] < 0 ? 0 : (v[c] > 255 ? 255 : v[c]));
    }
  }
  return p;
}

// Values step by 5 per column and 3 per row and wrap at 256, so a plane shifted by one pixel
// either way no longer matches. With seed 0, x = 60 and y = 0, 300 wraps to 44.
std::vector<uint8_t> MakePlane(int width, int height, int seed) {
  std::vector<uint8_t> plane(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      plane[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((x * 5 + y * 3 + seed * 11) & 0xFF);
  return plane;
}

// Failures before the exec call return early with execResult still 0; apart from a failed size
// call, they also add a fault.
ReadResult ReadWith(const PlugLib& lib, const std::string& path, int mode) {
  ReadResult r;
  if (!lib.readGetSize || !lib.readExec) {
    r.faults.push_back("reader exports missing");
    return r;
  }
  const int n = PLUG_ENTRIES_SMALL;
  TestRecords records(n);
  PlugImageInfo* info = records.Image();
  PlugPlaneEntry* planeRec = records.Planes();
  PlugLayerEntry* layerRec = records.Layers();
  if (lib.readInit) lib.readInit(nullptr, path.c_str(), mode);
  info->count = 1;
  r.sizeResult = lib.readGetSize(nullptr, path.c_str(), info, planeRec);
  if (!r.sizeResult) return r;
  // Checked before the loop, as the count then indexes records that were made for n entries.
  if (info->count < 1 || info->count > n) {
    r.faults.push_back(Fault("entry count", info->count, 0, 0, 0));
    return r;
  }
  // Kept now so that the head is there even if an entry below is refused; it is taken again after
  // the exec call.
  r.head = *info;
  for (int i = 0; i < info->count; ++i) {
    const PlugImageEntry e = *PlugImageEntryAt(info, i);
    r.entries.push_back(e);
    Picture p;
    if (e.width < 1 || e.height < 1 || e.width > PLUG_MAX_SIDE || e.height > PLUG_MAX_SIDE) {
      r.faults.push_back(Fault("entry size", i, e.width, e.height, e.bits));
      return r;
    }
    p.width = e.width;
    p.height = e.height;
    // Huge pictures are only checked, not kept.
    if (static_cast<int64_t>(p.width) * p.height <= kKeptPixels) p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
    r.pictures.push_back(std::move(p));
  }
  // These lists and the pictures need their full length before the exec call, because the
  // callbacks index them by layer.
  r.paletteCalls.assign(r.pictures.size(), 0);
  r.rowsDelivered.assign(r.pictures.size(), 0);
  r.planes.assign(planeRec, planeRec + info->count);
  PlugReadCallbacks callbacks{PutLine, PutMask, SetPalette, PutChannel};
  g_read = &r;
  r.execResult = lib.readExec(nullptr, path.c_str(), info, planeRec, layerRec, &callbacks);
  g_read = nullptr;
  r.head = *info;
  // Sized by the pictures made earlier, not by info->count, which the exec call was free to
  // change.
  r.layers.assign(layerRec, layerRec + r.pictures.size());
  return r;
}

WriteResult WriteWith(const PlugLib& lib, const std::string& path, const WriteJob& job) {
  WriteResult w;
  if (!lib.writeInit || !lib.writeExec) {
    w.faults.push_back("writer exports missing");
    return w;
  }
  const int n = PLUG_ENTRIES_SMALL;
  TestRecords records(n);
  PlugImageInfo* info = records.Image();
  PlugPlaneEntry* planeRec = records.Planes();
  PlugLayerEntry* layerRec = records.Layers();
  info->dpiX = job.dpiX;
  info->dpiY = job.dpiY;
  info->currentLayer = job.currentLayer;
  info->count = static_cast<int>(job.layers.size());
  for (size_t i = 0; i < job.layers.size(); ++i) {
    PlugImageEntry* e = PlugImageEntryAt(info, static_cast<int>(i));
    e->width = job.layers[i].picture.width;
    e->height = job.layers[i].picture.height;
    // Matches GetLine, which always gives three bytes per pixel.
    e->bits = 24;
    planeRec[i] = job.layers[i].planes;
    layerRec[i] = job.layers[i].attributes;
  }
  // Goes into the first entry, whichever layer is current.
  PlugImageEntryAt(info, 0)->rememberedPlane = job.rememberedPlane;
  PlugWriteCallbacks callbacks{GetLine, GetPlane, GetPalette};
  w.initResult = lib.writeInit(nullptr, path.c_str(), 1);
  // A refused init skips the exec call, leaving execResult at 0.
  if (!w.initResult) return w;
  g_write = &job;
  g_writeResult = &w;
  w.execResult = lib.writeExec(nullptr, path.c_str(), info, planeRec, layerRec, &callbacks);
  g_write = nullptr;
  g_writeResult = nullptr;
  return w;
}

int FastImage(const PlugLib& lib, const std::string& path, char* bmpPath) {
  if (!lib.readFast) return 0;
  TestRecords records;
  return lib.readFast(nullptr, path.c_str(), records.Image(), records.Planes(), bmpPath);
}

// The job gets its own copy of the picture. Its plane flags stay zero, so no extra planes are
// announced.
WriteJob FlatJob(const Picture& picture, int dpi) {
  WriteJob job;
  job.dpiX = job.dpiY = dpi;
  WriteLayer layer;
  layer.picture = picture;
  layer.attributes.written = 1;
  job.layers.push_back(layer);
  return job;
}

int MaxDiff(const Picture& a, const Picture& b) {
  // 256 is one more than two bytes can differ, so pictures of unequal size exceed any sensible
  // bound.
  if (a.rgb.size() != b.rgb.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) {
    const int d = std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    if (d > worst) worst = d;
  }
  return worst;
}

double MeanDiff(const Picture& a, const Picture& b) {
  // Empty pictures are turned away too, as the mean would divide by zero.
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 256;
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> LoadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces an existing file. A missing folder is not created and gives false.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Tests by opening for reading, so a file that may not be read counts as absent.
bool FileThere(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

// Builds a 26-byte TIFF block: header, one entry, and a zero offset for no further directory. The
// value is a 16-bit number at the start of a 4-byte field, so the orientation is that field's
// first byte in little-endian order and its second in big-endian. jpeg must hold at least its two
// SOI bytes.
std::vector<uint8_t> JpegWithOrientation(const std::vector<uint8_t>& jpeg, int orientation, bool little) {
  std::vector<uint8_t> tiff = little ? std::vector<uint8_t>{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                                                            1, 0, 0, 0, static_cast<uint8_t>(orientation), 0, 0, 0,
                                                            0, 0, 0, 0}
                                     : std::vector<uint8_t>{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3,
                                                            0, 0, 0, 1, 0, static_cast<uint8_t>(orientation), 0, 0,
                                                            0, 0, 0, 0};
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  // The length counts its own two bytes and the six of the Exif name, but not the marker: 2 + 6 +
  // 26 = 34. It is stored high byte first whatever the TIFF order.
  const size_t length = 2 + 6 + tiff.size();
  const uint8_t head[] = {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 'E', 'x', 'i',
                          'f', 0, 0};
  out.insert(out.end(), head, head + sizeof(head));
  out.insert(out.end(), tiff.begin(), tiff.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

void StoredPixelOf(int orientation, int w, int h, int x, int y, int* sx, int* sy) {
  // Row 0 is only filler, so that orientations 1 to 8 index the table directly.
  const int table[9][6] = {
      // sx = a * x + b * y + c (w - 1), sy = d * x + e * y + f (h - 1)
      {}, {1, 0, 0, 0, 1, 0},  {-1, 0, 1, 0, 1, 0}, {-1, 0, 1, 0, -1, 1}, {1, 0, 0, 0, -1, 1},
      {0, 1, 0, 1, 0, 0},      {0, 1, 0, -1, 0, 1}, {0, -1, 1, -1, 0, 1}, {0, -1, 1, 1, 0, 0},
  };
  // w and h are the stored sides, also where the upright picture swaps them. For orientation 6 and
  // 64 x 48, sx = y and sy = 47 - x, so upright (0, 0) comes from stored (0, 47).
  const int* t = table[orientation];
  *sx = t[0] * x + t[1] * y + t[2] * (w - 1);
  *sy = t[3] * x + t[4] * y + t[5] * (h - 1);
}
