// Stand-in until the colour picker exists: see color_dlg.h. The picker
// answers as cancelled and leaves the colour as it was.
#include "frame/dialogs/color_dlg.h"

int ShowColorDlg(HWND, int*, int*, int*, const char*) { return 0; }

const uint32_t* ColorDlgPockets() {
  static const uint32_t kNone[20] = {};
  return kNone;
}
