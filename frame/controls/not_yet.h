// Commands whose dialog is not in the program yet say so in the status bar
// ("この機能はまだ使用できません。") rather than doing nothing.
#pragma once

#include <windows.h>

// Shows the notice as a passing status text.
void ShowNotYet();
// 1 when the program holds the dialog template; otherwise shows the notice
// and returns 0.
int DialogTemplateHere(HINSTANCE instance, const char* name);
