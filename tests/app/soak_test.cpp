// A long day's use of the running program: for the minutes that
// LUMIVO_SOAK_MINUTES gives (three when unset) it is driven at random
// through its menus, panels, keys and mouse, opening pictures, painting and
// selecting, answering every dialog with random values and OK or Cancel,
// saving into a scratch folder and opening what it saved. Once a minute,
// with its canvases closed, its private bytes, GDI and USER objects and
// handles are sampled. At the end it prints soak_* lines: the commands
// given, whether the program is alive, how many commands it left unanswered
// for ten seconds, how many saved files opened again as the canvas was and
// how many saves were lost (wrote nothing, or did not open so again),
// and how much each sample grew after the first five minutes (after the
// first half, rounded up, of a run shorter than eight). The program runs
// under an exception watch, and the mouse is pressed only where the display
// shows. It fails when the program ends, hangs, meets a fault in its code
// (one that Wine swallows too), loses a file or piles objects up.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "program_files.h"
#include "program_run.h"
#include "program_watch.h"
#include "random_drive.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;
constexpr UINT kTestHookDumpMsg = WM_APP + 0x101;
constexpr UINT kTestHookSettleMsg = WM_APP + 0x105;
constexpr DWORD kAnswerMs = 10000;
constexpr DWORD kPaceMs = 120;
constexpr int kMostCanvases = 6;
constexpr int kMostAnswers = 20;

int SoakMinutes() {
  const char* text = std::getenv("LUMIVO_SOAK_MINUTES");
  const int minutes = text ? std::atoi(text) : 0;
  return minutes > 0 ? minutes : 3;
}

struct Sample {
  double privateMb = 0;
  double cacheMb = 0;  // the largest block of it: the page cache, committed whole
  double gdi = 0, user = 0, handles = 0;
  int threads = 0;
  int fileDialogKeys = 0;  // left open by Wine's file dialog, not counted in handles
};

// The threads the process runs.
int ThreadsOf(DWORD pid) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    count += entry.th32OwnerProcessID == pid;
  CloseHandle(snapshot);
  return count;
}

// The process's windows, its top-level ones and all of theirs.
int WindowCount(DWORD pid) {
  int count = 0;
  for (HWND window : ProcessWindows(pid)) count += 1 + static_cast<int>(dlgdrv::ChildWindows(window).size());
  return count;
}

using QueryFunction = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);

QueryFunction NtFunction(const char* name) {
  return reinterpret_cast<QueryFunction>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

struct HandleEntry {
  ULONG ownerPid;
  BYTE type, flags;
  USHORT value;
  void* object;
  ULONG access;
};

// The handles of the process in the system's handle list.
std::vector<HandleEntry> HandleList(DWORD pid) {
  std::vector<HandleEntry> own;
  const QueryFunction query = NtFunction("NtQuerySystemInformation");
  if (!query) return own;
  constexpr ULONG kHandleList = 16;
  constexpr LONG kTooSmall = static_cast<LONG>(0xC0000004);
  std::vector<uint8_t> buffer(1 << 20);
  LONG status = kTooSmall;
  for (int i = 0; i < 8 && status == kTooSmall; ++i) {
    ULONG needed = 0;
    status = query(kHandleList, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kTooSmall) buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
  }
  if (status != 0) return own;
  ULONG count = 0;
  std::memcpy(&count, buffer.data(), sizeof(count));
  const auto* entries = reinterpret_cast<const HandleEntry*>(buffer.data() + sizeof(void*));
  for (ULONG i = 0; i < count && sizeof(void*) + (i + 1) * sizeof(HandleEntry) <= buffer.size(); ++i)
    if (entries[i].ownerPid == pid) own.push_back(entries[i]);
  return own;
}

// A UNICODE_STRING at the start of an object query's answer, in the
// program's code page.
std::string ObjectText(HANDLE handle, ULONG what) {
  using ObjectQuery = LONG(WINAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);
  auto query = reinterpret_cast<ObjectQuery>(reinterpret_cast<void*>(NtFunction("NtQueryObject")));
  std::vector<uint8_t> buffer(4096);
  ULONG got = 0;
  if (!query || query(handle, what, buffer.data(), static_cast<ULONG>(buffer.size()), &got) != 0) return "?";
  struct Text {
    USHORT length, most;
    const wchar_t* chars;
  } text;
  std::memcpy(&text, buffer.data(), sizeof(text));
  if (!text.chars || !text.length) return "";
  char out[1024] = "";
  WideCharToMultiByte(CP_ACP, 0, text.chars, text.length / 2, out, sizeof(out) - 1, nullptr, nullptr);
  return out;
}

// Which thread the process's thread handles stand for most often, and how
// many stand for it: many handles of one live thread are copies of its
// handle that were never closed.
std::string ThreadsHeld(HANDLE process, const std::vector<HandleEntry>& list, int type) {
  std::vector<std::pair<int, DWORD>> ids;  // count, thread id
  for (const HandleEntry& e : list) {
    HANDLE own = nullptr;
    if (e.type != type || !DuplicateHandle(process, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(e.value)),
                                           GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
      continue;
    const DWORD id = GetThreadId(own);
    CloseHandle(own);
    auto it = std::find_if(ids.begin(), ids.end(), [&](const std::pair<int, DWORD>& c) { return c.second == id; });
    if (it == ids.end())
      ids.push_back({1, id});
    else
      ++it->first;
  }
  if (ids.empty()) return "";
  std::sort(ids.rbegin(), ids.rend());
  char text[96];
  std::snprintf(text, sizeof(text), "%d of thread %lx", ids[0].first, static_cast<unsigned long>(ids[0].second));
  return text;
}

// The kinds of handle the process holds most of, each with the name of
// its newest one: where handles pile up, this says of what.
std::string HandleKinds(HANDLE process) {
  std::vector<HandleEntry> list = HandleList(GetProcessId(process));
  std::vector<std::pair<int, int>> counts;  // count, type
  for (const HandleEntry& e : list) {
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](const std::pair<int, int>& c) { return c.second == e.type; });
    if (it == counts.end())
      counts.push_back({1, e.type});
    else
      ++it->first;
  }
  std::sort(counts.rbegin(), counts.rend());
  std::string out;
  for (size_t k = 0; k < counts.size() && k < 4; ++k) {
    const HandleEntry* newest = nullptr;
    for (const HandleEntry& e : list)
      if (e.type == counts[k].second && (!newest || e.value > newest->value)) newest = &e;
    HANDLE own = nullptr;
    std::string kind = "type " + std::to_string(counts[k].second), name;
    if (newest && DuplicateHandle(process, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(newest->value)),
                                  GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      kind = ObjectText(own, 2);
      name = ObjectText(own, 1);
      if (!name.empty()) name = "newest " + name;
      CloseHandle(own);
    }
    if (kind == "Thread") name = ThreadsHeld(process, list, counts[k].second);
    out += " " + kind + "=" + std::to_string(counts[k].first) + (name.empty() ? "" : " (" + name + ")");
  }
  return out;
}

// The GDI objects of the process as its own handle table holds them: the
// table that its process block points to, one entry of 24 bytes for each
// handle, in use while its object pointer is set.
double GdiObjectsOf(HANDLE process) {
  struct Basic {
    LONG exitStatus;
    void* peb;
    ULONG_PTR affinity;
    LONG priority;
    ULONG_PTR pid, parent;
  } basic = {};
  const QueryFunction query = NtFunction("NtQueryInformationProcess");
  if (!query) return 0;
  ULONG got = 0;
  using ProcessQuery = LONG(WINAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);
  if (reinterpret_cast<ProcessQuery>(reinterpret_cast<void*>(query))(process, 0, &basic, sizeof(basic), &got) != 0)
    return 0;
  constexpr SIZE_T kTableAt = 0x94, kEntryBytes = 24, kEntries = 0x4000;
  uint32_t table = 0;
  if (!ReadProcessMemory(process, static_cast<uint8_t*>(basic.peb) + kTableAt, &table, sizeof(table), nullptr) ||
      !table)
    return 0;
  std::vector<uint8_t> entries(kEntryBytes * kEntries);
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<void*>(static_cast<uintptr_t>(table)), entries.data(),
                         entries.size(), &read))
    return 0;
  int used = 0;
  for (SIZE_T i = 0; i + kEntryBytes <= read; i += kEntryBytes) {
    uint64_t object = 0;
    std::memcpy(&object, &entries[i], sizeof(object));
    used += object != 0;
  }
  return used;
}

// The handles of the file dialog's list of last folders that the process
// holds. Wine's file dialog opens that key each time it is confirmed and
// never closes it, in any program (a bare program that only calls
// GetSaveFileName twelve times holds twelve more handles): the soak counts
// them apart, so that the program's own handles are measured.
int FileDialogKeys(HANDLE process) {
  static const char kKey[] = "\\ComDlg32\\LastVisitedMRU";
  int count = 0;
  for (const HandleEntry& e : HandleList(GetProcessId(process))) {
    HANDLE own = nullptr;
    if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(e.value)), GetCurrentProcess(), &own,
                         0, FALSE, DUPLICATE_SAME_ACCESS))
      continue;
    if (ObjectText(own, 2) == "Key") {
      const std::string name = ObjectText(own, 1);
      count += name.size() >= sizeof(kKey) - 1 && name.compare(name.size() - (sizeof(kKey) - 1), std::string::npos, kKey) == 0;
    }
    CloseHandle(own);
  }
  return count;
}

// The memory committed to the process alone, which is what the system's
// counter of private bytes gives, and the largest block of it. Wine's
// counter holds only the pages that were touched, so that the page cache,
// committed whole when the program starts, would seem to grow for as long
// as it is filling.
struct Committed {
  double mb = 0, largestMb = 0;
};
Committed PrivateCommit(HANDLE process) {
  Committed out;
  MEMORY_BASIC_INFORMATION region = {};
  for (const uint8_t* at = nullptr; VirtualQueryEx(process, at, &region, sizeof(region)) == sizeof(region);) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
      const double mb = static_cast<double>(region.RegionSize) / (1024.0 * 1024.0);
      out.mb += mb;
      out.largestMb = std::max(out.largestMb, mb);
    }
    const uint8_t* next = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return out;
}

// Wine counts no GUI resources nor handles of another process (it reports
// none): its GDI objects are then counted in its handle table, its USER
// objects told by its windows, its handles by the system's handle list and
// its private bytes by its committed memory.
Sample Take(HANDLE process) {
  Sample s;
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory)))
    s.privateMb = memory.PrivateUsage / (1024.0 * 1024.0);
  const Committed committed = PrivateCommit(process);
  if (s.privateMb == 0) s.privateMb = committed.mb;
  s.cacheMb = committed.largestMb;
  s.gdi = GetGuiResources(process, GR_GDIOBJECTS);
  s.user = GetGuiResources(process, GR_USEROBJECTS);
  if (s.gdi == 0) s.gdi = GdiObjectsOf(process);
  if (s.user == 0) s.user = WindowCount(GetProcessId(process));
  DWORD handles = 0;
  if (GetProcessHandleCount(process, &handles)) s.handles = handles;
  if (s.handles == 0) s.handles = static_cast<double>(HandleList(GetProcessId(process)).size());
  s.fileDialogKeys = FileDialogKeys(process);
  s.handles -= s.fileDialogKeys;
  s.threads = ThreadsOf(GetProcessId(process));
  return s;
}

// Sets another process's window text; a program that does not answer is
// left to the answer check.
void SetText(HWND window, const std::string& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, kAnswerMs,
                      &result);
}

double Growth(double base, double end) { return base > 0 ? (end - base) * 100.0 / base : 0; }

// A JPEG with an Exif block spliced in after its start marker: the camera's
// maker and an orientation, as a camera writes them.
bool AddExif(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (jpeg.size() < 4 || static_cast<uint8_t>(jpeg[0]) != 0xFF || static_cast<uint8_t>(jpeg[1]) != 0xD8) return false;
  // Little-endian TIFF header, one directory of two entries: Make (ASCII,
  // at offset 38) and Orientation 6 (rotated right), no next directory.
  const uint8_t tiff[] = {'I',  'I',  42, 0, 8, 0, 0, 0, 2, 0, 0x0F, 0x01, 2, 0, 6, 0, 0,   0,   38,  0,   0,   0,
                          0x12, 0x01, 3,  0, 1, 0, 0, 0, 6, 0, 0,    0,    0, 0, 0, 0, 'S', 'o', 'a', 'k', 'X', 0};
  std::string block = std::string("Exif\0\0", 6) + std::string(reinterpret_cast<const char*>(tiff), sizeof(tiff));
  const size_t length = block.size() + 2;
  const std::string segment =
      std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + block;
  std::ofstream out(to, std::ios::binary);
  out << jpeg.substr(0, 2) << segment << jpeg.substr(2);
  return static_cast<bool>(out);
}

class Soak {
 public:
  Soak(ProgramRun& run, const TestFolder& folder, uint32_t seed)
      : m_run(run), m_folder(folder), m_dice(seed), m_commands(MenuCommands()) {
    // The scanner commands are left out: the colour-chart source's window
    // that they bring up stays after each scan, as a scanner's does, and a
    // scan at the random sizes its boxes get runs for minutes, holding every
    // later command back.
    m_commands.erase(std::remove_if(m_commands.begin(), m_commands.end(),
                                    [](int id) {
                                      return id == CMD_FILE_SCANNER || id == CMD_FILE_SCANNER_SOURCE ||
                                             id == CMD_FILE_CAMERA_INPUT;
                                    }),
                     m_commands.end());
    m_frame = run.Frame();
    m_pid = run.FramePid();
    m_scratch = folder.File("scratch");
    CreateDirectoryA(m_scratch.c_str(), nullptr);
    // The pictures: those made for the plug-in tests (every reader's
    // formats, sizes, alpha, palettes) and a camera JPEG with Exif.
    for (const char* name : {"photo.jpg",        "progressive.jpg",
                             "grey.jpg",         "cmyk.jpg",
                             "dpi300.jpg",       "rgb.png",
                             "alpha.png",        "alpha16.png",
                             "trns.png",         "pal4.png",
                             "interlaced.png",   "rgb16.tif",
                             "alpha.tif",        "lzw.tif",
                             "multipage.tif",    "orient-RightTop.tif",
                             "rgb24.bmp",        "alpha.bmp",
                             "pal8.bmp",         "rle8.bmp",
                             "png-named.zka",    "truncated-photo.jpg",
                             "truncated-rgb.png"}) {
      const std::string copy = folder.File(name);
      if (CopyFileA(Fixture(name).c_str(), copy.c_str(), FALSE)) m_pictures.push_back(copy);
    }
    if (AddExif(Fixture("photo.jpg"), folder.File("exif.jpg"))) m_pictures.push_back(folder.File("exif.jpg"));
    // Larger ones of every format, when ./scripts/soak made them.
    if (const char* more = std::getenv("LUMIVO_SOAK_PICTURES")) {
      std::string dir = more;
      if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
      std::replace(dir.begin(), dir.end(), '/', '\\');
      WIN32_FIND_DATAA found;
      HANDLE search = FindFirstFileA((dir + "\\*.*").c_str(), &found);
      if (search != INVALID_HANDLE_VALUE) {
        do {
          // Copies, for a save over an opened picture writes the file.
          const std::string copy = folder.File(found.cFileName);
          if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != '.' &&
              CopyFileA((dir + "\\" + found.cFileName).c_str(), copy.c_str(), FALSE))
            m_pictures.push_back(copy);
        } while (FindNextFileA(search, &found));
        FindClose(search);
      }
    }
  }

  size_t Pictures() const { return m_pictures.size(); }

  // One random step of a user; false once the program has ended.
  bool Step() {
    if (!Alive()) return false;
    ++m_steps;
    const uint32_t roll = m_dice.Below(100);
    if (roll < 34)
      MenuCommand();
    else if (roll < 42)
      MakeCanvas();
    else if (roll < 49)
      OpenPicture();
    else if (roll < 64)
      Stroke();
    else if (roll < 70)
      Keys();
    else if (roll < 75)
      UndoRedoRun();
    else if (roll < 78)
      Zoom();
    else if (roll < 82)
      CopyPaste();
    else if (roll < 87)
      CloseCanvas();
    else if (roll < 93)
      SaveAndReopen();
    else
      PenSize();
    Sleep(kPaceMs);
    for (int i = 0; i < 8 && AnswerDialogs(false); ++i) Sleep(kPaceMs);
    CheckAnswers();
    if (Canvases() > kMostCanvases) CloseAll();
    return Alive();
  }

  // The program's figures with its canvases closed and its dialogs gone.
  Sample Quiet() {
    CloseAll();
    ClosePanels();
    Sleep(1000);
    return Take(m_run.Process());
  }

  // The program's heaps in use, as its test hook counts them.
  std::string HeapCensus() const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(m_frame, kTestHookDumpMsg, 4, 0, SMTO_ABORTIFHUNG, kAnswerMs, &result);
    const std::vector<std::string> log = m_run.Log();
    for (auto line = log.rbegin(); line != log.rend(); ++line)
      if (line->rfind("heap ", 0) == 0) return line->substr(5);
    return "unknown";
  }

  bool Alive() const { return WaitForSingleObject(m_run.Process(), 0) == WAIT_TIMEOUT; }
  bool Answers() const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &result) != 0;
  }

  int commands() const { return m_steps; }
  int hangs() const { return m_hangs; }
  int skipped() const { return m_skipped; }
  int savedReopened() const { return m_savedReopened; }
  // How many of each type opened again as they were, as " (jpg 2, png 1)".
  std::string ReopenedTypes() const {
    std::string out;
    for (const auto& type : m_reopenedTypes)
      out += (out.empty() ? " (" : ", ") + type.first + " " + std::to_string(type.second);
    return out.empty() ? out : out + ")";
  }
  int lost() const { return m_lost; }
  const std::vector<int>& posted() const { return m_posted; }

 private:
  void Post(int id) {
    m_posted.push_back(id);
    PostMessageA(m_frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
  }

  // A command left unanswered for ten seconds counts once, with the
  // program's stacks; the run goes on once it answers again.
  void CheckAnswers() {
    if (!Alive() || Answers()) return;
    ++m_hangs;
    std::printf("soak: no answer within %lu s; the last commands:%s\nstacks:\n%s", kAnswerMs / 1000,
                LastIds(m_posted).c_str(), ProgramStacks(m_run.Process()).c_str());
    std::fflush(stdout);
    for (int i = 0; i < 12 && Alive() && !Answers(); ++i) AnswerDialogs(false);
  }

  HWND Client() const { return FindWindowExA(m_frame, nullptr, "MDIClient", nullptr); }
  int Canvases() const {
    int count = 0;
    for (HWND w = FindWindowExA(Client(), nullptr, "CanvClass", nullptr); w;
         w = FindWindowExA(Client(), w, "CanvClass", nullptr))
      ++count;
    return count;
  }
  HWND ActiveCanvas() const {
    DWORD_PTR active = 0;
    if (!SendMessageTimeoutA(Client(), WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &active)) return nullptr;
    return reinterpret_cast<HWND>(active);
  }
  // A dialog of the program that takes input. The floating panels are
  // dialogs as well: one that stays through many answers is left alone.
  bool Waiting(HWND window) const {
    if (!GetWindow(window, GW_OWNER) || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
        ClassOf(window) != "#32770")
      return false;
    auto it = m_answers.find(window);
    return it == m_answers.end() || it->second <= kMostAnswers;
  }
  bool DialogUp() const {
    for (HWND window : ProcessWindows(m_pid))
      if (Waiting(window)) return true;
    return false;
  }

  void MenuCommand() { Post(static_cast<int>(m_commands[m_dice.Below(static_cast<uint32_t>(m_commands.size()))])); }

  // A canvas of a random size, from File > New or made at once.
  void MakeCanvas() {
    if (m_dice.Below(3) == 0) {
      m_posted.push_back(CMD_FILE_NEW);
      NewCanvas(m_frame, m_pid);
      return;
    }
    const int w = m_dice.Between(1, 1600), h = m_dice.Between(1, 1200);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(m_frame, kTestHookCanvasMsg, MAKEWPARAM(w, h), 0, SMTO_ABORTIFHUNG, kAnswerMs, &result);
  }

  // A picture opened as a second start hands it over.
  void OpenPicture() {
    if (m_pictures.empty()) return;
    Open(m_pictures[m_dice.Below(static_cast<uint32_t>(m_pictures.size()))]);
  }
  void Open(const std::string& path) {
    m_posted.push_back(CMD_FILE_OPEN_PATH);
    HANDLE second = m_run.Start({path});
    if (!second) return;
    for (int i = 0; i < 100 && WaitExit(second, 100) < 0; ++i) AnswerDialogs(false);
    if (WaitExit(second, 1) < 0) TerminateProcess(second, 1);
    CloseHandle(second);
  }

  // A drag of the real mouse across the active canvas's display with a
  // random tool (a selection tool among them), held keys now and then.
  void Stroke() {
    static const int kTools[] = {CMD_TOOL_DAB_BRUSH,
                                 CMD_TOOL_RECT,
                                 CMD_TOOL_LINE,
                                 CMD_TOOL_ELLIPSE,
                                 CMD_TOOL_BRUSH,
                                 CMD_TOOL_WAND,
                                 CMD_TOOL_POLYLINE,
                                 CMD_TOOL_SPLINE,
                                 CMD_TOOL_LAYER,
                                 CMD_TOOL_PAINT_LINE,
                                 CMD_TOOL_PAINT_RECT,
                                 CMD_TOOL_PAINT_ELLIPSE,
                                 CMD_TOOL_SMUDGE,
                                 CMD_TOOL_BLUR,
                                 CMD_TOOL_CLONE,
                                 CMD_TOOL_GRAD_ELLIPSE,
                                 CMD_TOOL_RAINBOW,
                                 CMD_TOOL_ERASER,
                                 CMD_TOOL_EYEDROPPER,
                                 CMD_TOOL_HAND,
                                 CMD_TOOL_PAINT_RECT_OUTLINE,
                                 CMD_TOOL_PAINT_ELLIPSE_OUTLINE};
    if (DialogUp()) return;
    HWND canvas = ActiveCanvas();
    HWND scroll = canvas ? FindWindowExA(canvas, nullptr, "CanvWndClass", nullptr) : nullptr;
    HWND display = scroll ? FindWindowExA(scroll, nullptr, "CanvWndDispClass", nullptr) : nullptr;
    if (!display) {
      MakeCanvas();
      return;
    }
    const int tool = kTools[m_dice.Below(sizeof(kTools) / sizeof(kTools[0]))];
    Post(tool);
    Sleep(50);
    SetForegroundWindow(m_frame);
    RECT shown, box;
    GetWindowRect(display, &shown);
    GetWindowRect(scroll, &box);
    IntersectRect(&shown, &shown, &box);
    if (shown.right - shown.left < 4 || shown.bottom - shown.top < 4) return;
    auto point = [&] {
      return POINT{m_dice.Between(shown.left + 1, shown.right - 2), m_dice.Between(shown.top + 1, shown.bottom - 2)};
    };
    const bool right = m_dice.Below(6) == 0;
    const WORD held = m_dice.Below(5) == 0 ? (m_dice.Below(2) ? VK_SHIFT : VK_CONTROL) : 0;
    // The mouse is pressed only where it lands on the display, no other
    // window covering it (once pressed, the display holds it).
    POINT p = point();
    SetCursorPos(p.x, p.y);
    Sleep(30);
    if (!PointOn(display, p)) {
      Skipped(p);
      return;
    }
    if (held) Key(held, false);
    Button(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    const int moves = m_dice.Between(1, 12);
    for (int i = 0; i < moves; ++i) {
      Sleep(25);
      p = point();
      SetCursorPos(p.x, p.y);
    }
    Sleep(25);
    Button(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    if (held) Key(held, true);
    // A double click now and then; the path tools take points click by
    // click until the right button ends the path, as a user ends it.
    if (m_dice.Below(3) == 0) {
      if (!PointOn(display, p)) {
        Skipped(p);
        return;
      }
      Button(MOUSEEVENTF_LEFTDOWN);
      Button(MOUSEEVENTF_LEFTUP);
      Button(MOUSEEVENTF_LEFTDOWN);
      Button(MOUSEEVENTF_LEFTUP);
    }
    if (tool == CMD_TOOL_POLYLINE || tool == CMD_TOOL_SPLINE) {
      // Held as long as a hand holds it: the path polls the button, and a
      // press shorter than a redraw of the path goes unseen.
      Sleep(25);
      if (!PointOn(display, p)) {
        Skipped(p);
        return;
      }
      Button(MOUSEEVENTF_RIGHTDOWN);
      Sleep(200);
      Button(MOUSEEVENTF_RIGHTUP);
    }
  }

  // A stroke left where its press would land on another window.
  void Skipped(POINT p) {
    ++m_skipped;
    std::printf("soak: a stroke is not given: %s lies there\n", WindowAt(p).c_str());
    std::fflush(stdout);
  }

  // A few keys of the program's own: undo, redo, copy, paste, cut, select
  // all, zoom, arrows, delete, Escape, Enter.
  void Keys() {
    struct Press {
      WORD key;
      bool ctrl;
    };
    static const Press kPresses[] = {{'Z', true},        {'Y', true},      {'C', true},        {'V', true},
                                     {'X', true},        {'A', true},      {VK_ADD, false},    {VK_SUBTRACT, false},
                                     {VK_LEFT, false},   {VK_DOWN, false}, {VK_DELETE, false}, {VK_ESCAPE, false},
                                     {VK_RETURN, false}, {VK_TAB, false},  {'B', false},       {'E', false}};
    SetForegroundWindow(m_frame);
    const int count = m_dice.Between(1, 6);
    for (int i = 0; i < count; ++i) {
      const Press& p = kPresses[m_dice.Below(sizeof(kPresses) / sizeof(kPresses[0]))];
      if (p.ctrl) Key(VK_CONTROL, false);
      Key(p.key, false);
      Key(p.key, true);
      if (p.ctrl) Key(VK_CONTROL, true);
      Sleep(30);
    }
  }

  void UndoRedoRun() {
    const int undo = m_dice.Between(1, 20), redo = m_dice.Between(0, undo);
    for (int i = 0; i < undo; ++i) Post(CMD_EDIT_UNDO);
    for (int i = 0; i < redo; ++i) Post(CMD_EDIT_REDO);
  }

  void Zoom() {
    static const int kZooms[] = {CMD_VIEW_ZOOM_IN,  CMD_VIEW_ZOOM_OUT, CMD_VIEW_ZOOM_10,  CMD_VIEW_ZOOM_50,
                                 CMD_VIEW_ZOOM_100, CMD_VIEW_ZOOM_200, CMD_VIEW_ZOOM_400, CMD_VIEW_ZOOM_1000};
    Post(kZooms[m_dice.Below(sizeof(kZooms) / sizeof(kZooms[0]))]);
  }

  void CopyPaste() {
    Post(CMD_EDIT_COPY);
    Sleep(kPaceMs);
    Post(m_dice.Below(2) ? CMD_EDIT_PASTE : CMD_FILE_FROM_CLIPBOARD);
  }

  void CloseCanvas() { Post(CMD_FILE_CLOSE); }

  // The pen size of the brush panel, when it shows, set to a random one.
  void PenSize() {
    for (HWND window : ProcessWindows(m_pid)) {
      if (!IsWindowVisible(window)) continue;
      HWND found = nullptr;
      for (HWND child : dlgdrv::ChildWindows(window))
        if (GetDlgCtrlID(child) == IDC_PEN_SIZE && ClassOf(child) == "Edit" &&
            GetDlgItem(GetParent(child), IDC_PEN_SIZE_SPIN))
          found = child;
      if (!found) continue;
      SetText(found, std::to_string(m_dice.Between(1, 120)));
      return;
    }
    Post(CMD_VIEW_BRUSH_PANEL);
  }

  // Save As the active canvas into the scratch folder in a random format,
  // then opens the file again as a second start hands it over. Before it
  // saves, the program logs what the file must open as (its "saving" line):
  // a save that writes nothing, and a file that does not open again or
  // opens as another picture, count as lost.
  void SaveAndReopen() {
    static const char* const kTypes[] = {"[*.png]", "[*.bmp]", "[*.tif]", "[*.zka]", "[*.lmv]", "[*.jpg]"};
    if (!ActiveCanvas()) {
      OpenPicture();
      return;
    }
    // The clicks and keys of earlier steps wait behind their commands; taken
    // by the file dialog, they would pick another file in its list or press
    // its buttons. A user's hands rest before a save.
    if (!Settled()) return NotSaved("the program has not taken its input within 10 s");
    // A modal dialog still up (one that an earlier step has answered but
    // not yet closed among them) or an open menu would hold the command
    // back, and a file dialog of its could be taken for this one's: they
    // are closed first, as a user closes them before a save.
    for (int i = 0; i < 10 && (!IsWindowEnabled(m_frame) || CloseMenus(m_pid)); ++i) {
      DeclineDialogs();
      Sleep(150);
    }
    if (!IsWindowEnabled(m_frame)) return NotSaved("a modal dialog stays up");
    const size_t logged = m_run.Log().size();
    Post(CMD_FILE_SAVE_AS);
    // Only once the command has reached the canvas is the file dialog that
    // shows its own: a command held before it would have run first.
    if (!m_run.WaitLog("command " + std::to_string(CMD_FILE_SAVE_AS) + " canvas", 5000, logged))
      return NotSaved("Save As has not reached the canvas within 5 s");
    HWND dialog = FindFileDialog(m_pid, 5000);
    if (!dialog || !SaveDialog(dialog)) return NotSaved("no Save As dialog shows");
    const char* type = kTypes[m_dice.Below(sizeof(kTypes) / sizeof(kTypes[0]))];
    const std::string ext = std::string(type).substr(3, std::strlen(type) - 4);
    const std::string name = "s" + std::to_string(++m_saves) + "." + ext;
    const std::string path = m_scratch + "\\" + name;
    ChooseAndSave(dialog, type, path.c_str());
    // The writer's own options are taken as they stand. The file dialog has
    // its name and OK already: answered again while it still works on that
    // OK, it would take another name before it reads this one.
    std::string said;
    for (int i = 0; i < 150 && !Written(path); ++i) {
      Sleep(100);
      Note(&said);
      AnswerDialogs(true, dialog);
    }
    for (int i = 0; i < 20; ++i) {
      Note(&said);
      if (!AnswerDialogs(true, dialog)) break;
      Sleep(100);
    }
    const std::string saving = LineAfter(logged, "saving ", "", name);
    if (!Written(path))
      Lost(path, "was not written", saving, said, logged);
    else if (saving.empty())
      Lost(path, "was written without the program's saving line", saving, said, logged);
    else
      Reopen(path, name, ext, saving);
  }

  // A save passed over, and why: never in silence.
  static void NotSaved(const char* why) {
    std::printf("soak: a save is not made: %s\n", why);
    std::fflush(stdout);
  }

  // Whether the program has taken every click and key given to it so far
  // (within 10 s).
  bool Settled() {
    const size_t from = m_run.Log().size();
    const unsigned number = ++m_settles;
    PostMessageA(m_frame, kTestHookSettleMsg, number, 0);
    return m_run.WaitLog("settled " + std::to_string(number), 10000, from);
  }

  static bool Written(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
           (data.nFileSizeLow || data.nFileSizeHigh);
  }

  static bool EndsWithName(const std::string& line, const std::string& name) {
    if (line.size() <= name.size()) return false;
    const char before = line[line.size() - name.size() - 1];
    return (before == '\\' || before == '/') && lstrcmpiA(line.c_str() + line.size() - name.size(), name.c_str()) == 0;
  }

  // The first line of the log from index from on that begins with what and
  // ends with the file name; with after set, only the line of that kind
  // that comes after a line beginning with after that ends with the name,
  // before any such line of another file: the "opened" line of this file's
  // open, never that of an open before it or of another file.
  std::string LineAfter(size_t from, const std::string& what, const std::string& after, const std::string& name) const {
    const std::vector<std::string> log = m_run.Log();
    bool ours = after.empty();
    for (size_t i = from; i < log.size(); ++i) {
      const std::string& line = log[i];
      if (line.rfind(what, 0) == 0) {
        if (ours && (!after.empty() || EndsWithName(line, name))) return line;
      } else if (!after.empty() && line.rfind(after, 0) == 0) {
        ours = EndsWithName(line, name);
      }
    }
    return "";
  }

  // What the program's waiting dialogs say: each one's caption, and a
  // message box's first line.
  std::string Said() const {
    std::string said;
    for (HWND window : ProcessWindows(m_pid)) {
      if (!Waiting(window)) continue;
      said += " [" + TextOf(window);
      if (GetDlgItem(window, IDC_MSGBOX_LIST)) said += ": " + BoxLine(window);
      said += "]";
    }
    return said;
  }

  // What the dialogs say now added to what they said, once.
  void Note(std::string* said) const {
    const std::string now = Said();
    if (said->find(now) == std::string::npos) *said += now;
  }

  // A file counted as lost, with the last commands posted and what the
  // program logged since the save or open began (from: the log's size
  // then), after the dozen lines before it; the display's paints left out.
  void Lost(const std::string& path, const char* how, const std::string& saving, const std::string& said,
            size_t from) {
    ++m_lost;
    std::printf("soak: %s %s; the program logged \"%s\";%s\nsoak: the last commands:%s; the log:\n", path.c_str(),
                how, saving.c_str(), said.c_str(), LastIds(m_posted).c_str());
    const std::vector<std::string> log = m_run.Log();
    int shown = 0;
    for (size_t i = from > 12 ? from - 12 : 0; i < log.size() && shown < 300; ++i) {
      if (log[i].rfind("display painted ", 0) == 0) continue;  // many, and the same
      std::printf("%s %s\n", i < from ? "   " : "  >", log[i].c_str());
      ++shown;
    }
    std::fflush(stdout);
  }

  // How the opened line differs from what the saving line says the file
  // must open as; empty when it does not. The layered types keep every
  // layer with its pixels; the others hold the one flat picture, which
  // JPEG keeps only in its size.
  static std::string Differs(const std::string& saving, const std::string& opened, const std::string& ext) {
    int w = 0, h = 0, layers = 0, dpi = 0, fw = 0, fh = 0;
    unsigned sum = 0, flat = 0;
    if (std::sscanf(saving.c_str(), "saving %dx%d layers %d dpi %d sum %x flat %dx%d %x", &w, &h, &layers, &dpi, &sum,
                    &fw, &fh, &flat) != 8)
      return "the saving line cannot be read";
    int ow = 0, oh = 0, olayers = 0, odpi = 0;
    unsigned osum = 0;
    if (std::sscanf(opened.c_str(), "opened %dx%d layers %d dpi %d sum %x", &ow, &oh, &olayers, &odpi, &osum) != 5)
      return "the opened line cannot be read";
    const bool layered = ext == "zka" || ext == "lmv";
    if (!layered) {
      w = fw;
      h = fh;
      layers = 1;
      sum = flat;
    }
    if (ow != w || oh != h) return "another size";
    if (olayers != layers) return "another number of layers";
    if (ext != "jpg" && osum != sum) return "other pixels";
    return "";
  }

  // The saved canvas closed (saved, it asks nothing), then the file opened
  // again; a box that comes meanwhile is what the program says of it.
  void Reopen(const std::string& path, const std::string& name, const std::string& ext, const std::string& saving) {
    Post(CMD_FILE_CLOSE);
    Sleep(200);
    for (int i = 0; i < 10 && DialogUp(); ++i) {
      DeclineDialogs();
      Sleep(150);
    }
    const size_t logged = m_run.Log().size();
    m_posted.push_back(CMD_FILE_OPEN_PATH);
    HANDLE second = m_run.Start({path});
    std::string said, opened;
    for (int i = 0; i < 150 && (opened = LineAfter(logged, "opened ", "open ", name)).empty(); ++i) {
      Sleep(100);
      Note(&said);
      AnswerDialogs(true);
    }
    if (second) {
      if (WaitExit(second, 5000) < 0) TerminateProcess(second, 1);
      CloseHandle(second);
    }
    if (opened.empty()) {
      Lost(path, "was saved but does not open again", saving, said, logged);
      return;
    }
    const std::string differs = Differs(saving, opened, ext);
    if (!differs.empty()) {
      Lost(path, ("opens again as " + differs + " (\"" + opened + "\")").c_str(), saving, said, logged);
      return;
    }
    ++m_savedReopened;
    ++m_reopenedTypes[ext];
  }

  static bool SaveDialog(HWND dialog) { return TextOf(GetDlgItem(dialog, IDOK)).find("保存") != std::string::npos; }

  // Answers the program's dialogs that take input: a file dialog gets one
  // of the pictures (an open) or a scratch file (a save), a message box a
  // random button of its own, any other dialog random values in its number
  // boxes and OK or Cancel. With ok set every answer is the one that goes
  // on. The dialog leave, when given, is left as it is. How many there were.
  int AnswerDialogs(bool ok, HWND leave = nullptr) {
    // Under an open menu (a click may have opened a dialog list's context
    // menu) the menu is closed first, as a user would close it.
    if (CloseMenus(m_pid)) return 1;
    int answered = 0;
    for (HWND window : ProcessWindows(m_pid)) {
      if (window == leave || !Waiting(window)) continue;
      if (++m_answers[window] > kMostAnswers) {
        std::printf("soak: the dialog \"%s\" stays up through every answer (a panel); left alone\n",
                    TextOf(window).c_str());
        std::fflush(stdout);
        continue;
      }
      ++answered;
      if (GetDlgItem(window, cmb1)) {
        AnswerFileDialog(window, ok);
        continue;
      }
      std::vector<int> buttons;
      for (int id : {IDOK, IDCANCEL, IDYES, IDNO, IDRETRY, IDIGNORE, IDABORT})
        if (GetDlgItem(window, id)) buttons.push_back(id);
      const bool box =
          std::find(buttons.begin(), buttons.end(), IDYES) != buttons.end() ||
          (!FindWindowExA(window, nullptr, "Edit", nullptr) && !FindWindowExA(window, nullptr, "#32770", nullptr));
      if (box && !buttons.empty()) {
        int id = buttons[m_dice.Below(static_cast<uint32_t>(buttons.size()))];
        if (ok) id = buttons.front();
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
        continue;
      }
      if (!ok && m_dice.Below(2) == 0) {
        PressCancel(window);
        continue;
      }
      RandomValues(window);
      PressOk(window);
    }
    return answered;
  }

  void AnswerFileDialog(HWND dialog, bool ok) {
    if (!ok && m_dice.Below(3) == 0) {
      PressCancel(dialog);
      return;
    }
    std::string name;
    if (SaveDialog(dialog)) {
      name = m_scratch + "\\p" + std::to_string(++m_saves) + ".zka";
    } else if (!m_pictures.empty()) {
      name = m_pictures[m_dice.Below(static_cast<uint32_t>(m_pictures.size()))];
    }
    for (int id : {edt1, cmb13})
      if (HWND edit = GetDlgItem(dialog, id)) SetText(edit, name);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  }

  // Every number box of the dialog (and of its panels) gets a number near
  // the one it shows, or now and then one far from it.
  void RandomValues(HWND dialog) {
    for (HWND child : dlgdrv::ChildWindows(dialog)) {
      if (ClassOf(child) != "Edit" || !IsWindowEnabled(child) || m_dice.Below(3) == 0) continue;
      const std::string text = TextOf(child);
      char* end = nullptr;
      const long now = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end) {
        if (GetWindowLongA(child, GWL_STYLE) & ES_MULTILINE) {
          const std::string words = "soak " + std::to_string(m_dice.Below(100000));
          SetText(child, words);
        }
        continue;
      }
      long value = now + m_dice.Between(-20, 20) * (std::labs(now) / 20 + 1) / 2;
      if (m_dice.Below(10) == 0) value = m_dice.Between(-1000, 100000);
      const std::string number = std::to_string(value);
      SetText(child, number);
    }
  }

  static void PressOk(HWND dialog) {
    if (!PressButton(dialog, IDOK)) PressCancel(dialog);
  }

  // Every dialog answered No (a question whether to save) or cancelled.
  void DeclineDialogs() {
    for (HWND window : ProcessWindows(m_pid)) {
      if (!Waiting(window)) continue;
      if (HWND no = GetDlgItem(window, IDNO))
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(no));
      else
        PressCancel(window);
    }
  }

  // Every dialog cancelled and every canvas closed without saving.
  void CloseAll() {
    for (int round = 0; round < 40 && Alive(); ++round) {
      DeclineDialogs();
      Sleep(150);
      if (!Canvases() && !DialogUp()) return;
      if (!DialogUp()) Post(CMD_WINDOW_CLOSE_ALL);
      Sleep(150);
    }
  }

  // The floating panels closed from their title bars, so that every
  // sample counts the windows of the same program: a panel holds a few
  // hundred windows of its own while it is open.
  void ClosePanels() {
    for (int round = 0; round < 10 && Alive(); ++round) {
      bool any = false;
      for (HWND window : ProcessWindows(m_pid)) {
        if (!GetWindow(window, GW_OWNER) || !IsWindowVisible(window) || ClassOf(window) != "#32770") continue;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_ABORTIFHUNG, kAnswerMs, &result);
        any = true;
      }
      if (!any) return;
      Sleep(150);
    }
  }

  static void Button(DWORD flag) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    SendInput(1, &in, sizeof(in));
  }

  ProgramRun& m_run;
  const TestFolder& m_folder;
  Dice m_dice;
  std::vector<int> m_commands;
  HWND m_frame = nullptr;
  DWORD m_pid = 0;
  std::string m_scratch;
  std::vector<std::string> m_pictures;
  std::vector<int> m_posted;
  std::map<HWND, int> m_answers;  // how often each dialog was answered
  std::map<std::string, int> m_reopenedTypes;
  int m_steps = 0, m_hangs = 0, m_savedReopened = 0, m_lost = 0, m_saves = 0;
  unsigned m_settles = 0;
  int m_skipped = 0;  // strokes left where their press would fall on another window
};

TEST(Soak, TheProgramLivesThroughItsTimeWithoutHangLossOrGrowth) {
  const int minutes = SoakMinutes();
  SetProgramHangLimit(static_cast<DWORD>(minutes + 5) * 60000);
  TestFolder folder;
  ASSERT_TRUE(AddPlugins(folder.Path()));
  ProgramRun run(folder.Path());
  run.AddShippedSettings();
  run.WatchExceptions();
  ASSERT_TRUE(run.StartFrame());
  SetWindowPos(run.Frame(), HWND_TOP, 0, 0, 1200, 950, SWP_SHOWWINDOW);
  const char* seedText = std::getenv("LUMIVO_SOAK_SEED");
  const uint32_t seed = seedText ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10)) : GetTickCount();
  std::printf("soak: %d minute(s), seed %lu\n", minutes, static_cast<unsigned long>(seed));
  Soak soak(run, folder, seed);
  ASSERT_GT(soak.Pictures(), 10u) << "the plug-in tests' pictures were not found";

  // The base: after five minutes, or in a short run after its first half.
  // The first uses of the dialogs, fonts and worker threads that the dice
  // reach take up to two minutes: the GDI objects, handles and threads grow
  // in them and then stay flat, while a leak goes on growing in every
  // minute.
  const int baseMinute = minutes >= 8 ? 5 : (minutes + 1) / 2;
  Sample base = soak.Quiet(), last = base, middle = base;
  std::printf("soak_sample minute=0 private_mb=%.1f page_cache_mb=%.1f gdi=%.0f user=%.0f handles=%.0f\n",
              base.privateMb, base.cacheMb, base.gdi, base.user, base.handles);
  std::printf("soak_heap minute=0 %s\n", soak.HeapCensus().c_str());
  const DWORD start = GetTickCount();
  int minute = 0;
  bool alive = true;
  // A fault in the program ends the run: what follows it proves nothing.
  while (alive && minute < minutes && run.Faults().empty()) {
    alive = soak.Step();
    if (GetTickCount() - start < static_cast<DWORD>(minute + 1) * 60000) continue;
    ++minute;
    if (!alive) break;
    last = soak.Quiet();
    if (minute == baseMinute) base = last;
    if (minute == minutes / 2) middle = last;
    std::printf(
        "soak_sample minute=%d commands=%d private_mb=%.1f page_cache_mb=%.1f gdi=%.0f "
        "user=%.0f handles=%.0f threads=%d\n",
        minute, soak.commands(), last.privateMb, last.cacheMb, last.gdi, last.user, last.handles, last.threads);
    std::printf("soak_handle_kinds minute=%d%s\n", minute, HandleKinds(run.Process()).c_str());
    std::printf("soak_heap minute=%d %s\n", minute, soak.HeapCensus().c_str());
    std::fflush(stdout);
  }
  alive = soak.Alive() && soak.Answers();
  if (std::getenv("LUMIVO_SOAK_STACKS") && soak.Alive())
    std::printf("stacks:\n%s", ProgramStacks(run.Process()).c_str());
  if (!alive && soak.Alive()) std::printf("stacks:\n%s", ProgramStacks(run.Process()).c_str());
  if (!soak.Alive())
    std::printf("soak: the program ended with code %d; the last commands:%s\n", WaitExit(run.Process(), 1),
                LastIds(soak.posted()).c_str());
  if (minutes < 8) std::printf("soak: a run shorter than 8 minutes measures growth from its minute %d\n", baseMinute);
  std::printf("soak_commands=%d\nsoak_alive=%d\nsoak_hangs=%d\nsoak_saved_reopened=%d%s\nsoak_lost=%d\n",
              soak.commands(), alive ? 1 : 0, soak.hangs(), soak.savedReopened(), soak.ReopenedTypes().c_str(),
              soak.lost());
  std::printf("soak_faults=%u\nsoak_strokes_skipped=%d\n", static_cast<unsigned>(run.Faults().size()),
              soak.skipped());
  std::printf("soak_private_mb_growth_pct=%.1f\n", Growth(base.privateMb, last.privateMb));
  const double baseOutside = base.privateMb - base.cacheMb, lastOutside = last.privateMb - last.cacheMb;
  std::printf("soak_private_mb_outside_cache_growth_pct=%.1f (%.1f MB -> %.1f MB)\n", Growth(baseOutside, lastOutside),
              baseOutside, lastOutside);
  const double middleOutside = middle.privateMb - middle.cacheMb;
  if (minutes >= 30)
    std::printf("soak_private_mb_outside_cache_second_half_growth_pct=%.1f (%.1f MB at minute %d -> %.1f MB)\n",
                Growth(middleOutside, lastOutside), middleOutside, minutes / 2, lastOutside);
  if (base.gdi > 0)
    std::printf("soak_gdi_objects_growth_pct=%.1f\n", Growth(base.gdi, last.gdi));
  else
    std::printf(
        "soak_gdi_objects_growth_pct=unknown (the system counts no GDI "
        "objects of a process)\n");
  std::printf("soak_user_objects_growth_pct=%.1f\n", Growth(base.user, last.user));
  std::printf("soak_handles_growth_pct=%.1f\n", Growth(base.handles, last.handles));
  std::printf("soak_file_dialog_keys=%d (held by Wine's file dialog, not counted in the handles)\n",
              last.fileDialogKeys);
  std::fflush(stdout);

  EXPECT_TRUE(run.Faults().empty()) << "a fault in the program; the last commands:" << LastIds(soak.posted())
                                    << run.FaultsText();
  EXPECT_TRUE(alive) << Described(run);
  EXPECT_EQ(soak.hangs(), 0);
  EXPECT_EQ(soak.lost(), 0);
  // A run whose saves were all passed over proves nothing of them.
  EXPECT_GT(soak.savedReopened(), 0) << "no file was saved and opened again";
  // Objects that pile up are a leak: each sample may be a tenth above the
  // base, or a few objects, for a worker that runs while it is taken holds
  // a thread, its events and a bitmap or two.
  if (!alive) return;
  const auto grewAtMost = [](double base, double end, double few) { return end <= std::max(base * 1.1, base + few); };
  EXPECT_TRUE(grewAtMost(base.gdi, last.gdi, 16)) << "GDI objects " << base.gdi << " -> " << last.gdi;
  EXPECT_TRUE(grewAtMost(base.user, last.user, 8)) << "USER objects " << base.user << " -> " << last.user;
  EXPECT_TRUE(grewAtMost(base.handles, last.handles, 8)) << "handles " << base.handles << " -> " << last.handles;
  // The private bytes beside the page cache: the heap grows for a good
  // while as fonts, plug-ins, the shell's file dialog and the caches behind
  // the windows are first used, up to a level that depends on what the dice
  // asked for first (between 10 and 20 minutes in an hour's runs). A leak
  // goes on growing after that, so a long run checks its second half.
  if (minutes >= 30) {
    EXPECT_TRUE(grewAtMost(middleOutside, lastOutside, 0))
        << "private bytes beside the page cache " << middleOutside << " MB at minute " << minutes / 2 << " -> "
        << lastOutside << " MB";
  }
}

}  // namespace
