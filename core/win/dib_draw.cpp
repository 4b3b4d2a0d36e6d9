// Drawing paged images and making DIB sections (Windows only).
#include <windows.h>

#include <cstring>

#include "core/dib/dib.h"
#include "core/dib/dib_fit.h"

int c_Dib::Draw(HDC dc, c_Vms* image, int x, int y) {
  if (!image) return 0;
  m_vms.VmsDraw(dc, image, x, y);
  return 1;
}

int c_Dib::DrawStretch(HDC dc, c_Vms* image, int x0, int y0, int x1, int y1) {
  return DrawStretchRop(dc, image, x0, y0, x1, y1, SRCCOPY);
}

// Both corners belong to the target, hence the + 1: x0 = 10 and x1 = 19 give a width of 10.
int c_Dib::DrawStretchRop(HDC dc, c_Vms* image, int x0, int y0, int x1, int y1, unsigned long rop) {
  if (image) m_vms.VmsDrawStretch(dc, image, x0, y0, x1 - x0 + 1, y1 - y0 + 1, rop);
  return 1;
}

// Draws the image at the place DibFitRect chooses inside the inclusive rectangle. A null image or
// an empty rectangle draws nothing and still returns 1.
int c_Dib::DrawFit(HDC dc, c_Vms* image, int x0, int y0, int x1, int y1, int keepWhenFits, int keepAspect) {
  if (!image || x1 < x0 || y1 < y0) return 1;
  DibPlacement at;
  DibFitRect(image->width, image->height, x0, y0, x1, y1, keepWhenFits != 0, keepAspect != 0, &at);
  if (!at.scaled) {
    m_vms.VmsDraw(dc, image, at.x, at.y);
    return 1;
  }
  // Scaling goes through a temporary resized copy, which lives only for this one draw. If Resize
  // fails, nothing is drawn and the result is still 1.
  c_Vms* copy = Resize(image, at.width, at.height, 0, 0, 0);
  if (copy) m_vms.VmsDraw(dc, copy, at.x, at.y);
  m_vms.VmsFree(&copy);
  return 1;
}

namespace {
// Bottom-up rows; a colour table of k, k, k for 1, 4 and 8 bits when asked.
int MakeSection(HDC dc, int bitsPerPixel, int width, int height, bool table, DibSection* section) {
  // BITMAPINFO itself has room for a single colour, so this struct puts space for 256 behind the
  // header and is cast to it below.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info;
  // The zeros also count as values: biCompression becomes BI_RGB, and biClrUsed = 0 means the full
  // table for the depth.
  std::memset(&info, 0, sizeof(info));
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = static_cast<WORD>(GetDeviceCaps(dc, PLANES));
  info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
  // A 4-bit table gets the greys 0 to 15 and an 8-bit one 0 to 255; deeper formats have no table.
  const int entries = !table ? 0 : bitsPerPixel == 1 ? 2 : bitsPerPixel == 4 ? 16 : bitsPerPixel == 8 ? 256 : 0;
  for (int k = 0; k < entries; ++k) {
    info.colours[k].rgbBlue = info.colours[k].rgbGreen = info.colours[k].rgbRed = static_cast<BYTE>(k);
  }
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return 0;
  section->bits = bits;
  section->bitmap = bitmap;
  return 1;
}
}  // namespace

int c_Dib::CreateDibSection(HDC dc, int bitsPerPixel, int width, int height, DibSection* section) {
  return MakeSection(dc, bitsPerPixel, width, height, true, section);
}

int c_Dib::CreateScreenDibSection(HDC dc, int width, int height, DibSection* section) {
  return MakeSection(dc, GetDeviceCaps(dc, BITSPIXEL), width, height, false, section);
}

// Makes a memory DC with a new section selected into it. The record is filled only on success; on
// failure whatever was made is freed and the record stays as it was.
int c_Dib::CreateDibSectionDc(int width, int height, int bitsPerPixel, HWND window, DibSectionDc* record) {
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  DibSection section;
  if (!memory || !CreateDibSection(windowDc, bitsPerPixel, width, height, &section)) {
    if (memory) DeleteDC(memory);
    ReleaseDC(window, windowDc);
    return 0;
  }
  // The DC's first bitmap is kept because it has to be selected back before the section can be
  // deleted.
  record->previous = SelectObject(memory, section.bitmap);
  record->bits = section.bits;
  record->bitmap = section.bitmap;
  record->dc = memory;
  ReleaseDC(window, windowDc);
  return 1;
}

namespace {
void ReleaseSectionDc(DibSectionDc* record) {
  if (!record || !record->dc) return;
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  // Clearing the record at the end turns a second release into a no-op.
  SelectObject(record->dc, static_cast<HGDIOBJ>(record->previous));
  DeleteObject(record->bitmap);
  DeleteDC(record->dc);
  std::memset(record, 0, sizeof(*record));
}
}  // namespace

void c_Dib::ReleaseDibSectionDc(DibSectionDc* record) { ReleaseSectionDc(record); }

int c_Dib::CreateDibSectionDcFromVms(c_Vms* image, HWND window, DibSectionDc* record) {
  if (!image || image->bits != 32 || !CreateDibSectionDc(image->width, image->height, 32, window, record)) return 0;
  // GDI may batch its calls; they must be finished before the section's memory is written
  // directly.
  GdiFlush();
  uint8_t* bits = static_cast<uint8_t*>(record->bits);
  const size_t stride = static_cast<size_t>(image->width) * 4;
  // The section is bottom-up, so image row 0 goes to its last row: with a height of 100, y = 0 is
  // stored at row 99. Rows of 4-byte pixels are already DWORD aligned and need no padding.
  for (int y = 0; y < image->height; ++y)
    m_vms.VmsReadRow(image, y, 0, image->width - 1, bits + static_cast<size_t>(image->height - 1 - y) * stride);
  return 1;
}

namespace {
// The program's work DC, released when the program ends.
struct WorkDc {
  DibSectionDc record = {};
  bool tried = false;
  ~WorkDc() {
    ReleaseSectionDc(&record);
  }
};
WorkDc g_workDc;
}  // namespace

DibSectionDc* c_Dib::WorkDibSectionDc() {
  if (!g_workDc.tried) {
    // Set before the attempt, so that a failed creation is not repeated on each call; the callers
    // then keep getting null.
    g_workDc.tried = true;
    CreateDibSectionDc(384, 64, 24, nullptr, &g_workDc.record);
  }
  return g_workDc.record.dc ? &g_workDc.record : nullptr;
}
