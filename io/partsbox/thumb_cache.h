// The thumbnail cache: BMP files in the program folder's "cacheNN" folder,
// one per picture, named by the picture's file name and time stamp
// (thumb_names.h). number is the cache number of the caller.
#pragma once

#include "core/dib/packed_dib.h"

// Creates the cache folder and empties it; 1 when the folder is there.
int ThumbCacheOpen(int number);
// Deletes up to 1,000 "*.tmp" files of the cache folder, stopping early at
// a file that cannot be deleted.
void ThumbCacheClear(int number);
// Writes the thumbnail (a block of size bytes) of the picture file; 1 when
// written.
int ThumbCacheStore(const char* picturePath, const uint8_t* thumbnail, uint64_t size, int number);
// The picture's cached thumbnail as a new packed bitmap (its length to
// *size when given), null when there is none or it cannot be read.
PackedDib ThumbCacheLoad(const char* picturePath, int number, uint64_t* size = nullptr);
// 1 when the picture has a cache entry; DeleteEntry removes it.
int ThumbCacheHas(const char* picturePath, int number);
void ThumbCacheDeleteEntry(const char* picturePath, int number);
