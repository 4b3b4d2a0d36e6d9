/* The filter plug-in interface: what the program and a filter DLL in the
 * folder "filter" of the program folder pass each other. Every entry point
 * and every callback uses the plain C calling convention (the caller cleans
 * the stack); all records are little-endian with 4-byte fields, so their
 * sizes and offsets are fixed below.
 *
 * A plug-in exports FilterGetTitle and FilterProc, and may export
 * FilterProcScript. FilterGetTitle tells its kind:
 *   0, 1   FilterProc with a packed 24-bit bitmap and a FilterParamBlock;
 *   2 - 9  FilterProc with a packed bitmap and no parameter block
 *          (a plug-in that exports FilterProcScript gets that call instead);
 *   10 on  FilterProc with the row callbacks of FilterPutTable and
 *          FilterGetTable, through which it reads and writes the rows itself.
 *
 * The packed bitmap is a BITMAPINFOHEADER (40 bytes, 24 bits per pixel,
 * positive height: rows bottom-up, no palette) followed by the rows, each
 * blue, green, red a pixel and padded with zeros to a multiple of 4 bytes.
 * The plug-in changes the pixels in place and keeps the size. */
#ifndef LUMIVO_EFFECTS_FILTER_FILTER_ABI_H
#define LUMIVO_EFFECTS_FILTER_FILTER_ABI_H

#include <stdint.h>
#ifdef _WIN32
#include <windows.h>
#else
/* The program's own platform-free host compiles this header in its native
 * build too: there a window is only an opaque handle and every function
 * uses the one calling convention there is. */
#include <stddef.h>
struct HWND__;
typedef struct HWND__* HWND;
#define __cdecl
#define FIELD_OFFSET(type, field) offsetof(type, field)
#endif

#ifdef __cplusplus
extern "C" {
#define FILTER_ABI_ASSERT(condition, text) static_assert(condition, text)
#else
#define FILTER_ABI_ASSERT(condition, text) _Static_assert(condition, text)
#endif

/* Kinds told by FilterGetTitle. */
#define FILTER_KIND_PARAM 0       /* bitmap with the parameter block ... */
#define FILTER_KIND_PARAM_LAST 1  /* ... for kinds 0 and 1 */
#define FILTER_KIND_BITMAP 2      /* bitmap, no parameter block */
#define FILTER_KIND_SCRIPT 3      /* bitmap through FilterProcScript */
#define FILTER_KIND_LINE 10       /* row callbacks, for every kind from 10 on */

#define FILTER_TITLE_SIZE 256
#define FILTER_BITMAP_HEADER_SIZE 40
#define FILTER_BITMAP_BITS 24

/* Names of the exports, for GetProcAddress. */
#define FILTER_EXPORT_GET_TITLE "FilterGetTitle"
#define FILTER_EXPORT_PROC "FilterProc"
#define FILTER_EXPORT_PROC_SCRIPT "FilterProcScript"

/* The option text of FilterProcScript. Touch, Color, Deform and Focus carry
 * 2 x level - 4 for the dialog's strength level 0..4; ProgMsg is the status
 * message (WM_USER), ProgWprg and ProgWfin its codes for work in progress
 * and for the end. Every other value is 0. */
#define FILTER_OPTIONS_FORMAT                                                       \
  "Scale=%d,Base=%d,Touch=%d,Color=%d,Deform=%d,Focus=%d,Material=%d,DispDialog=%d," \
  "DispPreview=%d,OrderMode=%d,ProgMsg=%d,ProgWprg=%d,ProgWfin=%d"
#define FILTER_OPTIONS_PROG_MSG 1024
#define FILTER_OPTIONS_PROG_WPRG 3
#define FILTER_OPTIONS_PROG_WFIN 0

/* What kinds 0 and 1 receive as param: the current colour and the paint
 * opacity and density (0..255). The host mixes the result by opacity and
 * density itself when it writes it back; they are for information. */
typedef struct FilterParamBlock {
  int32_t reserved0; /* 0 */
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved7; /* 0 */
  int32_t opacity;
  int32_t density;
  int32_t reserved16; /* 0 */
} FilterParamBlock;

/* What kinds from 10 on receive as info: the size of the run in pixels and
 * the bits per pixel of the picture behind it (24). */
typedef struct FilterLineInfo {
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;
} FilterLineInfo;

/* Row callbacks. y counts from the top row of the run, x0..x1 is an
 * inclusive span of columns; the colour rows hold blue, green, red a pixel,
 * the plane rows one byte a pixel. The plane argument picks a plane of the
 * current layer: 0 its first mask plane, 1 its alpha, k from 2 on the plane
 * k + 1. spare is unused. The results carry no meaning. */
typedef int32_t(__cdecl* FilterPutLineFn)(int32_t y, int32_t x0, int32_t x1, const uint8_t* in);
typedef int32_t(__cdecl* FilterGetLineFn)(int32_t y, int32_t x0, int32_t x1, uint8_t* out);
typedef int32_t(__cdecl* FilterPutPlaneLineFn)(int32_t y, int32_t x0, int32_t x1, const uint8_t* in,
                                               int32_t spare, int32_t plane);
typedef int32_t(__cdecl* FilterGetPlaneLineFn)(int32_t y, int32_t x0, int32_t x1, uint8_t* out,
                                               int32_t spare, int32_t plane);
typedef int32_t(__cdecl* FilterNopFn)(void);

typedef struct FilterPutTable {
  FilterPutLineFn putLine;
  FilterPutPlaneLineFn putPlaneLine;
  FilterNopFn putNop;
} FilterPutTable;

typedef struct FilterGetTable {
  FilterGetLineFn getLine;
  FilterGetPlaneLineFn getPlaneLine;
  FilterNopFn getNop;
} FilterGetTable;

/* The exports. window is the program's main frame; filterFolder is the
 * plug-in folder with a trailing backslash; the results are not used.
 * FilterGetTitle writes a NUL-terminated title of at most 256 bytes, an
 * auxiliary value the host ignores and the kind. */
typedef int32_t(__cdecl* FilterGetTitleFn)(HWND window, char* title, int32_t* aux, int32_t* kind);
/* Kinds below 10; zero is 0; param is the FilterParamBlock for kinds 0 and
 * 1 and null otherwise. */
typedef int32_t(__cdecl* FilterProcBitmapFn)(HWND window, uint8_t* packedBitmap, int32_t zero,
                                             const char* filterFolder, void* param);
/* Kinds 10 and above; param is null. */
typedef int32_t(__cdecl* FilterProcLineFn)(HWND window, FilterLineInfo* info, FilterPutTable* put,
                                           FilterGetTable* get, const char* filterFolder, void* param);
/* Kinds below 10, used instead of FilterProc when exported; the host sets
 * *result to 0 before the call. */
typedef int32_t(__cdecl* FilterProcScriptFn)(HWND window, uint8_t* packedBitmap, const char* options,
                                             int32_t* result);

FILTER_ABI_ASSERT(sizeof(FilterParamBlock) == 20, "FilterParamBlock is 20 bytes");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterParamBlock, blue) == 4, "blue at 4");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterParamBlock, green) == 5, "green at 5");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterParamBlock, red) == 6, "red at 6");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterParamBlock, opacity) == 8, "opacity at 8");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterParamBlock, density) == 12, "density at 12");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterParamBlock, reserved16) == 16, "last field at 16");
FILTER_ABI_ASSERT(sizeof(FilterLineInfo) == 12, "FilterLineInfo is 12 bytes");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterLineInfo, height) == 4, "height at 4");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterLineInfo, bitsPerPixel) == 8, "bits per pixel at 8");
FILTER_ABI_ASSERT(sizeof(FilterPutTable) == 12, "FilterPutTable is three pointers");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterPutTable, putPlaneLine) == 4, "plane put at 4");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterPutTable, putNop) == 8, "put nop at 8");
FILTER_ABI_ASSERT(sizeof(FilterGetTable) == 12, "FilterGetTable is three pointers");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterGetTable, getPlaneLine) == 4, "plane get at 4");
FILTER_ABI_ASSERT(FIELD_OFFSET(FilterGetTable, getNop) == 8, "get nop at 8");
#ifdef _WIN32
FILTER_ABI_ASSERT(sizeof(BITMAPINFOHEADER) == FILTER_BITMAP_HEADER_SIZE, "bitmap header is 40 bytes");
FILTER_ABI_ASSERT(FIELD_OFFSET(BITMAPINFOHEADER, biWidth) == 4, "width at 4");
FILTER_ABI_ASSERT(FIELD_OFFSET(BITMAPINFOHEADER, biHeight) == 8, "height at 8");
FILTER_ABI_ASSERT(FIELD_OFFSET(BITMAPINFOHEADER, biBitCount) == 14, "bit count at 14");
#endif

#ifdef __cplusplus
}
#endif

#endif /* LUMIVO_EFFECTS_FILTER_FILTER_ABI_H */
