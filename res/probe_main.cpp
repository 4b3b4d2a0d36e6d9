// A program that only carries the resources, so that they can be checked
// while the application itself is not linked in this tree.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
