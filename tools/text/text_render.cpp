// Text drawn with a Windows font into a bitmap record of its own, turned by
// any angle; the plain-text renderer of the text settings; and the XOR text
// drawer.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/dbcs.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/packed_dib.h"
#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "res/ids.h"
#include "tools/text/text.h"
#include "tools/text/text_filters.h"
#include "tools/text/text_images.h"

namespace {

constexpr int kWeightHeavy = 900;
constexpr int kPlainMarginX = 16;  // a plain text's picture is this much wider
constexpr int kPlainMarginY = 8;   // and this much taller than its letters

// The font of text rendering: the system font's record with the face, its
// character set and pitch from the font table, the height, and the turn.
HFONT MakeFont(int height, int bold, int italic, const char* face, int angle) {
  // Starting from the system font's record fills in the fields that are not set below.
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof(lf));
  GetObjectA(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  if (!face) face = LoadStr2(IDS_UI_FACE);
  lf.lfQuality = DRAFT_QUALITY;
  DbcsCopy(lf.lfFaceName, sizeof(lf.lfFaceName), face);
  // GDI takes tenths of a degree counter-clockwise, so the minus makes positive angles turn
  // clockwise: 90 becomes -900. Escapement and orientation get the same value, as GDI's default
  // graphics mode expects.
  lf.lfEscapement = lf.lfOrientation = -10 * angle;
  lf.lfWidth = 0;
  // A positive height asks for the height of the character cell, not of the letters alone.
  lf.lfHeight = height;
  lf.lfCharSet = static_cast<BYTE>(TextFaceCharset(face));
  lf.lfPitchAndFamily = static_cast<BYTE>(TextFacePitch(face));
  // Without bold the weight stays that of the system font.
  lf.lfWeight = bold ? kWeightHeavy : lf.lfWeight;
  lf.lfItalic = italic ? 1 : 0;
  return CreateFontIndirectA(&lf);
}

// The corners of a w by h text box turned by the angle.
TextBounds TurnedBox(int w, int h, int angle) {
  // The corners are pixel positions, so the far ones lie at w - 1 and h - 1: a 100 by 20 box ends
  // at (99, 19).
  const int corners[4][2] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
  return TextRotBounds(corners, angle);
}

// The text is the size that was asked for; the caption tells which step failed.
void SurfaceFailed(HWND window, int w, int h, const char* caption) {
  char text[64];
  std::snprintf(text, sizeof(text), "%d %d", w, h);
  ShowMsgBox(window, text, caption, kMsgOk);
}

// A white picture w + 16 by h + 8 with the record centred in it.
c_Vms* PlainPicture(const DibRec* rec) {
  c_Vms* picture = g_Vms.VmsCreate(rec->width + kPlainMarginX, rec->height + kPlainMarginY, 24, 255, 1);
  if (!picture) return nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(rec->width) * 4);
  for (int y = 0; y < rec->height; ++y) {
    g_DibRec.GetRun32(rec, y, 0, rec->width - 1, row.data());
    // Half of each margin goes on either side: a 100 by 20 record lands at x 8..107 and y 4..23 of
    // a 116 by 28 picture.
    g_Vms.VmsWriteRow(picture, y + kPlainMarginY / 2, kPlainMarginX / 2, kPlainMarginX / 2 + rec->width - 1, row.data());
  }
  return picture;
}

// A record of the picture's pixels, for the record filters.
DibRec* RecordOf(c_Vms* picture) {
  // The picture stays the caller's to free, and so does the new record.
  DibRec* rec = g_DibRec.Create(picture->width, picture->height, 24);
  if (!rec) return nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(picture->width) * 4);
  for (int y = 0; y < picture->height; ++y) {
    g_Vms.VmsReadRow(picture, y, 0, picture->width - 1, row.data());
    g_DibRec.PutRun32(rec, y, 0, picture->width - 1, row.data());
  }
  return rec;
}

}  // namespace

// Measures the text unturned, with one space added and two pixels on each side length, so the box
// is a little larger than the letters. The turn is applied to this box afterwards by TurnedBox.
void TextMeasure(HDC dc, int height, int bold, int italic, const char* text, const char* face, int* width,
                 int* textHeight) {
  std::vector<char> spaced(std::strlen(text) + 2);
  std::snprintf(spaced.data(), spaced.size(), "%s ", text);
  HFONT font = MakeFont(height, bold, italic, face, 0);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {0, 0};
  // The count leaves out the terminator: "AB" makes a buffer of 4 and measures the 3 characters
  // "AB ".
  GetTextExtentPoint32A(dc, spaced.data(), static_cast<int>(spaced.size() - 1), &size);
  // A font must not be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(font);
  *width = size.cx + 2;
  *textHeight = size.cy + 2;
}

// Draws in two stages: the text is measured on the window's DC to size a 32-bit DIB section, then
// drawn there and copied row by row into a new record. The caller owns the record. Null means that
// the surface or the record could not be made; only a failed surface shows a message.
DibRec* TextToDib(HWND window, int height, int bold, int italic, const char* text, COLORREF colour, const char* face,
                  int angle, COLORREF background) {
  HDC windowDc = GetDC(window);
  int w, h;
  TextMeasure(windowDc, height, bold, italic, text, face, &w, &h);
  TextBounds b = TurnedBox(w, h, angle);
  // The bounds are inclusive, hence the + 1.
  const int W = b.maxX - b.minX + 1, H = b.maxY - b.minY + 1;

  HDC dc = CreateCompatibleDC(windowDc);
  if (!dc) {
    ReleaseDC(window, windowDc);
    SurfaceFailed(window, W, H, "makev");
    return nullptr;
  }
  BITMAPINFO info;
  std::memset(&info, 0, sizeof(info));
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = W;
  info.bmiHeader.biHeight = -H;  // rows top down
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a row is exactly W * 4 bytes without padding, and the copy loop below finds its
  // rows by that.
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(window, windowDc);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    DeleteDC(dc);
    SurfaceFailed(window, W, H, "makev2");
    return nullptr;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, section);
  // The whole surface is filled first, since a transparent text draws nothing but its letters.
  HBRUSH brush = CreateSolidBrush(background);
  RECT all = {0, 0, W + 1, H + 1};
  FillRect(dc, &all, brush);
  DeleteObject(brush);

  // Measured again on the DC that does the drawing. This second box only gives the origin; the
  // surface keeps its size W by H.
  TextMeasure(dc, height, bold, italic, text, face, &w, &h);
  b = TurnedBox(w, h, angle);
  HFONT font = MakeFont(height, bold, italic, face, angle);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  // A turned box can reach to negative coordinates. Subtracting the minimum moves it into the
  // surface: with minX at -19 the text starts at x 19.
  TextOutA(dc, -b.minX, -b.minY, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, oldFont);
  DeleteObject(font);
  // GDI may batch its drawing, so it has to be flushed before the section's memory is read
  // directly.
  GdiFlush();

  DibRec* rec = g_DibRec.Create(W, H, 24);
  if (rec)
    for (int y = 0; y < H; ++y)
      g_DibRec.PutRun32(rec, y, 0, W - 1, static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * W * 4);
  // The section is taken out of the DC before it is deleted.
  SelectObject(dc, oldBitmap);
  DeleteObject(section);
  DeleteDC(dc);
  return rec;
}

// XOR with black leaves a pixel as it is and with white inverts it. Drawing the same text at the
// same place a second time therefore restores what was there.
void TextDrawXor(HDC dc, int x, int y, int height, const char* text, const char* face) {
  // White letters on black, XORed onto the screen.
  DibRec* rec = TextToDib(WindowFromDC(dc), height, 0, 0, text, RGB(255, 255, 255), face, 0, RGB(0, 0, 0));
  if (!rec) return;
  HDC memory = CreateCompatibleDC(dc);
  void* bits = nullptr;
  // The record's block serves as the bitmap header, so the section gets the record's own row
  // layout and the pixels can be copied in one piece.
  HBITMAP section = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(rec->block), DIB_RGB_COLORS, &bits, nullptr, 0);
  // When something could not be made nothing is drawn, and the cleanup below frees whatever
  // exists.
  if (memory && section && bits) {
    std::memcpy(bits, rec->block + rec->bitsOffset, static_cast<size_t>(rec->stride) * rec->height);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(dc, x, y, rec->width, rec->height, memory, 0, 0, SRCINVERT);
    SelectObject(memory, old);
  }
  if (section) DeleteObject(section);
  if (memory) DeleteDC(memory);
  g_DibRec.Free(&rec);
}

// Draws black on white, outlines if asked, adds the margin, smooths, inverts, then splits the
// result into an 8-bit density and a 1-bit mask. Each stage frees the one before it. It returns 1
// with both images made, or 0.
int32_t TextRenderMask(c_Vms** image, c_Vms** mask, int shadow) {
  // Either pointer may be null. Clearing both first means that every early return leaves null
  // images.
  if (image) *image = nullptr;
  if (mask) *mask = nullptr;
  const c_TextSet& set = g_TextSet;
  if (!set.text[0]) return 0;
  char face[kTextFaceMax];
  int angle = set.angle;
  // Vertical text uses another face and a quarter turn on top of the set angle: 30 becomes 120.
  if (set.vertical) {
    TextVertFace(set.face1, face);
    angle += 90;
  } else {
    DbcsCopy(face, sizeof(face), set.face1);
  }
  const int height = set.supersample ? set.size * 2 : set.size;
  DibRec* rec = TextToDib(g_hFrameWnd, height, set.bold, set.italic, set.text, RGB(0, 0, 0), face, angle,
                          RGB(255, 255, 255));
  if (!rec) return 0;
  if (set.hollow) {
    // The strokes grown by a pixel, less the strokes: their outline.
    DibRec* inner = TextToDib(g_hFrameWnd, height, set.bold, set.italic, set.text, RGB(0, 0, 0), face, angle,
                              RGB(255, 255, 255));
    // The bytes are combined one to one, so both drawings must have the same size. If the second
    // one is missing, the letters stay solid.
    if (inner && inner->width == rec->width && inner->height == rec->height && TextMinRedGrey3x3(rec)) {
      for (int y = 0; y < rec->height; ++y) {
        uint8_t* a = DibRecRow(rec, y);
        const uint8_t* b = DibRecRow(inner, y);
        // Where both are black the sum is 0 + 255 - 0 = 255, white; on the grown rim it is 0 + 255
        // - 255 = 0, black; the paper stays 255. The cap is for greys: 100 + 255 - 40 would be
        // 315.
        for (int i = 0; i < rec->width * 4; ++i) a[i] = static_cast<uint8_t>(std::min(255, a[i] + 255 - b[i]));
      }
    }
    g_DibRec.Free(&inner);
  }
  // The margin is added before the smoothing, so that the letters' edges have white around them to
  // spread into.
  c_Vms* picture = PlainPicture(rec);
  g_DibRec.Free(&rec);
  if (!picture) return 0;
  DibRec* work = RecordOf(picture);
  g_Vms.VmsFree(&picture);
  if (!work) return 0;
  // The setting is a number of passes; 0 leaves the letters sharp.
  for (int i = 0, n = shadow ? set.shadowBlur : set.textBlur; i < n; ++i) TextSmoothInner3x3(work);
  if (set.invert)
    for (int y = 0; y < work->height; ++y) {
      uint8_t* row = DibRecRow(work, y);
      for (int i = 0; i < work->width * 4; ++i) row[i] = static_cast<uint8_t>(255 - row[i]);
    }

  // The density is the first byte of every pixel; the mask is set where it
  // is not 0. Both pass through their BMP files.
  const int w = work->width, h = work->height;
  c_Vms* density = g_Vms.VmsCreate(w, h, 8, 0, 1);
  DibRec* bitsMask = g_DibRec.Create(w, h, 1);
  int ok = density && bitsMask;
  if (ok) {
    std::vector<uint8_t> row(w);
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = DibRecRow(work, y);
      for (int x = 0; x < w; ++x) {
        row[x] = in[x * 4];
        // Without invert the paper is 255 and a solid letter 0, so the mask is set on the paper;
        // with invert it is set on the letters.
        g_DibRec.SetBit(bitsMask, x, y, row[x] != 0);
      }
      g_Vms.VmsWriteRow(density, y, 0, w - 1, row.data());
    }
  }
  g_DibRec.Free(&work);
  char densityPath[MAX_PATH], maskPath[MAX_PATH];
  std::snprintf(densityPath, sizeof(densityPath), "%sfontc2.bmp", g_AppState.workFolder);
  std::snprintf(maskPath, sizeof(maskPath), "%sfontm.bmp", g_AppState.workFolder);
  c_Vms *outImage = nullptr, *outMask = nullptr;
  // The checks run in order: the mask record is only touched when ok says that it exists, and
  // nothing is loaded unless both files were written.
  if (ok && g_Dib.SaveBmp(density, densityPath) && PackedDibSaveBmp(maskPath, bitsMask->block, DibRecBlockBytes(bitsMask))) {
    outImage = g_Dib.LoadBmp(densityPath);
    outMask = g_Dib.LoadBmp(maskPath);
  }
  // Deleted on every path, so a half-finished save leaves no file behind.
  DeleteFileA(densityPath);
  DeleteFileA(maskPath);
  g_Vms.VmsFree(&density);
  g_DibRec.Free(&bitsMask);
  // The two images only make sense as a pair, so one without the other counts as failure.
  if (!VmsBothOrNone(&outImage, &outMask)) return 0;
  // The margin shrinks with the letters, from 16 by 8 to 8 by 4. An odd size rounds down: 233
  // becomes 116.
  if (set.supersample) {
    // Rendered at twice the size: halved again.
    c_Vms* half = g_Dib.Resize(outImage, outImage->width / 2, outImage->height / 2, 0, 1);
    c_Vms* halfMask = g_Dib.Resize(outMask, outMask->width / 2, outMask->height / 2, 0, 1);
    // The large images are no longer needed whether or not the halving worked, so they go before
    // the check.
    g_Vms.VmsFree(&outImage);
    g_Vms.VmsFree(&outMask);
    if (!VmsBothOrNone(&half, &halfMask)) return 0;
    outImage = half;
    outMask = halfMask;
  }
  VmsHandOut(outImage, image);
  VmsHandOut(outMask, mask);
  return 1;
}
