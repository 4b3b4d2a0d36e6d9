/*
 * Fills a canvas as a request describes. CanvBuildLayersFrom drives the work: it checks the
 * request, creates the planes of each layer, sets the starting zoom, fills the pixels according to
 * the request's kind, and enables undo last. The planes must exist before any filling step,
 * because those steps write into them. A failure while creating planes or filling them frees the
 * layers and returns 0. Callbacks in CanvBuildEnv supply file loading, the clipboard, exif copying
 * and flipping, and each is tested before it is called. Scratch pictures in the program folder can
 * have a small side file holding the path they stand for, which is read here too.
 */
#include "core/doc/canv_build.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/str_util.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/layer_io.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/new_canv_req.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_render.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"

namespace {

constexpr int kMergeTile = 256;
constexpr char kInitCanvPrefix[] = "~~initcanv";
constexpr int kInitCanvPrefixLength = 10;
constexpr int kInitCanvStemLength = 15;  // "~~initcanv%05d"

// Creates the planes of the request's layers. False after a plane could not
// be made; the caller frees what was made.
bool CreatePlanes(CanvData* canvas, const NewCanvReq& req) {
  // A missing colour plane returns at once, while a missing further plane ends only its own
  // layer's loop: later layers are still made, and this flag carries the failure to the end.
  bool ok = true;
  for (int i = 0; i < req.layerCount; ++i) {
    PlaneData* planes = canvas->planes[i];
    const int width = req.width[i], height = req.height[i];
    char name[kPlaneNameBytes];
    // Later layers are numbered from their position counted from one, so index 1 gets the number
    // 2.
    if (i == 0)
      std::snprintf(name, sizeof(name), "%s", DocText(IDS_BASE_LAYER_NAME));
    else
      std::snprintf(name, sizeof(name), "%s%d", DocText(IDS_LAYER_NAME), i + 1);
    PlaneSetName(&planes[kPlaneColor], name);
    planes[kPlaneColor].transparency = 0;
    planes[kPlaneColor].image = g_Vms.VmsCreate(width, height, req.bits[i], 255, 1);
    if (!planes[kPlaneColor].image) {
      DocMessage("memory error0");
      return false;
    }
    // Even a request for 0 further planes makes plane 1, since the alpha needs it; a request for 3
    // makes planes 1 to 3.
    const int count = std::max(req.planes[i], 1);
    for (int p = 1; p <= count; ++p) {
      PlaneData& plane = planes[p];
      plane.maskDisabled = 0;
      PlaneSetName(&plane, "TT");
      plane.protectSet = plane.protectClear = plane.mulAlpha = plane.mulAlpha2 = 0;
      std::memset(plane.reserved, 0, sizeof(plane.reserved));
      plane.image = g_Vms.VmsCreate(width, height, 8, 255, 1);
      if (!plane.image) {
        DocMessage("memory error1");
        ok = false;
        break;
      }
    }
    // Must follow the loop, which names each plane it makes "TT", the alpha plane included.
    PlaneSetName(&planes[kPlaneAlpha], "0T");
  }
  return ok;
}

// Layered files bring the reader's plane names and flags along.
void TakeReaderPlaneAttrs(CanvData* canvas, const NewCanvReq& req) {
  for (int i = 0; i < req.layerCount; ++i)
    for (int p = 1; p <= req.planes[i] && p < kPlanesPerLayer; ++p) {
      // The colour plane has no entry in the attributes, so plane p takes entry p - 1.
      const NewCanvPlaneAttr& attr = req.planeAttr[i].plane[p - 1];
      PlaneData& plane = canvas->planes[i][p];
      char name[10];
      // The nine bytes need not contain a terminator; the tenth byte of the local copy supplies
      // it.
      std::memcpy(name, attr.name, 9);
      name[9] = '\0';
      PlaneSetName(&plane, name);
      plane.protectSet = attr.flags[0];
      plane.protectClear = attr.flags[1];
      plane.mulAlpha = attr.flags[2];
      plane.mulAlpha2 = attr.flags[3];
    }
}

// False when the reader could not read the file whole: a picture that is
// only partly there must not look like the file.
bool FillFromFile(CanvData* canvas, const NewCanvReq& req, const CanvBuildEnv& env) {
  std::snprintf(canvas->path, sizeof(canvas->path), "%s", req.path);
  if (FileExtEquals(req.path, "zka") || FileExtEquals(req.path, "lmv")) TakeReaderPlaneAttrs(canvas, req);
  // A missing loader counts as a failed read. Returning here also comes before both deletions
  // below, so a file that could not be read stays on disk.
  if (!env.loadFile || !env.loadFile(canvas, req.path, 1, nullptr, nullptr)) return false;
  char sideText[kCanvPathMax];
  // Succeeds only for a scratch name inside the program folder, so an ordinary file is never
  // deleted by this branch. The side file itself is deleted by the call.
  if (CanvReadTempSideFile(req.path, sideText, sizeof(sideText), 1)) {
    // A scratch copy that stands for another picture: it goes, and the
    // canvas closes once its creation has ended.
    PlatFileDelete(req.path);
    std::snprintf(canvas->path, sizeof(canvas->path), "%s", sideText);
    canvas->closing = 1;
    DocCloseCanvas(canvas);
  }
  if (req.kind == kNewCanvFileUntitled) {
    PlatFileDelete(req.path);
    std::snprintf(canvas->path, sizeof(canvas->path), "%s", DocText(IDS_UNTITLED));
  }
  return true;
}

// The source rendered as it shows, in tiles, into the base colour plane,
// with the flattened alpha in plane 1 when asked.
bool FillFromMerge(CanvData* canvas, const NewCanvReq& req) {
  CanvData* source = req.source;
  std::vector<uint8_t> row(4 * static_cast<size_t>(kMergeTile));  // one tile row, either depth
  for (int y0 = 0; y0 < canvas->height; y0 += kMergeTile) {
    // Tile ends are inclusive, and the last tile is cut to the canvas: a height of 600 gives rows
    // 0-255, 256-511 and 512-599.
    const int y1 = std::min(y0 + kMergeTile, canvas->height) - 1;
    for (int x0 = 0; x0 < canvas->width; x0 += kMergeTile) {
      const int x1 = std::min(x0 + kMergeTile, canvas->width) - 1;
      DibRec* tile = CanvRender(source, x0, y0, x1, y1, 0, 0);
      if (!tile) return false;
      for (int y = y0; y <= y1; ++y) {
        // The tile counts from its own corner and the canvas from the picture's: with y0 = 256,
        // canvas row 300 is tile row 44.
        g_DibRec.GetRun32(tile, y - y0, 0, x1 - x0, row.data());
        g_LayerIo.PlaneWriteRow(canvas, y, x0, x1, row.data());
      }
      g_DibRec.Free(&tile);
      // Without the flag the alpha plane keeps the 255 it was created with, so the merged picture
      // is opaque.
      if (!req.alphaFlag) continue;
      DibRec* alpha = CanvCompositeAlpha(source, x0, y0, x1, y1);
      if (!alpha) return false;
      for (int y = y0; y <= y1; ++y) {
        g_DibRec.GetRun8(alpha, y - y0, 0, x1 - x0, row.data());
        g_LayerIo.LayerWritePlaneRow(canvas, y, x0, x1, row.data(), kPlaneAlpha);
      }
      g_DibRec.Free(&alpha);
    }
  }
  return true;
}

// The clipboard's picture into the base colour plane, its alpha into plane
// 1, then the alpha cut by the selection area's weight.
void FillFromClipboard(CanvData* canvas, const CanvBuildEnv& env) {
  c_Vms* image = env.clipImage ? env.clipImage() : nullptr;
  // The conversion takes the pointer's address and can change it, so the null test comes after it
  // and covers both steps.
  if (image && image->bits < 24) g_Dib.ConvertTo32(&image);
  if (!image) {
    DocMessage(DocText(IDS_CLIPBOARD_ERROR));
    // The canvas is kept even so: FillContent reports success for the clipboard, leaving the
    // picture white.
    return;
  }
  // The clipboard may have changed since the request was made: rows are
  // clipped to the smaller of the picture and the plane.
  const int width = std::min(image->width, canvas->width), height = std::min(image->height, canvas->height);
  // Four bytes per pixel hold a row of either 24 or 32 bits.
  std::vector<uint8_t> row(4 * static_cast<size_t>(width)), weights(width);
  for (int y = 0; y < height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, width - 1, row.data());
    g_LayerIo.PlaneWriteRow(canvas, y, 0, width - 1, row.data());
  }
  g_Vms.VmsFree(&image);
  // Combines each source row with the alpha already in the canvas and writes the result back. The
  // size is clipped to the source as well, so alpha outside it stays as it was and the weights
  // buffer is never overrun.
  auto eachAlphaRow = [&](c_Vms* source, auto apply) {
    const int w = std::min(width, source->width), h = std::min(height, source->height);
    std::vector<uint8_t> in(std::max(w, 1));
    for (int y = 0; y < h; ++y) {
      g_Vms.VmsReadRow(source, y, 0, w - 1, in.data());
      g_LayerIo.LayerReadPlaneRow(canvas, y, 0, w - 1, weights.data(), kPlaneAlpha);
      for (int x = 0; x < w; ++x) weights[x] = apply(in[x], weights[x]);
      g_LayerIo.LayerWritePlaneRow(canvas, y, 0, w - 1, weights.data(), kPlaneAlpha);
    }
  };
  if (c_Vms* transp = env.clipTransp ? env.clipTransp() : nullptr) {
    // The clipboard's alpha replaces the old value outright. It has to go in before the selection
    // area, which scales whatever alpha it finds. Pictures of another depth are only freed.
    if (transp->bits == 8) eachAlphaRow(transp, [](uint8_t v, uint8_t) { return v; });
    g_Vms.VmsFree(&transp);
  }
  if (c_Vms* area = env.clipSelArea ? env.clipSelArea() : nullptr) {
    // Selection 0 keeps the alpha and 255 clears it; in between, selection 155 over alpha 255
    // leaves 100.
    if (area->bits == 8) eachAlphaRow(area, [](uint8_t s, uint8_t a) { return MulTable[255 - s][a]; });
    g_Vms.VmsFree(&area);
  }
}

// Loads the scan from the work folder straight into the base colour plane, then deletes the
// temporary file. The folder is joined to the name without a separator, so it must already end
// with one.
void FillFromScanner(CanvData* canvas) {
  char path[kAppFolderMax + 16];
  std::snprintf(path, sizeof(path), "%stwain.tmp", g_AppState.workFolder);
  g_Dib.LoadBmpInto(canvas->planes[0][kPlaneColor].image, path);
  PlatFileDelete(path);
}

// Lists the kinds for which FillContent uses req.source without testing it. A new kind that reads
// the source must be added here, or a null source would get past the check in CanvBuildLayersFrom.
bool NeedsSource(int kind) {
  switch (kind) {
    case kNewCanvMerge:
    case kNewCanvMergeHidden:
    case kNewCanvDuplicate:
    case kNewCanvResizedDup:
    case kNewCanvRotation:
    case kNewCanvResize:
    case kNewCanvCrop:
    case kNewCanvDupFlipV:
    case kNewCanvDupFlipH:
      return true;
    default:
      return false;
  }
}

// Tells which kinds start out as modified. kNewCanvResize is absent although it copies layers like
// its neighbours, as are the merges and the clipboard.
bool MarksModified(int kind) {
  switch (kind) {
    case kNewCanvScanner:
    case kNewCanvDuplicate:
    case kNewCanvResizedDup:
    case kNewCanvRotation:
    case kNewCanvCrop:
    case kNewCanvFileUntitled:
    case kNewCanvDupFlipV:
    case kNewCanvDupFlipH:
      return true;
    default:
      return false;
  }
}

bool FillContent(CanvData* canvas, const NewCanvReq& req, const CanvBuildEnv& env) {
  switch (req.kind) {
    case kNewCanvFile:
    case kNewCanvFileUntitled:
      return FillFromFile(canvas, req, env);
    case kNewCanvMerge:
      return FillFromMerge(canvas, req);
    case kNewCanvMergeHidden:
      // Hidden layers are copied only once the merge has succeeded.
      return FillFromMerge(canvas, req) && CanvCopyHiddenLayers(canvas, req.source);
    case kNewCanvClipboard:
      FillFromClipboard(canvas, env);
      return true;
    case kNewCanvScanner:
      FillFromScanner(canvas);
      return true;
    case kNewCanvDuplicate:
    case kNewCanvResizedDup:
    case kNewCanvRotation:
    case kNewCanvResize:
    case kNewCanvCrop:
    case kNewCanvDupFlipV:
    case kNewCanvDupFlipH:
      if (!CanvCopyLayers(canvas, req)) return false;
      if (req.source->exifSize > 0 && req.source->exifBlock && env.copyExif) {
        canvas->exifBlock = env.copyExif(req.source->exifBlock, req.source->exifSize);
        // Block and size must agree, so a failed copy records size 0; it does not fail the build.
        canvas->exifSize = canvas->exifBlock ? req.source->exifSize : 0;
      }
      // Flips work in place on the finished copy, so they must come after CanvCopyLayers.
      if (req.kind == kNewCanvDupFlipV && env.flipV) env.flipV(canvas);
      if (req.kind == kNewCanvDupFlipH && env.flipH) env.flipH(canvas);
      return true;
    default:
      return true;  // a new picture: white and opaque as made
  }
}

}  // namespace

// Lowers the zoom from 100 in steps of 10 until both sides are strictly smaller than the client
// area, stopping at 10 even if the picture is still too large. A 1000 x 500 picture in a 640 x 480
// area is 700 wide at 70 and 600 at 60, so it starts at 60. An empty client area gives 100.
double CanvStartZoom(int width, int height, int clientWidth, int clientHeight) {
  double zoom = 100.0;
  if (clientWidth <= 0 || clientHeight <= 0) return zoom;
  auto zoomed = [&](int side) { return zoom == 100.0 ? side : static_cast<int>(side * zoom * 0.01); };
  while ((zoomed(width) >= clientWidth || zoomed(height) >= clientHeight) && zoom > 10.0) zoom -= 10.0;
  return zoom;
}

// Returns 1 when the canvas is ready and 0 otherwise. The canvas's own width and height are read
// here but not set, so the caller must have set them.
int CanvBuildLayersFrom(CanvData* canvas, const NewCanvReq& req, const CanvBuildEnv& env) {
  if (!NewCanvReqValid(req) || (NeedsSource(req.kind) && !req.source)) return 0;
  PlatWaitCursor wait;
  canvas->resolution = req.resolution;
  if (!CreatePlanes(canvas, req)) {
    CanvFreeLayers(canvas);
    return 0;
  }
  canvas->zoom = CanvStartZoom(canvas->width, canvas->height, env.clientWidth, env.clientHeight);
  CanvBuildZoomMaps(canvas);
  if (!FillContent(canvas, req, env)) {
    CanvFreeLayers(canvas);
    return 0;
  }
  if (MarksModified(req.kind)) canvas->modified = 1;
  // Undo is enabled only after the content is in place, so the initial fill runs before this step.
  for (int i = 0; i < req.layerCount; ++i) {
    LayerEnableUndo(canvas, 1, i);
    LayerSetUndoDepth(canvas, kLayerUndoDepth, i);
  }
  return 1;
}

bool CanvIsInitCanvPath(const char* path) {
  // The extra byte in folder leaves room for the backslash appended below.
  char folder[kPathMax + 1], name[kPathMax];
  if (!SplitPath(path, folder, name)) return false;
  std::strcat(folder, "\\");
  char prefix[kInitCanvPrefixLength + 1] = {};
  // Copies at most ten characters into a zeroed buffer, so the prefix is always terminated; a
  // shorter name simply fails the comparison. What follows the prefix is not checked.
  std::memcpy(prefix, name, std::min(std::strlen(name), sizeof(prefix) - 1));
  return CompareNoCase(folder, g_AppState.programFolder) == 0 && CompareNoCase(prefix, kInitCanvPrefix) == 0;
}

// Reads the path a scratch picture stands for. For "~~initcanv00012.bmp" the first 15 characters
// give the side file "~~initcanv00012.fn". When it returns 0 the buffer is untouched; an empty
// side file returns 1 with an empty string.
int CanvReadTempSideFile(const char* path, char* buffer, int bufferSize, int deleteFlag) {
  char folder[kPathMax], name[kPathMax];
  if (bufferSize < 1 || !CanvIsInitCanvPath(path) || !SplitPath(path, folder, name)) return 0;
  char sidePath[kAppFolderMax + kPathMax];
  std::snprintf(sidePath, sizeof(sidePath), "%s%.*s.fn", g_AppState.programFolder, kInitCanvStemLength, name);
  PlatFile file = PlatFileOpenRead(sidePath);
  if (file == kPlatNoFile) return 0;
  const uint64_t length = PlatFileGetLength(file);
  // One byte is held back for the terminator, so longer text is cut to fit. The earlier test for
  // bufferSize < 1 keeps this subtraction from going negative.
  const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(length, static_cast<uint64_t>(bufferSize - 1)));
  const uint32_t got = PlatFileReadAt(file, 0, buffer, want);
  PlatFileClose(file);
  // Terminates at the count actually read, which also covers a read shorter than requested.
  buffer[got] = '\0';
  if (deleteFlag) PlatFileDelete(sidePath);
  return 1;
}
