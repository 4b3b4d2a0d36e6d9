// Shows part of a tiled store in a 24-bit bitmap the size of a window,
// scaled bilinearly, and scrolls it by moving what is already rendered and
// rendering only the strip that comes into view. On Windows the bitmap is a
// DIB section in the paging file (c_DibFileSection), ready to be drawn; the
// native build renders into a plain c_DibInfo.
//
// A bitmap pixel k of a rectangle dw wide that shows a source rectangle sw
// wide samples the source at left + k * sw / dw (exactly, in integers), and
// likewise down. The right and lower neighbours are the store's own pixels
// (beyond the source rectangle too), the last column and row repeating
// themselves, so a scrolled bitmap holds the bytes of a full render.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dib/dib_info.h"
#include "core/dib/int_rect.h"

class c_VmsStore;

class c_ViewRenderer {
 public:
  c_ViewRenderer() = default;
  virtual ~c_ViewRenderer();
  c_ViewRenderer(const c_ViewRenderer&) = delete;
  c_ViewRenderer& operator=(const c_ViewRenderer&) = delete;

  // Takes the store (8-bit stores show as grey) or none; the renderer owns
  // it from now on and deletes the former one.
  void SetSource(c_VmsStore* store);
  // Makes the bitmap (the window is an HWND, whose device context the
  // section is made for; ignored natively), or keeps it when the size is
  // unchanged. 1, or 0 when it cannot be made (then there is none).
  int MakeBitmap(void* window, int width, int height);
  // Fills the bitmap rectangle from the source rectangle; parts of the
  // bitmap rectangle outside the bitmap are skipped. -1 without a bitmap or
  // a source or when a row could not be read from the store, else 0.
  int Render(const IntRect& source, const IntRect& bitmap);
  // Moves the view rectangle by dy and then dx source pixels, kept inside
  // the source, and renders what comes into view over the whole bitmap.
  // Rendered rows and columns are moved when the move is a whole number of
  // bitmap pixels less than the bitmap's size; otherwise everything is
  // rendered anew. -1 without a bitmap or a source (nothing moves) or when a
  // row could not be read, as for Render; else 0.
  int Scroll(int dx, int dy);
  // The view rectangle in source pixels, which Scroll moves.
  void SetView(const IntRect& view) { m_view = view; }
  const IntRect& View() const { return m_view; }
  // Every pixel to one colour (0x00BBGGRR).
  void Fill(uint32_t colour);

  c_VmsStore* Source() const { return m_source; }
  c_DibInfo* Bitmap() const { return m_bitmap; }
  void* Window() const { return m_window; }
  int Width() const { return m_bitmap ? m_bitmap->Width() : 0; }
  int Height() const { return m_bitmap ? m_bitmap->Height() : 0; }

 private:
  // Renders bitmap rows [rows.top, rows.bottom) and columns
  // [rows.left, rows.right) of the mapping from source onto bitmap; false
  // when a row could not be read.
  bool RenderPart(const IntRect& source, const IntRect& bitmap, const IntRect& part);
  // Reads pixels x0..x1 of row y (clamped into the store) as 4-byte pixels
  // into the row buffer; false when the store could not read them.
  bool ReadSpan(int y, int x0, int x1);
  int SourceWidth() const;
  int SourceHeight() const;
  void SizeBuffers();
  // One axis of Scroll.
  bool ScrollAxis(bool vertical, int delta);
  void ShiftRows(int rows);
  void ShiftColumns(int columns);

  std::vector<uint8_t> m_row;  // 4 bytes a pixel
  IntRect m_view = {0, 0, 0, 0};
  c_DibInfo* m_bitmap = nullptr;
  c_VmsStore* m_source = nullptr;
  void* m_window = nullptr;
  std::vector<float> m_sum;  // 4 floats a pixel
};

// Spreads count 3-byte pixels at the start of row to 4 bytes each, the
// fourth byte given, in place (the row holds count * 4 bytes).
void RowExpand3To4(uint8_t* row, int count, uint8_t fourth);
// The same, with the first and third bytes of each pixel swapped (RGB to
// BGR and back).
void RowExpand3To4Swapped(uint8_t* row, int count, uint8_t fourth);
