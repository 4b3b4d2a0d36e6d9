// A library for the tests only, never shipped: its DllGetVersion reports
// version 5.82, build 1, so that reading a library's version can be checked
// against a known answer.
#include <windows.h>

#include <shlwapi.h>

extern "C" HRESULT CALLBACK DllGetVersion(DLLVERSIONINFO* info) {
  if (!info || info->cbSize < sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 82;
  info->dwBuildNumber = 1;
  info->dwPlatformID = DLLVER_PLATFORM_WINDOWS;
  return S_OK;
}
