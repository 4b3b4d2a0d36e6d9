// STAND-INS for image input and output: the reader and writer plug-in host,
// the file dialogs, the clipboard, scanner and camera-card input, the parts
// box, printing, colour management and the Exif panel.
//
// Each operation has the name and arguments that the frame calls, and the
// least behaviour that keeps the frame working: no plug-in is registered (no
// file can be read, a save fails and says so), the file dialogs come back
// cancelled, the clipboard holds no picture, there is no scanner source
// manager, no parts box or print dialog opens, colour management reads and
// writes nothing, and the Exif panel shows nothing. Each is replaced by the
// real one and removed from this file when image input and output is written.
#pragma once

#include <windows.h>

#include <cstdint>

struct CanvData;
class c_Vms;

// ---- Reader and writer plug-ins ------------------------------------------

// Loads the plug-in registry at start-up; frees it at exit.
void PlugInit(HWND frame);
void PlugFree();

// The picture's size and, per layer, widths, heights, depths and plane
// counts, with the layer count. Non-zero on success, 0 when no reader
// accepts the file.
int PlugGetImageInfo(const char* path, int* width, int* height, int* layerWidths, int* layerHeights,
                     int* layerDepths, int* planeCounts, int* layerCount, int flag);
// Reads the file into the planes that already exist in the canvas (mode 1).
// The reader's result: non-zero on success.
int PlugLoadFile(CanvData* canvas, const char* path, int mode, int reserved1, int reserved2);
// Reads the file into a new 32-bit colour image and an 8-bit alpha image
// that the caller frees. 1 when the colour image was made, else 0 with both
// outputs null.
int PlugLoadImage(const char* path, c_Vms** colour, c_Vms** alpha, int mode);
// Saves the box (-1 for all four: the whole picture) to the path, mode 0 all
// layers, mode 1 one flattened image. Non-zero on success, and *saved = 1;
// on failure it shows "保存に失敗しました。" and returns 0.
int PlugSaveFile(CanvData* canvas, int left, int top, int right, int bottom, const char* path, int mode,
                 int* saved);

// ---- File dialogs ---------------------------------------------------------

// The open dialog: non-zero with the chosen full path in path, 0 when
// cancelled. startFolder is read and updated.
int FileDlgOpen(HWND owner, char* path, char* name, char* startFolder, int mode);
// The save dialog: non-zero with the chosen full path in path, 0 when
// cancelled or refused.
int FileDlgSave(HWND owner, char* path, char* folder, int bits);

// ---- Clipboard ------------------------------------------------------------

// Copies the selected part of the current plane to the clipboard.
void ClipCopy(CanvData* canvas);
// Non-zero when the clipboard holds a device-independent bitmap, with its
// size and depth.
int ClipGetDibInfo(int* width, int* height, int* bits);
// New paged images of the clipboard's picture, selection area and alpha, or
// null when the clipboard holds none; the caller frees them.
c_Vms* ClipPasteImage();
c_Vms* ClipPasteSelArea();
c_Vms* ClipPasteTransp();

// ---- Parts box, printing, colour management, camera input ----------------

// The parts box on folder: non-zero with the chosen file's path, 0 when
// cancelled.
int PartsBoxShow(HWND owner, const char* folder, char* chosen, const char* filter, const char* caption);
// The print dialog and printing; reports its own failures.
void PrtShowDlg(HWND canvasWindow, CanvData* canvas);

// colmatch.ini of the program folder: read and apply, write, and the
// colour-management dialog.
void IcmLoadSettings(HWND frame, const char* programFolder);
void IcmSaveSettings(const char* programFolder);
void IcmSetupCommand(HWND frame, const char* programFolder);

// The camera-input dialog: non-zero on OK with the choice ("TWAIN" or a card
// folder) and the source name.
int ShowCamInputDlg(HWND owner, char* choice, char* sourceName);

// ---- Scanner input --------------------------------------------------------

// The scanner transfer state of the run.
struct TwainSession {
  int32_t managerOpen;      // the source manager is open
  int32_t sourceOpen;       // a source is open: the message loop filters for it
  int32_t sourceEnabled;
  uint16_t transferArmed;   // 0: transfer-ready events are ignored
  int32_t transferActive;   // a transfer is in progress
  HWND parent;              // the main frame, parent of the manager and the source
};
extern TwainSession g_TwainSession;

void TwainInit(HWND frame);
// 1 when the source manager is open.
int TwainOpenManager();
int TwainCloseManager(int flag);
int TwainSelectSource();
// Non-zero when the acquisition started; the picture then arrives as
// WM_USER+10 at the frame.
int TwainAcquire(HWND frame, int showInterface, int transferValue, const char* sourceName);
// Non-zero when the open source took the message (it is then neither
// translated nor dispatched).
int TwainProcessEvent(MSG* message, HWND frame);
int TwainCloseSource();
int TwainEndSession(int flag);

// ---- Exif ---------------------------------------------------------------

// The Exif block of a canvas: a global memory block that the reader side
// allocates; CanvData keeps its pointer and byte size.
struct ExifBlob {
  uint8_t* data;
  int32_t size;
};
// A new zero-filled block of size bytes (at least 1), or null.
uint8_t* ExifBlobAlloc(int32_t size);
// A new block holding a copy of size bytes of block, or null when there is
// nothing to copy or no memory.
uint8_t* ExifBlobCopy(const uint8_t* block, int32_t size);
// Frees a block of ExifBlobAlloc from its pointer; null is allowed.
void ExifBlobFree(uint8_t* block);

// The notice the frame sends the Exif panel: wParam -1 and lParam a canvas
// window to show that canvas's Exif block, 0 and 0 to empty the panel.
constexpr UINT kExifPanelNotice = WM_USER + 18;
// The frame command that toggles the Exif panel.
constexpr int kExifPanelCommand = 11022;

// Dialog procedure of the Exif panel "zka_exif", a modeless dialog owned by
// the frame. The panel's close box sends the frame kExifPanelCommand; its
// destruction clears g_hExifPanel.
INT_PTR CALLBACK ExifPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the window classes of the Exif panel's row host and
// splitter, the parts box's grid and thumbnail cells and the print preview.
LRESULT CALLBACK ExifDlgBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ExifGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PartsBoxBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PartsCellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PrtViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
