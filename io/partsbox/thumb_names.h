// Names of the thumbnail cache: the folder "cacheNN" in the program folder
// and one BMP file per picture, named by the picture's file name and its
// time stamp so that a changed file gets a new entry. Free of the platform.
#pragma once

#include <cstddef>
#include <cstdint>

// The parts box's cache number (its folder is cache88).
constexpr int kPartsCacheNumber = 88;
constexpr int kThumbWidth = 78;
constexpr int kThumbHeight = 66;

// "<programFolder>cacheNN" into out; 0 when it does not fit.
int ThumbCacheFolderName(char* out, size_t capacity, const char* programFolder, int number);
// "<programFolder>cacheNN\<file name><stamp, 10 digits>.tmp" for the picture
// path; 0 when the path has no backslash or the name does not fit.
int ThumbCacheFileName(char* out, size_t capacity, const char* programFolder, const char* picturePath,
                       int32_t stamp, int number);
