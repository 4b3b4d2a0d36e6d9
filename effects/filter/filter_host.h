// The filter plug-in host: runs one filter DLL of the folder "filter" on the
// current plane of a canvas. The host asks the plug-in for its kind, then
// either cuts the selection's box of the plane into a packed 24-bit bitmap,
// lets the plug-in change it in place and writes it back through the
// selection mask, the gradation mask and the brush's row blender (kinds
// below 10), or hands it two tables of row callbacks through which it reads
// and writes the plane itself (kinds from 10 on). The effect dialogs use the
// same host for their 1:1 preview region: while the host holds a working
// bitmap, the plug-in works on that bitmap and nothing reaches the plane.
//
// Everything runs on the user-interface thread, one run at a time: the
// callbacks read the state that FilterMakeParams set for the run.
//
// What the host guards against, since a plug-in is outside code: every
// callback clips its row and its span to the run (the box, or the attached
// bitmap) and ignores a span whose end lies before its start; buffer
// entry k always belongs to column x0 + k, and entries outside the run are
// neither read nor written. A plug-in of a negative kind, or one without the
// FilterProc its kind needs, is not run ("DLL ERROR"); an empty box runs
// nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "effects/filter/filter_abi.h"

struct CanvData;
struct DibRec;

// The room of the folder scan.
constexpr int kFilterScanMax = 300;
constexpr int kFilterFolderMax = 30;
constexpr int kFilterPathBytes = 256;
constexpr uint32_t kFilterNameBlockBytes = 79360;
constexpr uint32_t kFilterFolderBlockBytes = 7680;

// The host: one global instance for the run of the program.
class c_FilterHost {
 public:
  c_FilterHost();
  ~c_FilterHost();
  c_FilterHost(const c_FilterHost&) = delete;
  c_FilterHost& operator=(const c_FilterHost&) = delete;

  // The folder scan's paths (the name and folder blocks are zero-filled
  // global memory, kept locked).
  char* nameBlock;
  char* folderBlock;
  int32_t scanned;
  // The working bitmap: 24 bits a pixel, or none. It is what a bitmap
  // plug-in receives and what the effect dialogs show their region from.
  DibRec* workDib;
  // The run's box in canvas coordinates, inclusive; while a working bitmap
  // is attached to a line run, (0, 0, width - 1, height - 1) of the bitmap.
  int32_t left, top, right, bottom;
  int32_t pluginCount, folderCount;
  char* names[kFilterScanMax];
  char* folders[kFilterFolderMax];
  int32_t folderFirst[kFilterFolderMax];
  int32_t pluginFolder[kFilterScanMax];
};

extern c_FilterHost g_FilterHost;

// Frees the working bitmap (the host's pointer becomes null; nothing when
// there is none).
void FilterFreeDib();

// Cuts the working bitmap from the current plane, plane coordinates
// (0, 0 = the plane's top-left pixel): an 8-bit plane as grey, a colour
// plane as its blue, green, red. 1 on success; 0 (and no bitmap) when the
// rectangle is empty, leaves the plane, the plane has another depth or
// memory runs out.
int FilterPlaneToDib(CanvData* canvas, int x0, int y0, int x1, int y1);
// The same, telling in *noMemory (when not null) whether it was memory
// that ran out.
int FilterPlaneToDibOrWhy(CanvData* canvas, int x0, int y0, int x1, int y1, bool* noMemory);

// Sets the box (the committed selection's box clipped to the current
// plane) and builds what FilterProc receives as param: the parameter block
// for kinds 0 and 1, null for the others. Every kind from 10 on gets fresh
// callback tables, row buffers of the run's width and the canvas.
void* FilterMakeParams(int kind, CanvData* canvas);

// The row callbacks of a line run; rows and columns count from the run's
// top-left pixel.
int32_t __cdecl FilterGetLine(int32_t y, int32_t x0, int32_t x1, uint8_t* out);
int32_t __cdecl FilterPutLine(int32_t y, int32_t x0, int32_t x1, const uint8_t* in);
int32_t __cdecl FilterGetPlaneLine(int32_t y, int32_t x0, int32_t x1, uint8_t* out, int32_t spare, int32_t plane);
int32_t __cdecl FilterPutPlaneLine(int32_t y, int32_t x0, int32_t x1, const uint8_t* in, int32_t spare,
                                   int32_t plane);
int32_t __cdecl FilterPutNop();
int32_t __cdecl FilterGetNop();
// FilterPutPlaneLine writes the current plane, and the layer alpha under a
// colour plane, within the undo level its caller recorded; the first write
// of a run into another plane of the layer records that plane's own level
// first. With hold set (a run whose result is taken and whose plane is
// then put back) it writes no other plane at all.
void FilterHoldOtherPlanes(int hold);
// The undo levels the last line run recorded that way.
int FilterRunUndoLevels();
// The tables the last line run received, and its size record, which the
// plug-in may write: the callbacks keep to the size the run was made with.
const FilterPutTable* FilterPutTableOf();
const FilterGetTable* FilterGetTableOf();
FilterLineInfo* FilterLineInfoOf();

// The option text of FilterProcScript for the dialog's level 0..4.
void FilterFormatOptions(int level, char* out, int capacity);

// The entry points of one loaded plug-in; proc is FilterProc of the form
// the kind needs (FilterProcBitmapFn or FilterProcLineFn), script null when
// the plug-in does not export FilterProcScript.
struct FilterEntries {
  FilterGetTitleFn getTitle;
  void* proc;
  FilterProcScriptFn script;
};

// How a run ended.
enum FilterRunStatus {
  kFilterRunDone = 1,      // the plug-in ran
  kFilterRunNoBitmap = 0,  // the working bitmap could not be made; nothing ran
  kFilterRunBadDll = -1,   // no FilterGetTitle, no FilterProc, or a negative kind
  kFilterRunEmpty = -2,    // the box is empty; nothing ran
  kFilterRunNoMemory = -3, // memory for the working bitmap ran out; nothing ran
};

// Called once a run is sure to start, before the plug-in can change the
// plane: where Apply records its undo level.
using FilterBeforeRun = std::function<void()>;

// One run of the plug-in, without writing a bitmap back: window is the
// main frame, the plug-in folder the program folder's "filter\". The kind
// the plug-in told is stored in *kind when kind is not null; before (when
// set) is called right before the plug-in.
FilterRunStatus FilterRunEntries(CanvData* canvas, int level, const FilterEntries& entries, HWND window,
                                 int32_t* kind, const FilterBeforeRun& before = nullptr);
// Frees a working bitmap still held, runs FilterRunEntries on the plane,
// then for kinds below 10 writes the result back and frees the bitmap; a
// run that reached the plane marks the canvas modified.
FilterRunStatus FilterRunPasteEntries(CanvData* canvas, int level, const FilterEntries& entries, HWND window,
                                      const FilterBeforeRun& before = nullptr);
// Writes the working bitmap back into the box of the current plane through
// the selection mask, the gradation mask and the row blender. 0 without a
// working bitmap.
int FilterPasteRows(CanvData* canvas);

#ifdef _WIN32
// The program's calls, with the main frame as the plug-ins' window and the
// program's messages.
//
// Loads "<program folder>filter\<dllName>" by its full path (a name that
// is not a plain file name is refused); null when it cannot be loaded.
HMODULE FilterLoad(const char* dllName);
// The entry points of a loaded module.
FilterEntries FilterEntriesOf(HMODULE module);
// Cuts the working bitmap from the active canvas's current plane (nothing
// when there is none), plane coordinates.
void FilterMakeRegionDib(int x0, int y0, int x1, int y1);
// One run of the loaded plug-in. 0 when the working bitmap cannot be made,
// the box is empty or the plug-in cannot be run (which shows "DLL ERROR").
int FilterRun(CanvData* canvas, int level, HMODULE module);
// FilterRun and the write-back; the canvas is repainted and marked modified
// only when the plane was reached. A working bitmap that cannot be made
// shows "error" / "FilterPaste", or the memory message when memory ran
// out. 1 when the plug-in ran (before was called first), else 0.
int FilterRunPaste(CanvData* canvas, int level, HMODULE module, const FilterBeforeRun& before = nullptr);
// FilterPasteRows; without a working bitmap shows "error" / "FilterPaste".
void FilterPaste(CanvData* canvas);
#endif
