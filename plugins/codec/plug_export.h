// Marks the interface functions a plug-in exports: C names, and on the
// native build the only symbols the shared object shows (the DLLs name
// their exports in .def files).
#pragma once

#if defined(_WIN32)
#define PLUG_EXPORT extern "C"
#else
#define PLUG_EXPORT extern "C" __attribute__((visibility("default")))
#endif
