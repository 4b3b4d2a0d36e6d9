// The files that the running program's cases work with: the build's
// plug-ins put beside a copied program, the pictures made for the plug-in
// tests, and the file dialogs of the program answered from outside.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The folder of the built program, with a trailing backslash.
std::string ProgramFolder();
// The plug-in folders and exfile.dll of the build, beside the copied program.
bool AddPlugins(const std::string& folder);
// A picture made for the plug-in tests.
std::string Fixture(const std::string& name);
// The entries of another process's combo box (handed over in UTF-16).
std::vector<std::string> ComboTexts(HWND combo);
// Chooses the file type whose entry ends with the pattern and types the name
// in a Save As dialog of the running program, then presses OK.
void ChooseAndSave(HWND dialog, const char* type, const char* name);
// A shown file dialog of the process (a dialog with the file-type box). The
// dialog exists before its initialisation has filled its boxes, which would
// undo a name or a type given to it before it shows.
HWND FindFileDialog(DWORD pid, int timeoutMs = 15000);
