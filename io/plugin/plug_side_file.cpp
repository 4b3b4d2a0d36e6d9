/*
 * Moves a small file whole between disk and memory: a read yields a complete block or null, and a
 * write that falls short deletes its file.
 */
#include "io/plugin/plug_side_file.h"

#include "core/plat/plat.h"

uint8_t* PlugReadSideFile(const char* path, int64_t min, int64_t max, uint8_t* (*alloc)(int32_t), void (*release)(uint8_t*),
                          int32_t* size) {
  *size = 0;
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return nullptr;
  const uint64_t length = PlatFileGetLength(file);
  uint8_t* block = nullptr;
  // The length must also fit the int32_t that alloc and *size take.
  if (static_cast<int64_t>(length) >= min && static_cast<int64_t>(length) <= max && length <= 0x7FFFFFFF) {
    block = alloc(static_cast<int32_t>(length));
    if (block && PlatFileReadAt(file, 0, block, static_cast<uint32_t>(length)) != length) {
      release(block);
      block = nullptr;
    }
  }
  PlatFileClose(file);
  if (block) *size = static_cast<int32_t>(length);
  return block;
}

bool PlugWriteSideFile(const char* path, const uint8_t* bytes, int32_t size) {
  PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return false;
  // A negative size fails here before the cast could turn it into a huge count, and the file just
  // created is deleted below.
  const bool ok = size >= 0 && PlatFileWriteAt(file, 0, bytes, static_cast<uint32_t>(size)) == static_cast<uint32_t>(size);
  PlatFileClose(file);
  if (!ok) PlatFileDelete(path);
  return ok;
}
