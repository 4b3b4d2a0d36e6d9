// The tone-correction record, its file form (.CRC) and the executor that maps
// the current plane, or a preview image, through the record's tables. The
// colour corrections share the weighting and the blend of new into old.
//
// The record is the file image: 764 bytes, little-endian, no header. Bytes
// 0..707 carry the curve; the last 56 bytes are reserved for the open
// dialog's run-time state, which this program keeps elsewhere, so they are
// written as zeros and never read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/doc/mul_table.h"

struct CanvData;
struct c_Vms;

constexpr int kCrctPointMax = 10;
constexpr int kCrctTableSlot = 300;     // room of each table in the file; entries 0..255 are used
constexpr int kCrcFileBytes = 764;
constexpr int kCrcCurveBytes = 708;     // what a file contributes to the record
constexpr int kCrctPointCountMin = 3;
constexpr int kCrctPointCountMax = 8;

// How the tone curve joins its points.
enum CrctMethod { kCrctBezier = 0, kCrctStraight = 1 };

// Channel modes: the tone curve's channels 0..9 (strings 1800..1809) and
// the brightness-contrast passes.
enum CrctChannel {
  kCrctRed = 0,
  kCrctGreen = 1,
  kCrctBlue = 2,
  kCrctCyan = 3,
  kCrctMagenta = 4,
  kCrctYellow = 5,
  kCrctHue = 6,
  kCrctSaturation = 7,
  kCrctValue = 8,
  kCrctRgb = 9,
  kCrctCurveChannels = 10,
  kCrctToneTwice = 20,   // table 1, then table 2, on every colour
  kCrctBalanceCmy = 21,  // the balance tables on cyan, magenta, yellow
  kCrctBalanceRgb = 22,  // the balance tables on red, green, blue
  kCrctSatPass = 25,     // as the saturation channel
};

struct CrctData {
  int32_t points[kCrctPointMax][2];  // x (input level), y (output level)
  uint8_t table1[kCrctTableSlot];
  uint8_t table2[kCrctTableSlot];
  int32_t method;
  int32_t channelMode;
  int32_t pointCount;
  int32_t offsetX, offsetY;  // added to the plane's position when the plane is corrected
  uint8_t unused[8];
  uint8_t runtime[kCrcFileBytes - kCrcCurveBytes];
};
static_assert(sizeof(CrctData) == kCrcFileBytes, "the record is the .CRC file");
static_assert(offsetof(CrctData, table1) == 80, ".CRC layout");
static_assert(offsetof(CrctData, table2) == 380, ".CRC layout");
static_assert(offsetof(CrctData, method) == 680, ".CRC layout");
static_assert(offsetof(CrctData, channelMode) == 684, ".CRC layout");
static_assert(offsetof(CrctData, pointCount) == 688, ".CRC layout");
static_assert(offsetof(CrctData, offsetX) == 692, ".CRC layout");
static_assert(offsetof(CrctData, offsetY) == 696, ".CRC layout");
static_assert(offsetof(CrctData, runtime) == kCrcCurveBytes, ".CRC layout");

// The run's record: the tone curve's, and the passes of brightness-contrast.
extern CrctData g_CrctData;

// The three colour-balance tables of brightness-contrast, entry i of each
// side by side.
struct CrctBalance {
  uint8_t entry[256][3];
};

// Writes the record: deletes the file, creates it anew and writes bytes
// 0..707 as the record holds them and zeros in 708..763. 0 when it cannot be
// created or written whole.
int CrcWrite(const char* path, const CrctData* record);
// Reads a file of 708..764 bytes and takes its bytes 0..707 when they hold a
// curve: point count 3..8, the used points in 0..255, method 0..1, channel
// 0..9. Otherwise, and when the file cannot be read, 0 and the record is
// left as it was. The record's last 56 bytes never change.
int CrcRead(const char* path, CrctData* record);
// The same checks on a file's bytes in memory.
int CrcParse(const uint8_t* bytes, size_t size, CrctData* record);

// --- Weights ---------------------------------------------------------------
// New into old by the weight w: min(255, T[w][n] + T[255 - w][v]).
inline uint8_t CrctBlend(int w, int v, int n) {
  const int sum = MulTable[w][n] + MulTable[255 - w][v];
  return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}
// The per-pixel weight of a correction: T[T[w0][G]][O], w0 = T[255 - S][255 - P]
// on a colour plane and 255 - S without a protect row (an alpha or mask
// plane). A null gradation row counts as 255.
void CrctWeightRow(const uint8_t* selection, const uint8_t* protect, const uint8_t* gradation, int opacity, int count,
                   uint8_t* weights);

// --- Mapping ---------------------------------------------------------------
// What one pass maps by.
struct CrctPass {
  const uint8_t* table1;
  const uint8_t* table2;
  const CrctBalance* balance;  // modes 21 and 22
  int channelMode;
};
// Maps count pixels (blue, green, red, spare) in place; weights null means
// full weight. Unknown channel modes leave the pixels as they are.
void CrctMapRow(const CrctPass& pass, uint8_t* pixels, const uint8_t* weights, int count);

// Maps every row of source into target (32-bit images of one size) at full
// weight by map(context, row, count). 0 when the images do not fit.
typedef void (*CrctRowMapFn)(const void* context, uint8_t* pixels, int count);
int CrctMapImage(c_Vms* source, c_Vms* target, CrctRowMapFn map, const void* context);

// The weighted pass over the current plane in place that the corrections
// of the plane share: every row of the plane (shifted by the offsets) is
// read, weighted by the selection, the layer's protect planes (colour
// planes only), the gradation mask and the paint opacity, mapped by
// map(context, pixels, weights, count) and written back, with progress to
// the main frame every 20 rows; an 8-bit plane is read as grey pixels and
// receives the largest colour. 1, or 0 when there is no plane.
typedef void (*CrctWeightedRowFn)(const void* context, uint8_t* pixels, const uint8_t* weights, int count);
int CrctPlaneRows(CanvData* canvas, int offsetX, int offsetY, CrctWeightedRowFn map, const void* context);

// The executor. Mode 1: the canvas's current plane in place, weighted by the
// selection, the layer's protect planes (colour planes only), the gradation
// mask and the paint opacity, with progress to the main frame every 20 rows;
// an 8-bit plane is read as grey pixels and receives the largest colour.
// Mode 0: the preview, source rows mapped at full weight into target (both
// 32-bit images of one size), with no message to any window, so a worker
// thread may run it. Returns 1, or 0 when there is nothing to work on.
int CrctExec(int mode, CanvData* canvas, const CrctData* record, const CrctBalance* balance, c_Vms* source,
             c_Vms* target);
