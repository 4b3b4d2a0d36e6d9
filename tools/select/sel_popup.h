// The popup menus that the selection tools open at the cursor: the area
// menu, the vertex menu of the polygon and open-path tools and the two
// menus of the bezier path. The program opens the menus that its start-up
// loaded; tests hand in their own choice.
#pragma once

// Opens the first submenu of the popup menu at that place among those the
// start-up loads (kPopupAreaMenu and the others), with the item of the
// command greyed when greyed is not 0, at the cursor, owned by the main
// frame. Returns the chosen command, 0 when none was chosen or the menu is
// not there.
int SelPopup(int menu, int greyed);

// Answers in place of the menus; null puts the program's menus back.
// Returns the previous answer.
typedef int (*SelPopupFn)(int menu, int greyed);
SelPopupFn SelSetPopup(SelPopupFn popup);
