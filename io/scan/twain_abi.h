/* The records, codes and entry point of the TWAIN source-manager interface
 * that the program and its twain_32.dll use, written from the published
 * TWAIN 1.x interface: only what the scanner input calls.
 *
 * Plain C, shared by the program's scanner input and the source manager in
 * plugins/twain. Every record is packed to two bytes, and on Windows
 * DSM_Entry is __stdcall; the layout is asserted at the end of this file.
 * The native test build has no windows: handles are only passed along. */
#ifndef LUMIVO_TWAIN_ABI_H
#define LUMIVO_TWAIN_ABI_H

#include <stdint.h>
#if defined(_WIN32)
#include <windows.h>
#define TW_CALL __stdcall
#else
#define TW_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int8_t TW_INT8;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
typedef uint16_t TW_BOOL;
typedef void* TW_MEMREF;
typedef void* TW_HANDLE;
typedef char TW_STR32[34];

/* Data groups. */
#define DG_CONTROL 0x0001UL
#define DG_IMAGE 0x0002UL

/* Data argument types. */
#define DAT_NULL 0x0000
#define DAT_CAPABILITY 0x0001
#define DAT_EVENT 0x0002
#define DAT_IDENTITY 0x0003
#define DAT_PARENT 0x0004
#define DAT_PENDINGXFERS 0x0005
#define DAT_SETUPMEMXFER 0x0006
#define DAT_STATUS 0x0008
#define DAT_USERINTERFACE 0x0009
#define DAT_IMAGEINFO 0x0101
#define DAT_IMAGEMEMXFER 0x0103
#define DAT_IMAGENATIVEXFER 0x0104
#define DAT_PALETTE8 0x010a

/* Messages. */
#define MSG_NULL 0x0000
#define MSG_GET 0x0001
#define MSG_GETCURRENT 0x0002
#define MSG_GETDEFAULT 0x0003
#define MSG_GETFIRST 0x0004
#define MSG_GETNEXT 0x0005
#define MSG_SET 0x0006
#define MSG_RESET 0x0007
#define MSG_XFERREADY 0x0101
#define MSG_CLOSEDSREQ 0x0102
#define MSG_OPENDSM 0x0301
#define MSG_CLOSEDSM 0x0302
#define MSG_OPENDS 0x0401
#define MSG_CLOSEDS 0x0402
#define MSG_USERSELECT 0x0403
#define MSG_DISABLEDS 0x0501
#define MSG_ENABLEDS 0x0502
#define MSG_PROCESSEVENT 0x0601
#define MSG_ENDXFER 0x0701

/* Return codes. */
#define TWRC_SUCCESS 0
#define TWRC_FAILURE 1
#define TWRC_CHECKSTATUS 2
#define TWRC_CANCEL 3
#define TWRC_DSEVENT 4
#define TWRC_NOTDSEVENT 5
#define TWRC_XFERDONE 6
#define TWRC_ENDOFLIST 7

/* Condition codes (DAT_STATUS). */
#define TWCC_SUCCESS 0
#define TWCC_BUMMER 1
#define TWCC_LOWMEMORY 2
#define TWCC_NODS 3
#define TWCC_OPERATIONERROR 5
#define TWCC_BADCAP 6
#define TWCC_BADPROTOCOL 9
#define TWCC_BADVALUE 10
#define TWCC_SEQERROR 11
#define TWCC_BADDEST 12

/* Container types. */
#define TWON_ONEVALUE 5
#define TWON_DONTCARE16 0xffff

/* Item types. */
#define TWTY_INT16 0x0001
#define TWTY_UINT16 0x0004
#define TWTY_FIX32 0x0007

/* Capabilities. */
#define ICAP_PIXELTYPE 0x0101
#define ICAP_UNITS 0x0102
#define ICAP_XFERMECH 0x0103
#define ICAP_XRESOLUTION 0x1118
#define ICAP_YRESOLUTION 0x1119
#define ICAP_PIXELFLAVOR 0x111f

/* Transfer mechanisms, units, pixel types, pixel flavours, compression. */
#define TWSX_NATIVE 0
#define TWSX_MEMORY 2
#define TWUN_INCHES 0
#define TWUN_CENTIMETERS 1
#define TWUN_PIXELS 5
#define TWPT_BW 0
#define TWPT_GRAY 1
#define TWPT_RGB 2
#define TWPT_PALETTE 3
#define TWPF_CHOCOLATE 0
#define TWPF_VANILLA 1
#define TWCP_NONE 0

/* Memory flags of TW_MEMORY. */
#define TWMF_APPOWNS 0x0001
#define TWMF_DSMOWNS 0x0002
#define TWMF_DSOWNS 0x0004
#define TWMF_POINTER 0x0008
#define TWMF_HANDLE 0x0010

/* Languages and countries. */
#define TWLG_USA 13
#define TWCY_USA 1

/* Supported groups of an identity. */
#define DF_GROUPS_CONTROL_IMAGE 0x0003

#pragma pack(push, 2)

typedef struct TW_FIX32 {
  TW_INT16 Whole;
  TW_UINT16 Frac;
} TW_FIX32;

typedef struct TW_VERSION {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
  TW_UINT16 Language;
  TW_UINT16 Country;
  TW_STR32 Info;
} TW_VERSION;

typedef struct TW_IDENTITY {
  TW_UINT32 Id;
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor;
  TW_UINT16 ProtocolMinor;
  TW_UINT32 SupportedGroups;
  TW_STR32 Manufacturer;
  TW_STR32 ProductFamily;
  TW_STR32 ProductName;
} TW_IDENTITY;

typedef struct TW_CAPABILITY {
  TW_UINT16 Cap;
  TW_UINT16 ConType;
  TW_HANDLE hContainer; /* a global memory handle */
} TW_CAPABILITY;

typedef struct TW_ONEVALUE {
  TW_UINT16 ItemType;
  TW_UINT32 Item;
} TW_ONEVALUE;

typedef struct TW_USERINTERFACE {
  TW_BOOL ShowUI;
  TW_BOOL ModalUI;
  TW_HANDLE hParent;
} TW_USERINTERFACE;

typedef struct TW_EVENT {
  TW_MEMREF pEvent; /* the MSG of the application's message loop */
  TW_UINT16 TWMessage;
} TW_EVENT;

typedef struct TW_IMAGEINFO {
  TW_FIX32 XResolution;
  TW_FIX32 YResolution;
  TW_INT32 ImageWidth;
  TW_INT32 ImageLength;
  TW_INT16 SamplesPerPixel;
  TW_INT16 BitsPerSample[8];
  TW_INT16 BitsPerPixel;
  TW_BOOL Planar;
  TW_INT16 PixelType;
  TW_UINT16 Compression;
} TW_IMAGEINFO;

typedef struct TW_SETUPMEMXFER {
  TW_UINT32 MinBufSize;
  TW_UINT32 MaxBufSize;
  TW_UINT32 Preferred;
} TW_SETUPMEMXFER;

typedef struct TW_MEMORY {
  TW_UINT32 Flags;
  TW_UINT32 Length;
  TW_MEMREF TheMem;
} TW_MEMORY;

typedef struct TW_IMAGEMEMXFER {
  TW_UINT16 Compression;
  TW_UINT32 BytesPerRow;
  TW_UINT32 Columns;
  TW_UINT32 Rows;
  TW_UINT32 XOffset;
  TW_UINT32 YOffset;
  TW_UINT32 BytesWritten;
  TW_MEMORY Memory;
} TW_IMAGEMEMXFER;

typedef struct TW_PENDINGXFERS {
  TW_UINT16 Count;
  TW_UINT32 EOJ;
} TW_PENDINGXFERS;

typedef struct TW_ELEMENT8 {
  TW_UINT8 Index;
  TW_UINT8 Channel1;
  TW_UINT8 Channel2;
  TW_UINT8 Channel3;
} TW_ELEMENT8;

typedef struct TW_PALETTE8 {
  TW_UINT16 NumColors;
  TW_UINT16 PaletteType;
  TW_ELEMENT8 Colors[256];
} TW_PALETTE8;

typedef struct TW_STATUS {
  TW_UINT16 ConditionCode;
  TW_UINT16 Reserved;
} TW_STATUS;

#pragma pack(pop)

/* The source manager's one entry point, export ordinal 1 of twain_32.dll:
 * (origin, destination or null for the manager, group, data type, message,
 * data). */
typedef TW_UINT16(TW_CALL* DSMENTRYPROC)(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 group, TW_UINT16 dat,
                                         TW_UINT16 msg, TW_MEMREF data);

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus)
#define TW_ASSERT(cond, text) static_assert(cond, text)
#else
#define TW_ASSERT(cond, text) _Static_assert(cond, text)
#endif
#define TW_OFFSET(type, member) __builtin_offsetof(type, member)

TW_ASSERT(sizeof(TW_FIX32) == 4, "TW_FIX32 size");
TW_ASSERT(sizeof(TW_VERSION) == 42, "TW_VERSION size");
TW_ASSERT(sizeof(TW_IDENTITY) == 156, "TW_IDENTITY size");
TW_ASSERT(TW_OFFSET(TW_IDENTITY, ProtocolMajor) == 46, "TW_IDENTITY ProtocolMajor");
TW_ASSERT(TW_OFFSET(TW_IDENTITY, SupportedGroups) == 50, "TW_IDENTITY SupportedGroups");
TW_ASSERT(TW_OFFSET(TW_IDENTITY, Manufacturer) == 54, "TW_IDENTITY Manufacturer");
TW_ASSERT(TW_OFFSET(TW_IDENTITY, ProductName) == 122, "TW_IDENTITY ProductName");
TW_ASSERT(sizeof(TW_IMAGEINFO) == 42, "TW_IMAGEINFO size");
TW_ASSERT(TW_OFFSET(TW_IMAGEINFO, BitsPerPixel) == 34, "TW_IMAGEINFO BitsPerPixel");
TW_ASSERT(TW_OFFSET(TW_IMAGEINFO, PixelType) == 38, "TW_IMAGEINFO PixelType");
TW_ASSERT(sizeof(TW_SETUPMEMXFER) == 12, "TW_SETUPMEMXFER size");
TW_ASSERT(sizeof(TW_PALETTE8) == 1028, "TW_PALETTE8 size");
TW_ASSERT(sizeof(TW_STATUS) == 4, "TW_STATUS size");
TW_ASSERT(sizeof(TW_ELEMENT8) == 4, "TW_ELEMENT8 size");
#if defined(_WIN32) || defined(__i386__)
/* The records that hold a pointer, as the 32-bit interface lays them out. */
TW_ASSERT(sizeof(TW_ONEVALUE) == 6, "TW_ONEVALUE size");
TW_ASSERT(sizeof(TW_PENDINGXFERS) == 6, "TW_PENDINGXFERS size");
TW_ASSERT(sizeof(TW_CAPABILITY) == 8, "TW_CAPABILITY size");
TW_ASSERT(sizeof(TW_USERINTERFACE) == 8, "TW_USERINTERFACE size");
TW_ASSERT(sizeof(TW_EVENT) == 6, "TW_EVENT size");
TW_ASSERT(sizeof(TW_MEMORY) == 12, "TW_MEMORY size");
TW_ASSERT(sizeof(TW_IMAGEMEMXFER) == 38, "TW_IMAGEMEMXFER size");
TW_ASSERT(TW_OFFSET(TW_IMAGEMEMXFER, BytesPerRow) == 2, "TW_IMAGEMEMXFER BytesPerRow");
TW_ASSERT(TW_OFFSET(TW_IMAGEMEMXFER, Memory) == 26, "TW_IMAGEMEMXFER Memory");
#endif

#undef TW_ASSERT
#undef TW_OFFSET

#endif /* LUMIVO_TWAIN_ABI_H */
