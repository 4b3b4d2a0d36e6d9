// twain_32.dll: the source manager. It keeps the application's session
// (closed, open), lists its one source, lets the user choose it, opens and
// closes it and hands every triplet meant for the source to the source.
#include <windows.h>

#include <cstring>

#include "io/scan/twain_abi.h"
#include "plugins/twain/chart_source.h"
#include "plugins/twain/chart_ui.h"
#include "plugins/twain/twain_res.h"

namespace {

// The Id the manager gives the chart source when it is opened.
constexpr TW_UINT32 kChartSourceId = 1;

struct Manager {
  int open;              // the application opened the manager
  TW_IDENTITY app;       // whose session it is
  HWND parent;
  int listed;            // GETFIRST was answered: GETNEXT ends the list
  TW_UINT16 condition;
};
Manager g_manager;

TW_UINT16 Fail(TW_UINT16 condition) {
  g_manager.condition = condition;
  return TWRC_FAILURE;
}

// 1 when the identity names the chart source (by product name, or by the
// Id the manager gave it).
bool NamesChart(const TW_IDENTITY& id) {
  TW_IDENTITY chart;
  ChartSourceIdentity(&chart);
  if (id.Id == kChartSourceId) return true;
  return strncmp(id.ProductName, chart.ProductName, sizeof(TW_STR32)) == 0 || id.ProductName[0] == 0;
}

void Identity(TW_IDENTITY* id) {
  ChartSourceIdentity(id);
  id->Id = kChartSourceId;
}

INT_PTR CALLBACK SelectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      TW_IDENTITY chart;
      ChartSourceIdentity(&chart);
      SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(chart.ProductName));
      SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ||
          (LOWORD(wParam) == IDC_SELECT_LIST && HIWORD(wParam) == LBN_DBLCLK)) {
        const LRESULT chosen = SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_GETCURSEL, 0, 0);
        EndDialog(dialog, LOWORD(wParam) != IDCANCEL && chosen == 0 ? 1 : 0);
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

TW_UINT16 ManagerEntry(TW_IDENTITY* origin, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  if (dat == DAT_PARENT) {
    if (msg == MSG_OPENDSM) {
      if (g_manager.open) return Fail(TWCC_SEQERROR);
      if (!data) return Fail(TWCC_BADVALUE);
      g_manager = Manager{};
      g_manager.open = 1;
      g_manager.app = *origin;
      g_manager.parent = *static_cast<HWND*>(data);
      return TWRC_SUCCESS;
    }
    if (msg == MSG_CLOSEDSM) {
      // The application closes its source first.
      if (!g_manager.open || ChartSourceState() != 0) return Fail(TWCC_SEQERROR);
      g_manager.open = 0;
      return TWRC_SUCCESS;
    }
    return Fail(TWCC_BADPROTOCOL);
  }
  if (!g_manager.open) return Fail(TWCC_SEQERROR);
  if (dat == DAT_STATUS) {
    if (!data) return Fail(TWCC_BADVALUE);
    auto* status = static_cast<TW_STATUS*>(data);
    status->ConditionCode = g_manager.condition;
    g_manager.condition = TWCC_SUCCESS;
    return TWRC_SUCCESS;
  }
  if (dat != DAT_IDENTITY || !data) return Fail(TWCC_BADPROTOCOL);
  auto* id = static_cast<TW_IDENTITY*>(data);
  switch (msg) {
    case MSG_GETFIRST:
      Identity(id);
      g_manager.listed = 1;
      return TWRC_SUCCESS;
    case MSG_GETNEXT:
      g_manager.listed = 0;
      return TWRC_ENDOFLIST;
    case MSG_GETDEFAULT:
      Identity(id);
      return TWRC_SUCCESS;
    case MSG_USERSELECT: {
      HINSTANCE module = ChartModule();
      // modal loop: inside the host's command (the File menu's source choice, or the capture dialog's button)
      const INT_PTR chosen = DialogBoxParamA(module, IDD_SELECT, g_manager.parent, SelectProc, 0);
      if (chosen != 1) return TWRC_CANCEL;
      Identity(id);
      return TWRC_SUCCESS;
    }
    case MSG_OPENDS:
      if (!NamesChart(*id)) return Fail(TWCC_NODS);
      if (ChartSourceOpen(*origin, kChartSourceId) != TWRC_SUCCESS) return Fail(TWCC_SEQERROR);
      Identity(id);
      return TWRC_SUCCESS;
    case MSG_CLOSEDS:
      if (id->Id != kChartSourceId) return Fail(TWCC_BADDEST);
      if (ChartSourceClose() != TWRC_SUCCESS) return Fail(TWCC_SEQERROR);
      return TWRC_SUCCESS;
    default:
      return Fail(TWCC_BADPROTOCOL);
  }
}

}  // namespace

extern "C" TW_UINT16 TW_CALL DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 group,
                                                             TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  if (!origin) return Fail(TWCC_BADVALUE);
  if (!dest) {
    if (group != DG_CONTROL) return Fail(TWCC_BADPROTOCOL);
    return ManagerEntry(origin, dat, msg, data);
  }
  // A triplet for the source: only from the application that opened the
  // manager, only to the source that is open.
  if (!g_manager.open) return Fail(TWCC_SEQERROR);
  if (dest->Id != kChartSourceId || ChartSourceState() == 0) return Fail(TWCC_BADDEST);
  const TW_UINT16 rc = ChartSourceEntry(group, dat, msg, data);
  if (rc == TWRC_FAILURE) g_manager.condition = ChartSourceCondition();
  return rc;
}
