// A DIB section whose info block (header, masks, palette and pixels in the
// packed layout) lives in a file mapping, in the paging file or in a file of
// its own (Windows). The block is attached as the c_DibInfo, so its pixels
// are read and written through the library's row and pixel calls while GDI
// draws the same memory through the section.
#pragma once

#include <windows.h>

#include "core/dib/dib_info.h"

class c_DibFileSection : public c_DibInfo {
 public:
  // Results of the creates.
  enum {
    kCreated = 0,
    kFileExists = 1,     // the creation mode refused a file that exists
    kFileNotOpened = 2,  // any other failure to open the file
    kNoSection = 3,      // the mapping, its view or the section failed
    kNoMasks16 = 4,      // a 16-bit image without bit fields
    kHeaderRefused = 5,  // a size or depth the library refuses
  };

  c_DibFileSection() = default;
  ~c_DibFileSection() override;

  // An image of 1, 4, 8, 16, 24 or 32 bits (bit fields for 16 and 32 unless
  // plain) at 96 dpi with a zeroed palette, in the paging file, and the
  // section over it for the device context (null for the screen).
  virtual int CreateSection(HDC dc, int width, int height, int bits, int plain);
  // The same in the file at path, opened for reading and writing with the
  // CreateFileA creation mode given (CREATE_NEW, OPEN_ALWAYS, ...) and
  // shared for reading and writing; the handle is not inherited by child
  // processes. The file's first bytes become the block. When the create
  // fails after the file was opened, a file it made is deleted and a file
  // that existed gets its former length back.
  virtual int CreateSectionFile(HDC dc, int width, int height, int bits, int plain, const char* path,
                                DWORD creation);
  // Frees the section, the view, the mapping and the file.
  virtual void Destroy();
  // Makes the section anew over the same mapping; kCreated or kNoSection.
  int Recreate(HDC dc);

  HBITMAP Bitmap() const { return m_bitmap; }
  HANDLE File() const { return m_file; }
  // The section's own pointer to its pixels (the same memory as Pixels()).
  void* SectionBits() const { return m_sectionBits; }

 private:
  int Make(HDC dc, int width, int height, int bits, int plain, const char* path, DWORD creation);

  HBITMAP m_bitmap = nullptr;
  HANDLE m_file = INVALID_HANDLE_VALUE;
  HANDLE m_mapping = nullptr;
  void* m_view = nullptr;
  void* m_sectionBits = nullptr;
};
