// The saved settings block: written and read raw as env_.env, 2,864 bytes,
// little-endian, every field a 32-bit signed int unless stated. The bytes
// named unusedNNN are not used by the program; they are written back as they
// were read (zero in a new file). Positions and sizes are packed 16-bit
// values: left | top << 16 and width | height << 16, read back unsigned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/model/paint_records.h"

constexpr int kToolBarEntryCount = 15;

struct EnvData {
  int32_t frameMaximized;       // 1 = maximized at the last exit
  int32_t framePos;             // left | top << 16, screen pixels
  int32_t frameSize;            // width | height << 16
  int32_t statusBarShown;
  int32_t toolBarShown;
  int32_t ctrlPanelOption;      // display options; set by a right click on the main tool bar
  int32_t dither16;             // dithering on screens of 15 and 16 bits per pixel
  int32_t coordDisplay;         // cursor coordinates shown (CMD_VIEW_COORDS)
  uint8_t unused32[4];
  CurColorRec savedColor;       // the current colour at the last exit
  uint8_t unused84[4];
  PenBlock savedPen;            // the pen settings at the last exit
  uint8_t unused152[244];
  int32_t openFilterIndex;      // filter last used in the open dialog
  int32_t saveFilterIndex;      // filter last used in the save dialog
  uint8_t unused404[4];
  int32_t selHistLimit;         // selection-history files kept, 5..100
  int32_t colorValueDisplay;    // 1 per cent, 2 hexadecimal, else 0..255
  uint8_t unused416[4];
  int32_t zoomOption;           // read when the zoom is set
  int32_t patternSource;        // 1 while the brush paints a pattern handed over by a colour dialog
  uint8_t unused428[16];
  int32_t strokeParam;          // read by the stroke code
  uint8_t unused448[4];
  int32_t selDisplayStyle;      // how the outside of the selection is shaded: 0 not, 1 checks, 2 darker
  int32_t toolBarHidden[kToolBarEntryCount];  // 1 = main tool-bar entry hidden
  uint8_t unused516[340];
  int32_t tabletPressure;       // tablet pressure available
  uint8_t unused860[4];
  int32_t tabletCurve;          // pressure curve value, 16..200
  int32_t pressureOpacity;      // pressure changes the opacity
  int32_t pressureDensity;      // ... the density
  int32_t pressureSize;         // ... the size
  int32_t dimOutsideLayer;      // dim the picture outside the current layer (CMD_VIEW_DIM_OUTSIDE)
  int32_t selChannelOption;
  int32_t questionCheck;        // check box of a question dialog that no command opens
  int32_t colorDlgRgb[3];       // red, green, blue of a colour dialog that no command opens
  uint8_t unused904[20];
  int32_t colorPanelSetting;    // copied into the paint settings
  int32_t colorPanelOpen;
  uint8_t unused932[4];
  int32_t brushPanelOpen;
  uint8_t unused940[4];
  int32_t brushPanelPos;
  int32_t colorPanelPos;
  uint8_t unused952[4];
  int32_t brushPanelSize;
  int32_t colorPanelSize;
  int32_t cursorAverage;        // cursor positions averaged while drawing
  int32_t strokeWait;           // 1 = 4 ms per stroke step, 2 = 10 ms, else none
  int32_t gridColor[3];         // red, green, blue; copied into every new canvas
  uint8_t unused984[8];
  int32_t vmsOption;            // paged-image option of planes and work images
  int32_t unused996;            // forced to 0 on loading
  int32_t vmsOption2;           // second paged-image option of work images
  uint8_t unused1004[359];
  uint8_t unused1363;           // forced to 0 on loading
  int32_t brushOutlineShown;
  uint8_t unused1368[12];
  int32_t pressureAverage;      // pressure readings averaged
  int32_t strokeSetting;        // read by the stroke code
  int32_t unused1388;           // forced to 100 on loading
  int32_t unused1392;           // forced to 100 on loading
  uint8_t unused1396[8];
  int32_t newImageWidth;        // the new-image dialog's size, 10..30000
  int32_t newImageHeight;
  uint8_t unused1412[8];
  int32_t exifPanelOpen;
  int32_t exifPanelPos;
  int32_t exifPanelSize;
  int32_t newImageResolution;   // dots per inch
  int32_t exifSplit;            // split position in the Exif panel
  int32_t afterShape;           // after a drawn shape: 0 nothing, 1 stroke, 2 fill; 0 at every start
  int32_t noticeFlag;           // flag of a notice that nothing shows
  uint8_t unused1448[1416];
};

static_assert(sizeof(EnvData) == 2864, "env_.env is 2,864 bytes");
static_assert(offsetof(EnvData, framePos) == 4 && offsetof(EnvData, frameSize) == 8, "EnvData layout");
static_assert(offsetof(EnvData, statusBarShown) == 12 && offsetof(EnvData, toolBarShown) == 16, "EnvData layout");
static_assert(offsetof(EnvData, ctrlPanelOption) == 20 && offsetof(EnvData, dither16) == 24, "EnvData layout");
static_assert(offsetof(EnvData, coordDisplay) == 28 && offsetof(EnvData, savedColor) == 36, "EnvData layout");
static_assert(offsetof(EnvData, savedPen) == 88 && offsetof(EnvData, openFilterIndex) == 396, "EnvData layout");
static_assert(offsetof(EnvData, saveFilterIndex) == 400 && offsetof(EnvData, selHistLimit) == 408, "EnvData layout");
static_assert(offsetof(EnvData, colorValueDisplay) == 412 && offsetof(EnvData, zoomOption) == 420, "EnvData layout");
static_assert(offsetof(EnvData, patternSource) == 424 && offsetof(EnvData, strokeParam) == 444, "EnvData layout");
static_assert(offsetof(EnvData, selDisplayStyle) == 452 && offsetof(EnvData, toolBarHidden) == 456, "EnvData layout");
static_assert(offsetof(EnvData, tabletPressure) == 856 && offsetof(EnvData, tabletCurve) == 864, "EnvData layout");
static_assert(offsetof(EnvData, pressureOpacity) == 868 && offsetof(EnvData, pressureDensity) == 872, "EnvData layout");
static_assert(offsetof(EnvData, pressureSize) == 876 && offsetof(EnvData, dimOutsideLayer) == 880, "EnvData layout");
static_assert(offsetof(EnvData, selChannelOption) == 884 && offsetof(EnvData, questionCheck) == 888, "EnvData layout");
static_assert(offsetof(EnvData, colorDlgRgb) == 892 && offsetof(EnvData, colorPanelSetting) == 924, "EnvData layout");
static_assert(offsetof(EnvData, colorPanelOpen) == 928 && offsetof(EnvData, brushPanelOpen) == 936, "EnvData layout");
static_assert(offsetof(EnvData, brushPanelPos) == 944 && offsetof(EnvData, colorPanelPos) == 948, "EnvData layout");
static_assert(offsetof(EnvData, brushPanelSize) == 956 && offsetof(EnvData, colorPanelSize) == 960, "EnvData layout");
static_assert(offsetof(EnvData, cursorAverage) == 964 && offsetof(EnvData, strokeWait) == 968, "EnvData layout");
static_assert(offsetof(EnvData, gridColor) == 972 && offsetof(EnvData, vmsOption) == 992, "EnvData layout");
static_assert(offsetof(EnvData, unused996) == 996 && offsetof(EnvData, vmsOption2) == 1000, "EnvData layout");
static_assert(offsetof(EnvData, unused1363) == 1363 && offsetof(EnvData, brushOutlineShown) == 1364, "EnvData layout");
static_assert(offsetof(EnvData, pressureAverage) == 1380 && offsetof(EnvData, strokeSetting) == 1384, "EnvData layout");
static_assert(offsetof(EnvData, unused1388) == 1388 && offsetof(EnvData, unused1392) == 1392, "EnvData layout");
static_assert(offsetof(EnvData, newImageWidth) == 1404 && offsetof(EnvData, newImageHeight) == 1408, "EnvData layout");
static_assert(offsetof(EnvData, exifPanelOpen) == 1420 && offsetof(EnvData, exifPanelPos) == 1424, "EnvData layout");
static_assert(offsetof(EnvData, exifPanelSize) == 1428 && offsetof(EnvData, newImageResolution) == 1432,
              "EnvData layout");
static_assert(offsetof(EnvData, exifSplit) == 1436 && offsetof(EnvData, afterShape) == 1440, "EnvData layout");
static_assert(offsetof(EnvData, noticeFlag) == 1444, "EnvData layout");

// Selection display styles.
enum SelDisplayStyle { kSelShadeNone = 0, kSelShadeChecks = 1, kSelShadeDarker = 2 };
