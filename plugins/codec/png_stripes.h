// The image data of a PNG file made on several threads. Rows are given one
// after the other; each is filtered as libpng filters it (of the five
// filters, the one whose bytes have the least sum of absolute values) and
// the filtered rows are deflated in stripes of about a megabyte, each stripe
// on a thread of its own with the stripe before's last 32 KB of filtered
// rows as its dictionary. The stripes end on byte boundaries without a last
// block but the picture's last, so they join into one zlib stream that
// compresses like one stream over the whole picture and decodes the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Memory that runs out, on the calling thread or on a worker, throws
// std::bad_alloc from the calls below on the calling thread.
class PngStripes {
 public:
  // The zlib stream goes to `out` in order, from the calling thread; out
  // returns false to fail the rest.
  using Output = std::function<bool(const uint8_t* data, size_t length)>;

  // Rows of rowBytes bytes, pixels of pixelBytes bytes, height rows in all,
  // deflated at the zlib level on at most `threads` threads at once (0: as
  // many as the machine has processors, at most eight).
  PngStripes(size_t rowBytes, int pixelBytes, int height, int level, Output out, int threads = 0);
  ~PngStripes();
  PngStripes(const PngStripes&) = delete;
  PngStripes& operator=(const PngStripes&) = delete;

  // The buffer of the next row, to be filled with rowBytes bytes and handed
  // over with RowDone.
  uint8_t* NextRow();
  bool RowDone();
  // After the last row: the rest of the stream, its check value included.
  bool Finish();

 private:
  struct Stripe;
  std::unique_ptr<Stripe> NewStripe(const Stripe* before) const;
  bool LaunchFull();
  bool EmitOldest();

  size_t m_rowBytes;
  int m_pixelBytes, m_height, m_level, m_threads;
  Output m_out;
  int m_rowsGiven = 0;
  int m_dictRows;
  int m_stripeRows;
  std::unique_ptr<Stripe> m_filling;
  std::deque<std::unique_ptr<Stripe>> m_running;
  uint32_t m_adler = 1;
  bool m_ok = true;
  bool m_headerDone = false;
};
