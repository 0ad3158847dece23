# Cross build for 64-bit Windows with Debian's MinGW-w64. The -posix
# compilers are the ones whose libstdc++ has threads; every program is linked
# statically, so that an .exe runs on a bare Windows with no DLL beside it.
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_cible x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_cible}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_cible}-g++-posix)
set(CMAKE_RC_COMPILER ${_cible}-windres)

# Libraries and headers from the MinGW-w64 tree only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${_cible})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
