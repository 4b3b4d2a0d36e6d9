/* The records and numbers of the pen-tablet driver library wintab32.dll
 * that the program passes across the library's boundary: the logical
 * context, an axis, the packet that the tablet's context asks for, and the
 * entry points by their types. The library of the test rig
 * (plugins/wintab) is built from this header too.
 *
 * Every field is given byte by byte: integers are 32 bits, little-endian,
 * with no padding anywhere. */
#ifndef LUMIVO_WINTAB_ABI_H
#define LUMIVO_WINTAB_ABI_H

#include <stdint.h>

#ifdef _WIN32
#define WT_API __stdcall
#else
#define WT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An open context of the library, and the window it reports to. */
typedef void* WtContext;
typedef void* WtWindow;

/* Information categories and the indexes within them. */
#define WTI_INTERFACE 1
#define IFC_WINTABID 1
#define IFC_SPECVERSION 2
#define IFC_IMPLVERSION 3
#define IFC_NDEVICES 4
#define IFC_NCURSORS 5
#define WTI_DEFCONTEXT 3
#define WTI_DEFSYSCTX 4
#define WTI_DEVICES 100
#define DVC_NAME 1
#define DVC_NCSRTYPES 3
#define DVC_FIRSTCSR 4
#define DVC_PKTRATE 5
#define DVC_PKTDATA 6
#define DVC_X 12
#define DVC_Y 13
#define DVC_NPRESSURE 15
#define DVC_TPRESSURE 16
#define DVC_ORIENTATION 17
#define WTI_CURSORS 200
#define CSR_NAME 1
#define CSR_ACTIVE 2
#define CSR_BUTTONS 4
#define CSR_BUTTONMAP 7
#define CSR_NPBUTTON 9
#define CSR_NPBTNMARKS 10

/* Packet data bits: what each packet of a context holds, in this order. */
#define PK_CONTEXT 0x0001u
#define PK_STATUS 0x0002u
#define PK_TIME 0x0004u
#define PK_CHANGED 0x0008u
#define PK_SERIAL_NUMBER 0x0010u
#define PK_CURSOR 0x0020u
#define PK_BUTTONS 0x0040u
#define PK_X 0x0080u
#define PK_Y 0x0100u
#define PK_Z 0x0200u
#define PK_NORMAL_PRESSURE 0x0400u
#define PK_TANGENT_PRESSURE 0x0800u
#define PK_ORIENTATION 0x1000u

/* Context options: a system context moves the system cursor. */
#define CXO_SYSTEM 0x0001u

/* The message the library sends when its devices change. */
#define WT_INFOCHANGE 0x7FF6u

/* Bytes of a context's name, its terminator included. */
#define WT_NAME_BYTES 40

/* The logical context (172 bytes). */
typedef struct WtLogContext {
  char name[WT_NAME_BYTES];
  uint32_t options;
  uint32_t status;
  uint32_t locks;
  uint32_t msgBase;
  uint32_t device;
  uint32_t pktRate;
  uint32_t pktData;  /* PK_ bits of the packets */
  uint32_t pktMode;  /* PK_ bits reported relative; 0 = all absolute */
  uint32_t moveMask;
  uint32_t btnDnMask;
  uint32_t btnUpMask;
  int32_t inOrgX, inOrgY, inOrgZ;
  int32_t inExtX, inExtY, inExtZ;
  int32_t outOrgX, outOrgY, outOrgZ;
  int32_t outExtX, outExtY, outExtZ;
  int32_t sensX, sensY, sensZ; /* 16.16 fixed point */
  int32_t sysMode;
  int32_t sysOrgX, sysOrgY;
  int32_t sysExtX, sysExtY;
  int32_t sysSensX, sysSensY;
} WtLogContext;

/* One axis of a device (16 bytes). */
typedef struct WtAxis {
  int32_t min;
  int32_t max;
  uint32_t units;
  int32_t resolution; /* 16.16 fixed point */
} WtAxis;

/* The packet of the tablet's context (36 bytes): PK_CURSOR, PK_BUTTONS,
 * PK_X, PK_Y, PK_NORMAL_PRESSURE, PK_TANGENT_PRESSURE and PK_ORIENTATION.
 * Azimuth and twist are tenths of a degree; an altitude below 0 means the
 * pen's other end (the eraser) points at the tablet. */
typedef struct TabletPacket {
  uint32_t cursor;
  uint32_t buttons;
  int32_t x, y;
  uint32_t normalPressure;
  uint32_t tangentPressure;
  int32_t azimuth;
  int32_t altitude;
  int32_t twist;
} TabletPacket;

#define TABLET_PACKET_DATA \
  (PK_CURSOR | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE | PK_TANGENT_PRESSURE | PK_ORIENTATION)

/* The entry points, by name WTInfoA, WTOpenA, WTClose, WTQueueSizeSet,
 * WTPacketsGet, WTEnable, WTGetA and WTOverlap. Results of the kind
 * "nonzero on success" are 32-bit. */
typedef uint32_t(WT_API* WtInfoFn)(uint32_t category, uint32_t index, void* output);
typedef WtContext(WT_API* WtOpenFn)(WtWindow window, WtLogContext* context, int32_t enable);
typedef int32_t(WT_API* WtCloseFn)(WtContext context);
typedef int32_t(WT_API* WtQueueSizeSetFn)(WtContext context, int32_t packets);
typedef int32_t(WT_API* WtPacketsGetFn)(WtContext context, int32_t maxPackets, void* packets);
typedef int32_t(WT_API* WtEnableFn)(WtContext context, int32_t enable);
typedef int32_t(WT_API* WtGetFn)(WtContext context, WtLogContext* out);
typedef int32_t(WT_API* WtOverlapFn)(WtContext context, int32_t toTop);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(WtLogContext) == 172, "a logical context is 172 bytes");
static_assert(sizeof(WtAxis) == 16, "an axis is 16 bytes");
static_assert(sizeof(TabletPacket) == 36, "a packet of the tablet's context is 36 bytes");
static_assert(__builtin_offsetof(WtLogContext, pktData) == 64, "WtLogContext layout");
static_assert(__builtin_offsetof(WtLogContext, inOrgX) == 84, "WtLogContext layout");
static_assert(__builtin_offsetof(WtLogContext, outOrgX) == 108, "WtLogContext layout");
static_assert(__builtin_offsetof(WtLogContext, sysMode) == 144, "WtLogContext layout");
static_assert(__builtin_offsetof(TabletPacket, normalPressure) == 16, "TabletPacket layout");
static_assert(__builtin_offsetof(TabletPacket, altitude) == 28, "TabletPacket layout");
#endif

#endif
