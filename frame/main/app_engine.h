// The three routines that frame a run: the window classes registered before
// any window exists, the engine started during the frame's creation, and the
// clean-up when the frame is destroyed.
#pragma once

#include <windows.h>

extern const char kFrameClass[];  // "kel_"
constexpr int kAppClassCount = 42;

// Registers the 42 window classes in their order; 1 when all are
// registered, 0 at the first refusal (the later ones are not registered).
int AppRegisterClasses(HINSTANCE instance);
// The product table, the screen, the start values of the paint state and
// the tools, the plug-in registry, the brush tip and the pattern folder.
// Always 1.
int AppInitEngine(HWND frame);
// Frees what the engine holds and deletes the temporary files the program
// made. Always 1.
int AppExitCleanup();
