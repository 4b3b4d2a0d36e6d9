// The bitmap-operations object: one global instance (g_Dib) whose methods take
// paged images and return new ones or change them in place. It draws images,
// computes fitted sizes, resizes (nearest and quality), fits images into
// boxes, turns them by quarter turns and by any angle, flips them, changes
// their depth, reads and writes BMP files, makes DIB sections, filters
// 8-bit masks and runs the pixel effects (blur, sharpening, dodge, burn,
// colour temperature, grain) on colour images.
//
// Every image it returns belongs to the caller, who frees it with VmsFree.
// The operations that use the object's scratch rows run on the
// user-interface thread only; Draw, FitSize and the mask sampler may be called
// from any thread.
#pragma once

#include <cstdint>

#include "core/dib/dib_buffer.h"
#include "core/dib/dib_rec.h"
#include "core/vms/vms.h"

#ifdef _WIN32
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HWND__;
typedef HWND__* HWND;

// A created DIB section: its bits and its bitmap.
struct DibSection {
  void* bits;
  HBITMAP bitmap;
};

// A DIB section selected into a memory device context of its own.
struct DibSectionDc {
  void* bits;
  HBITMAP bitmap;
  HDC dc;
  void* previous;  // the bitmap the memory device context held before
};
#endif

// Where a long operation's progress goes: a status code and its value
// (kStatusWorking with a percentage, kStatusDone with 0, see
// core/port/status_msg.h). Null sends them to the main frame; a worker
// thread passes a function that posts them instead.
typedef void (*DibProgressFn)(int code, intptr_t value);

class c_Dib {
 public:
  static constexpr uint32_t kScratchBytes = 240100;
  static constexpr uint32_t kSharedBytes = 120000;

  // The program's object works with the run's paged-image manager; tests may
  // make one over a manager of their own.
  explicit c_Dib(c_VmsMgr& vms = g_Vms);
  c_Dib(const c_Dib&) = delete;
  c_Dib& operator=(const c_Dib&) = delete;

  // --- Drawing (Windows) ---------------------------------------------------
#ifdef _WIN32
  int Draw(HDC dc, c_Vms* image, int x, int y);
  // Into the inclusive rectangle x0..x1, y0..y1.
  int DrawStretch(HDC dc, c_Vms* image, int x0, int y0, int x1, int y1);
  int DrawStretchRop(HDC dc, c_Vms* image, int x0, int y0, int x1, int y1, unsigned long rop);
  // Centred in the inclusive rectangle: 1:1 when it fits and keepWhenFits is
  // set, else a nearest-resized copy of the rectangle's size or, with
  // keepAspect, of the largest size of the image's aspect that fits.
  int DrawFit(HDC dc, c_Vms* image, int x0, int y0, int x1, int y1, int keepWhenFits, int keepAspect);

  // DIB sections: bottom-up rows; 1-, 4- and 8-bit ones get the colour table
  // k, k, k. 0 when the section cannot be made.
  int CreateDibSection(HDC dc, int bitsPerPixel, int width, int height, DibSection* section);
  int CreateScreenDibSection(HDC dc, int width, int height, DibSection* section);
  int CreateDibSectionDc(int width, int height, int bitsPerPixel, HWND window, DibSectionDc* record);
  void ReleaseDibSectionDc(DibSectionDc* record);
  // A 32-bit DIB-section DC holding a 32-bit image's pixels.
  int CreateDibSectionDcFromVms(c_Vms* image, HWND window, DibSectionDc* record);
  // The program's 384 by 64, 24-bit work DC on the screen, made on first use
  // and released at exit; null when it cannot be made.
  DibSectionDc* WorkDibSectionDc();
#endif

  // --- Sizes and resizing --------------------------------------------------
  // The size of the image's aspect that touches the box, when force is set or
  // the image reaches the box in either direction; else the size unchanged.
  // Sides are at least 1.
  int FitSize(int width, int height, int maxWidth, int maxHeight, int* outWidth, int* outHeight, int force);
  // A new image of the size (sides below 1 count as 1) of the source's depth:
  // with quality, area averaging for 8 bits and ResizeQuality for 32 bits;
  // without it, nearest sampling. option and extra are not used.
  c_Vms* Resize(c_Vms* image, int width, int height, int option = 0, int quality = 0, int extra = 0);
  // Nearest sampling into an existing target of the source's depth.
  int ResizeNearest8(c_Vms* source, c_Vms* target);
  int ResizeNearest32(c_Vms* source, c_Vms* target);
  // Nearest sampling at the centres of the target pixels.
  int ResizeNearestPhased32(c_Vms* source, c_Vms* target);
  // A new image of exactly the box's size holding the image fitted (shrunk
  // when it reaches the box) and centred: on white for 32 bits, on 0 for 8.
  c_Vms* FitIntoBox(c_Vms* image, int boxWidth, int boxHeight);
  c_Vms* FitIntoBox8(c_Vms* image, int boxWidth, int boxHeight);
  c_Vms* FitIntoBox32(c_Vms* image, int boxWidth, int boxHeight);

  // --- Quality resampling --------------------------------------------------
  // A new 32-bit image of the size from a 32-bit source: a copy at the same
  // size, bicubic growth, box-mean shrinking, or growth then shrinking when
  // one direction grows and the other shrinks. Kernel 0 means 2.
  c_Vms* ResizeQuality(c_Vms* image, int width, int height, int kernel);
  // Run averaging then linear interpolation in whole percent, from an 8-bit
  // source into an existing 8-bit target of any size; the source is only read.
  int ResizeArea8(c_Vms* target, c_Vms* source, int unused1 = 0, int unused2 = 0);
  // The same on the colour channels of 32-bit images.
  int ResizeArea32(c_Vms* target, c_Vms* source, int unused1 = 0, int unused2 = 0);

  // --- Turning, flipping, cropping ----------------------------------------
  // Type 0 a quarter turn clockwise, 1 a half turn, 2 a quarter turn
  // counter-clockwise.
  c_Vms* RotateQuarter(c_Vms* image, int type);
  int RotateQuarter8(c_Vms* source, c_Vms* target, int type);
  int RotateQuarter32(c_Vms* source, c_Vms* target, int type);
  // Clockwise for positive degrees. Whole quarter turns are exact; every other
  // angle is a bilinear rotation about the centre into the bounding box of the
  // rotated pixels (white outside for 32 bits, 0 for 8).
  c_Vms* Rotate(c_Vms* image, double degrees, int flag = 0);
  c_Vms* RotateFree8(c_Vms* image, double degrees);
  c_Vms* RotateFree32(c_Vms* image, double degrees);
  // The size Rotate gives the image for the angle; 0 for a null image.
  int GetRotatedSize(c_Vms* image, int degrees, int* width, int* height);
  // Nearest-sampling rotations of 32-bit images in single precision on white:
  // into the rotated bounding box, and cropped to the source's own size.
  c_Vms* RotateNearest32(c_Vms* image, double degrees);
  c_Vms* RotateNearestCrop32(c_Vms* image, double degrees);
  // Upside down, in place.
  int FlipVertical(c_Vms* image);
  // Left to right, in place; 32-bit images only.
  int MirrorHorizontal(c_Vms* image);
  // A new image of the inclusive rectangle; parts outside the source are 0.
  c_Vms* Crop(c_Vms* image, int x0, int y0, int x1, int y1);

  // --- Depth and form ------------------------------------------------------
  // Replace the caller's image by an 8-bit (palette indexes, or the grey mean
  // of colour pixels) or a 32-bit one; on failure the caller keeps the image
  // and 0 is returned.
  int ConvertTo8(c_Vms** image);
  int ConvertTo32(c_Vms** image);
  // A new paged image of a record (24-bit rows are widened to 32 bits).
  c_Vms* DibRecToVms(const DibRec* rec);
  // A new paged image of an 8-, 24- or 32-bit packed bitmap of `size` bytes;
  // null for a block that PackedDibCheck refuses.
  c_Vms* ConvertToVms(const uint8_t* dib, uint64_t size);
  // 8, 64, 1024 or 12 for 1, 4, 8 or 16 bits, else 0 (0 for a null image).
  int PaletteBytes(const c_Vms* image);
  int PaletteLength(int bits);  // 8, 64, 1024 for 1, 4, 8 bits, else 0
  // Number of set bits of a bit-field mask, its lowest set bit and 2 to the
  // power of the count; 0 for an empty mask.
  int AnalyseBitMask(uint32_t mask, int* count, int* lowest, int* levels);
  // The colour of a pixel (through the colour table for 8 bits).
  int GetPixelColor(c_Vms* image, int x, int y, int* red, int* green, int* blue);
  // Means over the part of an inclusive rectangle inside the image; 0 when
  // no pixel of it is inside.
  int RegionAverage8(c_Vms* image, int x0, int y0, int x1, int y1, int* value);
  int RegionAverage32(c_Vms* image, int x0, int y0, int x1, int y1, int* red, int* green, int* blue);
  // Rectangles between images of one depth: the target's size of the source
  // at (x, y) into the target, and the source into the target at (x, y).
  int CopyOut(c_Vms* source, int x, int y, c_Vms* target);
  int PasteIn(c_Vms* target, int x, int y, c_Vms* source);
  // 255 - v for the colour bytes of a 32-bit image.
  int Invert32(c_Vms* image);
  // Ordered dither raising colour bytes by 1 in an 8 by 8 pattern per level.
  int Dither32(c_Vms* image, int phaseX, int phaseY);

  // --- BMP files -----------------------------------------------------------
  // Writes the image as a BMP file with its resolution; 0 for a null image or
  // when the file cannot be written (no file is then left).
  int SaveBmp(c_Vms* image, const char* path);
  // A new image from a BMP file: 1-, 4- and 8-bit files give 8-bit images of
  // the palette indexes with the file's colours, 24- and 32-bit files 32-bit
  // images; null when the file is refused or memory runs out.
  c_Vms* LoadBmp(const char* path);
  // Reads a BMP file into an existing 32-bit image, colours through the
  // palette, rows clipped to the image. A file that ends early gives the
  // rows it holds and 0; 1 when every row was read.
  int LoadBmpInto(c_Vms* image, const char* path);
  // Width, height and depth from a BMP file's header, read at offset 14, or
  // at 0 when afterFileHeader is 0; the height is negative for a top-down
  // file. 0 when the file is shorter than the header or its width is not 1
  // to kDibMaxSide or its height's magnitude is not (nothing is written then).
  int ReadBmpInfo(const char* path, int afterFileHeader, int* width, int* height, int* bits);
  // Reads a BMP file into an existing 8-bit image as (blue + green + red) / 3,
  // inverted when asked.
  int LoadBmpGrey(c_Vms* image, const char* path, int invert);

  // --- Mask filters on 8-bit images ----------------------------------------
  // 3 by 3 operations with edge pixels repeated, each result computed from
  // the unprocessed image: mean (Blur and Smooth), minimum, maximum.
  int MaskBlur3x3(c_Vms* image);
  int MaskSmooth3x3(c_Vms* image);
  int MaskMin3x3(c_Vms* image);
  int MaskMax3x3(c_Vms* image);
  // Softens the mask inside the box grown by r on every side by enlarging it
  // by 3/2, shrinking it to 1/r (at least 16 pixels) and enlarging it back
  // (a box too large to enlarge is shrunk as it is). 0 when the working
  // images cannot be made: the mask is unchanged then.
  int MaskFeather(c_Vms* image, int r, int left, int top, int right, int bottom);
  int MaskMirrorH(c_Vms* image);
  // Bilinear sample at a real position; 0 (out unchanged) outside.
  int MaskSampleBilinear(c_Vms* image, double x, double y, int* out);
  // Mean over the window of rows y - r..y + r - 1 and columns x - r..x + r - 1.
  int MaskBoxBlur(c_Vms* image, int r);
  int MaskInvert(c_Vms* image);

  // --- Pixel effects on 32-bit colour images -------------------------------
  // Each changes blue, green and red of every pixel in place through row
  // buffers of its own, so two may run at once on different images and
  // threads. 0 for a null image or one of another depth, else 1.
  //
  // 3 by 3 mean and 3 by 3 sharpening (corners 2, edges -94, centre 488, over
  // 120, limited to 0..255), each pixel computed from the unprocessed image;
  // the outermost rows and columns keep their values. No progress.
  int Blur3x3(c_Vms* image);
  int Sharpen3x3(c_Vms* image);
  // Lightening v * 255 / (255 - b) (at most 255) and darkening
  // 255 - (255 - v) * 255 / (255 - b) (at least 0); b is taken into 0..140.
  int Dodge(c_Vms* image, int b, DibProgressFn progress = nullptr);
  int Burn(c_Vms* image, int b, DibProgressFn progress = nullptr);
  // Bends red and blue in opposite directions through gamma tables that move
  // level 128 to 128 - 4 * value (red) and 128 + 4 * value (blue); green
  // stays. value is taken into -20..+20; a positive value makes the picture
  // bluer.
  int ColorTemp(c_Vms* image, int value, DibProgressFn progress = nullptr);
  // Each pixel becomes the mean of itself and those of its four neighbours
  // (of the unprocessed image) whose three channels all differ from it by
  // less than threshold.
  int NoiseReduce(c_Vms* image, int threshold, DibProgressFn progress = nullptr);
  // Luminance grain: the HSV value of every pixel moves by
  // (r mod amount) - amount / 2 with r from a generator of the call's own
  // (s = s * 214013 + 2531011, r = (s >> 16) & 0x7fff) started at seed, so
  // a call gives the same grain whichever thread runs it. amount below 1
  // changes nothing. No progress.
  int AddNoise(c_Vms* image, int amount, uint32_t seed = 1);

  c_VmsMgr& Vms() { return m_vms; }

 private:
  c_Vms* NewImage(int width, int height, int bits, int fill) { return m_vms.VmsCreate(width, height, bits, fill, 1); }
  int FilterMask3x3(c_Vms* image, int kind);
  c_Vms* NewConversion(const c_Vms* source, int bits, int fill, uint8_t** in, uint8_t** out);
  void ReplaceImage(c_Vms** image, c_Vms* result);
  c_Vms* FitInto(c_Vms* image, int boxWidth, int boxHeight, int bits);
  template <int P>
  int ResizeArea(c_Vms* target, c_Vms* source);
  template <typename Kernel>
  int Filter3x3(c_Vms* image, Kernel kernel);
  int MapChannels(c_Vms* image, const uint8_t* blue, const uint8_t* green, const uint8_t* red,
                  DibProgressFn progress);

  c_VmsMgr& m_vms;
  DibScratch m_row0{kScratchBytes};
  DibScratch m_row1{kScratchBytes};
  DibScratch m_shared0{kSharedBytes};  // rows for saving, loading and flipping
  DibScratch m_shared1{kSharedBytes};
};

extern c_Dib g_Dib;

// --- Quality resampling ----------------------------------------------------
// The four bicubic weight tables (offsets -1, 0, +1, +2 of a source pixel,
// indexed by the fraction in 1/256), scaled by 256, and the kernel they hold.
extern int32_t g_CubicTables[4][256];
extern int g_CubicKernel;
// Makes the tables hold the kernel: 1 Mitchell-Netravali (B = C = 1/3), 2
// cubic convolution with a = -1; other values leave them as they are.
void SelectCubicKernel(int kernel);
void BuildCubicKernel();
void BuildMitchellKernel();
// Fills an existing 32-bit target of any larger or equal size bicubically.
int ResizeBicubic(c_Vms* source, c_Vms* target, int kernel);
// The 4 by 4 neighbourhood of rows sy - 1..sy + 2 and columns sx - 1..sx + 2
// (clamped into the image) as red, green, blue.
void ReadNeighbours4x4(int out[4][4][3], c_Vms* source, int sourceWidth, int sourceHeight, int sx, int sy);
// Fills an existing 32-bit target no larger than the source with box means.
int ResizeAreaAverage(c_Vms* source, c_Vms* target);

// --- Rotation ----------------------------------------------------------------
// Halves round away from zero.
int RoundHalfAway(double value);
// Turns a point about the origin, clockwise on screen for positive degrees.
void RotatePointDeg(double x, double y, int* outX, int* outY, double degrees);
// The target area of a rotation of a picture of width by height about its
// centre: the rotated corner pixels span minX..maxX by minY..maxY, so the
// rotated picture is (maxX - minX + 1) by (maxY - minY + 1).
struct RotatedBox {
  int minX, maxX, minY, maxY;
  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};
RotatedBox RotatedBounds(int width, int height, double degrees);
// Bilinear sample of a 32-bit image; 0 (values untouched) outside.
int SampleBilinearRgb(c_Vms* image, double x, double y, int* red, int* green, int* blue);
