# Native 32-bit Linux build of the platform-independent core, used to run the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer. Records
# keep their 32-bit sizes because pointers stay 4 bytes.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
