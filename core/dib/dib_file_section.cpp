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
  if (path) {
    // Not inherited: the program starts a companion process.
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
    m_file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &security, creation,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? kFileExists : kFileNotOpened;
    }
  }
  m_mapping = CreateFileMappingA(m_file, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), nullptr);
  if (m_mapping) m_view = MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, static_cast<SIZE_T>(size));
  if (!m_view) {
    Destroy();
    return kNoSection;
  }
  if (!CreateIn(m_view, size, width, height, bits, plain)) {
    Destroy();
    return kHeaderRefused;
  }
  if (Recreate(dc) != kCreated) {
    Destroy();
    return kNoSection;
  }
  return kCreated;
}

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
