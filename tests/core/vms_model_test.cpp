// Random writes, saves, undos, redos, copies and paging on a small cache,
// checked against a plain in-memory model of the pixels and levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
// What one image should hold: its pixels and its undo and redo snapshots.
struct Model {
  std::vector<uint8_t> pixels;
  std::deque<std::vector<uint8_t>> undo, redo;
  bool saving = false;
};

class ModelRun {
 public:
  ModelRun(uint32_t seed, int bits) : vms(4), rng(seed), bits(bits) {
    const int w = bits == 32 ? 620 : 2100, h = 520;
    for (int i = 0; i < 2; ++i) {
      images[i] = vms.mgr.VmsCreate(w, h, bits, 10 * (i + 1), 1);
      models[i].pixels = ReadAll(vms.mgr, images[i]);
    }
    other = vms.mgr.VmsCreate(40, 30, 8, 0, 1);
    otherModel.pixels = ReadAll(vms.mgr, other);
  }
  ~ModelRun() {
    for (c_Vms*& i : images) vms.mgr.VmsFree(&i);
    vms.mgr.VmsFree(&other);
  }

  int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  void WriteSpan(int k) {
    c_Vms* img = images[k];
    const int bpp = bits / 8;
    const int y = Rand(img->height);
    const int x0 = Rand(img->width) - 50, x1 = x0 + Rand(900);
    std::vector<uint8_t> buffer(static_cast<size_t>(x1 - x0 + 1) * bpp);
    for (uint8_t& b : buffer) b = static_cast<uint8_t>(rng());
    vms.mgr.VmsWriteRow(img, y, x0, x1, buffer.data());
    Model& m = models[k];
    for (int x = std::max(0, x0); x <= std::min(img->width - 1, x1); ++x)
      std::memcpy(&m.pixels[(static_cast<size_t>(y) * img->width + x) * bpp], &buffer[(x - x0) * bpp], bpp);
    m.redo.clear();
  }

  void Save(int k) {
    Model& m = models[k];
    const int result = images[k]->store->Save();
    ASSERT_EQ(result, m.saving ? 0 : 1);
    if (!m.saving) return;
    if (static_cast<int>(m.undo.size()) == kDepth) m.undo.pop_front();
    m.undo.push_back(m.pixels);
  }

  void Step(int k, bool undo) {
    Model& m = models[k];
    auto& from = undo ? m.undo : m.redo;
    auto& to = undo ? m.redo : m.undo;
    const int result = undo ? images[k]->store->Undo() : images[k]->store->Redo();
    ASSERT_EQ(result, from.empty() ? -1 : 0);
    if (from.empty()) return;
    to.push_back(m.pixels);
    m.pixels = from.back();
    from.pop_back();
  }

  void Copy(int from, int to) {
    ASSERT_TRUE(vms.mgr.VmsCopy(images[to], images[from]));
    models[to].pixels = models[from].pixels;
    models[to].redo.clear();  // a copy is a write
  }

  void CopyElsewhere(int from) {
    // Another shape: the destination is rebuilt without levels, saving off.
    ASSERT_TRUE(vms.mgr.VmsCopy(other, images[from]));
    otherModel.pixels = models[from].pixels;
    ASSERT_EQ(other->width, images[from]->width);
    ASSERT_EQ(ReadAll(vms.mgr, other), otherModel.pixels);
    c_Vms* back = vms.mgr.VmsCreate(40, 30, 8, 0, 1);
    ASSERT_TRUE(vms.mgr.VmsCopy(other, back));
    vms.mgr.VmsFree(&back);
  }

  void CheckRow(int k) {
    c_Vms* img = images[k];
    const int y = Rand(img->height);
    const size_t row = RowBytes(img);
    std::vector<uint8_t> buffer(row);
    ASSERT_TRUE(vms.mgr.VmsReadRow(img, y, 0, img->width - 1, buffer.data()));
    ASSERT_EQ(0, std::memcmp(buffer.data(), &models[k].pixels[row * y], row)) << "row " << y;
  }

  // The shown pixels of a zoomed-out view: ascending columns, some
  // repeated, across tile borders and tiles paged out.
  void CheckColumns(int k) {
    c_Vms* img = images[k];
    const int bpp = bits / 8;
    const int y = Rand(img->height);
    std::vector<int> columns(1 + Rand(300));
    for (int& x : columns) x = Rand(img->width);
    std::sort(columns.begin(), columns.end());
    std::vector<uint8_t> buffer(columns.size() * bpp);
    const int count = static_cast<int>(columns.size());
    // The row to be read next is only fetched ahead: any row, or none, or
    // one outside the image, reads the same.
    const int nextY = Rand(img->height + 4) - 2;
    ASSERT_TRUE(vms.mgr.VmsReadColumns(img, y, columns.data(), count, buffer.data(), nextY));
    for (int j = 0; j < count; ++j)
      ASSERT_EQ(0, std::memcmp(&buffer[j * bpp], &models[k].pixels[(static_cast<size_t>(y) * img->width + columns[j]) * bpp], bpp))
          << "row " << y << " column " << columns[j];
    // Planned once, in the coordinates of a canvas where the image begins
    // at column left, the columns read the same; a plan is refused by an
    // image of another shape.
    const int left = Rand(2001) - 1000;
    std::vector<int> shifted(columns);
    for (int& x : shifted) x += left;
    VmsColumnPlan plan;
    ASSERT_TRUE(vms.mgr.VmsPlanColumns(img, shifted.data(), count, left, &plan));
    std::vector<uint8_t> planned(buffer.size());
    ASSERT_TRUE(vms.mgr.VmsReadColumns(img, y, plan, planned.data(), nextY));
    ASSERT_EQ(planned, buffer);
    ASSERT_FALSE(vms.mgr.VmsReadColumns(other, 0, plan, planned.data()));
    // With the image beginning past the last column, every column lies before it.
    ASSERT_FALSE(vms.mgr.VmsPlanColumns(img, shifted.data(), count, shifted[count - 1] + 1, &plan));
    ASSERT_FALSE(vms.mgr.VmsReadColumns(img, y, plan, planned.data()));
    // Columns that go back or leave the image are refused.
    if (count > 1 && columns[0] != columns[count - 1]) {
      std::swap(columns[0], columns[count - 1]);
      ASSERT_FALSE(vms.mgr.VmsReadColumns(img, y, columns.data(), count, buffer.data()));
    }
    const int outside[] = {-1, img->width};
    for (int x : outside) ASSERT_FALSE(vms.mgr.VmsReadColumns(img, y, &x, 1, buffer.data()));
  }

  void CheckAll() {
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(ReadAll(vms.mgr, images[k]), models[k].pixels) << "image " << k;
      ASSERT_EQ(images[k]->store->UndoCount(), static_cast<int>(models[k].undo.size()));
      ASSERT_EQ(images[k]->store->RedoCount(), static_cast<int>(models[k].redo.size()));
    }
    ASSERT_TRUE(SwapBlocksMatch(vms.swap(), {images[0]->store, images[1]->store, other->store}));
  }

  void Run(int steps) {
    for (int k = 0; k < 2; ++k) {
      images[k]->store->SetUndoDepth(kDepth);
      images[k]->store->EnableSave();
      models[k].saving = true;
    }
    for (int i = 0; i < steps; ++i) {
      const int k = Rand(2);
      switch (Rand(20)) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: WriteSpan(k); break;
        case 7: case 8: Save(k); break;
        case 9: case 10: Step(k, true); break;
        case 11: Step(k, false); break;
        case 12: Copy(k, 1 - k); break;
        case 13: CopyElsewhere(k); break;
        case 14:
          images[k]->store->DisableSave();
          models[k].saving = false;
          break;
        case 15:
          images[k]->store->EnableSave();
          models[k].saving = true;
          break;
        case 16:
          if (Rand(8) == 0) {
            images[k]->store->SetUndoDepth(kDepth);
            models[k].undo.clear();
            models[k].redo.clear();
          }
          break;
        case 17: CheckColumns(k); break;
        default: CheckRow(k); break;
      }
      if (::testing::Test::HasFatalFailure()) {
        ADD_FAILURE() << "at step " << i;
        return;
      }
      if (i % 200 == 199) CheckAll();
      if (::testing::Test::HasFatalFailure()) return;
    }
    CheckAll();
  }

  static constexpr int kDepth = 6;
  SmallVms vms;
  std::mt19937 rng;
  int bits;
  c_Vms* images[2] = {};
  Model models[2];
  c_Vms* other = nullptr;
  Model otherModel;
};
}  // namespace

class VmsModel : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

TEST_P(VmsModel, MatchesThePlainModel) {
  ModelRun run(std::get<1>(GetParam()), std::get<0>(GetParam()));
  run.Run(1500);
}

INSTANTIATE_TEST_SUITE_P(Seeds, VmsModel,
                         ::testing::Combine(::testing::Values(32, 8), ::testing::Values(1u, 2u, 3u)));
