# Cross-compiles for another processor's Linux with Debian's cross compiler
# for the GNU triplet in ORVANTA_LINUX_TARGET (i686-linux-gnu,
# aarch64-linux-gnu), which the preset sets. The tests run where that
# processor's programs run: on such a machine, or here under scripts/emulate,
# each program through tests/run-foreign.
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${ORVANTA_LINUX_TARGET}")
set(CMAKE_C_COMPILER ${ORVANTA_LINUX_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${ORVANTA_LINUX_TARGET}-g++)
# The cross compiler's own root, and the machine's for the libraries of
# that processor installed beside its own (Debian's multiarch: Qt for the
# arm64 window), which CMake looks for under lib/TRIPLET; their tools (moc,
# rcc) are the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVANTA_LINUX_TARGET} /)
set(CMAKE_LIBRARY_ARCHITECTURE ${ORVANTA_LINUX_TARGET})
set(QT_HOST_PATH /usr CACHE PATH "Where the build machine's Qt tools are")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/run-foreign)
# The compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANTA_LINUX_TARGET)
