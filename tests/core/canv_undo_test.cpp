// The canvas undo history: recording, stepping in canvas order, the bounds of
// redo, the 81-entry limit and linear undo.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "tests/core/doc_fixture.h"

namespace {

std::vector<int> History(CanvData* canvas) {
  return std::vector<int>(canvas->undoHistory, canvas->undoHistory + canvas->undoCount);
}

// A canvas of a base layer and one more layer with a mask: planes 0, 1, 8, 9
// and 10.
class UndoTest : public ::testing::Test {
 protected:
  UndoTest() : doc(4, 4) {
    doc.AddLayer(0, 0, 4, 4, {0, 0, 0}, 255);
    doc.AddMask(1, 0);
  }
  // Records a level of the base colour plane and paints its pixel (0, 0).
  void EditBase(int blue) {
    g_CanvUndo.CanvUndoSave(doc.get(), 0, 1);
    doc.SetColor(0, 0, 0, {blue, 0, 0});
  }
  void EditMask(int value) {
    g_CanvUndo.CanvUndoSave(doc.get(), 10, 1);
    doc.SetValue(1, 2, 0, 0, value);
  }
  int BaseBlue() { return doc.GetColor(0, 0, 0).b; }
  int MaskValue() { return doc.GetValue(1, 2, 0, 0); }
  void Undo() { g_CanvUndo.CanvUndoRedo(doc.get(), 0, 1); }
  void Redo() { g_CanvUndo.CanvUndoRedo(doc.get(), 1, 1); }

  DocCanvas doc;
};

}  // namespace

TEST_F(UndoTest, AnEmptyHistoryUndoesNothingAndOffersNoRedo) {
  EXPECT_EQ(g_CanvUndo.CanvCanUndo(doc.get()), 1);
  EXPECT_EQ(g_CanvUndo.CanvCanRedo(doc.get()), 0);
  Undo();
  EXPECT_EQ(doc->undoPos, 0);
  EXPECT_EQ(BaseBlue(), 255);
}

TEST_F(UndoTest, RedoLooksOnlyAtAnEntryThatExists) {
  // A plane that can step forward, named by a slot beyond the last entry.
  EditMask(50);
  Undo();
  EXPECT_EQ(g_CanvUndo.CanvCanRedo(doc.get()), 1);
  Redo();
  ASSERT_EQ(doc->undoPos, doc->undoCount);
  doc->undoHistory[doc->undoCount] = 10;
  doc.Plane(1, 2).image->store->Undo();  // a level to redo, outside the history
  EXPECT_EQ(g_CanvUndo.CanvCanRedo(doc.get()), 0);
}

TEST_F(UndoTest, AColourPlaneEntryStandsForTheLayerAlphaToo) {
  g_CanvUndo.CanvUndoSave(doc.get(), 8, 1);
  doc.SetColor(1, 1, 1, {9, 9, 9});
  doc.SetValue(1, 1, 1, 1, 7);
  Undo();
  EXPECT_EQ(doc.GetColor(1, 1, 1), (Bgr{0, 0, 0}));
  EXPECT_EQ(doc.GetValue(1, 1, 1, 1), 255);
  Redo();
  EXPECT_EQ(doc.GetColor(1, 1, 1), (Bgr{9, 9, 9}));
  EXPECT_EQ(doc.GetValue(1, 1, 1, 1), 7);
}

TEST_F(UndoTest, UndoAndRedoStepThePlanesInCanvasOrder) {
  EditBase(10);
  EditMask(20);
  Undo();
  EXPECT_EQ(doc->undoPos, 1);
  EXPECT_EQ(MaskValue(), 0);
  EXPECT_EQ(BaseBlue(), 10);
  Redo();
  EXPECT_EQ(doc->undoPos, 2);
  EXPECT_EQ(MaskValue(), 20);
  EXPECT_EQ(g_CanvUndo.CanvCanRedo(doc.get()), 0);
  Undo();
  Undo();
  EXPECT_EQ(BaseBlue(), 255);
  EXPECT_EQ(MaskValue(), 0);
  Undo();  // nothing left
  EXPECT_EQ(doc->undoPos, 0);
}

TEST_F(UndoTest, ARecordAfterUndoingDropsTheUndoneEntries) {
  EditBase(10);
  EditBase(20);
  Undo();
  ASSERT_EQ(BaseBlue(), 10);
  EditMask(30);
  EXPECT_EQ(History(doc.get()), (std::vector<int>{0, 10}));
  EXPECT_EQ(doc->undoPos, 2);
  EXPECT_EQ(g_CanvUndo.CanvCanRedo(doc.get()), 0);
  // The dropped edit left nothing to redo on its plane.
  EXPECT_EQ(doc.Plane(0, 0).image->store->CanStep(1), 0);
  // Each undo reverts the edit it names: first the mask, then the first
  // edit of the base, and no press reverts anything twice.
  Undo();
  EXPECT_EQ(MaskValue(), 0);
  EXPECT_EQ(BaseBlue(), 10);
  Undo();
  EXPECT_EQ(BaseBlue(), 255);
  Undo();
  EXPECT_EQ(BaseBlue(), 255);
}

TEST_F(UndoTest, TheHistoryKeepsTheLast81Entries) {
  const int planes[3] = {0, 8, 10};
  for (int k = 0; k < 82; ++k) g_CanvUndo.CanvUndoSave(doc.get(), planes[k % 3], 0);
  ASSERT_EQ(doc->undoCount, 81);
  EXPECT_EQ(doc->undoPos, 81);
  for (int k = 0; k < 81; ++k) EXPECT_EQ(doc->undoHistory[k], planes[(k + 1) % 3]) << k;
  for (int k = 0; k < 81; ++k) Undo();
  EXPECT_EQ(doc->undoPos, 0);
}

TEST_F(UndoTest, SavingMarksTheCanvasAndTakesTheCurrentPlane) {
  doc->modified = 0;
  doc->curPlane = 10;
  g_CanvUndo.CanvUndoSave(doc.get(), -1, 0);
  EXPECT_EQ(doc->modified, 0);
  g_CanvUndo.CanvUndoSave(doc.get(), -1, 1);
  EXPECT_EQ(doc->modified, 1);
  EXPECT_EQ(History(doc.get()), (std::vector<int>{10, 10}));
  // A plane that does not exist records nothing.
  EXPECT_EQ(g_CanvUndo.CanvUndoSave(doc.get(), 11, 0), 1);
  EXPECT_EQ(g_CanvUndo.CanvUndoSave(doc.get(), 5000, 0), 1);
  EXPECT_EQ(doc->undoCount, 2);
}

TEST_F(UndoTest, ResetEmptiesTheHistoryAndTheNextRecordIsEntryZero) {
  EditBase(10);
  EditMask(20);
  g_CanvUndo.CanvUndoReset(doc.get());
  EXPECT_EQ(doc->undoCount, 0);
  Undo();
  EXPECT_EQ(BaseBlue(), 10);
  EditMask(40);
  EXPECT_EQ(History(doc.get()), (std::vector<int>{10}));
}

TEST_F(UndoTest, StepsRunUnderTheHistoryLock) {
  AppHistoryLockDelete();
  EditBase(10);
  Undo();  // makes the lock when start-up did not
  ASSERT_NE(g_AppState.historyLock, nullptr);
  EXPECT_EQ(BaseBlue(), 255);
  // The lock is free again after the step: another thread can take it.
  bool taken = false;
  std::thread other([&] {
    taken = g_AppState.historyLock->TryEnter();
    if (taken) g_AppState.historyLock->Leave();
  });
  other.join();
  EXPECT_TRUE(taken);
}
