// The pen-size and canvas-size list editors, their size input, and the
// number-list editor.
#include <cstdio>

#include "core/model/app_state.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/size_list_calc.h"
#include "frame/dialogs/spare_dlgs.h"
#include "res/ids.h"

namespace {

// ---- Size input ---------------------------------------------------------------

struct SizeInput {
  int width, height;
  // Upper limit for both fields: 30000 for a canvas, 100 for a pen. The lower limit is 1 for
  // either kind.
  int max;
};

INT_PTR CALLBACK AddSizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The run data is the SizeInput on the stack of ShowAddSizeDlg. It stays valid because that
  // function waits in DlgRun until the dialog has ended.
  SizeInput* in = DlgRunData<SizeInput>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
  }
  // Has to come before the field table, which reads in->max and takes the addresses of in->width
  // and in->height. A message without run data goes to the default handling.
  if (!in) return FALSE;
  // The table is rebuilt for each message, but its pointers lead to the same SizeInput, so an edit
  // made in one message is still there in the next.
  const DlgIntField fields[] = {{IDC_SIZE_WIDTH, 0, &in->width, 1, in->max},
                                {IDC_SIZE_HEIGHT, 0, &in->height, 1, in->max}};
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      DlgIntFieldsShow(dialog, fields, 2);
      return TRUE;
    case WM_COMMAND:
      // The field handler sees each command first; only a command it does not take is tested for
      // OK.
      if (!DlgIntFieldsChange(dialog, fields, 2, LOWORD(wParam), HIWORD(wParam)) && LOWORD(wParam) == IDOK)
        EndDialog(dialog, 1);
      return TRUE;
  }
  return FALSE;
}

// ---- Size lists -----------------------------------------------------------------

struct SizeList {
  const char* templateName;
  // Parallel arrays that belong to the application state: entry i is widths[i] by heights[i]. The
  // struct only points at them, so additions and removals change the state at once, with no step
  // that takes them back on Cancel.
  int32_t* widths;
  int32_t* heights;
  int addId, deleteId;
  int canvas;      // which size input asks for a new entry
  int* selection;  // kept for the run
};

int g_penSelection = 0;
int g_canvSelection = 0;

// Rebuilds the whole list box from the arrays. A row number is later used directly as an array
// index, so rows have to stay in array order.
void FillSizeList(HWND dialog, const SizeList* list) {
  HWND box = GetDlgItem(dialog, IDC_LIST);
  SendMessageA(box, LB_RESETCONTENT, 0, 0);
  // The entry count is derived from the widths alone; the heights have to be kept in step with
  // them.
  for (int i = 0, n = SizeListCount(list->widths); i < n; ++i) {
    char text[48];
    std::snprintf(text, sizeof(text), "%d x %d", list->widths[i], list->heights[i]);
    SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // The box was just emptied, so a remembered index past the last entry leaves no row selected.
  SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(*list->selection), 0);
}

void AddToList(HWND dialog, const SizeList* list) {
  int width = 1, height = 1;
  // Anything but 1 means no size was confirmed, and the list stays untouched.
  if (ShowAddSizeDlg(dialog, list->canvas, &width, &height) != 1) return;
  if (!SizeListInsert(list->widths, list->heights, width, height))
    ShowMsgBox(dialog, LoadStr(IDS_LIST_FULL), kAppTitle, kMsgOk);
  // Runs after a failed insert too; the box then shows the unchanged arrays. The remembered index
  // is not moved to the new entry, so an insertion before it leaves a different size selected.
  FillSizeList(dialog, list);
}

void DeleteFromList(HWND dialog, const SizeList* list) {
  const LRESULT chosen = SendDlgItemMessageA(dialog, IDC_LIST, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives a negative value when no row is selected. Leaving here avoids both the
  // question and an invalid array index.
  if (chosen < 0) return;
  if (ShowMsgBox(dialog, LoadStr(IDS_ASK_REMOVE), kAppTitle, kMsgYesNo) != IDYES) return;
  SizeListDelete(list->widths, list->heights, static_cast<int>(chosen));
  // The remembered index is kept. With rows 0, 1 and 2 and row 1 removed, the former row 2 moves
  // up to 1 and becomes the selected one.
  FillSizeList(dialog, list);
}

INT_PTR CALLBACK SizeListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // One procedure serves both the pen and the canvas list; the arrays, button ids and remembered
  // selection all come from this struct.
  const SizeList* list = DlgRunData<SizeList>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    FillSizeList(dialog, list);
    return TRUE;
  }
  if (!list) return FALSE;
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDC_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
    const LRESULT chosen = SendDlgItemMessageA(dialog, IDC_LIST, LB_GETCURSEL, 0, 0);
    // Stored through the pointer into a global, so the next opening of the same list starts on
    // this row, however the dialog ends.
    if (chosen >= 0) *list->selection = static_cast<int>(chosen);
  } else if (id == list->addId) {
    AddToList(dialog, list);
  } else if (id == list->deleteId) {
    DeleteFromList(dialog, list);
  } else if (id == IDOK) {
    EndDialog(dialog, 1);
  }
  return TRUE;
}

// ---- Number list ------------------------------------------------------------------

struct NumberList {
  int column;
  // Starts at 0 for each opening and is changed only by a removal, which sets it to the removed
  // row.
  int selection;
};

void FillNumberList(HWND dialog, const NumberList* list) {
  HWND box = GetDlgItem(dialog, IDC_LIST);
  SendMessageA(box, LB_RESETCONTENT, 0, 0);
  // Rows follow the table's order within one column, so the row number can be passed to
  // NumberColumnDelete as it is.
  for (int i = 0, n = NumberColumnCount(g_AppState.numberTable, list->column); i < n; ++i) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", g_AppState.numberTable[i][list->column]);
    SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(list->selection), 0);
}

INT_PTR CALLBACK NumberListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  NumberList* list = DlgRunData<NumberList>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    FillNumberList(dialog, list);
    return TRUE;
  }
  if (!list) return FALSE;
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDC_LIST_BUTTON2: {
      const LRESULT chosen = SendDlgItemMessageA(dialog, IDC_LIST, LB_GETCURSEL, 0, 0);
      // The test for no selection comes first, so the question is asked only when there is an
      // entry to remove.
      if (chosen < 0 || ShowMsgBox(dialog, LoadStr(IDS_ASK_REMOVE), kAppTitle, kMsgYesNo) != IDYES) break;
      NumberColumnDelete(g_AppState.numberTable, list->column, static_cast<int>(chosen));
      // The entry that follows the removed one takes over its row and is selected by the refill:
      // after removing row 2 of five, the former row 3 is selected.
      list->selection = static_cast<int>(chosen);
      FillNumberList(dialog, list);
      break;
    }
    case IDOK:
      EndDialog(dialog, 1);
      break;
    default:
      break;
  }
  return TRUE;
}

}  // namespace

int ShowAddSizeDlg(HWND owner, int canvas, int* width, int* height) {
  SizeInput in = {1, 1, canvas ? 30000 : 100};
  // On any result but 1 the caller's width and height keep their values, since the dialog edits
  // only the local copy.
  if (DlgRun(canvas ? IDD_ADD_CANV : IDD_ADD_PEN, owner, AddSizeProc, reinterpret_cast<LPARAM>(&in)) != 1) return 0;
  *width = in.width;
  *height = in.height;
  return 1;
}

int ShowPenListDlg(HWND owner) {
  // Add is button 2 and delete is button 1 here, the reverse of the canvas list. The ids have to
  // match the template, or the two actions change places.
  const SizeList list = {IDD_PEN_LIST, g_AppState.penSizeWidths, g_AppState.penSizeHeights, IDC_LIST_BUTTON2,
                         IDC_LIST_BUTTON1, 0, &g_penSelection};
  return DlgRun(IDD_PEN_LIST, owner, SizeListProc, reinterpret_cast<LPARAM>(&list)) == 1 ? 1 : 0;
}

int ShowCanvListDlg(HWND owner) {
  const SizeList list = {IDD_CANV_LIST, g_AppState.canvSizeWidths, g_AppState.canvSizeHeights, IDC_LIST_BUTTON1,
                         IDC_LIST_BUTTON2, 1, &g_canvSelection};
  return DlgRun(IDD_CANV_LIST, owner, SizeListProc, reinterpret_cast<LPARAM>(&list)) == 1 ? 1 : 0;
}

int ShowNumberListDlg(HWND owner, int column) {
  // Every column other than 1 is taken as 0, so the table is never indexed outside its first two
  // columns.
  NumberList list = {column == 1 ? 1 : 0, 0};
  return DlgRun(IDD_NUMBER_LIST, owner, NumberListProc, reinterpret_cast<LPARAM>(&list)) == 1 ? 1 : 0;
}
