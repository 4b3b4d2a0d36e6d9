/* The reader and writer plug-in interface: the records that cross the DLL
 * boundary, the callback tables and the signatures of the exports.
 *
 * Plain C, shared by the program and every plug-in DLL. All integers are
 * little-endian, 32-bit integers are signed, and every call is __cdecl.
 * Records are allocated zero-filled by the program for one call and are laid
 * out byte by byte as asserted at the end of this file.
 *
 * Readers export ReadFileInfo (required), ReadFileInit (optional),
 * ReadFileGetSize, ReadFileExec and ReadFileFastImage (optional); writers
 * export WriteFileInfo, WriteFileInit and WriteFileExec. Each call gets a
 * window first: the status bar, to which a plug-in reports progress with
 * WM_USER and the code PLUG_STATUS_READING or PLUG_STATUS_WRITING with the
 * percentage, and PLUG_STATUS_DONE at the end. A WriteFileExec that fails
 * for want of memory returns 0 with the thread's last error set to
 * ERROR_NOT_ENOUGH_MEMORY (natively errno ENOMEM); the program, which
 * clears it before the call, then shows its memory message. */
#ifndef LUMIVO_PLUG_ABI_H
#define LUMIVO_PLUG_ABI_H

#include <stdint.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(_WIN32)
#define PLUG_CALL __cdecl
typedef HWND PlugWindow;
#else
/* The native test build has no windows: the handle is only passed along. */
#define PLUG_CALL
typedef void* PlugWindow;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status message codes sent as WM_USER with the percentage in lParam. */
enum {
  PLUG_STATUS_DONE = 0,
  PLUG_STATUS_READING = 4,
  PLUG_STATUS_WRITING = 5
};

/* Entry counts of the image, plane and layer records: psd and ico files get
 * the large records, every other extension the small ones. */
enum {
  PLUG_ENTRIES_SMALL = 128,
  PLUG_ENTRIES_LARGE = 3000,
  PLUG_MAX_SIDE = 30000
};

/* What ReadFileInfo and WriteFileInfo fill in (656 bytes). */
typedef struct PlugFormatInfo {
  char extensions[256];   /* "jpg;jpeg": extensions without dots, ';' between */
  char description[264];  /* shown in the file-dialog filters */
  int32_t palette;        /* writers: nonzero when 8-bit palette images are accepted */
  int32_t rgb24;          /* writers: nonzero when 24-bit images are accepted */
  uint8_t reserved[128];
} PlugFormatInfo;

/* One image or layer of a file (140 bytes). */
typedef struct PlugImageEntry {
  int32_t width;
  int32_t height;
  int32_t bits;              /* 1, 4, 8, 24 or 32 */
  int32_t reserved0[9];
  int32_t rememberedPlane;   /* entry 0 only: kept by the program, handed back on a layered save */
  int32_t reserved1[22];
} PlugImageEntry;

/* The head of the image record; `count` entries of PlugImageEntry follow it
 * directly (PlugImageEntryAt), the record holding 16 + 140 N bytes. */
typedef struct PlugImageInfo {
  int32_t dpiX;          /* dots per inch, 0: none */
  int32_t dpiY;
  int32_t currentLayer;  /* the layer the user works on (0 for reading) */
  int32_t count;         /* number of entries; the program sets 1 before ReadFileGetSize */
} PlugImageInfo;

/* The extra planes of one entry (168 bytes). Slot k stands for plane k + 1
 * of the layer: slot 0 the layer alpha, slots 1..6 the masks. */
typedef struct PlugPlaneEntry {
  int32_t present[10];       /* nonzero for each plane the entry has */
  char names[8][10];         /* first 10 bytes of the plane names, not terminated at 10 */
  uint8_t maskUse[12][4];    /* first four mask-use flag bytes of each plane */
} PlugPlaneEntry;

/* The position and attributes of one layer (404 bytes). */
typedef struct PlugLayerEntry {
  char name[256];            /* NUL-terminated */
  int32_t x;                 /* offset of the layer in the canvas */
  int32_t y;
  int32_t number;            /* layer number */
  int32_t written;           /* 1 when filled by the program */
  int32_t blend;             /* blend mode 0..9 */
  int32_t transparency;      /* 0..255, 0 = opaque */
  int32_t flag;              /* layer flag, kept and handed back unchanged */
  int8_t maskDisabled[8];    /* per plane 0..7: low byte of the mask-disabled flag */
  uint8_t maskUse5[8];       /* per plane 0..7: the fifth mask-use flag byte */
  uint8_t reserved[104];
} PlugLayerEntry;

/* A palette entry: blue, green, red, reserved (the layout of RGBQUAD). */
typedef struct PlugRgbQuad {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
} PlugRgbQuad;

/* Plug-in plane numbers of PutMask and GetPlane: plane 0 is the layer's
 * first mask, plane 1 its alpha, planes 2..6 the masks after the first. */
enum {
  PLUG_PLANE_FIRST_MASK = 0,
  PLUG_PLANE_ALPHA = 1,
  PLUG_PLANE_LAST = 6
};

/* Rows a reader delivers. Row 0 is the top; x1 is inclusive. PutLine data
 * follow the entry's depth: 1 packed bits (most significant first), 4 packed
 * nibbles (high first), 8 one palette index a pixel, 24 and 32 three bytes
 * a pixel (blue, green, red). Callbacks return 0 when done and -1 for a
 * layer or plane that does not exist. */
typedef int(PLUG_CALL* PlugPutLineFn)(int y, int x0, int x1, const uint8_t* data, int layer);
typedef int(PLUG_CALL* PlugPutMaskFn)(int y, int x0, int x1, const uint8_t* data, int layer, int plane);
typedef int(PLUG_CALL* PlugSetPaletteFn)(const PlugRgbQuad* palette, int layer);
typedef int(PLUG_CALL* PlugPutChannelFn)(int y, int channel, int x0, int x1, const uint8_t* data, int layer);

typedef struct PlugReadCallbacks {
  PlugPutLineFn putLine;
  PlugPutMaskFn putMask;
  PlugSetPaletteFn setPalette;  /* 2, 16 or 256 entries for 1, 4 or 8 bits */
  PlugPutChannelFn putChannel;  /* replaces byte `channel` (0 blue .. 3 fourth) of each pixel */
} PlugReadCallbacks;

/* Rows a writer pulls: three bytes a pixel (blue, green, red), or one
 * palette index a pixel in a palette save. They return 1 when they delivered
 * data and 0 otherwise. */
typedef int(PLUG_CALL* PlugGetLineFn)(int y, int x0, int x1, uint8_t* out, int layer);
typedef int(PLUG_CALL* PlugGetPlaneFn)(int y, int x0, int x1, uint8_t* out, int layer, int plane);
typedef int(PLUG_CALL* PlugGetPaletteFn)(PlugRgbQuad* out256);

typedef struct PlugWriteCallbacks {
  PlugGetLineFn getLine;
  PlugGetPlaneFn getPlane;
  PlugGetPaletteFn getPalette;
} PlugWriteCallbacks;

/* The exports. ReadFileInit's mode is 1 when the file is opened as a
 * document and 0 for single images, file information and previews;
 * ReadFileFastImage writes a quick preview BMP and returns its full path
 * in bmpPath (260 bytes); WriteFileInit's interactive flag is 1 for a save
 * the user asked for. Results: nonzero on success. */
typedef int(PLUG_CALL* ReadFileInfoFn)(PlugWindow window, PlugFormatInfo* info);
typedef int(PLUG_CALL* ReadFileInitFn)(PlugWindow window, const char* path, int mode);
typedef int(PLUG_CALL* ReadFileGetSizeFn)(PlugWindow window, const char* path, PlugImageInfo* image,
                                          PlugPlaneEntry* planes);
typedef int(PLUG_CALL* ReadFileExecFn)(PlugWindow window, const char* path, PlugImageInfo* image,
                                       PlugPlaneEntry* planes, PlugLayerEntry* layers,
                                       const PlugReadCallbacks* callbacks);
typedef int(PLUG_CALL* ReadFileFastImageFn)(PlugWindow window, const char* path, PlugImageInfo* image,
                                            PlugPlaneEntry* planes, char* bmpPath);
typedef int(PLUG_CALL* WriteFileInfoFn)(PlugWindow window, PlugFormatInfo* info);
typedef int(PLUG_CALL* WriteFileInitFn)(PlugWindow window, const char* path, int interactive);
typedef int(PLUG_CALL* WriteFileExecFn)(PlugWindow window, const char* path, PlugImageInfo* image,
                                        PlugPlaneEntry* planes, PlugLayerEntry* layers,
                                        const PlugWriteCallbacks* callbacks);

/* Byte sizes of the records for n entries. */
#define PLUG_IMAGE_INFO_BYTES(n) (16 + 140 * (n))
#define PLUG_PLANE_ENTRIES_BYTES(n) (168 * (n))
#define PLUG_LAYER_ENTRIES_BYTES(n) (404 * (n))

/* Entry i of an image record. */
static inline PlugImageEntry* PlugImageEntryAt(PlugImageInfo* image, int i) {
  return (PlugImageEntry*)((uint8_t*)image + 16 + 140 * i);
}

#ifdef __cplusplus
}
#endif

/* The layout is part of the interface. */
#if defined(__cplusplus)
#define PLUG_ASSERT(cond, text) static_assert(cond, text)
#else
#define PLUG_ASSERT(cond, text) _Static_assert(cond, text)
#endif
#if defined(__GNUC__)
#define PLUG_OFFSET(type, member) __builtin_offsetof(type, member)
#else
#include <stddef.h>
#define PLUG_OFFSET(type, member) offsetof(type, member)
#endif

PLUG_ASSERT(sizeof(PlugFormatInfo) == 656, "PlugFormatInfo size");
PLUG_ASSERT(PLUG_OFFSET(PlugFormatInfo, description) == 256, "PlugFormatInfo description");
PLUG_ASSERT(PLUG_OFFSET(PlugFormatInfo, palette) == 520, "PlugFormatInfo palette");
PLUG_ASSERT(PLUG_OFFSET(PlugFormatInfo, rgb24) == 524, "PlugFormatInfo rgb24");
PLUG_ASSERT(PLUG_OFFSET(PlugFormatInfo, reserved) == 528, "PlugFormatInfo reserved");

PLUG_ASSERT(sizeof(PlugImageInfo) == 16, "PlugImageInfo head size");
PLUG_ASSERT(PLUG_OFFSET(PlugImageInfo, dpiY) == 4, "PlugImageInfo dpiY");
PLUG_ASSERT(PLUG_OFFSET(PlugImageInfo, currentLayer) == 8, "PlugImageInfo currentLayer");
PLUG_ASSERT(PLUG_OFFSET(PlugImageInfo, count) == 12, "PlugImageInfo count");
PLUG_ASSERT(sizeof(PlugImageEntry) == 140, "PlugImageEntry size");
PLUG_ASSERT(PLUG_OFFSET(PlugImageEntry, bits) == 8, "PlugImageEntry bits");
PLUG_ASSERT(PLUG_OFFSET(PlugImageEntry, rememberedPlane) == 48, "PlugImageEntry rememberedPlane");
PLUG_ASSERT(PLUG_IMAGE_INFO_BYTES(64) == 8976 && PLUG_IMAGE_INFO_BYTES(3000) == 420016, "PlugImageInfo bytes");

PLUG_ASSERT(sizeof(PlugPlaneEntry) == 168, "PlugPlaneEntry size");
PLUG_ASSERT(PLUG_OFFSET(PlugPlaneEntry, names) == 40, "PlugPlaneEntry names");
PLUG_ASSERT(PLUG_OFFSET(PlugPlaneEntry, maskUse) == 120, "PlugPlaneEntry maskUse");

PLUG_ASSERT(sizeof(PlugLayerEntry) == 404, "PlugLayerEntry size");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, x) == 256, "PlugLayerEntry x");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, y) == 260, "PlugLayerEntry y");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, number) == 264, "PlugLayerEntry number");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, written) == 268, "PlugLayerEntry written");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, blend) == 272, "PlugLayerEntry blend");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, transparency) == 276, "PlugLayerEntry transparency");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, flag) == 280, "PlugLayerEntry flag");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, maskDisabled) == 284, "PlugLayerEntry maskDisabled");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, maskUse5) == 292, "PlugLayerEntry maskUse5");
PLUG_ASSERT(PLUG_OFFSET(PlugLayerEntry, reserved) == 300, "PlugLayerEntry reserved");

PLUG_ASSERT(sizeof(PlugRgbQuad) == 4, "PlugRgbQuad size");

/* The callback tables hold plain function pointers in their order. */
PLUG_ASSERT(sizeof(PlugReadCallbacks) == 4 * sizeof(void*), "PlugReadCallbacks size");
PLUG_ASSERT(PLUG_OFFSET(PlugReadCallbacks, putMask) == sizeof(void*), "PlugReadCallbacks putMask");
PLUG_ASSERT(PLUG_OFFSET(PlugReadCallbacks, setPalette) == 2 * sizeof(void*), "PlugReadCallbacks setPalette");
PLUG_ASSERT(PLUG_OFFSET(PlugReadCallbacks, putChannel) == 3 * sizeof(void*), "PlugReadCallbacks putChannel");
PLUG_ASSERT(sizeof(PlugWriteCallbacks) == 3 * sizeof(void*), "PlugWriteCallbacks size");
PLUG_ASSERT(PLUG_OFFSET(PlugWriteCallbacks, getPlane) == sizeof(void*), "PlugWriteCallbacks getPlane");
PLUG_ASSERT(PLUG_OFFSET(PlugWriteCallbacks, getPalette) == 2 * sizeof(void*), "PlugWriteCallbacks getPalette");
#if defined(_WIN32) || defined(__i386__)
PLUG_ASSERT(sizeof(PlugReadCallbacks) == 16 && sizeof(PlugWriteCallbacks) == 12, "32-bit callback tables");
#endif

#undef PLUG_ASSERT
#undef PLUG_OFFSET

#endif /* LUMIVO_PLUG_ABI_H */
