// Whether a name that another program handed over (a second start's
// argument, a dropped file) is a plain file path that the program may open.
// Names come from outside, so a device, a name in the device or raw
// namespace, a name with wildcards or control characters, a stream name or
// a name too long for the program's paths is not opened; each such name is
// skipped on its own and the rest of the list is opened.
#pragma once

#include <string>

// The longest name opened: it and its terminating zero fit the 256 bytes
// that the program keeps for a path it opens.
constexpr size_t kDropNameMax = 255;

enum DropNameVerdict {
  kDropNamePlain = 0,  // an absolute path of a file: opened
  kDropNameEmpty,
  kDropNameTooLong,    // longer than kDropNameMax bytes
  kDropNameDevice,     // \\.\ or \\?\ names, or CON, NUL, COM1 ... as a part of the path
  kDropNameBadChar,    // control characters, < > " | ? * or a ':' other than the drive's
  kDropNameRelative,   // neither a drive path (C:\...) nor a share (\\server\share\...)
};

// Code-page-932 bytes of the name, walked character by character (a trail
// byte that looks like '\' or '|' is part of its character).
DropNameVerdict DropNameCheck(const std::string& name);
