// Path texts of the plug-in host: the extension that picks a plug-in, the
// sizes of the records by extension, and the program's plug-in folders and
// side files. Code-page-932 aware; nothing here touches the disk.
#pragma once

#include <cstddef>

// The extension of a path: the text after the last '.' of its file name
// (the part after the last '\' or '/'), in out (capacity bytes with the
// zero, cut at a character boundary). Empty, and false, when the file name
// has no '.' ("C:\a.b\file" has none).
bool PlugPathExt(const char* path, char* out, size_t capacity);
// True when the path's extension is one of the extensions (each compared
// ignoring case).
bool PlugPathExtIs(const char* path, const char* const* extensions, size_t count);

// True when one item of a plug-in's extension list ("jpg;jpeg") equals the
// extension ignoring case; an empty item or an empty extension matches
// nothing.
bool PlugExtListHas(const char* list, const char* extension);

// Entries of the image, plane and layer records for a path: the large
// count for psd and ico files, the small one for every other.
int PlugEntriesFor(const char* path);
// Layered formats, whose layers the writer takes one by one: zka, lmv, psd.
bool PlugIsLayeredExt(const char* path);
// Flat formats whose writers keep a picture's transparency: png, tif, tiff.
bool PlugKeepsAlphaExt(const char* path);
// The program's own layered formats: zka, lmv.
bool PlugIsFamilyExt(const char* path);
// How Exif data travels for a path: 1 JPEG (jpg, jpeg), 2 TIFF (tif, tiff),
// 3 camera raw (orf, read only), 4 PNG (png, an eXIf chunk), 0 none.
int PlugExifKind(const char* path);

// A file in a folder of the program folder ("file_r", "file_w" or "" for
// the folder itself): programFolder + folder + separator + name, into out
// (capacity bytes). False, with out empty, when it does not fit.
bool PlugProgramFile(char* out, size_t capacity, const char* programFolder, const char* folder, const char* name);
// The plug-in module of that name there: PlugProgramFile of the name with
// the platform's module suffix.
bool PlugProgramModule(char* out, size_t capacity, const char* programFolder, const char* folder, const char* name);
