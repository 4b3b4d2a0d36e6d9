// One packed device-independent bitmap (40-byte BITMAPINFOHEADER, palette,
// rows) in a moveable global memory block that the object owns, or borrowed
// from someone else, whose block the object then never locks, unlocks or
// frees (Windows). It loads bitmap resources, copies blocks, converts palette
// bitmaps to 24 bits, fills and draws. Every header is checked before its
// pixels are touched: size 40, a known depth, at most 256 colours, no
// run-length compression, and rows that lie inside the block or resource.
#pragma once

#include <windows.h>

#include <cstdint>

class c_MoveableDib {
 public:
  c_MoveableDib() = default;
  virtual ~c_MoveableDib();
  c_MoveableDib(const c_MoveableDib&) = delete;
  c_MoveableDib& operator=(const c_MoveableDib&) = delete;

  // Frees an own block and clears everything; the resolution becomes 100.
  virtual void Reset();
  // Borrows the bitmap that starts with header (the rows follow its palette):
  // it must have size 40 and 24 bits. 1, or 0 (the object stays empty).
  virtual int Attach(BITMAPINFOHEADER* header);
  // A new block for a width x height bitmap of 1, 4, 8, 16, 24 or 32 bits:
  // header (100 dpi), then palette and rows left zero. 1, or 0.
  virtual int Create(int width, int height, int bits);
  // Takes width, height, depth, colours, stride, size and resolution from the
  // header, checked against the block; 0 (and Reset) when refused.
  virtual int ReadHeader();

  // The header, locking an own block first; null without a bitmap.
  BITMAPINFOHEADER* Lock();
  void Unlock();
  BITMAPINFOHEADER* Header() { return Lock(); }
  // The first stored row (header + header size + palette bytes).
  uint8_t* Pixels();

  // Copies a packed bitmap from a block, from another object, or from a
  // bitmap resource (by number or by name) of the module. 1, or 0 (empty).
  int CopyFrom(HGLOBAL block);
  int CopyFrom(c_MoveableDib& other);
  int LoadBitmapResource(HMODULE module, int id);
  int LoadBitmapResource(HMODULE module, const char* name);
  // A new zero-filled moveable block holding a copy; null without a bitmap.
  HGLOBAL Duplicate();

  // Both pixels-per-metre fields := dpi * 39.37007874015748, truncated.
  void SetDpi(int dpi);
  // 1-, 4- and 8-bit bitmaps become 24-bit ones (an index past the palette
  // gives black); 24-bit ones stay. 1, or 0 for other depths or no memory.
  int To24();
  // Every pixel of a 24-bit bitmap to one colour / of an 8-bit one to one
  // index; 0 for another depth.
  int Fill(int red, int green, int blue);
  int Fill(uint8_t index);
  // Stretches the source rectangle (picture coordinates, top row 0) onto
  // the destination rectangle of the device context, COLORONCOLOR; 0 without
  // a bitmap.
  int Draw(HDC dc, const RECT& destination, const RECT& source);

  HGLOBAL Block() const { return m_block; }
  bool IsBorrowed() const { return m_borrowed; }
  uint64_t TotalSize() const { return m_total; }
  int Bits() const { return m_bits; }
  int PaletteEntries() const { return m_entries; }
  // Palette bytes: entries * 4, and the 12 bytes of the masks for bit fields.
  int PaletteBytes() const { return m_paletteBytes; }
  uint32_t Stride() const { return m_stride; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }  // as stored: negative for top-down rows
  int Dpi() const { return m_dpi; }

 private:
  // Replaces the content by a copy of size bytes at bytes.
  int CopyBytes(const void* bytes, uint64_t size);
  int LoadResource(HMODULE module, const char* name);
  // Takes an own block of size usable bytes and reads its header.
  int TakeBlock(HGLOBAL block, uint64_t size);

  HGLOBAL m_block = nullptr;
  uint64_t m_blockSize = 0;  // bytes of the own block that hold the bitmap
  BITMAPINFOHEADER* m_header = nullptr;
  uint64_t m_total = 0;
  int m_bits = 0;
  int m_entries = 0;
  int m_paletteBytes = 0;
  uint32_t m_stride = 0;
  int m_width = 0;
  int m_height = 0;
  int m_dpi = 100;
  bool m_locked = false;
  bool m_borrowed = false;
};

// The same, knowing how many colours the screen shows.
class c_MoveableDibScreen : public c_MoveableDib {
 public:
  c_MoveableDibScreen();
  // 1 << (planes * bits per pixel) of the screen, the bits counted up to 24.
  uint32_t ScreenColours() const { return m_screenColours; }

 private:
  uint32_t m_screenColours = 0;
};
