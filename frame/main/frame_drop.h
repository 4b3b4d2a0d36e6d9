// Files that other programs hand to the main frame: the arguments of a
// second start (WM_COPYDATA with a drop list), files dragged from the shell
// or another program onto the frame (its OLE drop target), and the drop list
// that either of them queues for the frame as WM_DROPFILES. The frame takes
// WM_DROPFILES only for a block that it queued itself and has not taken
// yet, so one sent or posted by another process (with any handle) is
// refused. Every name is judged on its own (frame/main/drop_name.h): those
// that are not plain file paths are skipped, each with a status message,
// and the others open.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

// Posts the names to the frame as one drop list (WM_DROPFILES) with the
// point; 0 when the list cannot be made or posted. However many lists wait
// already, a new one is taken.
int FrameQueueDrop(HWND frame, const std::vector<std::string>& names, POINT point);
// 1 when the block is one that FrameQueueDrop posted and the frame has not
// taken yet; taking it ends its wait.
int FrameTakeQueuedDrop(HDROP drop);
// The lists posted and not taken yet.
int FrameQueuedDrops();
// A list that reaches the frame while a command runs or a modal loop is up
// is not opened there: it waits with the commands that wait (the command
// gate), which are posted again when the last loop or command ends; this
// posts them once no command runs and no loop is up.
void FrameRepostWaitingDrops(HWND frame);

// Opens every name that is a plain file path through FrameSendOpenPath and
// skips every other with the status message "ファイル名として開けないため
// 飛ばしました：" and the name.
void FrameOpenHandedNames(HWND frame, const std::vector<std::string>& names);

// Names of a wide drop list in the program's code page. A character that
// the code page lacks becomes '?' (no look-alike is put in its place), so
// that the name is skipped rather than another file opened.
std::vector<std::string> DropNamesToCodePage(const std::vector<std::u16string>& names);

// A new drop target for the frame (one reference, the caller's): files
// dragged onto it are queued as above.
IDropTarget* FrameDropTargetMake(HWND frame);
// The frame's drop target, registered with OLE at creation and revoked at
// destruction; 1 when registered.
int FrameDropTargetRegister(HWND frame);
void FrameDropTargetRevoke(HWND frame);
