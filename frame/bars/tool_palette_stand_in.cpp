// Stand-in until the tool palette is written: see tool_palette.h.
#include "frame/bars/tool_palette.h"

#include "frame/controls/stand_in_proc.h"

LUMIVO_DEFAULT_WNDPROC(ToolBarProc2)
LUMIVO_DEFAULT_WNDPROC(ToolBarIconProc2)
LUMIVO_DEFAULT_WNDPROC(PenIconProc)
