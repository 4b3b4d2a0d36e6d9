// Option pages and icon panels that belong with the brush panel but that
// nothing in the program shows yet: the text-brush page, the magic wand's
// range page with its host, a panel of 14 tool icons and a panel of 5 fill
// and stroke icons. Each opener creates the page as a child of the parent
// and returns it (null when it cannot be made).
#pragma once

#include <windows.h>

// The panel message that switches the brush panel's page (wParam the page).
constexpr UINT kPanelPageMsg = WM_USER + 15;

// The text-brush page (IDD_OPT_TEXT): a text rendered in a face, size and
// style becomes the brush's custom tip.
HWND OptTextPageCreate(HWND parent);
// The range page's host (IDD_OPT_RANGE_HOST): it holds the range page
// (IDD_OPT_RANGE) while the magic wand is the tool; kPanelPageMsg makes it
// build the page again.
HWND OptRangeHostCreate(HWND parent);
// The threshold, layer choice and plane choice that the range page sets
// for the magic wand.
struct RangeChoice {
  int threshold;  // 0..255
  int layer;      // -2 as seen, -1 the current plane, else a layer
  int plane;
};
RangeChoice& OptRangeChoice();
// The icon panels (IDD_TOOL_ICONS, IDD_FILL_ICONS); their icons are read
// from the folder icon2 of the program folder at every paint.
HWND ToolIconPanelCreate(HWND parent);
HWND FillIconPanelCreate(HWND parent);
