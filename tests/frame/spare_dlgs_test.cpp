// The dialogs that no command opens, each through its opener: what it
// shows, what its controls set, and what OK and Cancel give back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/dialogs/spare_dlgs.h"
#include "res/ids.h"
#include "tests/frame/canvas_frame.h"
#include "tests/rig/dialog_driver.h"

namespace {

using dlgdrv::ClickNow;
using dlgdrv::PressButton;
using dlgdrv::RunDialog;
using dlgdrv::Type;

std::string Text(HWND dialog, int id) { return dlgdrv::WindowText(GetDlgItem(dialog, id)); }

// Empties the calling thread's queue without blocking: PeekMessageA returns 0 as soon as nothing
// is left, which ends the loop.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Answers the program's message box that appears next; its lines.
std::vector<std::string> AnswerBox(int button) {
  // If no box turns up, the result is empty, so a caller that compares the lines fails there.
  HWND box = dlgdrv::FindWindowOfProcess("#32770", "Lumivo");
  if (!box) return {};
  // The lines are read before the press, since the list goes away with the box. Waiting until the
  // box is gone keeps a later search by caption from meeting it again.
  std::vector<std::string> lines = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
  PressButton(box, button);
  dlgdrv::WaitGone(box);
  return lines;
}

// Selects an item as a user's click would. LB_SETCURSEL alone sends the parent no LBN_SELCHANGE,
// so the notification is sent by hand in its usual form: control id in the low word, code in the
// high word, list handle in lParam.
void SelectListItem(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

TEST(SpareNotices, TheMemoryNoticeShowsUntilItIsSuppressed) {
  g_EnvData.noticeFlag = 0;
  std::vector<std::string> lines;
  // RunDialog takes the caption to look for, the driver that works the open dialog and the opener,
  // whose return value it hands back. The driver copies the lines out because the list no longer
  // exists once RunDialog returns.
  EXPECT_EQ(RunDialog("ご注意",
                      [&](HWND d) {
                        lines = dlgdrv::ListBoxItems(d, IDC_LIST);
                        ClickNow(d, IDC_NOTICE_CHECK);
                        PressButton(d, IDOK);
                      },
                      [] { return ShowMemNoticeDlg(nullptr); }),
            1);
  EXPECT_EQ(lines, (std::vector<std::string>{"このプログラムはハードディスクを仮想メモリとして使用します。",
                                             "ディスクの断片化が進むと、処理が遅くなります。",
                                             "定期的にデフラグを行ってください。"}));
  EXPECT_EQ(g_EnvData.noticeFlag, 1);
  // Called without a driver: the flag is 1 from the ticked box above, and the 1 returned has to
  // come without anyone pressing OK.
  EXPECT_EQ(ShowMemNoticeDlg(nullptr), 1) << "a suppressed notice shows nothing";
  // With the flag back at 0 the notice opens again. Closing it gives 2 instead of the 1 of OK, and
  // the flag stays 0 because the box was not ticked.
  g_EnvData.noticeFlag = 0;
  EXPECT_EQ(RunDialog("ご注意", [](HWND d) { dlgdrv::PressClose(d); }, [] { return ShowMemNoticeDlg(nullptr); }), 2);
  EXPECT_EQ(g_EnvData.noticeFlag, 0);
}

TEST(SpareNotices, TheSaveWarningTogglesItsFlagAndStays) {
  g_EnvData.questionCheck = 0;
  std::vector<std::string> lines;
  int flagAfterToggle = -1;
  EXPECT_EQ(RunDialog("ファイル保存",
                      [&](HWND d) {
                        lines = dlgdrv::ListBoxItems(d, IDC_LIST);
                        // IDCANCEL does not end this dialog, it flips the flag from 0 to 1.
                        // SendMessageA returns after the command has been handled, so the flag can
                        // be read on the next line, and the dialog is still there to take IDYES.
                        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
                        flagAfterToggle = g_EnvData.questionCheck;
                        PressButton(d, IDYES);
                      },
                      [] { return ShowSaveWarningDlg(nullptr); }),
            IDYES);
  EXPECT_EQ(lines, (std::vector<std::string>{"LMV形式以外では、透明度やレイヤー情報などの", "完全な情報は保存されません。",
                                              "この形式で保存しますか？"}));
  EXPECT_EQ(flagAfterToggle, 1);
  EXPECT_EQ(RunDialog("ファイル保存", [](HWND d) { PressButton(d, IDNO); }, [] { return ShowSaveWarningDlg(nullptr); }),
            IDNO);
  // The settings are global and outlive the test, so the flag is put back to 0.
  g_EnvData.questionCheck = 0;
}

// Fixture for the pen and canvas size lists. Both live in global tables, so each test starts from
// the same content: every slot set here is empty except one pen size.
class SizeListDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 55; ++i) {
      // -1 in width and height marks an empty slot; the lists show no line for it.
      g_AppState.penSizeWidths[i] = g_AppState.penSizeHeights[i] = -1;
      g_AppState.canvSizeWidths[i] = g_AppState.canvSizeHeights[i] = -1;
    }
    g_AppState.penSizeWidths[0] = 8, g_AppState.penSizeHeights[0] = 8;
  }
  // Adds a size through the list's add button and its size input.
  static void Add(HWND list, int addId, const char* caption, const char* w, const char* h) {
    PressButton(list, addId);
    HWND input = dlgdrv::FindWindowOfProcess("#32770", caption);
    // ASSERT_NE needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it.
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(Text(input, IDC_SIZE_WIDTH), "1") << "every opening starts at 1";
    Type(input, IDC_SIZE_WIDTH, w);
    Type(input, IDC_SIZE_HEIGHT, h);
    PressButton(input, IDOK);
    // Waiting here keeps the caller from reading the list while the size input is still open.
    dlgdrv::WaitGone(input);
  }
};

TEST_F(SizeListDialogs, PenSizesAreAddedInOrderAndRemovedAfterTheQuestion) {
  std::vector<std::string> afterAdd, question, afterDelete;
  EXPECT_EQ(RunDialog("ブラシサイズリストの編集",
                      [&](HWND d) {
                        Add(d, IDC_LIST_BUTTON2, "ペン先サイズ", "3", "500");  // 500 is beyond a pen: 100
                        afterAdd = dlgdrv::ListBoxItems(d, IDC_LIST);
                        // The list is kept in order of size, not of entry: 3 x 100 was added last
                        // but stands at index 0, so index 1 is the 8 x 8 from SetUp.
                        SelectListItem(d, IDC_LIST, 1);
                        PressButton(d, IDC_LIST_BUTTON1);
                        question = AnswerBox(IDYES);
                        afterDelete = dlgdrv::ListBoxItems(d, IDC_LIST);
                        PressButton(d, IDOK);
                      },
                      [] { return ShowPenListDlg(nullptr); }),
            1);
  EXPECT_EQ(afterAdd, (std::vector<std::string>{"3 x 100", "8 x 8"}));
  EXPECT_EQ(question, (std::vector<std::string>{"リストから削除してよろしいですか？"}));
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"3 x 100"}));
  // Two sizes filled slots 0 and 1; after the removal slot 1 is empty again, so the table itself
  // changed and not just the list box.
  EXPECT_EQ(g_AppState.penSizeWidths[1], -1);
}

TEST_F(SizeListDialogs, AFullCanvasListSaysSo) {
  // Fills slots 0 to 45 with 10 x 10 up to 55 x 55. The list counts as full at 46 entries,
  // although SetUp clears 55 slots.
  for (int i = 0; i < 46; ++i) g_AppState.canvSizeWidths[i] = g_AppState.canvSizeHeights[i] = 10 + i;
  std::vector<std::string> message;
  size_t count = 0;
  RunDialog("キャンバスサイズリストの編集",
            [&](HWND d) {
              // IDC_LIST_BUTTON1 adds in this dialog, while in the pen list the same id removes
              // and IDC_LIST_BUTTON2 adds.
              PressButton(d, IDC_LIST_BUTTON1);
              HWND input = dlgdrv::FindWindowOfProcess("#32770", "キャンバスサイズ");
              ASSERT_NE(input, nullptr);
              Type(input, IDC_SIZE_WIDTH, "40000");
              PressButton(input, IDOK);
              // The full list is reported only after OK in the size input, not when the add button
              // is pressed. The count taken afterwards shows that the refused size left all 46
              // entries in place.
              message = AnswerBox(IDOK);
              count = dlgdrv::ListBoxItems(d, IDC_LIST).size();
              PressButton(d, IDOK);
            },
            [] { return ShowCanvListDlg(nullptr); });
  EXPECT_EQ(message, (std::vector<std::string>{"これ以上追加できません。"}));
  EXPECT_EQ(count, 46u);
  int w = 0, h = 0;
  // The same input opened directly. The argument 1 gives it the canvas caption and limit, so 40000
  // comes back as 30000, where a pen size stops at 100. The height is not typed and keeps its
  // starting 1.
  EXPECT_EQ(RunDialog("キャンバスサイズ", [](HWND d) { Type(d, IDC_SIZE_WIDTH, "40000"); PressButton(d, IDOK); },
                      [&] { return ShowAddSizeDlg(nullptr, 1, &w, &h); }),
            1);
  EXPECT_EQ(w, 30000);
  EXPECT_EQ(h, 1);
}

TEST(SpareLists, TheNumberListShowsAndRemovesOneColumn) {
  // Both columns are emptied, then only column 1 gets 5, 10 and 15. A dialog that read column 0
  // would find nothing but -1. The loop variable must be a reference, or the table would stay as
  // it was.
  for (auto& pair : g_AppState.numberTable) pair[0] = pair[1] = -1;
  for (int i = 0; i < 3; ++i) g_AppState.numberTable[i][1] = 5 * (i + 1);
  std::vector<std::string> shown, after;
  EXPECT_EQ(RunDialog("リストの編集",
                      [&](HWND d) {
                        shown = dlgdrv::ListBoxItems(d, IDC_LIST);
                        SelectListItem(d, IDC_LIST, 0);
                        PressButton(d, IDC_LIST_BUTTON2);
                        // The question's text is not checked here, but it must be answered before
                        // the list is read: the removal waits for the yes.
                        AnswerBox(IDYES);
                        after = dlgdrv::ListBoxItems(d, IDC_LIST);
                        PressButton(d, IDOK);
                      },
                      [] { return ShowNumberListDlg(nullptr, 1); }),
            1);
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "10", "15"}));
  EXPECT_EQ(after, (std::vector<std::string>{"10", "15"}));
}

TEST(SpareValues, NumberFieldsAreClampedAndComeBackOnOkOnly) {
  // One row for each run. The lambdas capture nothing, so they convert to the plain function
  // pointer in show, with the limits -10 and 10 written into the call. Traced: 700 is cut to 500,
  // -40 is raised to -10 and 99 is cut to 10, while Cancel after typing 7 leaves the 100 it
  // started with.
  struct Case {
    const char* caption;
    const char* typed;
    bool ok;
    int start, want, result;
    int (*show)(int*);
  } cases[] = {
      {"サイズ変更", "700", true, 100, 500, 1, [](int* v) { return ShowPenScaleDlg(nullptr, v); }},
      {"サイズ変更", "7", false, 100, 100, 0, [](int* v) { return ShowPenScaleDlg(nullptr, v); }},
      {"数値の入力", "-40", true, 5, -10, 1, [](int* v) { return ShowNumberDlg(nullptr, v, -10, 10); }},
      {"数値の入力", "99", true, 5, 10, 1, [](int* v) { return ShowNumberDlg(nullptr, v, -10, 10); }},
  };
  for (const Case& c : cases) {
    int value = c.start;
    const int result = RunDialog(c.caption,
                                 [&](HWND d) {
                                   Type(d, IDC_INPUT_EDIT, c.typed);
                                   PressButton(d, c.ok ? IDOK : IDCANCEL);
                                 },
                                 [&] { return c.show(&value); });
    EXPECT_EQ(result, c.result) << c.caption << " " << c.typed;
    EXPECT_EQ(value, c.want) << c.caption << " " << c.typed;
  }
  // Starts away from 100 so that the reset button has something to change; its value still comes
  // back through OK.
  int percent = 300;
  RunDialog("サイズ変更", [](HWND d) { PressButton(d, IDC_PENSCALE_RESET); PressButton(d, IDOK); },
            [&] { return ShowPenScaleDlg(nullptr, &percent); });
  EXPECT_EQ(percent, 100);
}

TEST(SpareValues, TheSelectionHistoryCountAndCancelOfEverySetting) {
  g_EnvData.selHistLimit = 20;
  g_EnvData.noticeFlag = 0;
  EXPECT_EQ(RunDialog("選択領域の設定", [](HWND d) { Type(d, IDC_INPUT_EDIT, "2000"); PressButton(d, IDOK); },
                      [] { return ShowSelHistoryDlg(nullptr); }),
            1);
  EXPECT_EQ(g_EnvData.selHistLimit, 1000);
  // Taken after the first run, so it holds the limit 1000 and noticeFlag 0.
  const EnvData before = g_EnvData;
  EXPECT_EQ(RunDialog("選択領域の設定",
                      [](HWND d) {
                        Type(d, IDC_INPUT_EDIT, "7");
                        g_EnvData.noticeFlag = 1;  // any other setting changed meanwhile
                        PressButton(d, IDCANCEL);
                      },
                      [] { return ShowSelHistoryDlg(nullptr); }),
            0);
  // Cancel restores the settings as a whole, not just the limit: noticeFlag, set to 1 while the
  // dialog was open, is back at 0. Comparing the bytes covers the fields that are not named here.
  EXPECT_EQ(std::memcmp(&before, &g_EnvData, sizeof(before)), 0);
}

TEST(SpareChoices, ChoicesPersistAndCancelGivesMinusOne) {
  // The result is the chosen button's distance from the first id, here 1. Cancel must therefore
  // give -1, because 0 would mean the first choice.
  EXPECT_EQ(RunDialog("連続直線", [](HWND d) { ClickNow(d, IDC_LINE_MODE_FIRST + 1); PressButton(d, IDOK); },
                      [] { return ShowLineModeDlg(nullptr); }),
            1);
  bool splineChecked = false;
  EXPECT_EQ(RunDialog("連続直線",
                      [&](HWND d) {
                        // Read on opening, before anything is clicked: the choice confirmed in the
                        // previous run is already checked.
                        splineChecked = dlgdrv::Checked(d, IDC_LINE_MODE_FIRST + 1);
                        PressButton(d, IDCANCEL);
                      },
                      [] { return ShowLineModeDlg(nullptr); }),
            -1);
  EXPECT_TRUE(splineChecked);
  int alpha = -1;
  EXPECT_EQ(RunDialog("レイヤーの結合",
                      [](HWND d) {
                        ClickNow(d, IDC_MERGE_TARGET + 2);
                        ClickNow(d, IDC_MERGE_ALPHA + 1);
                        PressButton(d, IDOK);
                      },
                      [&] { return ShowLayerMergeDlg(nullptr, &alpha); }),
            2);
  EXPECT_EQ(alpha, 1);
  // Reset so that the 2 checked below can only come from this run, which is closed without OK. A
  // caller has to go by the result, not by whether alpha changed.
  alpha = -1;
  EXPECT_EQ(RunDialog("レイヤーの結合", [](HWND d) { ClickNow(d, IDC_MERGE_ALPHA + 2); dlgdrv::PressClose(d); },
                      [&] { return ShowLayerMergeDlg(nullptr, &alpha); }),
            -1);
  EXPECT_EQ(alpha, 2) << "the transparency handling is written in every case";
  // A colour button ends the dialog by itself, so no OK follows. The result is 1 for any such end
  // shown here, not the button's offset 3; the colour is handed over in g_EnvData.colorDlgRgb.
  EXPECT_EQ(RunDialog("透明部の色", [](HWND d) { PressButton(d, IDC_BGCOLOR_FIRST + 3); },
                      [] { return ShowBgColorDlg(nullptr); }),
            1);
  EXPECT_EQ(g_EnvData.colorDlgRgb[0], 255);
  EXPECT_EQ(g_EnvData.colorDlgRgb[1], 255);
  EXPECT_EQ(g_EnvData.colorDlgRgb[2], 0);
}

// Fixture with a 60 x 40 canvas that has a second layer of 30 x 20 with two added planes, so the
// dialogs have layers and planes to list.
class SpareCanvasDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    window = canvtest::NewBlankCanvas(60, 40);
    ASSERT_NE(window, nullptr);
    Drain();
    canvas = canvtest::RecordOf(window);
    // LayerAdd answers with a plane index; dividing by kPlanesPerLayer gives the layer number, and
    // PlaneAdd below needs it multiplied back. Layer 0 belongs to the new canvas, so a result of 0
    // or less means that nothing was added.
    layer = LayerAdd(canvas, 0, 0, 30, 20) / kPlanesPerLayer;
    ASSERT_GT(layer, 0);
    ASSERT_GE(PlaneAdd(canvas, layer * kPlanesPerLayer, 1, 0), 0);
    ASSERT_GE(PlaneAdd(canvas, layer * kPlanesPerLayer, 0, 128), 0);
  }
  // As a member the frame is built before SetUp opens a canvas in it, and it lasts until the test
  // is over.
  canvtest::CanvasFrame frame;
  HWND window = nullptr;
  CanvData* canvas = nullptr;
  int layer = 0;
};

TEST_F(SpareCanvasDialogs, RotatedCopyGivesTheAngleOfTheChosenKind) {
  struct Case {
    int kind;
    const char* typed;
    int angle;
  } cases[] = {{3, "30", 30}, {0, nullptr, 90}, {1, nullptr, 270}, {2, nullptr, 180}, {3, "400", 359}};
  for (const Case& c : cases) {
    int angle = -1;
    bool angleEnabled = false;
    const int result = RunDialog("回転して複製",
                                 [&](HWND d) {
                                   ClickNow(d, IDC_ROTATE_KIND + c.kind);
                                   // Read after the click, because the chosen kind decides it: the
                                   // field is enabled for kind 3 alone.
                                   angleEnabled = dlgdrv::Enabled(d, IDC_ROTATE_ANGLE);
                                   if (c.typed) Type(d, IDC_ROTATE_ANGLE, c.typed);
                                   Sleep(250);  // the preview's tick
                                   PressButton(d, IDOK);
                                 },
                                 [&] { return ShowRotateDlg(nullptr, &angle); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(angle, c.angle) << c.kind;
    EXPECT_EQ(angleEnabled, c.kind == 3);
  }
}

TEST_F(SpareCanvasDialogs, RotatedCopyOfAOneRowCanvas) {
  HWND thin = canvtest::NewBlankCanvas(50, 1);
  ASSERT_NE(thin, nullptr);
  Drain();
  // ShowRotateDlg is not told which canvas to use, so the 50 x 1 one is made the active child
  // first. The short sleep in the driver lets the preview work on a picture of a single row.
  SendMessageA(g_hMdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(thin), 0);
  int angle = 0;
  EXPECT_EQ(RunDialog("回転して複製", [](HWND d) { Sleep(100); PressButton(d, IDCANCEL); },
                      [&] { return ShowRotateDlg(nullptr, &angle); }),
            0);
  EXPECT_EQ(angle, 0);
}

TEST_F(SpareCanvasDialogs, LayerAddSizesWithinTheCanvas) {
  int w = 5, h = 5;
  bool freeOffAtFull = false;
  const int result = RunDialog("レイヤー追加",
                               [&](HWND d) {
                                 ClickNow(d, IDC_LADD_FULL);
                                 // The full size switches the width field off, so the free size
                                 // has to be clicked before anything is typed. Of the typed values
                                 // 500 is cut to the canvas width 60, and 7 fits and stays.
                                 freeOffAtFull = !dlgdrv::Enabled(d, IDC_LADD_WIDTH);
                                 ClickNow(d, IDC_LADD_FREE);
                                 Type(d, IDC_LADD_WIDTH, "500");
                                 Type(d, IDC_LADD_HEIGHT, "7");
                                 PressButton(d, IDOK);
                               },
                               [&] { return ShowLayerAddDlg(nullptr, canvas, &w, &h); });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(freeOffAtFull);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 7);
  w = h = 3;
  EXPECT_EQ(RunDialog("レイヤー追加", [](HWND d) { ClickNow(d, IDC_LADD_FULL); PressButton(d, IDCANCEL); },
                      [&] { return ShowLayerAddDlg(nullptr, canvas, &w, &h); }),
            0);
  EXPECT_EQ(w, 60) << "the size is written back in every case";
  EXPECT_EQ(h, 40);
}

TEST_F(SpareCanvasDialogs, PlaneListsNameTheLayersPlanes) {
  // The dialog gets no layer number; the current plane tells it whose planes to list.
  canvas->curPlane = layer * kPlanesPerLayer;
  std::vector<std::string> planes;
  EXPECT_EQ(RunDialog("プレーン選択",
                      [&](HWND d) {
                        planes = dlgdrv::ListBoxItems(d, IDC_LIST);
                        // No LBN_SELCHANGE is sent here: the dialog takes the selection when OK is
                        // pressed, and the index 3 is the result.
                        SendDlgItemMessageA(d, IDC_LIST, LB_SETCURSEL, 3, 0);
                        PressButton(d, IDOK);
                      },
                      [&] { return ShowPlaneChoiceDlg(nullptr, canvas, 0); }),
            3);
  EXPECT_EQ(planes, (std::vector<std::string>{"画像", "透明色", "アルファ1", "アルファ2"}));
  // Cancel gives back the plane that was passed in, 1, and no separate cancel value.
  EXPECT_EQ(RunDialog("プレーン選択", [](HWND d) { PressButton(d, IDCANCEL); },
                      [&] { return ShowPlaneChoiceDlg(nullptr, canvas, 1); }),
            1);

  std::vector<std::string> masks;
  std::string caption;
  EXPECT_EQ(RunDialog("透過色の結合",
                      [&](HWND d) {
                        masks = dlgdrv::ListBoxItems(d, IDC_LIST);
                        HWND list = GetDlgItem(d, IDC_LIST);
                        // LB_SETSEL belongs to multiple selection lists and adds to what is
                        // selected. One notification after both calls is enough for the caption to
                        // name both indices, each followed by a space.
                        SendMessageA(list, LB_SETSEL, TRUE, 0);
                        SendMessageA(list, LB_SETSEL, TRUE, 1);
                        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
                        caption = dlgdrv::WindowText(d);
                        PressButton(d, IDOK);
                      },
                      [&] { return ShowFixAlphaDlg(nullptr, canvas, layer); }),
            1);
  EXPECT_EQ(masks, (std::vector<std::string>{"アルファ1", "アルファ2"}));
  EXPECT_EQ(caption, "0 1 ");
}

TEST_F(SpareCanvasDialogs, LayerChoiceGivesTheLayerAndPlane) {
  // Traced: with layerIn -2 and no click the layer stays -2, and IDC_LSEL_CURRENT turns it into
  // -1. IDC_LSEL_CHOSEN takes layer and plane from the lists, so picks 1 and 2 come back as they
  // are. With chosenOnly set the lists are on from the start and no button needs a click.
  struct Case {
    int layerIn, chosenOnly;
    int clicked;  // radio id, 0 for none
    int pickLayer, pickPlane;
    int layerOut, planeOut;
    bool firstTwoShown;
  } cases[] = {
      {-2, 0, 0, -1, -1, -2, 0, true},
      {-2, 0, IDC_LSEL_CURRENT, -1, -1, -1, 0, true},
      {-2, 0, IDC_LSEL_CHOSEN, 1, 2, 1, 2, true},
      {0, 1, 0, 1, 3, 1, 3, false},
  };
  for (const Case& c : cases) {
    canvas->curPlane = 0;
    int l = c.layerIn, p = 0;
    bool shown = false, listsOn = false;
    const int result = RunDialog("レイヤー選択",
                                 [&](HWND d) {
                                   shown = IsWindowVisible(GetDlgItem(d, IDC_LSEL_SEEN)) != 0;
                                   if (c.clicked) ClickNow(d, c.clicked);
                                   // Read after the click and before the picks: the lists are
                                   // enabled exactly in the cases whose result is a real layer, 0
                                   // or more.
                                   listsOn = dlgdrv::Enabled(d, IDC_LSEL_LAYERS);
                                   if (c.pickLayer >= 0) SelectListItem(d, IDC_LSEL_LAYERS, c.pickLayer);
                                   if (c.pickPlane >= 0) SelectListItem(d, IDC_LSEL_PLANES, c.pickPlane);
                                   PressButton(d, IDOK);
                                 },
                                 [&] { return ShowLayerChoiceDlg(nullptr, canvas, &l, &p, c.chosenOnly); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(l, c.layerOut) << c.layerIn << " " << c.clicked;
    EXPECT_EQ(p, c.planeOut) << c.layerIn << " " << c.clicked;
    EXPECT_EQ(shown, c.firstTwoShown);
    EXPECT_EQ(listsOn, c.layerOut >= 0);
  }
}

}  // namespace
