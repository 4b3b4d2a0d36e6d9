// The orientation a picture file records for its stored pixels (the Exif
// Orientation tag of IFD0, 1 to 8), and where each upright pixel comes
// from: the readers hand over upright pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// The Orientation of the data of a JPEG APP1 segment ("Exif\0\0" and a TIFF
// structure); 1 when there is none or it is damaged or out of range.
int ExifOrientationOfApp1(const uint8_t* data, size_t length);

// Orientations 5 to 8 store upright rows as columns.
inline bool OrientationTransposed(int orientation) { return orientation >= 5 && orientation <= 8; }

// The stored pixel (*sx, *sy) of upright pixel (x, y) of a picture stored
// storedWidth x storedHeight.
inline void OrientationSource(int orientation, int storedWidth, int storedHeight, int x, int y, int* sx, int* sy) {
  switch (orientation) {
    case 2: *sx = storedWidth - 1 - x; *sy = y; break;
    case 3: *sx = storedWidth - 1 - x; *sy = storedHeight - 1 - y; break;
    case 4: *sx = x; *sy = storedHeight - 1 - y; break;
    case 5: *sx = y; *sy = x; break;
    case 6: *sx = y; *sy = storedHeight - 1 - x; break;
    case 7: *sx = storedWidth - 1 - y; *sy = storedHeight - 1 - x; break;
    case 8: *sx = storedWidth - 1 - y; *sy = x; break;
    default: *sx = x; *sy = y; break;
  }
}
