// The scratch files of a save: every name a save writes in the target's
// folder is one the clean-up knows, and the clean-up removes a file only
// when its process has ended and neither it nor its scratch's other files
// were written for ten minutes, by the folder's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#include <tlhelp32.h>
#else
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/model/canv_data.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_scratch.h"
#include "io/plugin/plugin.h"
#include "tests/io/exif_builder.h"
#include "tests/io/host_fixture.h"
#include "tests/io/photo_meta_builder.h"

namespace {

// No process has this id: ids stay below it on both systems.
const std::string kGone = "7ffffff0";

std::string Hex8(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof(text), "%08lx", static_cast<unsigned long>(id));
  return text;
}

// The id of another process that runs while the test does.
uint32_t OtherLiveProcess() {
#if defined(_WIN32)
  // Wine's own services run beside every program.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  uint32_t found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
    if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId()) found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
#else
  return static_cast<uint32_t>(getppid());
#endif
}

// Sets the file's write time to seconds before that of the present file
// (after it when negative).
bool SetWrittenBefore(const std::string& path, const std::string& present, int64_t seconds) {
#if defined(_WIN32)
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(present.c_str(), GetFileExInfoStandard, &data)) return false;
  ULARGE_INTEGER stamp;
  stamp.LowPart = data.ftLastWriteTime.dwLowDateTime;
  stamp.HighPart = data.ftLastWriteTime.dwHighDateTime;
  stamp.QuadPart -= static_cast<uint64_t>(seconds * 10000000);
  FILETIME time = {stamp.LowPart, stamp.HighPart};
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool set = SetFileTime(file, nullptr, nullptr, &time) != 0;
  CloseHandle(file);
  return set;
#else
  struct stat info;
  if (stat(present.c_str(), &info) != 0) return false;
  timespec times[2] = {info.st_mtim, info.st_mtim};
  times[0].tv_sec -= seconds;
  times[1].tv_sec -= seconds;
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

TEST(PlugScratch, TheNamesOfEveryScratchFileOfASaveAreKnown) {
  const struct {
    std::string name;
    bool known;
  } cases[] = {
      {"~lmv" + kGone + "-12345.tmp", true},          // the writer's, and the Exif thumbnail's
      {"~lmv" + kGone + "-12345.tmp.exf0", true},     // the Exif rewrite's
      {"~lmv" + kGone + "-12345.tmp.xmp0", true},     // the profile and XMP rewrite's
      {"~lmv" + kGone + "-12345.tmp.xmp99", true},
      {"~LMV" + kGone + "-7.TMP.XMP3", true},
      {"~lmv" + kGone + "-12345.tmp.xmp", false},     // no number
      {"~lmv" + kGone + "-12345.tmp.xmp0.bak", false},
      {"~lmv" + kGone + "-12345.tmp.bak", false},
      {"~lmv" + kGone + "-12345.tmp.xmq0", false},
      {"~lmv" + kGone + ".tmp", false},
      {"~lmv12345.tmp", false},
      {"notes.tmp", false},
  };
  for (const auto& c : cases) {
    uint32_t owner = 0;
    EXPECT_EQ(PlugSaveScratchOwner(c.name.c_str(), &owner), c.known) << c.name;
    if (c.known) {
      EXPECT_EQ(owner, 0x7ffffff0u) << c.name;
    }
  }
}

// A dead process's file goes once it and its scratch's other files are ten
// minutes old by the folder's clock; a live process's file stays at any age.
TEST(PlugScratch, ADeadSavesFilesGoOnlyOnceTheyHaveLainUnwrittenForTenMinutes) {
  HostFolder host;
  const std::string present = host.File("present");
  ASSERT_TRUE(WriteAll(present, "now"));
  const uint32_t other = OtherLiveProcess();
  ASSERT_NE(other, 0u);
  ASSERT_TRUE(PlugProcessRuns(other));
  const std::string own = Hex8(PlugProcessId()), live = Hex8(other);
  const struct {
    std::string name;
    int64_t secondsOld;
    bool removed;
  } files[] = {
      {"~lmv" + kGone + "-1.tmp", 3600, true},
      {"~lmv" + kGone + "-1.tmp.exf0", 3600, true},
      {"~lmv" + kGone + "-1.tmp.xmp0", 3600, true},
      {"~lmv" + kGone + "-2.tmp", 11 * 60, true},
      {"~lmv" + kGone + "-3.tmp", 9 * 60, false},   // another prefix's or machine's save may still run
      {"~lmv" + kGone + "-4.tmp", 0, false},
      {"~lmv" + kGone + "-5.tmp", -3600, false},    // a clock ahead of the folder's
      // The writer's file lies still while its rewrite copies it.
      {"~lmv" + kGone + "-6.tmp", 3600, false},
      {"~LMV" + kGone + "-6.TMP.XMP1", 60, false},
      {"~lmv" + live + "-7.tmp", 3600, false},
      {"~lmv" + live + "-7.tmp.xmp0", 3600, false},
      {"~lmv" + own + "-8.tmp", 3600, false},
      {"~lmv" + kGone + "-9.tmp.bak", 3600, false},  // not a scratch name
  };
  for (const auto& f : files) {
    ASSERT_TRUE(WriteAll(host.File(f.name), "left")) << f.name;
    ASSERT_TRUE(SetWrittenBefore(host.File(f.name), present, f.secondsOld)) << f.name;
  }
  int removed = 0;
  for (const auto& f : files) removed += f.removed ? 1 : 0;
  EXPECT_EQ(PlugRemoveSaveLeftovers(host.Path().c_str(), present.c_str()), removed);
  for (const auto& f : files) EXPECT_EQ(Exists(host.File(f.name)), !f.removed) << f.name;
  // Without the folder's present time nothing goes.
  ASSERT_TRUE(WriteAll(host.File(files[0].name), "left"));
  ASSERT_TRUE(SetWrittenBefore(host.File(files[0].name), present, 3600));
  EXPECT_EQ(PlugRemoveSaveLeftovers(host.Path().c_str(), host.File("absent").c_str()), 0);
  EXPECT_TRUE(Exists(host.File(files[0].name)));
}

#if !defined(_WIN32)
// Every file that a save of a photo with Exif data, a colour profile and an
// XMP packet creates in the target's folder, as the system reports them:
// each but the target bears a name that the clean-up knows.
TEST(PlugScratch, EveryFileASaveMakesBesideTheTargetIsOneTheCleanUpKnows) {
  HostFolder host;
  host.AddRealReaders();
  host.AddRealWriters();
  host.Load();
  const std::vector<uint8_t> tiff = BuildTiff(true, {TiffIfd{{Text(0x010F, "LumivoCam"), Text(0x0110, "L-1")}}});
  std::vector<uint8_t> exif = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  exif.insert(exif.end(), tiff.begin(), tiff.end());
  exif[2] = static_cast<uint8_t>((exif.size() - 2) >> 8);
  exif[3] = static_cast<uint8_t>((exif.size() - 2) & 0xFF);
  const std::vector<uint8_t> profile = BuildIccProfile("Wide Gamut Display", 3000);
  const std::string source = host.File("camera.jpg");
  ASSERT_TRUE(WriteFileBytes(source, JpegWith(ReadFileBytes(PluginFixture("photo.jpg")),
                                              {exif, IccSegment(1, 1, profile),
                                               XmpSegment(BuildXmpPacket(4, "Harbour"))})));
  auto doc = OpenDocument(source);
  ASSERT_TRUE(doc && doc->ok());
  ASSERT_GT((*doc)->exifSize, 0);
  ASSERT_GT((*doc)->profileSize, 0);
  ASSERT_GT((*doc)->xmpSize, 0);

  const std::string folder = host.File("saved");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
  const std::string target = folder + "/copy.jpg";
  int saved = 0;
  ASSERT_EQ(PlugSaveFile(doc->get(), -1, -1, -1, -1, target.c_str(), 0, &saved), 1);
  std::set<std::string> made;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t n; (n = read(watch, buffer, sizeof(buffer))) > 0;)
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->len) made.insert(event->name);
      p += sizeof(inotify_event) + event->len;
    }
  close(watch);
  std::map<std::string, int> kinds;
  for (const std::string& name : made) {
    if (name == "copy.jpg") continue;
    uint32_t owner = 0;
    EXPECT_TRUE(PlugSaveScratchOwner(name.c_str(), &owner)) << name;
    EXPECT_EQ(owner, PlugProcessId()) << name;
    const size_t rewrite = name.find(".tmp.");
    ++kinds[rewrite == std::string::npos ? "tmp" : name.substr(rewrite + 5, 3)];
  }
  // The writer's file and the Exif thumbnail's, the Exif rewrite's and the
  // profile and XMP rewrite's.
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"tmp", 2}, {"exf", 1}, {"xmp", 1}}));
  EXPECT_EQ(ListFolder(folder + "/"), std::vector<std::string>{"copy.jpg"});
}
#endif

}  // namespace
