/*
 * Measures and draws text with fonts that live for one operation. The drawing functions pick a
 * size by calling TextMeasure, then pass a new font to an output helper, where UseFont selects it
 * and deletes it afterwards. Vertical text is measured upright with its two extents swapped, then
 * drawn with a turned font. Colour and background mode stay changed in the device context after a
 * call.
 */
#include "frame/controls/text_draw.h"

#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/text_shorten.h"
#include "core/model/text_set.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

namespace {

// In tenths of a degree, counterclockwise: 270 degrees makes the line run downwards.
constexpr int kVerticalEscapement = 2700;

// A font of the program's text drawing, selected for one output.
class UseFont {
 public:
  // Takes ownership of the font. With a null font the context keeps the one it has, and the
  // destructor does nothing.
  UseFont(HDC dc, HFONT font) : m_dc(dc), m_font(font) { m_previous = font ? SelectObject(dc, font) : nullptr; }
  ~UseFont() {
    if (!m_font) return;
    // The old font goes back first, because a font should not be deleted while it is selected in a
    // context.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_font);
  }
  UseFont(const UseFont&) = delete;
  UseFont& operator=(const UseFont&) = delete;

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_previous;
};

int Length(const char* text) { return static_cast<int>(std::strlen(text)); }

void PrepareContext(HDC dc, COLORREF colour) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
}

// The face name that a helper uses: the caller's or the user-interface face.
const char* FaceOrUi(const char* face) { return face ? face : LoadStr2(IDS_UI_FACE); }

// The font is deleted on return, so each call needs one of its own.
void Output(HDC dc, int x, int y, const char* text, HFONT font) {
  UseFont use(dc, font);
  TextOutA(dc, x, y, text, Length(text));
}

// Vertical face name (with an at-sign when the font table has that face).
void VerticalFace(const char* face, char* out) { TextVertFace(FaceOrUi(face), out); }

// Output at the current position, reporting where it ended.
void OutputAtCurrent(HDC dc, int x, int y, const char* text, HFONT font, int* endX, int* endY) {
  UseFont use(dc, font);
  // In this mode TextOutA ignores its coordinates, starts at the current position and advances it
  // past the text; this is how the end point is found.
  SetTextAlign(dc, TA_UPDATECP);
  MoveToEx(dc, x, y, nullptr);
  TextOutA(dc, 0, 0, text, Length(text));
  POINT end = {x, y};
  GetCurrentPositionEx(dc, &end);
  // Sets the default alignment again, not whatever the caller had set.
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  if (endX) *endX = end.x;
  if (endY) *endY = end.y;
}

// What FitsAlong needs to judge one candidate text; the pointers are borrowed for the duration of
// the search.
struct FitTest {
  HDC dc;
  const char* face;
  int height;     // measuring height: the box height
  int available;  // length along the line
  int vertical;
};

int FitsAlong(void* context, const char* text) {
  const FitTest* t = static_cast<const FitTest*>(context);
  SIZE size;
  TextMeasure(t->dc, t->face, 0, t->height, text, &size, t->vertical);
  int along = t->vertical ? size.cy : size.cx;
  // The text must be shorter than the space; an equal length does not fit, the same rule as in the
  // drawing functions.
  return along < t->available ? 1 : 0;
}

}  // namespace

// The caller owns the font returned and has to delete it, or hand it to UseFont.
HFONT TextCreateFont(const char* face, int height, int width, int escapement, int weight) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof(lf));
  // Supplies the fields that are not set below, such as italic and the precision values.
  GetObjectA(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  // The face is read after the stock font so that LoadStr2's buffer is current.
  const char* name = FaceOrUi(face);
  DbcsCopy(lf.lfFaceName, LF_FACESIZE, name);
  // A positive height asks for the whole character cell, so a font of the box height fills the box
  // from top to bottom.
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfWeight = weight;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfCharSet = static_cast<BYTE>(TextFaceCharset(name));
  lf.lfPitchAndFamily = static_cast<BYTE>(TextFacePitch(name));
  return CreateFontIndirectA(&lf);
}

HFONT CreateUiFont(int height) { return TextCreateFont(nullptr, height, 0, 0, 0); }

void TextMeasure(HDC dc, const char* face, int width, int height, const char* text, SIZE* size, int swap) {
  size->cx = size->cy = 0;
  if (!text[0]) return;
  {
    UseFont use(dc, TextCreateFont(face, height, width, 0, 0));
    GetTextExtentPoint32A(dc, text, Length(text), size);
  }
  // A text 80 long and 16 high comes back as cx 16 and cy 80, so callers read the length of a
  // vertical line from cy.
  if (swap) {
    LONG t = size->cx;
    size->cx = size->cy;
    size->cy = t;
  }
}

void DrawTextFit(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face, int vertical,
                 int weight, int centre) {
  if (!text[0]) return;
  PrepareContext(dc, colour);
  int W = box.right - box.left, H = box.bottom - box.top;
  int available = vertical ? H : W;
  // Length of the text along the line at a character width (0 = natural).
  auto along = [&](int w) {
    SIZE size;
    TextMeasure(dc, face, w, H, text, &size, vertical);
    return vertical ? size.cy : size.cx;
  };
  int width = 0;
  int extent = along(0);
  int offset = (available - extent) / 2;
  // Natural width is kept only when the text is strictly shorter than the space.
  if (extent >= available) {
    // Narrow the characters one unit at a time until the text fits; a text
    // that fits at no width is drawn at one unit a character from the start.
    width = 1;
    offset = 0;
    // The first guess shares the space among the bytes: 90 pixels for 12 bytes starts at 7, then
    // 6, and so on. The length is not zero here, as empty text has already returned.
    int w = available / Length(text);
    for (w = w < 1 ? 1 : w; w >= 1; --w) {
      extent = along(w);
      if (extent < available) {
        width = w;
        offset = (available - extent) / 2;
        break;
      }
    }
  }
  if (!centre) offset = 0;
  if (!vertical) {
    // A narrowed character is never wider than half the box height.
    if (width != 0 && width > H / 2) width = H / 2 > 0 ? H / 2 : 1;
    Output(dc, box.left + offset, box.top, text, TextCreateFont(face, H, width, 0, weight));
  } else {
    char vface[kTextFaceMax];
    VerticalFace(face, vface);
    // The turned cell extends to the left of its starting point, so the line starts at the right
    // edge of the box.
    Output(dc, box.left + W, box.top + offset, text, TextCreateFont(vface, W, width, kVerticalEscapement, weight));
  }
}

int DrawTextIfFits(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face, int vertical,
                   int weight, int centre) {
  // Empty text counts as drawn, so DrawTextEllipsis does not go on to shorten it.
  if (!text[0]) return 1;
  int W = box.right - box.left, H = box.bottom - box.top;
  SIZE size;
  TextMeasure(dc, face, 0, H, text, &size, vertical);
  int along, across, extent, available;
  if (!vertical) {
    extent = size.cx;
    along = (W - size.cx) / 2;
    across = (H - size.cy) / 2;
    available = W;
  } else {
    extent = size.cy;
    along = (H - size.cy) / 2;
    across = (W - size.cx) / 2;
    available = H;
  }
  // Returns before the context is touched, so the caller can try another text.
  if (extent >= available) return 0;
  // This flag affects only the direction of the line; across it the text stays centred.
  if (!centre) along = 0;
  PrepareContext(dc, colour);
  if (!vertical) {
    Output(dc, box.left + along, box.top + across, text, TextCreateFont(face, H, 0, 0, weight));
  } else {
    char vface[kTextFaceMax];
    VerticalFace(face, vface);
    Output(dc, box.left + across + W, box.top + along, text,
           TextCreateFont(vface, W, 0, kVerticalEscapement, weight));
  }
  return 1;
}

int TextEllipsisChoice(HDC dc, const RECT& box, const char* text, const char* face, int vertical, int weight,
                       char* out) {
  FitTest test = {dc, face, box.bottom - box.top, vertical ? box.bottom - box.top : box.right - box.left,
                  vertical};
  // Text that fits is copied whole. The output needs room for kShortenMax + 4 bytes.
  if (!text[0] || FitsAlong(&test, text)) {
    DbcsCopy(out, kShortenMax + 4, text);
    return 1;
  }
  return TextShortenToFit(text, out, FitsAlong, &test);
}

void DrawTextEllipsis(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face, int vertical,
                      int weight, int centre) {
  if (DrawTextIfFits(dc, box, text, colour, face, vertical, weight, centre)) return;
  char shortened[kShortenMax + 4];
  // A result of 0 draws nothing; otherwise the shortened text goes through the same fit test
  // before it is drawn.
  if (TextEllipsisChoice(dc, box, text, face, vertical, weight, shortened))
    DrawTextIfFits(dc, box, shortened, colour, face, vertical, weight, centre);
}

void DrawTextAt(HDC dc, int x, int y, int height, const char* text, COLORREF colour, int* endX, int* endY) {
  // The end equals the start, so a caller that continues at the reported point also works with an
  // empty piece.
  if (!text[0]) {
    if (endX) *endX = x;
    if (endY) *endY = y;
    return;
  }
  PrepareContext(dc, colour);
  OutputAtCurrent(dc, x, y, text, CreateUiFont(height), endX, endY);
}

void DrawTextRotated(HDC dc, int x, int y, int height, const char* text, COLORREF colour, int angle,
                     const char* face) {
  PrepareContext(dc, colour);
  // The angle is in whole degrees, counterclockwise: 90 becomes 900 and the text runs upwards.
  OutputAtCurrent(dc, x, y, text, TextCreateFont(face, height, 0, angle * 10, 0), nullptr, nullptr);
}

void DrawTextShrink(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face) {
  if (!text[0]) return;
  int W = box.right - box.left, H = box.bottom - box.top;
  int height = H;
  SIZE size;
  // Tries each height from the box height downwards and stops at the first that fits; height 1 is
  // taken even if the text is still too wide.
  for (; height > 1; --height) {
    TextMeasure(dc, face, 0, height, text, &size, 0);
    if (size.cx < W) break;
  }
  // Measured again because the loop can end at height 1 without having measured it.
  TextMeasure(dc, face, 0, height, text, &size, 0);
  PrepareContext(dc, colour);
  Output(dc, box.left + (W - size.cx) / 2, box.top + (H - size.cy) / 2, text, TextCreateFont(face, height, 0, 0, 0));
}

void DrawTextCentred(HDC dc, const RECT& box, const char* text, COLORREF colour, int height, const char* face) {
  PrepareContext(dc, colour);
  RECT r = box;
  // DrawTextA starts at the top of its rectangle, so the rectangle is lowered by half the spare
  // height: a box 40 high with text of 16 moves by 12.
  OffsetRect(&r, 0, (box.bottom - box.top - height) / 2);
  UseFont use(dc, TextCreateFont(face, height, 0, 0, 0));
  // Without clipping, text wider than the box runs over both sides instead of being cut.
  DrawTextA(dc, text, -1, &r, DT_CENTER | DT_NOCLIP | DT_SINGLELINE);
}
