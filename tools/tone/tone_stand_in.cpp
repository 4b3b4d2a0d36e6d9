// Stand-ins until the gradation mask exists: see tone.h.
#include "tools/tone/tone.h"

#include <cstring>

#include "frame/controls/stand_in_proc.h"

int32_t ToneChoice[kToneChoiceCount];

int32_t ToneDlg(HWND) { return 0; }
int32_t ToneMaskLoad() { return 0; }
int32_t ToneMaskSave() { return 1; }
void ToneMaskReset() { std::memset(ToneChoice, 0, sizeof(ToneChoice)); }

LUMIVO_DEFAULT_WNDPROC(ToneSelBaseWndProc)
LUMIVO_DEFAULT_WNDPROC(ToneSelWndProc)
