# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers (the
# POSIX-thread variants, which C++ threads need). Used both to build Qt for
# Windows (scripts/build-qt-windows.sh) and to build this project against it:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DSOUNDSIZE_QT_WINDOWS=<Qt for Windows' prefix>
# Programs the build runs (the icon tool) and the tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SOUNDSIZE_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${SOUNDSIZE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SOUNDSIZE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SOUNDSIZE_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW sysroot and Qt for Windows only,
# never from the Linux host; programs (moc, uic, rcc) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SOUNDSIZE_MINGW_TRIPLE})
if(SOUNDSIZE_QT_WINDOWS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${SOUNDSIZE_QT_WINDOWS})
    list(APPEND CMAKE_PREFIX_PATH ${SOUNDSIZE_QT_WINDOWS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Checks that compile a test program see the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SOUNDSIZE_QT_WINDOWS)

find_program(SOUNDSIZE_WINE NAMES wine64 wine)
if(SOUNDSIZE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SOUNDSIZE_WINE})
endif()
