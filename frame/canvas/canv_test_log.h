// The test log's lines of a canvas, for the end-to-end tests: what a canvas
// just opened holds, and before a save what the saved file must open as.
#pragma once

struct CanvData;

// "opened WxH layers N dpi D sum S": the size, layers, resolution and a
// checksum of the colour and alpha of every layer.
void CanvLogOpened(const CanvData* canvas);

// "saving WxH layers N dpi D sum S flat WxH F to PATH" before the canvas is saved
// to path: the line of CanvLogOpened as a layered file opens again, then
// the size and checksum of the picture that a file of one layer of the
// path's type opens as (the base layer's rows as the save renders them,
// with its alpha where the type keeps transparency).
void CanvLogSaving(CanvData* canvas, const char* path);
