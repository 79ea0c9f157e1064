# Cross-compiling for 64-bit Windows with Debian's mingw-w64 gcc (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PERMOKA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PERMOKA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PERMOKA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PERMOKA_MINGW}-windres)
set(CMAKE_AR ${PERMOKA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PERMOKA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
# Our prefix (PERMOKA_WINDOWS_PREFIX) and the compiler's own sysroot, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${PERMOKA_MINGW} ${PERMOKA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No libgcc or libstdc++ DLLs to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
# Tests and the data generator run under wine when cross-compiled.
find_program(PERMOKA_WINE NAMES wine wine64)
if(PERMOKA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PERMOKA_WINE})
endif()
