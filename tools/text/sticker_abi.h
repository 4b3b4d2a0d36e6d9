/* The decorated-text interface: the parameter block that the program hands
 * Sticker.dll and the three exports it calls. Plain C, shared by the program
 * and the DLL; the program is 32-bit, so the handle and pointer fields are
 * 32-bit numbers. Little-endian, every integer signed 32-bit unless said,
 * every call __cdecl. The program zeroes the whole block before a rendering,
 * so every field it does not set is 0.
 *
 * A rendering is StickerOpen (block), StickerRender (), StickerClose ().
 * StickerRender writes the coverage of every pixel of the clip rectangle
 * (0 none .. 255 full) into the 8-bit target bitmap; what it draws is chosen
 * by the pass fields:
 *
 *   paper      nonzero: the sticker's paper, the area inside its frame
 *              (an ellipse for a circle frame, else the whole rectangle,
 *              its corners rounded when there is no frame)
 *   ink        1..255: the letters of the lines whose lineFill is set, at
 *              that level; negative: the frame (see frameFlag); 0: neither
 *   lineFill   per line, nonzero: the line's letters take the ink
 *   lineBand   per line, nonzero: the line's band across the paper counts
 *              as paper
 *
 * The frame: frameFlag 0 rims the letters by frameThickness pixels (no rim
 * at 0); frameFlag 1 draws an elliptic ring frameThickness pixels wide
 * inside the picture, or, at thickness 0, a rectangular border.
 *
 * Lines share the height of the clip rectangle inside the frame equally;
 * each line's letters take lineSize percent of its share. lineStyle is the
 * warp of the line (STICKER_WARP_...), the curve coefficients P and Q of
 * the arcs and waves being warpP and warpQ. Bytes below 0x80 of a line are
 * set in font 1, the others (Shift-JIS) in font 2; the fonts' heights are
 * the DLL's own. */
#ifndef LUMIVO_TOOLS_TEXT_STICKER_ABI_H
#define LUMIVO_TOOLS_TEXT_STICKER_ABI_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define STICKER_CALL __cdecl
#else
#define STICKER_CALL
#endif

#ifdef __cplusplus
extern "C" {
#define STICKER_ABI_ASSERT(condition, text) static_assert(condition, text)
#else
#define STICKER_ABI_ASSERT(condition, text) _Static_assert(condition, text)
#endif

#define STICKER_DLL_NAME "Sticker.dll"
#define STICKER_EXPORT_OPEN "StickerOpen"
#define STICKER_EXPORT_RENDER "StickerRender"
#define STICKER_EXPORT_CLOSE "StickerClose"

enum {
  STICKER_MAX_LINES = 8,
  STICKER_LINE_BYTES = 256,
  STICKER_FACE_BYTES = 32,
  STICKER_MAX_THICKNESS = 64,
  /* The largest target the DLL draws: each side at most STICKER_MAX_SIDE
   * pixels, at most STICKER_MAX_PIXELS pixels; a larger one is left as it
   * is. */
  STICKER_MAX_SIDE = 30000,
  STICKER_MAX_PIXELS = 16 * 1024 * 1024
};

/* Warp codes of lineStyle. */
enum {
  STICKER_WARP_NONE = 0, /* drawn as STICKER_WARP_PLAIN */
  STICKER_WARP_PLAIN = 1,
  STICKER_WARP_BULGE = 10,      /* higher in the middle */
  STICKER_WARP_PINCH = 11,      /* lower in the middle */
  STICKER_WARP_GROW_RIGHT = 12, /* growing to the right */
  STICKER_WARP_GROW_LEFT = 13,  /* growing to the left */
  STICKER_WARP_ARC_UP = 14,     /* on a curve raised in the middle (P, Q) */
  STICKER_WARP_ARC_DOWN = 15,   /* on a curve lowered in the middle (P, Q) */
  STICKER_WARP_RISE = 16,       /* rising to the right */
  STICKER_WARP_FALL = 17,       /* falling to the right */
  STICKER_WARP_RING = 100,      /* round the ellipse, tops outward */
  STICKER_WARP_RING_UP = 101,   /* over the upper half, tops outward */
  STICKER_WARP_RING_DOWN = 102  /* under the lower half, tops inward */
};

/* A font as the Windows LOGFONTA record lays it out (60 bytes). */
typedef struct StickerFont {
  int32_t height;
  int32_t width;
  int32_t escapement;
  int32_t orientation;
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint8_t charSet;
  uint8_t outPrecision;
  uint8_t clipPrecision;
  uint8_t quality;
  uint8_t pitchAndFamily;
  char faceName[STICKER_FACE_BYTES];
} StickerFont;

typedef struct StickerRect {
  int32_t left, top, right, bottom; /* inclusive */
} StickerRect;

/* The block (4,208 bytes). */
typedef struct StickerParam {
  uint32_t owner;     /* window handle of the program's main frame */
  int32_t one4;       /* 1 */
  int32_t one8;       /* 1 */
  int32_t reserved12;
  int32_t lineCount;  /* 1..8 */
  int32_t width;      /* of the picture */
  int32_t height;
  int32_t reserved28;
  int32_t reserved32;
  /* Address of the target: a packed bitmap (40-byte BITMAPINFOHEADER, a
   * 256-entry palette, the 8-bit rows bottom-up with 4-byte strides) of
   * width by height. */
  uint32_t target;
  int32_t reserved40[9];
  StickerRect clip;
  int32_t frameFlag;
  int32_t paper;
  int32_t frameThickness; /* 0..64 */
  int32_t ink;
  char lines[STICKER_MAX_LINES][STICKER_LINE_BYTES]; /* NUL-terminated Shift-JIS */
  int32_t lineStyle[STICKER_MAX_LINES];
  int32_t lineSize[STICKER_MAX_LINES]; /* percent */
  int32_t reserved2220[STICKER_MAX_LINES];
  int32_t reserved2252[STICKER_MAX_LINES];
  int32_t lineOn[STICKER_MAX_LINES]; /* 1 for every line */
  int32_t reserved2316[STICKER_MAX_LINES];
  int32_t reserved2348[STICKER_MAX_LINES];
  int32_t lineFill[STICKER_MAX_LINES];
  int32_t lineBand[STICKER_MAX_LINES];
  int32_t reserved2444[16];
  StickerFont font1[STICKER_MAX_LINES]; /* single-byte characters */
  StickerFont font2[STICKER_MAX_LINES]; /* double-byte characters */
  uint8_t reserved3468[484];
  double reserved3952[STICKER_MAX_LINES];
  double reserved4016[STICKER_MAX_LINES];
  double warpP[STICKER_MAX_LINES]; /* the line's height over its letters' height on an arc or wave */
  double warpQ[STICKER_MAX_LINES]; /* half waves across the line */
} StickerParam;

/* The exports; their results carry no meaning for the program. */
typedef int32_t(STICKER_CALL* StickerOpenFn)(StickerParam* param);
typedef int32_t(STICKER_CALL* StickerRenderFn)(void);
typedef int32_t(STICKER_CALL* StickerCloseFn)(void);

STICKER_ABI_ASSERT(sizeof(StickerFont) == 60, "StickerFont is a LOGFONTA");
STICKER_ABI_ASSERT(offsetof(StickerFont, weight) == 16, "font weight at 16");
STICKER_ABI_ASSERT(offsetof(StickerFont, charSet) == 23, "font character set at 23");
STICKER_ABI_ASSERT(offsetof(StickerFont, faceName) == 28, "font face at 28");
STICKER_ABI_ASSERT(sizeof(StickerParam) == 4208, "StickerParam is 4,208 bytes");
STICKER_ABI_ASSERT(offsetof(StickerParam, lineCount) == 16, "line count at 16");
STICKER_ABI_ASSERT(offsetof(StickerParam, width) == 20, "width at 20");
STICKER_ABI_ASSERT(offsetof(StickerParam, target) == 36, "target at 36");
STICKER_ABI_ASSERT(offsetof(StickerParam, clip) == 76, "clip rectangle at 76");
STICKER_ABI_ASSERT(offsetof(StickerParam, frameFlag) == 92, "frame flag at 92");
STICKER_ABI_ASSERT(offsetof(StickerParam, paper) == 96, "paper at 96");
STICKER_ABI_ASSERT(offsetof(StickerParam, frameThickness) == 100, "frame thickness at 100");
STICKER_ABI_ASSERT(offsetof(StickerParam, ink) == 104, "ink at 104");
STICKER_ABI_ASSERT(offsetof(StickerParam, lines) == 108, "line texts at 108");
STICKER_ABI_ASSERT(offsetof(StickerParam, lineStyle) == 2156, "line styles at 2156");
STICKER_ABI_ASSERT(offsetof(StickerParam, lineSize) == 2188, "line sizes at 2188");
STICKER_ABI_ASSERT(offsetof(StickerParam, lineOn) == 2284, "line switches at 2284");
STICKER_ABI_ASSERT(offsetof(StickerParam, lineFill) == 2380, "line fills at 2380");
STICKER_ABI_ASSERT(offsetof(StickerParam, lineBand) == 2412, "line bands at 2412");
STICKER_ABI_ASSERT(offsetof(StickerParam, font1) == 2508, "first fonts at 2508");
STICKER_ABI_ASSERT(offsetof(StickerParam, font2) == 2988, "second fonts at 2988");
STICKER_ABI_ASSERT(offsetof(StickerParam, reserved3952) == 3952, "doubles from 3952");
STICKER_ABI_ASSERT(offsetof(StickerParam, warpP) == 4080, "coefficients P at 4080");
STICKER_ABI_ASSERT(offsetof(StickerParam, warpQ) == 4144, "coefficients Q at 4144");

#ifdef __cplusplus
}
#endif

#endif /* LUMIVO_TOOLS_TEXT_STICKER_ABI_H */
