# Cross-compiles for another processor's Linux with Debian's cross compiler
# for the GNU triplet in ORVANTA_LINUX_TARGET (i686-linux-gnu,
# aarch64-linux-gnu), which the preset sets. The tests run where that
# processor's programs run: on such a machine, or here under scripts/emulate,
# each program through tests/run-foreign.
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${ORVANTA_LINUX_TARGET}")
set(CMAKE_C_COMPILER ${ORVANTA_LINUX_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${ORVANTA_LINUX_TARGET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVANTA_LINUX_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/run-foreign)
# The compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANTA_LINUX_TARGET)
