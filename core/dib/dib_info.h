// A device-independent bitmap over one info block in the packed layout: the
// 40-byte BITMAPINFOHEADER, for bit fields the three 4-byte masks red, green
// and blue, the palette (4 bytes a colour), then the rows. The block is
// either made by the object (and freed with it) or attached from elsewhere
// (and left to its owner); an attached block is checked against its length
// before anything in it is read.
//
// Picture rows are counted from the top in every call: with a positive
// height row y is stored row |height| - y - 1, with a negative one row y.
#pragma once

#include <cstdint>

#include "core/dib/bmp_format.h"
#include "core/dib/int_rect.h"

class c_DibInfo {
 public:
  c_DibInfo() = default;
  virtual ~c_DibInfo();
  c_DibInfo(const c_DibInfo&) = delete;
  c_DibInfo& operator=(const c_DibInfo&) = delete;

  // A new zero-filled image of 1, 4, 8, 16, 24 or 32 bits in a block of its
  // own, 96 dpi. 16- and 32-bit images get bit fields (5-6-5, 8-8-8) unless
  // plain is set; a plain 16-bit image is refused. 1, or 0 (object empty).
  int Create(int width, int height, int bits, int plain);
  // The same image in a block of the caller's (length bytes, zero-filled
  // or not: only the header and masks are written), which stays the
  // caller's. 1, or 0 when the image is refused or does not fit.
  int CreateIn(void* block, uint64_t length, int width, int height, int bits, int plain);
  // Bytes of the block such an image needs; 0 when it is refused.
  static uint64_t NewBlockSize(int width, int height, int bits, int plain);
  // Attaches a block of length bytes that the caller keeps: header size 40,
  // a width above 0 and a height other than 0, 1, 4, 8, 16, 24 or 32 bits,
  // no run-length compression (expand it first), bit fields for 16 bits and
  // only for 16 and 32, at most the depth's colours, and masks, palette and
  // rows inside the length. 1, or 0 (object empty).
  int Attach(void* block, uint64_t length);
  // A new block with the header and masks of source, and with its palette
  // and pixels when content is set (zeros otherwise). 1, or 0.
  int CopyFormat(const c_DibInfo& source, int content);
  // Frees an own block and empties the object.
  void Release();

  bool IsEmpty() const { return m_header == nullptr; }
  const BmpInfoHeader* Header() const { return m_header; }
  uint8_t* Block() const { return reinterpret_cast<uint8_t*>(m_header); }
  int Width() const { return m_header ? m_header->biWidth : 0; }
  int Height() const { return m_height; }  // rows, always positive
  bool IsTopDown() const { return m_header && m_header->biHeight < 0; }
  int Bits() const { return m_header ? m_header->biBitCount : 0; }
  uint32_t Stride() const { return m_stride; }
  uint64_t ImageSize() const { return m_imageSize; }
  uint64_t TotalSize() const { return m_totalSize; }
  int MaskBytes() const { return m_maskBytes; }
  int Colours() const { return m_colours; }
  // Bytes of a row's pixels without the padding: (width * bits + 7) / 8.
  uint32_t RowBytes() const;
  uint8_t* Pixels() const { return m_pixels; }

  // Resolution in dots per inch (rounded from the pixels per metre).
  void GetDpi(int* x, int* y) const;
  void SetDpi(int x, int y);

  // Palette entry as stored (blue, green, red, reserved in the low bytes
  // first); 0 outside the palette. Setting outside the palette does nothing.
  uint32_t PaletteEntry(int index) const;
  int SetPaletteEntry(int index, uint32_t entry);

  // Start of picture row y, or of the byte that holds pixel (x, y); null
  // outside the image.
  uint8_t* RowAddress(int y) const;
  uint8_t* PixelAddress(int x, int y) const;
  // RowBytes() bytes of row y as stored; 0 outside the image.
  int ReadRow(int y, void* out) const;
  int WriteRow(int y, const void* in);

  // The stored value of a pixel (an index for 1, 4 and 8 bits, the bytes as
  // a little-endian number otherwise); 0 outside.
  uint32_t ReadPixelRaw(int x, int y) const;
  // A pixel as blue | green << 8 | red << 16 | fourth << 24: palette colours
  // for 1, 4 and 8 bits (black for an index past the palette), the bytes as
  // stored for 24 and plain 32 bits, the channels of the bit fields for 16
  // and 32 bits (each (pixel & mask) >> its lowest bit, scaled to 8 bits; a
  // zero mask reads 0); the fourth byte is the bits outside the three masks.
  // 0 outside.
  uint32_t ReadPixel32(int x, int y) const;
  // Row y as such pixels, Width() of them; 0 outside.
  int ReadRow32(int y, uint32_t* out) const;
  // Stores a raw value at (x, y) of a 24- or 32-bit image; 0 otherwise.
  int WritePixelRaw(int x, int y, uint32_t value);

  // Walks rows first..last (either direction): the first row's address, then
  // one row further each call, null after the last (or when either row is
  // outside the image).
  uint8_t* CursorStart(int first, int last);
  uint8_t* CursorNext();

  // Copies every pixel of an image of the same size, depth, row order and
  // masks; 1, or 0.
  int CopyPixels(const c_DibInfo& source);
  // Copies the part of rect (in source pixels) that lies in the source to
  // (x, y) of this image, clipped to it. The same depth copies the stored
  // values; otherwise only 24- and 32-bit targets are served, with the
  // colours of ReadPixel32. 1 when something was copied, else 0.
  int CopyRect(const c_DibInfo& source, const IntRect& rect, int x, int y);

  // Run-length encoded bitmaps (8 bits with compression 1, 4 bits with
  // compression 2, positive height) in the packed layout. The bytes that the
  // expanded block needs (40 + palette + rows), or 0 for any other header.
  static uint64_t RleExpandedSize(const void* block, uint64_t length);
  // Writes the expanded block into target: the header (compression 0, image
  // size set), the palette and the decoded rows. Runs and literal pixels
  // beyond a row's end are dropped, moves beyond the picture end the
  // decoding, and nothing is read past the stream (length, or the header's
  // image size when smaller); rows that the stream does not reach keep what
  // target held. 1, or 0 when the header is refused or targetLength is short.
  static int RleExpand(const void* block, uint64_t length, void* target, uint64_t targetLength);

 private:
  // Reads the geometry of the header at block; false when it is refused.
  bool Take(uint8_t* block, uint64_t length);
  void AnalyseMasks();
  uint32_t Decode(const uint8_t* row, int x) const;
  uint32_t Encode(uint32_t pixel) const;
  void PutRaw(uint8_t* row, int x, uint32_t value);

  uint8_t* m_own = nullptr;  // the block when the object made it
  BmpInfoHeader* m_header = nullptr;
  uint8_t* m_pixels = nullptr;
  uint8_t* m_palette = nullptr;
  uint32_t* m_masks = nullptr;  // the header's masks, or null
  uint32_t m_stride = 0;
  uint64_t m_imageSize = 0;
  uint64_t m_totalSize = 0;
  int m_maskBytes = 0;
  int m_colours = 0;
  int m_height = 0;
  // Red, green, blue and the fourth channel: mask, set bits, lowest bit.
  uint32_t m_channelMask[4] = {};
  int m_channelBits[4] = {};
  int m_channelLow[4] = {};
  int m_cursorLast = 0;
  uint8_t* m_cursor = nullptr;
  int64_t m_cursorStep = 0;
};
