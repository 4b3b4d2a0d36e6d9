// A printer of the test's own behind the printer object's system calls:
// Wine has no printer, so its device contexts are memory device contexts of
// the page's size over 32-bit bitmaps whose pixels the tests read, its
// driver settings are made here, and every call of a job is logged.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "io/print/prt_printer.h"

class FakePrinter {
 public:
  // The default printer "Fake Printer" with the capabilities, found by the
  // printer object at once (its device context made).
  explicit FakePrinter(const PrtCaps& caps);
  // The profile entry "device" (",,," for none) instead.
  FakePrinter(const PrtCaps& caps, const char* deviceEntry);
  // The system's calls come back and the printer object finds no printer.
  ~FakePrinter();
  FakePrinter(const FakePrinter&) = delete;
  FakePrinter& operator=(const FakePrinter&) = delete;

  // The pixel of the printer object's current device context.
  COLORREF At(int x, int y) const;
  // Pixels of that context's row y that are neither white nor black.
  int MixedPixels(int y) const;
  // The page filled white again.
  void Clear();

  // What the next device context reports.
  PrtCaps caps;
  // The set-up dialog: false is Cancel; on OK it returns a device context
  // with setupCaps for setupName and a driver setting in landscape with 3
  // copies.
  bool setupOk = true;
  PrtCaps setupCaps;
  std::string setupName = "Other Printer";
  int startDocResult = 1;
  bool driverRefuses = false;  // DocumentProperties fails when it is given a setting

  // The calls of the jobs ("StartDoc <name>", "StartPage", "EndPage", "EndDoc",
  // "AbortDoc") and of the driver ("CreateDC <device>", with " paper <w>x<l>",
  // " landscape" and " copies <n>" when a setting says so).
  std::vector<std::string> calls;
  // The owner and flags the set-up dialog was given.
  HWND setupOwner = nullptr;
  DWORD setupFlags = 0;

 private:
  friend struct FakeCalls;
  HDC MakeDc(const char* device, const DEVMODEA* mode, const PrtCaps& with);
  void Install(const char* deviceEntry);

  std::string m_deviceEntry;
  struct Page {
    HBITMAP bitmap;
    uint32_t* bits;
    PrtCaps caps;
  };
  std::map<HDC, Page> m_pages;
  std::vector<HBITMAP> m_bitmaps;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
