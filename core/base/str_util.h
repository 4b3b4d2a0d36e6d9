// Path and string tests on code-page-932 texts. Pure functions; every scan
// steps over double-byte characters, so a trail byte 0x5C is never taken for
// a backslash and a shortened text never ends inside a character.
#pragma once

#include <cstdint>

// Paths of the program hold at most 260 bytes with the terminating zero.
constexpr int kPathMax = 260;

// 0 when both texts are equal ignoring the case of the Latin letters (the
// bytes of double-byte characters compare exactly); otherwise the sign of
// the first difference.
int CompareNoCase(const char* a, const char* b);

// Above 0 when the text begins with a double-byte character.
int StartsWithDbcs(const char* text);

// Removes trailing blanks in place; the first byte is kept whatever it is.
void TrimRight(char* text);

// value x 100 truncated toward zero, times 0.01.
float TruncHundredth(float value);

// Splits at the last backslash: folder gets the part before it (without the
// backslash), name the rest; both receive at most kPathMax bytes. Returns 1,
// or 0 when there is no backslash (then neither output is written).
int SplitPath(const char* path, char* folder, char* name);

// The form of a path shown in menus and titles, written into out (kPathMax
// bytes): the path itself when its folder part is at most 16 bytes or it has
// no backslash; otherwise the folder up to and including its first backslash
// at position 15 or later (its first 64 bytes when there is none), "..\" and
// the file name.
void ShortenPath(const char* path, char* out);

// 1 when the path lies in the DCIM folder at the root of any drive.
int IsCameraCardPath(const char* path);

// 1 when the text after the last "." of name equals extension ignoring case;
// 0 when different or when the name has no ".". The two forms are alike: the
// second exists for callers that compare in place.
int FileExtEquals(const char* name, const char* extension);
int FileExtEquals2(const char* name, const char* extension);

// The stamp that names cached thumbnails: year + second + 60 x (minute + 60 x
// (hour + 24 x (day + 32 x month))). Only ever compared for equality.
int32_t FileStampFromTime(int year, int month, int day, int hour, int minute, int second);

// Position of the first occurrence of needle in text ignoring case, -1 when
// absent.
int FindNoCase(const char* text, const char* needle);

// Blanks to "!" and back, for names that must travel without blanks.
void BlanksToBang(char* text);
void BangToBlanks(char* text);

// Copies the extension of name (the text after its last ".", empty when it
// has none) into out (at most capacity bytes with the zero).
void CopyFileExt(const char* name, char* out, int capacity);
