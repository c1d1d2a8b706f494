# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, in its POSIX-threads variant (the
# one with std::thread and std::mutex): scripts/windows.sh builds Qt's base and the program with it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(wc_mingw x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${wc_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${wc_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${wc_mingw}-windres)
set(CMAKE_AR ${wc_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${wc_mingw}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${wc_mingw}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${wc_mingw}-objdump CACHE FILEPATH "")

# Libraries and headers come only from MinGW's own folder and the prefixes given in
# CMAKE_FIND_ROOT_PATH on the command line; programs (moc, rcc, uic) only from this machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${wc_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
