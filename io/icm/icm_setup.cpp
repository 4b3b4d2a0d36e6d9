// colmatch.ini at start and after the set-up command, and the system's
// colour-matching set-up dialog.
#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "io/icm/icm.h"
#include "io/icm/icm_mgr.h"
#include "res/ids.h"

IcmSetupFn g_IcmSetupFn = nullptr;

static_assert(sizeof(COLORMATCHSETUPA) == 76, "the set-up record is 76 bytes");

namespace {

constexpr char kIcmFile[] = "colmatch.ini";

// Joins without adding a separator, so folder must end in one.
void SettingsPath(const char* folder, char* path, size_t capacity) {
  std::snprintf(path, capacity, "%s%s", folder, kIcmFile);
}

// SetupColorMatchingA of the system's colour-management interface library;
// null when this system has none.
IcmSetupFn LoadSetupFn(HMODULE* library) {
  *library = nullptr;
  // The library handle stays null here, so the caller has nothing to free.
  if (g_IcmSetupFn) return g_IcmSetupFn;
  *library = LoadLibraryA("icmui.dll");
  if (!*library) return nullptr;
  auto fn = reinterpret_cast<IcmSetupFn>(reinterpret_cast<void*>(GetProcAddress(*library, "SetupColorMatchingA")));
  // With a found entry point the library stays loaded, since the function's code lives in it; the
  // caller frees it after the call.
  if (!fn) {
    FreeLibrary(*library);
    *library = nullptr;
  }
  return fn;
}

}  // namespace

void IcmLoadSettings(HWND frame, const char* programFolder) {
  char path[MAX_PATH + 32];
  SettingsPath(programFolder, path, sizeof path);
  if (!IcmReadFile(path, &g_IcmSettings)) {
    // Without a file the defaults only go into the record; g_IcmMgr is not given them here.
    IcmDefaultSettings(frame, &g_IcmSettings);
    return;
  }
  // Apply also gives 0 when matching is off, so such a record too gets its names and profiles
  // looked up again, with flags and intents kept; the second Apply hands the result to g_IcmMgr.
  if (g_IcmMgr.Apply(g_IcmSettings)) return;
  IcmDefaultSettings(frame, &g_IcmSettings);
  g_IcmMgr.Apply(g_IcmSettings);
}

void IcmSaveSettings(const char* programFolder) {
  char path[MAX_PATH + 32];
  SettingsPath(programFolder, path, sizeof path);
  IcmWriteFile(path, &g_IcmSettings);
}

int IcmSetupCommand(HWND frame, const char* programFolder) {
  // The result is not used: changes taken by the dialog's Apply button before a cancel are still
  // applied and saved below.
  IcmSetupDialog(frame, &g_IcmSettings);
  const int applied = g_IcmMgr.Apply(g_IcmSettings);
  IcmSaveSettings(programFolder);
  return applied;
}

int IcmSetupDialog(HWND owner, IcmSettings* settings) {
  HMODULE library = nullptr;
  IcmSetupFn setup = LoadSetupFn(&library);
  if (!setup) {
    ShowMsgBox(g_hFrameWnd ? g_hFrameWnd : owner, LoadStr(IDS_NO_ICM_DIALOG), kAppTitle, kMsgOk);
    return 1;
  }
  char monitor[kIcmDialogProfileBytes], printer[kIcmDialogProfileBytes], target[kIcmDialogProfileBytes];
  // The dialog gets 260-byte copies, so the profile fields change only through IcmTakeSetup.
  DbcsCopy(monitor, sizeof monitor, settings->monitorProfile);
  DbcsCopy(printer, sizeof printer, settings->printerProfile);
  DbcsCopy(target, sizeof target, settings->targetProfile);

  COLORMATCHSETUPA record;
  std::memset(&record, 0, sizeof record);
  record.dwSize = sizeof record;
  record.dwVersion = 0x0200;
  record.dwFlags = IcmBuildFlags(*settings);
  record.hwndOwner = owner;
  record.pDisplayName = settings->monitorName;
  record.pPrinterName = settings->printerName;
  record.dwRenderIntent = static_cast<DWORD>(settings->renderIntent);
  record.dwProofingIntent = static_cast<DWORD>(settings->proofIntent);
  record.pMonitorProfile = monitor;
  record.ccMonitorProfile = sizeof monitor;
  record.pPrinterProfile = printer;
  record.ccPrinterProfile = sizeof printer;
  record.pTargetProfile = target;
  record.ccTargetProfile = sizeof target;
  record.lpfnApplyCallback = IcmApplyCallback;
  record.lParamApplyCallback = reinterpret_cast<LPARAM>(settings);

  // Cleared so that an older error cannot pass for one from the dialog: FALSE with error 0 is read
  // as a cancel.
  SetLastError(0);
  const BOOL result = setup(&record);
  const DWORD error = GetLastError();
  // Freed only after the error was read, since FreeLibrary may change it.
  if (library) FreeLibrary(library);
  if (!result && error == 0) return 1;
  IcmTakeSetup(settings, &record);
  return result;
}

BOOL WINAPI IcmApplyCallback(COLORMATCHSETUPA* setup, LPARAM settings) {
  // Updates only the record; the transforms are rebuilt by the Apply in IcmSetupCommand once the
  // dialog has closed.
  IcmTakeSetup(reinterpret_cast<IcmSettings*>(settings), setup);
  return TRUE;
}

void IcmTakeSetup(IcmSettings* settings, const COLORMATCHSETUPA* setup) {
  // The dialog's buffers are the caller's; each is read within its capacity.
  char monitor[kIcmDialogProfileBytes] = "", printer[kIcmDialogProfileBytes] = "", target[kIcmDialogProfileBytes] = "";
  auto take = [](char* out, const char* text, DWORD capacity) {
    // The empty text left here is read by IcmTakeChoice as not chosen.
    if (!text || capacity == 0) return;
    // At most 259 bytes are taken, however large the capacity, leaving one for the zero.
    const size_t n = capacity < kIcmDialogProfileBytes ? capacity : kIcmDialogProfileBytes;
    size_t length = 0;
    while (length + 1 < n && text[length]) ++length;
    std::memcpy(out, text, length);
    out[length] = '\0';
    DbcsTrimDangling(out);
  };
  take(monitor, setup->pMonitorProfile, setup->ccMonitorProfile);
  take(printer, setup->pPrinterProfile, setup->ccPrinterProfile);
  take(target, setup->pTargetProfile, setup->ccTargetProfile);
  // Points into the local buffers, so it is valid only during this call; IcmTakeChoice copies the
  // texts.
  IcmSetupChoice choice = {setup->dwFlags, static_cast<int32_t>(setup->dwRenderIntent),
                           static_cast<int32_t>(setup->dwProofingIntent), monitor, printer, target};
  IcmTakeChoice(settings, choice);
  // The stored 32-bit value is widened before the cast; FALSE leaves the background unerased.
  InvalidateRect(reinterpret_cast<HWND>(static_cast<uintptr_t>(settings->repaintWindow)), nullptr, FALSE);
}
