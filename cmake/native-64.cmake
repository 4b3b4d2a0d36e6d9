# Native 64-bit Linux build of the image core, used only to run its threaded
# tests under ThreadSanitizer (scripts/race), which has no 32-bit runtime.
# The records' 32-bit layouts are checked only where pointers are 4 bytes.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
