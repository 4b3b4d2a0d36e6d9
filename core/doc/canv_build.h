// The content builders of a new canvas: the planes of every layer the
// new-canvas request describes, made and filled by the request's kind (a
// blank picture, a file, a flattened or layered copy of another canvas, a
// crop, a resize, a rotation, a new canvas size, the clipboard, the scanner).
#pragma once

#include <cstdint>

struct CanvData;
struct NewCanvReq;
struct c_Vms;

// What the builders take from outside the image core. A null entry is a
// source that is not there: its kind fills nothing.
struct CanvBuildEnv {
  // The area the canvas window opens in; the start zoom keeps the picture
  // smaller than it. 0 = no limit.
  int clientWidth, clientHeight;
  // The reader plug-ins: fills the canvas's planes from the file (target
  // the canvas, mode 1, no alpha image, no mask flag); nonzero when the
  // whole file was read.
  int (*loadFile)(void* target, const char* path, int mode, c_Vms* alpha, int* maskFlag);
  // The clipboard's picture, selection area and alpha as new images.
  c_Vms* (*clipImage)();
  c_Vms* (*clipSelArea)();
  c_Vms* (*clipTransp)();
  // A new block holding a copy of an Exif block.
  uint8_t* (*copyExif)(const uint8_t* block, int32_t size);
  // Mirror every plane of the canvas top to bottom, or left to right.
  int (*flipV)(CanvData* canvas);
  int (*flipH)(CanvData* canvas);
};

// Makes and fills the planes of a canvas record that CanvDataInit set up
// from the same request. 1, or 0 when the request describes no canvas that
// can be built, its source is missing, a file cannot be read whole, or a
// plane cannot be made (a message names the plane kind; every plane made so
// far is freed again).
int CanvBuildLayersFrom(CanvData* canvas, const NewCanvReq& req, const CanvBuildEnv& env);

// The zoom a canvas opens at: 100, less 10 while the zoomed picture is not
// smaller than the client area in both directions, never below 10.
double CanvStartZoom(int width, int height, int clientWidth, int clientHeight);

// True for a file of the program folder whose name begins with "~~initcanv"
// (both ignoring case): the program's scratch copy of a picture.
bool CanvIsInitCanvPath(const char* path);

// The side file of a "~~initcanv" file in the program folder: the name of
// the picture it stands for. When the path is such a file and its side file
// (the program folder, the first 15 characters of the name, ".fn") can be
// read, at most bufferSize - 1 of its bytes go into the buffer, terminated,
// the side file is deleted when deleteFlag is set, and 1 is returned; else 0.
int CanvReadTempSideFile(const char* path, char* buffer, int bufferSize, int deleteFlag);

// The layer-by-layer copies of the source canvas (duplicate, resized,
// rotated, new canvas size, crop, with the hidden layers of a merge). Each
// works on the layers that exist in both canvases and returns 1, or 0 when
// memory for a working copy is refused.
int CanvCopyLayers(CanvData* canvas, const NewCanvReq& req);
int CanvCopyHiddenLayers(CanvData* canvas, CanvData* source);
