// Stand-in until the tool-options bar is written: see options_bar.h.
#include "frame/bars/options_bar.h"

#include "frame/controls/stand_in_proc.h"

LUMIVO_DEFAULT_WNDPROC(ToolBarProc3)
