// The version that a library reports through its DllGetVersion (Windows).
#pragma once

// Loads the library, asks its "DllGetVersion" and frees it again; major
// version * 65,536 + the low 16 bits of the minor version, or 0 when the
// library, the entry or the call fails. A bare file name is loaded from the
// system folder only, a full path ("C:\...", "\\server\...") as it is; any
// other path (relative with folders) is refused, so that no library is
// picked up from the current or the program's folder.
int GetDllVersion(const char* fileName);
