# Cross-builds the Windows program with Debian's mingw-w64 (the posix threading flavour: the
# win32 one has no std::thread or std::mutex). The build runs its tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MC_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MC_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: the C and C++ runtimes and winpthreads linked in, zlib's static
# archive rather than its import library (else the program silently needs zlib1.dll).
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
