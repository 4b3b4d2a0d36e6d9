// The shortening step of the ellipsis text helper, apart from the drawing:
// the longest leading part of a text, followed by "...", that passes a fit
// test. The part always ends after a whole character.
#pragma once

// Work copies hold at most this many bytes of the text.
constexpr int kShortenMax = 255;

typedef int (*TextFitsFn)(void* context, const char* text);

// Writes into out (kShortenMax + 4 bytes) the first candidate that fits:
// the text less its last character plus "...", less two characters plus
// "...", and so on down to "..." alone. Returns 1 when one fits, 0 when even
// "..." does not (out is then empty).
int TextShortenToFit(const char* text, char* out, TextFitsFn fits, void* context);
