// Window, menu and cursor handles for records that the native build compiles
// too. The declarations match those of <windows.h>, so both may be seen in
// one translation unit; only Windows code ever holds a real handle.
#pragma once

struct HWND__;
typedef HWND__* HWND;
struct HMENU__;
typedef HMENU__* HMENU;
struct HICON__;
typedef HICON__* HCURSOR;
