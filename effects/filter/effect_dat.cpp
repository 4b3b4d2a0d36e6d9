// Parameter files of the effect and camera-effect dialogs.
#include "effects/filter/effect_dat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#ifdef _WIN32
#include <share.h>
#endif

#include "effects/filter/effect_table.h"

namespace {

// Prepares the small parameter files that plug-ins read, in two stages. A plan function turns a
// table row and a level into a file name, a kind and either 32-bit values or byte patches; this
// stage touches no file. EffectDatWrite then reads a template if the kind needs one, lets
// EffectDatCompose build the bytes and replaces the file, and EffectDatDelete removes it
// afterwards. Begin clears the plan, so it must come before the values or bytes are added.
void Begin(EffectDatPlan* plan, int32_t kind, const char* name) {
  std::memset(plan, 0, sizeof(*plan));
  plan->kind = kind;
  std::snprintf(plan->name, sizeof(plan->name), "%s", name);
}

// Appends, so repeated calls build up one list. Values beyond kDatMaxValues are dropped without
// notice.
void Values(EffectDatPlan* plan, std::initializer_list<int32_t> values) {
  for (int32_t v : values)
    if (plan->valueCount < kDatMaxValues) plan->values[plan->valueCount++] = v;
}

// The offset and its byte share one index in two arrays, so both are stored before the count moves
// on.
void Byte(EffectDatPlan* plan, int offset, int value) {
  if (plan->byteCount >= kDatMaxBytes) return;
  plan->offsets[plan->byteCount] = offset;
  plan->bytes[plan->byteCount] = value;
  ++plan->byteCount;
}

// The three bytes of the script plug-ins' settings.
void Bytes(EffectDatPlan* plan, int b84, int b156, int b228) {
  Byte(plan, 84, b84);
  Byte(plan, 156, b156);
  // A negative b228 means the template's own byte at 228 is kept, whereas 0 would overwrite it.
  if (b228 >= 0) Byte(plan, 228, b228);
}

// d scaled by the preview region's share of the plane's width.
int Share(int d, int regionWidth, int planeWidth) {
  if (planeWidth <= 0) return d;
  // Widened to 64 bits so that the product cannot overflow: d = 60 with a region of 200 in a plane
  // of 800 gives 15.
  const int64_t v = static_cast<int64_t>(d) * regionWidth / planeWidth;
  return static_cast<int>(v < 0 ? 0 : v);
}

// The plug-in's own file name: its DLL's name with ".dat".
void DatNameOf(const char* dll, char* name, int size) {
  std::snprintf(name, static_cast<size_t>(size), "%s", dll);
  // Only the last dot counts: "a.b.dll" becomes "a.b.dat". A name without a dot simply gets the
  // ending added.
  char* dot = std::strrchr(name, '.');
  if (dot) *dot = '\0';
  const size_t n = std::strlen(name);
  std::snprintf(name + n, static_cast<size_t>(size) - n, ".dat");
}

std::FILE* OpenTemplate(const char* path) {
#ifdef _WIN32
  // Nobody may write the template while it is read.
  return _fsopen(path, "rb", _SH_DENYWR);
#else
  return std::fopen(path, "rb");
#endif
}

// Up to kDatTemplateMax bytes of the file; -1 when it cannot be opened.
int ReadTemplate(const char* path, uint8_t* bytes) {
  std::FILE* f = OpenTemplate(path);
  if (!f) return -1;
  // A short file returns its real length and an empty one 0, which callers can tell from the -1 of
  // a failed open.
  const size_t n = std::fread(bytes, 1, kDatTemplateMax, f);
  std::fclose(f);
  return static_cast<int>(n);
}

// No separator is put in, so folder must already end with one.
void PathOf(const char* folder, const char* name, char* path, size_t size) {
  std::snprintf(path, size, "%s%s", folder, name);
}

// A cleared plan and the row's entry when the row takes a parameter file
// (the level kept within 0..4); null for a blend row or one outside.
const EffectEntry* RowWithFile(const EffectEntry* table, int row, int* level, EffectDatPlan* plan) {
  // Cleared before the checks, so a refused row leaves no name or counts from an earlier plan.
  std::memset(plan, 0, sizeof(*plan));
  const EffectEntry* e = EffectTableRow(table, row);
  if (!e || e->blend) return nullptr;
  *level = std::clamp(*level, 0, kEffectLevels - 1);
  return e;
}

}  // namespace

int EffectDatPlanFor(int row, int level, int previewRun, int regionWidth, int planeWidth, EffectDatPlan* plan) {
  const EffectEntry* e = RowWithFile(g_EffectTable, row, &level, plan);
  if (!e) return 0;
  const int L = level;
  char name[80];
  DatNameOf(e->dll, name, sizeof(name));
  // The last two values of rows 3 and 4 by level; a table because they follow no single formula.
  static const int32_t kEdge[kEffectLevels][2] = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
  switch (row) {
    case 0: Begin(plan, kDatFresh, name); Values(plan, {2 * L + 2}); break;
    // The middle value falls as the level rises: 90, 80, 70, 60, 50.
    case 2: Begin(plan, kDatFresh, name); Values(plan, {0, 100 - (100 * L + 100) / 10, 0}); break;
    case 3:
    case 4:
      Begin(plan, kDatFresh, name);
      // Fourteen zeros put the edge pair at positions 14 and 15, making a file of 64 bytes.
      // kDatMaxValues must be at least 16 or the pair would be lost.
      for (int i = 0; i < 14; ++i) Values(plan, {0});
      Values(plan, {kEdge[L][0], kEdge[L][1]});
      break;
    case 7: Begin(plan, kDatFresh, name); Values(plan, {8 << L, 8 << L}); break;
    case 9: Begin(plan, kDatFresh, name); Values(plan, {4 << L, 4 << L}); break;
    case 5:
    case 12: Begin(plan, kDatTemplate, name); Bytes(plan, (10 * L + 10) / 5, (100 * L + 100) / 5, -1); break;
    case 10: {
      const int d = (100 * L + 100) / 5;
      int depth = d;
      if (previewRun) {
        // In a preview run only the middle byte shrinks with the region; the outer two keep d. The
        // cap matters when the region is wider than the plane.
        depth = Share(d, regionWidth, planeWidth);
        if (depth > 100) depth = 100;
      }
      Begin(plan, kDatTemplate, name);
      Bytes(plan, d, depth, d);
      break;
    }
    case 11: Begin(plan, kDatTemplate, name); Bytes(plan, (50 * L + 50) / 5, (5 * L + 5) / 5, -1); break;
    case 13: Begin(plan, kDatTemplate, name); Bytes(plan, (100 * L + 100) / 5, 50, 5); break;
    case 14: {
      const int d = (50 * L + 50) / 5;
      Begin(plan, kDatTemplate, name);
      Bytes(plan, d, d, previewRun ? Share(d, regionWidth, planeWidth) : d);
      break;
    }
    // Integer division makes the steps uneven: 1, 3, 4, 6, 8.
    case 15: Begin(plan, kDatTemplate, name); Bytes(plan, (8 * L + 8) / 5, (8 * L + 8) / 5, -1); break;
    case 16: Begin(plan, kDatTemplate, name); Byte(plan, 84, (10 * L + 10) / 5); break;
    case 17:
      Begin(plan, kDatTemplate, name);
      // The first byte runs 1, 2, 2, 3, 4 over the levels. The second runs 30, 33, 41, 44, 47,
      // with the extra jump of 5 from level 2 on.
      Bytes(plan, (5 * L + 5) / 8 + 1, L >= 2 ? 3 * L + 35 : 3 * L + 30, (100 * L + 100) / 5);
      break;
    case 18:
      Begin(plan, kDatTemplate, name);
      Bytes(plan, (20 * L + 20) / 5, (100 * L + 100) / 5, (100 * L + 100) / 5);
      break;
    default: return 0;
  }
  return 1;
}

int CameraDatPlanFor(int row, int level, EffectDatPlan* plan) {
  if (!RowWithFile(g_CameraEffectTable, row, &level, plan)) return 0;
  const int L = level;
  static const int32_t kRev[kEffectLevels][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}};
  static const int32_t kMono[kEffectLevels][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 100, 0}, {3, 200, 0}};
  switch (row) {
    case 0: Begin(plan, kDatFresh, "zk_rev.dat"); Values(plan, {kRev[L][0], kRev[L][1], kRev[L][2]}); break;
    // The one row that patches its own file, so other settings already in it survive.
    case 1: Begin(plan, kDatOwnTemplate, "Soft.dat"); Bytes(plan, (100 * L + 100) / 5, (10 * L + 10) / 5, -1); break;
    case 3: Begin(plan, kDatTemplate, "flt2.dat"); Bytes(plan, (100 * L + 100) / 5, (100 * L + 100) / 5, -1); break;
    case 4: Begin(plan, kDatFresh, "zk_solr.dat"); Values(plan, {160 - 20 * L}); break;
    case 5: Begin(plan, kDatFresh, "zk_mono_.dat"); Values(plan, {kMono[L][0], kMono[L][1], kMono[L][2]}); break;
    default: return 0;
  }
  return 1;
}

int EffectDatCompose(const EffectDatPlan& plan, const uint8_t* templ, int templLength,
                     uint8_t out[kDatTemplateMax]) {
  if (plan.kind == kDatFresh) {
    int n = 0;
    for (int i = 0; i < plan.valueCount && i < kDatMaxValues; ++i) {
      // Written low byte first whatever the machine's byte order: 300 becomes 2C 01 00 00 in hex.
      // The unsigned type keeps the shifts well defined for negative values.
      const uint32_t v = static_cast<uint32_t>(plan.values[i]);
      for (int b = 0; b < 4; ++b) out[n++] = static_cast<uint8_t>(v >> (8 * b));
    }
    return n;
  }
  if (plan.kind != kDatTemplate && plan.kind != kDatOwnTemplate) return 0;
  if (!templ || templLength <= 0) return 0;
  const int n = templLength > kDatTemplateMax ? kDatTemplateMax : templLength;
  std::memcpy(out, templ, static_cast<size_t>(n));
  // Patches at or past the end are skipped, so the file never grows: a 100-byte template takes
  // offset 84 but not 156.
  for (int i = 0; i < plan.byteCount && i < kDatMaxBytes; ++i)
    if (plan.offsets[i] >= 0 && plan.offsets[i] < n) out[plan.offsets[i]] = static_cast<uint8_t>(plan.bytes[i]);
  return n;
}

int EffectDatWrite(const char* folder, const EffectDatPlan& plan) {
  if (plan.kind == kDatNone || !folder) return 0;
  char path[1024];
  PathOf(folder, plan.name, path, sizeof(path));
  uint8_t templ[kDatTemplateMax];
  int templLength = 0;
  if (plan.kind != kDatFresh) {
    if (plan.kind == kDatOwnTemplate) templLength = ReadTemplate(path, templ);
    // templLength is still 0 for kDatTemplate, so the kind has to be tested as well as the failed
    // read.
    if (templLength < 0 || plan.kind == kDatTemplate) {
      // The settings file of the script plug-ins; a missing "Soft.dat" is
      // made from it too.
      char templPath[1024];
      PathOf(folder, kDatTemplateName, templPath, sizeof(templPath));
      templLength = ReadTemplate(templPath, templ);
    }
    if (templLength < 0) return 0;
  }
  uint8_t bytes[kDatTemplateMax];
  const int n = EffectDatCompose(plan, templ, templLength, bytes);
  // Must follow the template read, because for kDatOwnTemplate this path is the template itself.
  std::remove(path);
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 0;
  const size_t written = n > 0 ? std::fwrite(bytes, 1, static_cast<size_t>(n), f) : 0;
  // Closing flushes buffered bytes and can fail on its own, so success needs both a clean close
  // and the full count.
  const int closed = std::fclose(f) == 0;
  return closed && written == static_cast<size_t>(n) ? 1 : 0;
}

void EffectDatDelete(const char* folder, const EffectDatPlan& plan) {
  // A kDatOwnTemplate file is kept, since the next write starts from it.
  if (plan.kind != kDatFresh && plan.kind != kDatTemplate) return;
  if (!folder) return;
  char path[1024];
  PathOf(folder, plan.name, path, sizeof(path));
  std::remove(path);
}
