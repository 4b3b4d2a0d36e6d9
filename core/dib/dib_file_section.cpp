/*
 * Puts a GDI bitmap and a c_DibInfo over one file mapping, so both work on the same pixels. Both
 * creates run through Make, which drops the former state, opens the file when a path is given,
 * maps it, has the block laid out in the view and lets Recreate put the section on top. Destroy
 * takes these layers down from the top and resets the handles, so it may run after a partial
 * create and more than once.
 */
#include "core/dib/dib_file_section.h"

#include "core/plat/plat.h"

c_DibFileSection::~c_DibFileSection() { Destroy(); }

void c_DibFileSection::Destroy() {
  Release();
  if (m_bitmap) DeleteObject(m_bitmap);
  if (m_view) UnmapViewOfFile(m_view);
  if (m_mapping) CloseHandle(m_mapping);
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  m_bitmap = nullptr;
  m_view = m_sectionBits = nullptr;
  m_mapping = nullptr;
  m_file = INVALID_HANDLE_VALUE;
}

int c_DibFileSection::CreateSection(HDC dc, int width, int height, int bits, int plain) {
  // Without a path m_file stays INVALID_HANDLE_VALUE, which makes CreateFileMappingA use the
  // paging file.
  return Make(dc, width, height, bits, plain, nullptr, 0);
}

int c_DibFileSection::CreateSectionFile(HDC dc, int width, int height, int bits, int plain, const char* path,
                                        DWORD creation) {
  return Make(dc, width, height, bits, plain, path, creation);
}

int c_DibFileSection::Make(HDC dc, int width, int height, int bits, int plain, const char* path, DWORD creation) {
  Destroy();
  if (bits == 16 && plain) return kNoMasks16;
  const uint64_t size = NewBlockSize(width, height, bits, plain);
  if (size == 0 || size > kPlatMaxBlock) return kHeaderRefused;
  bool created = false;    // the file is new: a failure removes it
  LARGE_INTEGER former{};  // else its length, which a failure restores
  if (path) {
    // Not inherited: the program starts a companion process.
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
    m_file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &security, creation,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? kFileExists : kFileNotOpened;
    }
    // CREATE_ALWAYS and OPEN_ALWAYS also succeed on an existing file and tell so only by the last
    // error, which has to be read before another call changes it.
    created = creation == CREATE_NEW ||
              ((creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) && GetLastError() != ERROR_ALREADY_EXISTS);
    if (!created && !GetFileSizeEx(m_file, &former)) former.QuadPart = 0;
  }
  // The mapping grows the file to the block's size; a create that fails
  // leaves no such file behind.
  auto fail = [&](int result) {
    // The handle is taken out of m_file so that Destroy removes the view and the mapping but
    // leaves the file open: Windows refuses to shorten a file while it is mapped.
    const HANDLE file = m_file;
    m_file = INVALID_HANDLE_VALUE;
    Destroy();
    if (file != INVALID_HANDLE_VALUE) {
      if (!created && SetFilePointerEx(file, former, nullptr, FILE_BEGIN)) SetEndOfFile(file);
      CloseHandle(file);
      if (created) DeleteFileA(path);
    }
    return result;
  };
  m_mapping = CreateFileMappingA(m_file, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), nullptr);
  if (m_mapping) m_view = MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, static_cast<SIZE_T>(size));
  if (!m_view) return fail(kNoSection);
  if (!CreateIn(m_view, size, width, height, bits, plain)) return fail(kHeaderRefused);
  if (Recreate(dc) != kCreated) return fail(kNoSection);
  return kCreated;
}

// A failure here keeps the mapping and its pixels, so another call may follow.
int c_DibFileSection::Recreate(HDC dc) {
  if (!m_mapping || IsEmpty()) return kNoSection;
  if (m_bitmap) DeleteObject(m_bitmap);
  m_sectionBits = nullptr;
  // The pixels start after header, masks and palette, a multiple of 4.
  const DWORD offset = static_cast<DWORD>(Pixels() - Block());
  m_bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(Block()), DIB_RGB_COLORS, &m_sectionBits,
                              m_mapping, offset);
  return m_bitmap ? kCreated : kNoSection;
}
