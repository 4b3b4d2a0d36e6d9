// The state the open and Save As dialogs share with their hook procedure:
// one dialog is up at a time, on the user-interface thread.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "core/dib/packed_dib.h"
#include "io/plugin/file_filter.h"

struct FileDlgState {
  HWND owner = nullptr;         // the frame, owner of the dialogs' messages
  OPENFILENAMEA ofn = {};       // the record both dialogs share
  FileFilterList openList;      // rebuilt every time a dialog opens
  FileFilterList saveList;
  bool openDialog = false;      // the open dialog is up (not Save As)
  bool previewOn = true;        // the preview switch, for the run
  bool listPressed = false;     // the list button closed the dialog
  bool previewPicked = false;   // a double click on the preview closed it
  char listFolder[MAX_PATH] = "";   // the folder shown when the list button was pressed
  char current[MAX_PATH] = "";      // the item last selected in the dialog
  PackedDib preview = nullptr;  // what the preview area shows
  uint64_t previewBytes = 0;    // the length of its block
};
extern FileDlgState g_FileDlg;

// The hook of both dialogs (template IDD_FILE_DLG_EXTRA).
UINT_PTR CALLBACK FileDlgHookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

// Rebuilds the file-type lists from the plug-ins: every reader's types and
// all image files (open), every writer's types that accept 8- or 24-bit
// pictures (save). A registered DLL that no longer answers its information
// call is named in an "Error" box and left out. Both return 1.
int FileDlgBuildOpenFilter();
int FileDlgBuildSaveFilter();
// The pattern of open-list entry index ("*.ext", "*.*" for all image
// files) into pattern (kPathMax bytes), the number of extension entries
// into count; 0 when the index names no entry.
int FileDlgFilterPattern(int index, char* pattern, int* count);
// Presets an open-file record: size 76, file buffer 260, file-title buffer
// 512, all else 0.
void OfnInit(OPENFILENAMEA* ofn);
