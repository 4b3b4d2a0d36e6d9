#include "plugins/codec/png_stripes.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "plugins/codec/plug_thread.h"

namespace {

constexpr size_t kStripeBytes = 1u << 20;
constexpr size_t kWindowBytes = 32768;
constexpr int kMaxThreads = 8;

enum Filter { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

inline int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The filtered byte of raw byte x under the filter, with a the byte a pixel
// to the left, b the byte above and c the byte above the left one (0 beyond
// the row's start and above the first row).
template <int F>
inline uint8_t Filtered(int x, int a, int b, int c) {
  if (F == kSub) return static_cast<uint8_t>(x - a);
  if (F == kUp) return static_cast<uint8_t>(x - b);
  if (F == kAverage) return static_cast<uint8_t>(x - ((a + b) >> 1));
  if (F == kPaeth) return static_cast<uint8_t>(x - PaethPredictor(a, b, c));
  return static_cast<uint8_t>(x);
}

// The row filtered into out, and the sum of its bytes' absolute values as
// signed bytes; it stops once the sum reaches limit, when the row cannot be
// the one chosen.
template <int F>
uint64_t FilterInto(const uint8_t* raw, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out, uint64_t limit) {
  uint64_t sum = 0;
  const size_t head = std::min(n, bpp);
  for (size_t i = 0; i < head; ++i) {
    const uint8_t v = Filtered<F>(raw[i], 0, prior[i], 0);
    out[i] = v;
    sum += v < 128 ? v : 256 - v;
  }
  for (size_t i = head; i < n; ++i) {
    const uint8_t v = Filtered<F>(raw[i], raw[i - bpp], prior[i], prior[i - bpp]);
    out[i] = v;
    sum += v < 128 ? v : 256 - v;
    if (sum >= limit) return sum;
  }
  return sum;
}

// Writes the filter byte and the filtered row (n + 1 bytes): of the five
// filters the first of least sum, as libpng chooses. spare holds n bytes.
void FilterRow(const uint8_t* raw, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out, uint8_t* spare) {
  using Fn = uint64_t (*)(const uint8_t*, const uint8_t*, size_t, size_t, uint8_t*, uint64_t);
  static const Fn kFilters[5] = {FilterInto<kNone>, FilterInto<kSub>, FilterInto<kUp>, FilterInto<kAverage>,
                                 FilterInto<kPaeth>};
  // The best row so far lies in `best`, the one being tried in `trying`.
  uint8_t* best = out + 1;
  uint8_t* trying = spare;
  uint64_t least = kFilters[kNone](raw, prior, n, bpp, best, UINT64_MAX);
  int chosen = kNone;
  for (int f = kSub; f <= kPaeth; ++f) {
    const uint64_t sum = kFilters[f](raw, prior, n, bpp, trying, least);
    if (sum < least) {
      least = sum;
      chosen = f;
      std::swap(best, trying);
    }
  }
  out[0] = static_cast<uint8_t>(chosen);
  if (best != out + 1) std::memcpy(out + 1, best, n);
}

int DefaultThreads() {
  return std::max(1, std::min(kMaxThreads, PlugThread::Processors()));
}

}  // namespace

// A stripe's raw rows: first `context` rows of the stripe before (the row
// above the first and the rows of the dictionary), then its own.
struct PngStripes::Stripe {
  int firstRow = 0;   // picture row of the stripe's first own row
  int context = 0;    // rows before it in `raw`
  int rows = 0;       // own rows given so far
  bool last = false;  // ends the picture
  std::vector<uint8_t> raw;
  std::vector<uint8_t> compressed;
  uint32_t adler = 1;
  size_t filteredBytes = 0;
  bool ok = false;
  bool noMemory = false;  // the work ran out of memory
  PlugThread worker;

  uint8_t* Row(int k, size_t rowBytes) { return raw.data() + static_cast<size_t>(k) * rowBytes; }

  // Filters and deflates the stripe; an allocation that fails ends it with
  // noMemory, so that no exception leaves the worker's thread.
  void Run(size_t rowBytes, size_t bpp, int level) {
    try {
      Deflate(rowBytes, bpp, level);
    } catch (const std::bad_alloc&) {
      ok = false;
      noMemory = true;
    }
  }

  void Deflate(size_t rowBytes, size_t bpp, int level) {
    const size_t lineBytes = rowBytes + 1;
    const std::vector<uint8_t> zeros(firstRow - context == 0 ? rowBytes : 0, 0);
    std::vector<uint8_t> spare(rowBytes);
    // The filtered rows from the first that has the row above it at hand.
    const int from = firstRow - context == 0 ? 0 : 1;
    const int total = context + rows;
    std::vector<uint8_t> filtered(static_cast<size_t>(total - from) * lineBytes);
    for (int k = from; k < total; ++k)
      FilterRow(Row(k, rowBytes), k == 0 ? zeros.data() : Row(k - 1, rowBytes), rowBytes, bpp,
                &filtered[static_cast<size_t>(k - from) * lineBytes], spare.data());
    const size_t ownAt = static_cast<size_t>(context - from) * lineBytes;
    filteredBytes = filtered.size() - ownAt;
    adler = static_cast<uint32_t>(adler32(1, filtered.data() + ownAt, static_cast<uInt>(filteredBytes)));

    struct Stream {
      z_stream z;
      bool live = false;
      ~Stream() {
        if (live) deflateEnd(&z);
      }
    } stream;
    z_stream& z = stream.z;
    std::memset(&z, 0, sizeof(z));
    const int init = deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_FILTERED);
    if (init != Z_OK) {
      noMemory = init == Z_MEM_ERROR;
      return;
    }
    stream.live = true;
    const size_t dict = std::min(ownAt, kWindowBytes);
    if (dict > 0 && deflateSetDictionary(&z, filtered.data() + ownAt - dict, static_cast<uInt>(dict)) != Z_OK) return;
    compressed.resize(deflateBound(&z, static_cast<uLong>(filteredBytes)) + 16);
    z.next_in = filtered.data() + ownAt;
    z.avail_in = static_cast<uInt>(filteredBytes);
    z.next_out = compressed.data();
    z.avail_out = static_cast<uInt>(compressed.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A sync flush that filled the output may have more to give: the
    // buffer holds the bound of it, so that counts as a failure.
    ok = (last ? result == Z_STREAM_END : result == Z_OK && z.avail_out > 0) && z.avail_in == 0;
    compressed.resize(compressed.size() - z.avail_out);
  }
};

PngStripes::PngStripes(size_t rowBytes, int pixelBytes, int height, int level, Output out, int threads)
    : m_rowBytes(rowBytes),
      m_pixelBytes(pixelBytes),
      m_height(height),
      m_level(level),
      m_threads(threads > 0 ? threads : DefaultThreads()),
      m_out(std::move(out)) {
  const size_t lineBytes = rowBytes + 1;
  m_dictRows = static_cast<int>((kWindowBytes + lineBytes - 1) / lineBytes);
  m_stripeRows = static_cast<int>(std::max<size_t>(1, kStripeBytes / lineBytes));
  m_filling = NewStripe(nullptr);
}

PngStripes::~PngStripes() {
  for (auto& s : m_running)
    s->worker.Join();
}

std::unique_ptr<PngStripes::Stripe> PngStripes::NewStripe(const Stripe* before) const {
  auto next = std::make_unique<Stripe>();
  next->firstRow = m_rowsGiven;
  if (before) {
    // The row above and the dictionary's rows, from the stripe before.
    next->context = std::min(before->context + before->rows, m_dictRows + 1);
    const int skip = before->context + before->rows - next->context;
    next->raw.assign(before->raw.begin() + static_cast<ptrdiff_t>(skip * m_rowBytes), before->raw.end());
  }
  const int own = std::min(m_stripeRows, m_height - m_rowsGiven);
  next->last = m_rowsGiven + own >= m_height;
  next->raw.reserve(static_cast<size_t>(next->context + own) * m_rowBytes);
  return next;
}

uint8_t* PngStripes::NextRow() {
  Stripe& s = *m_filling;
  s.raw.resize(static_cast<size_t>(s.context + s.rows + 1) * m_rowBytes);
  return s.Row(s.context + s.rows, m_rowBytes);
}

bool PngStripes::RowDone() {
  ++m_filling->rows;
  ++m_rowsGiven;
  if (m_filling->rows < m_stripeRows && m_rowsGiven < m_height) return m_ok;
  return LaunchFull();
}

bool PngStripes::LaunchFull() {
  std::unique_ptr<Stripe> full = std::move(m_filling);
  // The next stripe takes its context before the worker filters this one.
  if (m_rowsGiven < m_height) m_filling = NewStripe(full.get());
  Stripe* s = full.get();
  const size_t rowBytes = m_rowBytes, bpp = static_cast<size_t>(m_pixelBytes);
  const int level = m_level;
  // Without another thread the stripe is deflated on this one.
  if (!s->worker.Start([s, rowBytes, bpp, level] { s->Run(rowBytes, bpp, level); })) s->Run(rowBytes, bpp, level);
  m_running.push_back(std::move(full));
  while (m_ok && static_cast<int>(m_running.size()) > m_threads) m_ok = EmitOldest();
  return m_ok;
}

bool PngStripes::EmitOldest() {
  std::unique_ptr<Stripe> s = std::move(m_running.front());
  m_running.pop_front();
  s->worker.Join();
  // A worker that ran out of memory hands that on to this thread.
  if (s->noMemory) throw std::bad_alloc();
  if (!s->ok) return false;
  if (!m_headerDone) {
    // Deflate with a 32 KB window, the default level's flags.
    static const uint8_t kHeader[2] = {0x78, 0x9C};
    if (!m_out(kHeader, sizeof(kHeader))) return false;
    m_headerDone = true;
  }
  if (!m_out(s->compressed.data(), s->compressed.size())) return false;
  m_adler = static_cast<uint32_t>(adler32_combine(m_adler, s->adler, static_cast<z_off_t>(s->filteredBytes)));
  return true;
}

bool PngStripes::Finish() {
  if (!m_ok || m_rowsGiven != m_height) return false;
  while (m_ok && !m_running.empty()) m_ok = EmitOldest();
  if (!m_ok) return false;
  const uint8_t trailer[4] = {static_cast<uint8_t>(m_adler >> 24), static_cast<uint8_t>(m_adler >> 16),
                              static_cast<uint8_t>(m_adler >> 8), static_cast<uint8_t>(m_adler)};
  return m_out(trailer, sizeof(trailer));
}
