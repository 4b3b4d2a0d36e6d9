// The gradation mask and its dialog.
//
// The mask gives one 8-bit strength row on request, from the
// gradation shapes that are switched on, for a box given by the caller. 255
// means full effect, 0 none. Fills, shape painting, the rainbow brush, the
// floating paste and the corrections weigh their change by such a row.
//
// Shapes combine with the row through the product table, as the weights of
// a masked change do: one shape on a fresh row gives its own values, two
// shapes multiply. While no shape is on the row stays as the caller gave it.
//
// The mask also keeps six texture paths, the content of tone.dat; nothing
// loads a texture from them.
#pragma once

#include <cstdint>

struct DibRec;
struct c_Vms;

// The shape choices (indexes of Choice); 9..14 are the six textures.
enum ToneShape {
  ToneLeftRight = 0,
  ToneRightLeft = 1,
  ToneTopBottom = 2,
  ToneBottomTop = 3,
  ToneEllipseIn = 4,
  ToneEllipseOut = 5,
  ToneAngled = 6,
  ToneRings = 7,
  ToneRingsInv = 8,
};
constexpr int kToneShapeCount = 9;
constexpr int kToneTextureFirst = 9;
constexpr int kToneTextureCount = 6;
constexpr int kToneChoiceCount = 20;
// The choices that the canvas clears before each command.
constexpr int kToneCanvasChoices = 15;

constexpr int kTonePathBytes = 256;
constexpr int kToneFileBytes = kTonePathBytes * kToneTextureCount;  // tone.dat: 1,536
constexpr char kToneFileName[] = "tone.dat";

class c_ToneMask {
 public:
  c_ToneMask();
  ~c_ToneMask();
  c_ToneMask(const c_ToneMask&) = delete;
  c_ToneMask& operator=(const c_ToneMask&) = delete;

  // Fills row[0 .. x1 - x0] with the strength of pixels x0..x1 of row y for
  // the inclusive box. fresh = 1 starts from 255; fresh = 0 weighs the
  // values already in the row (the caller's own weights).
  void Row(int y, int x0, int x1, int left, int top, int right, int bottom, uint8_t* row, int fresh);
  // 1 when a gradation shape is switched on.
  int AnyShape() const;

  // The settings: shape and texture choices (non-zero = on), the angle of
  // the angled ramp in degrees, random dithering, the ring centre's shift
  // in per cent, the strength map applied to every value.
  int32_t Choice[kToneChoiceCount];
  int32_t Angle;
  int32_t Dither;
  int32_t RingShiftX, RingShiftY;
  int32_t StrengthMap[256];

  // Six NUL-terminated texture paths, the image of tone.dat.
  char texturePaths[kToneTextureCount][kTonePathBytes];
  // The texture of the texture choices; nothing loads one.
  c_Vms* textureImage;

 private:
  void RingRow(int y, int x0, int x1, int left, int top, int right, int bottom, uint8_t* row, bool inverted);
  bool BuildRings(int w, int h);

  DibRec* m_rings;
  int32_t m_ringW, m_ringH, m_ringShiftX, m_ringShiftY;
};

extern c_ToneMask g_ToneMask;

// The row of the one gradation mask.
void ToneMaskRow(int y, int x0, int x1, int left, int top, int right, int bottom, uint8_t* row, int fresh);
// Clears every choice and repaints the tool-bar button of the gradation
// dialog; nothing while the decorated-text paste is the tool.
void ToneMaskReset();

// tone.dat in the program folder. Loading reads at most 1,536 bytes over
// the paths (a short file replaces their start) and ends every path at its
// 256th byte at the latest; without the file the texture folder is listed
// instead. Saving writes the six paths with zeros after each terminator.
int ToneMaskLoad();
int ToneMaskSave();
// Lists "ttexture\*.bmp" of the program folder into the paths, at most six,
// stopping at a name that repeats the one before it. 0 when none is found.
int ToneMaskFindTextures();
// Stores the names found in the folder (with its trailing separator) as
// "<folder><name>" paths in the order given; a path that does not fit its
// 256 bytes is passed over rather than cut. 0 when names is empty.
int ToneMaskStoreTextures(const char* folder, const char* const* names, int count);

#ifdef _WIN32
#include <windows.h>

// The modal gradation dialog (tone_dlg.cpp), editing the mask's settings
// in place: 1 after OK, 0 after Cancel (the settings stay as edited).
int32_t ToneDlg(HWND owner);
// The preview of a gradation shape drawn w by h at (left, top), as the
// dialog's shape buttons show it (tone_dlg.cpp).
void ToneDrawShapePreview(HDC dc, int shape, int left, int top, int w, int h);
// The red two-pixel frame of the chosen shape inside box.
void ToneDrawChosenFrame(HDC dc, const RECT& box);

// The pattern selector (tone_sel.cpp): "ToneSelBaseClass", a scrolling
// grid that makes its seven cells, and "ToneSelClass", one cell whose id is
// its pattern; a click makes the cell the selected pattern. Nothing in the
// program creates these windows.
LRESULT CALLBACK ToneSelBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToneSelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The selected pattern, 0 until a cell is clicked.
int ToneSelSelected();
#endif
