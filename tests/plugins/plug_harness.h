// Drives the plug-ins as the program does: loads a DLL (a shared object in
// the native build), calls its exports with records of 128 entries, and
// keeps what the row callbacks deliver or hands out the rows a writer pulls.
// Every callback checks its arguments; a plug-in that asks for or sends a
// row, span, layer or plane outside the picture leaves a fault behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/plugin/plug_abi.h"

// Folders of the test: the build folder (where the program and the plug-in
// folders lie), the fixtures the codec tools made, and where the tests
// leave files for the outside check. Each ends with a separator.
std::string BuildFolder();
std::string FixtureFolder();
std::string WrittenFolder();
std::string PluginFile(const std::string& folder, const std::string& name);  // folder + name + .dll/.so
bool CopyFile(const std::string& from, const std::string& to);

class PlugLib {
 public:
  PlugLib() = default;
  explicit PlugLib(const std::string& path) { Load(path); }
  ~PlugLib();
  PlugLib(const PlugLib&) = delete;
  PlugLib& operator=(const PlugLib&) = delete;

  bool Load(const std::string& path);
  bool Loaded() const { return m_handle != nullptr; }
  void* Symbol(const char* name) const;

  ReadFileInfoFn readInfo = nullptr;
  ReadFileInitFn readInit = nullptr;
  ReadFileGetSizeFn readGetSize = nullptr;
  ReadFileExecFn readExec = nullptr;
  ReadFileFastImageFn readFast = nullptr;
  WriteFileInfoFn writeInfo = nullptr;
  WriteFileInitFn writeInit = nullptr;
  WriteFileExecFn writeExec = nullptr;

 private:
  void* m_handle = nullptr;
};

// One picture: colour as red, green, blue bytes, and the extra planes by
// plug-in plane number (empty when absent).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> planes[7];
  PlugRgbQuad palette[256] = {};  // as SetPalette gave it

  uint8_t* Pixel(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A picture with shading, edges and noise (what photos have), the same for
// the same seed.
Picture MakePhoto(int width, int height, int seed);
// A plane of bytes for a picture's size.
std::vector<uint8_t> MakePlane(int width, int height, int seed);

struct ReadResult {
  int sizeResult = 0;
  int execResult = 0;
  PlugImageInfo head = {};
  std::vector<PlugImageEntry> entries;  // as ReadFileGetSize reported them
  std::vector<PlugPlaneEntry> planes;
  std::vector<PlugLayerEntry> layers;
  std::vector<Picture> pictures;  // what the callbacks delivered, per entry
  std::vector<int> paletteCalls;  // per entry
  std::vector<int64_t> rowsDelivered;
  std::vector<std::string> faults;
};

// ReadFileInit (when exported) with mode, ReadFileGetSize, then
// ReadFileExec when the size call succeeded.
ReadResult ReadWith(const PlugLib& lib, const std::string& path, int mode = 1);

// ReadFileFastImage with fresh records; the BMP's path goes to bmpPath
// (260 bytes).
int FastImage(const PlugLib& lib, const std::string& path, char* bmpPath);

struct WriteLayer {
  Picture picture;
  PlugLayerEntry attributes = {};
  PlugPlaneEntry planes = {};  // present flags say which of picture.planes go out
};

struct WriteJob {
  std::vector<WriteLayer> layers;
  int dpiX = 0, dpiY = 0;
  int currentLayer = 0;
  int rememberedPlane = 0;
  int failAtRow = -1;  // GetLine returns 0 from this row on
};

struct WriteResult {
  int initResult = 0;
  int execResult = 0;
  std::vector<std::string> faults;
};

// WriteFileInit, then WriteFileExec with the job's records and callbacks.
WriteResult WriteWith(const PlugLib& lib, const std::string& path, const WriteJob& job);
// A one-layer job of a picture.
WriteJob FlatJob(const Picture& picture, int dpi);

// Largest and mean absolute difference of two pictures' colour bytes (of
// the same size).
int MaxDiff(const Picture& a, const Picture& b);
double MeanDiff(const Picture& a, const Picture& b);

std::vector<uint8_t> LoadBytes(const std::string& path);
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileThere(const std::string& path);

// A JPEG file's bytes with an Exif segment after its SOI whose IFD0 holds
// only the orientation (little-endian or big-endian).
std::vector<uint8_t> JpegWithOrientation(const std::vector<uint8_t>& jpeg, int orientation, bool little);
// Where upright pixel (x, y) lies in a stored picture of width w and height
// h, by the Exif definition of each orientation (1 to 8).
void StoredPixelOf(int orientation, int w, int h, int x, int y, int* sx, int* sy);
