/*
 * Carries a RefPic into and out of the bottom-up 24-bit block that bitmap kernels edit in place,
 * and serves the same picture row by row through callbacks for line kernels. RowsFromPicture keeps
 * source and result apart and counts puts per row in m_puts, which lets Get and Put detect a wrong
 * order of calls and Unput find rows left out.
 */
#include "tests/plugins/filter/filter_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::vector<uint8_t> PackPicture(const RefPic& pic) {
  // A width of 5 gives 15 bytes of pixels and a stride of 16.
  const int stride = (pic.w * 3 + 3) / 4 * 4;
  std::vector<uint8_t> packed(40 + static_cast<size_t>(stride) * pic.h, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int k = 0; k < 4; ++k) packed[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(pic.w));
  put32(8, static_cast<uint32_t>(pic.h));
  packed[12] = 1;
  packed[14] = 24;
  for (int y = 0; y < pic.h; ++y)
    std::memcpy(&packed[40 + static_cast<size_t>(stride) * (pic.h - 1 - y)], &pic.px[3 * y * pic.w], 3 * pic.w);
  return packed;
}

RefPic UnpackPicture(const std::vector<uint8_t>& packed) {
  // Reads the low two bytes of each size, so sides must stay below 65536.
  const int w = packed[4] | (packed[5] << 8), h = packed[8] | (packed[9] << 8);
  const int stride = (w * 3 + 3) / 4 * 4;
  RefPic pic(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&pic.px[3 * y * w], &packed[40 + static_cast<size_t>(stride) * (h - 1 - y)], 3 * w);
  return pic;
}

RowsFromPicture::RowsFromPicture(const RefPic& source)
    : m_source(source), m_result(source.w, source.h), m_puts(source.h, 0) {
  m_rows.width = source.w;
  m_rows.height = source.h;
  // The callbacks find this object by its address, so it must stay in place while m_rows is in
  // use.
  m_rows.context = this;
  m_rows.get = Get;
  m_rows.put = Put;
}

int RowsFromPicture::Unput() const {
  int count = 0;
  for (int p : m_puts) count += p == 0;
  return count;
}

void RowsFromPicture::Get(void* context, int32_t y, uint8_t* row) {
  RowsFromPicture* self = static_cast<RowsFromPicture*>(context);
  if (y < 0 || y >= self->m_source.h || self->m_puts[y]) {
    ++self->m_faults;
    return;
  }
  std::memcpy(row, &self->m_source.px[3 * y * self->m_source.w], 3 * self->m_source.w);
}

void RowsFromPicture::Put(void* context, int32_t y, const uint8_t* row) {
  RowsFromPicture* self = static_cast<RowsFromPicture*>(context);
  // The count rises even on a repeated put, which then keeps the first row's pixels.
  if (y < 0 || y >= self->m_source.h || self->m_puts[y]++) {
    ++self->m_faults;
    return;
  }
  std::memcpy(&self->m_result.px[3 * y * self->m_source.w], row, 3 * self->m_source.w);
}

int CountDifferences(const RefPic& a, const RefPic& b, int tolerance) {
  if (a.w != b.w || a.h != b.h) return -1;
  int count = 0;
  for (size_t i = 0; i < a.px.size(); ++i) count += std::abs(a.px[i] - b.px[i]) > tolerance;
  return count;
}

std::string OptionsForLevel(int level) {
  // Levels 0 to 4 give -4, -2, 0, 2 and 4.
  const int t = 2 * level - 4;
  char text[300];
  std::snprintf(text, sizeof(text),
                "Scale=0,Base=0,Touch=%d,Color=%d,Deform=%d,Focus=%d,Material=0,DispDialog=0,DispPreview=0,"
                "OrderMode=0,ProgMsg=1024,ProgWprg=3,ProgWfin=0",
                t, t, t, t);
  return text;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first so that a failed write still releases the file, and a failed flush counts
  // as failure.
  return std::fclose(file) == 0 && ok;
}
